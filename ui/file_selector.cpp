#include "ui/file_selector.h"

#include <string.h>

#include <algorithm>

#include "document/path_limit.h"
#include "platform/path_names.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"
#include "ui/path_field.h"

namespace {

enum { FRAME, MESSAGE, OK_BUTTON, CANCEL_BUTTON, PATH_FIELD, FILE_LIST, OBJECTS };

DIALOG selector[OBJECTS + 1];

// The folder the list shows, ending in its separator, and its entries.
char list_folder[PATH_SIZE];
std::vector<std::string> entries;
std::vector<std::string> allowed_extensions;
// The folder just left with "..", as the list names it ("faces/"), to be
// selected in its parent; empty otherwise.
std::string folder_left;

int is_separator(int c) {
    return c == '/' || c == OTHER_PATH_SEPARATOR;
}

int path_capacity(void) {
    return (selector[PATH_FIELD].d1 + 1) * uwidth_max(U_CURRENT);
}

char *entry_getter(int index, int *list_size) {
    if (index < 0) {
        if (list_size)
            *list_size = (int)entries.size();
        return NULL;
    }
    return index < (int)entries.size() ? &entries[(size_t)index][0] : NULL;
}

// Reads the folder of the path field into the list.
void fill_list(DIALOG *list) {
    const char *path = (const char *)selector[PATH_FIELD].dp;
    ustrzcpy(list_folder, sizeof(list_folder), path);
    usetc(get_filename(list_folder), 0);
    entries = selector_entries(list_folder, allowed_extensions);
    list->d1 = list->d2 = 0;
}

// Selects the folder left with "..", scrolled into view as Allegro does.
void select_folder_left(DIALOG *list) {
    if (folder_left.empty())
        return;
    list->d1 = list->d2 = 0;
    auto at = std::find(entries.begin(), entries.end(), folder_left);
    if (at == entries.end())
        return;
    int i = (int)(at - entries.begin());
    list->d1 = i;
    int visible = (list->h - 4) / text_height(font) - 1;
    list->d2 = i > visible ? i - visible : 0;
}

// A path that names its place from the top: from the root, the home folder,
// a drive or a server. Anything else lies in the folder the list shows.
int rooted_path(const char *s) {
    int c = ugetc(s);
    if (is_separator(c) || (c == '~' && !DEVICE_SEPARATOR))
        return 1;
    return DEVICE_SEPARATOR && ustrchr(s, DEVICE_SEPARATOR) != NULL;
}

// The path field's text as a whole path in canonical form. A name typed
// alone is taken in the folder the list shows, as a desktop file dialog
// takes it; one too long for the field is cut, and refused by the caller.
void settle_path(char *s) {
    int size = path_capacity();
    char b[PATH_SIZE];
    if (!rooted_path(s) && list_folder[0]) {
        ustrzcpy(b, sizeof(b), list_folder);
        ustrzcat(b, sizeof(b), s);
        ustrzcpy(s, size, b);
    }
    if (!ugetc(s) || ugetat(s, -1) == DEVICE_SEPARATOR)
        ustrzcat(s, size, "./");
    ustrzcpy(s, size - ucwidth(OTHER_PATH_SEPARATOR), canonical_path(s).c_str());
}

// Enter in the path field, or a confirmed list item: a folder is opened in
// the list, anything else ends the selector.
int confirm_path(DIALOG *d) {
    char *s = (char *)d->dp;
    settle_path(s);
    if (!is_separator(ugetat(s, -1))) {
        int attr = 0;
        if (!file_exists(s, FA_RDONLY | FA_HIDDEN | FA_DIREC, &attr) || !(attr & FA_DIREC))
            return D_CLOSE;
        put_backslash(s);
    }
    DIALOG *list = &selector[FILE_LIST];
    object_message(list, MSG_START, 0);
    select_folder_left(list);
    object_message(list, MSG_DRAW, 0);
    object_message(d, MSG_START, 0);
    object_message(d, MSG_DRAW, 0);
    return D_O_K;
}

int path_field_proc(int msg, DIALOG *d, int c) {
    char *s = (char *)d->dp;
    if (msg == MSG_START) {
        ustrzcpy(s, path_capacity(), canonical_path(s).c_str());
    }
    if (msg == MSG_KEY)
        return confirm_path(d);
    // Control characters are not typed into a name.
    if (msg == MSG_UCHAR && c < 32)
        return D_O_K;
    return selector_edit_proc(msg, d, c);
}

// The name of the folder that ends folder ("faces/" of "/home/ann/faces/").
std::string last_folder_name(const char *folder) {
    std::string f = folder;
    while (!f.empty() && is_separator((unsigned char)f.back()))
        f.pop_back();
    const char separators[] = {'/', (char)OTHER_PATH_SEPARATOR, 0};
    size_t cut = f.find_last_of(separators);
    std::string name = cut == std::string::npos ? f : f.substr(cut + 1);
    return name.empty() ? name : name + (char)OTHER_PATH_SEPARATOR;
}

int file_list_proc(int msg, DIALOG *d, int c) {
    static int depth = 0;
    if (msg == MSG_START)
        fill_list(d);
    if (msg == MSG_END)
        std::vector<std::string>().swap(entries);
    int before = d->d1;
    depth++;
    int ret = gui_text_list_proc(msg, d, c);
    depth--;
    if (depth || entries.empty() || (before == d->d1 && ret != D_CLOSE))
        return ret;
    char *s = (char *)selector[PATH_FIELD].dp;
    const std::string &chosen = entries[(size_t)d->d1];
    replace_filename(s, list_folder, chosen.c_str(), path_capacity());
    folder_left = ret == D_CLOSE && chosen == "../" ? last_folder_name(list_folder) : "";
    object_message(&selector[PATH_FIELD], MSG_START, 0);
    object_message(&selector[PATH_FIELD], MSG_DRAW, 0);
    if (ret == D_CLOSE)
        return object_message(&selector[PATH_FIELD], MSG_KEY, 0);
    return ret;
}

DIALOG object(DIALOG_PROC proc) {
    DIALOG d;
    memset(&d, 0, sizeof(d));
    d.proc = proc;
    return d;
}

// Allegro's layout of its selector for a w x h box, without a drive list.
void lay_out(int width, int height) {
    DIALOG *d = selector;
    int font_w = text_length(font, "A");
    int hpad = (int)(0.05 * width + 1);
    d[FRAME].x = 0;
    d[FRAME].w = width;
    d[MESSAGE].x = 1;
    d[MESSAGE].w = width - 2;
    d[PATH_FIELD].x = hpad;
    d[PATH_FIELD].w = width - 2 * hpad - 1;
    d[FILE_LIST].x = hpad;
    d[FILE_LIST].w = width - 2 * hpad;
    d[OK_BUTTON].w = 10 * font_w + 1;
    d[OK_BUTTON].x = (width - 2 * d[OK_BUTTON].w - hpad + 1) / 2;
    d[CANCEL_BUTTON].w = d[OK_BUTTON].w;
    d[CANCEL_BUTTON].x = width - d[OK_BUTTON].x - d[CANCEL_BUTTON].w;

    int font_h = text_height(font);
    int vpad = (int)(0.04 * height + 1);
    d[FRAME].y = 0;
    d[FRAME].h = height;
    d[MESSAGE].y = vpad;
    d[MESSAGE].h = font_h;
    d[PATH_FIELD].y = 2 * vpad + font_h + 4;
    d[PATH_FIELD].h = font_h;
    d[OK_BUTTON].h = font_h + 9;
    d[OK_BUTTON].y = (int)(height - 1.5 * vpad - d[OK_BUTTON].h);
    d[CANCEL_BUTTON].h = d[OK_BUTTON].h;
    d[CANCEL_BUTTON].y = d[OK_BUTTON].y;
    d[FILE_LIST].y = d[PATH_FIELD].y + d[PATH_FIELD].h + vpad + 2;
    d[FILE_LIST].h = d[OK_BUTTON].y - d[FILE_LIST].y - vpad - 6;
}

// The extension of the one type offered, when the list has one and no more.
const char *single_extension(const char *extensions) {
    if (!extensions || !ugetc(extensions) || ustrpbrk(extensions, " ,;"))
        return NULL;
    return extensions;
}

} // namespace

int file_name_order(const char *s1, const char *s2) {
    for (;;) {
        int c1 = utolower(ugetxc(&s1));
        int c2 = utolower(ugetxc(&s2));
        if (c1 >= '0' && c1 <= '9' && c2 >= '0' && c2 <= '9') {
            char *t1, *t2;
            long x1 = ustrtol(s1 - ucwidth(c1), &t1, 10);
            long x2 = ustrtol(s2 - ucwidth(c2), &t2, 10);
            if (x1 != x2)
                return x1 < x2 ? -1 : 1;
            // The same number: the one written with more digits ("007") first.
            if (t1 - s1 != t2 - s2)
                return (int)((t2 - s2) - (t1 - s1));
            s1 = t1;
            s2 = t2;
        } else if (c1 != c2) {
            if (!c1)
                return -1;
            if (!c2)
                return 1;
            if (c1 == '.')
                return -1;
            if (c2 == '.')
                return 1;
            return c1 - c2;
        }
        if (!c1)
            return 0;
    }
}

std::vector<std::string> split_extensions(const char *extensions) {
    std::vector<std::string> out;
    std::string token;
    for (const char *p = extensions ? extensions : "";; p++) {
        if (!*p || *p == ';' || *p == ',' || *p == ' ') {
            if (!token.empty())
                out.push_back(token);
            token.clear();
            if (!*p)
                break;
        } else {
            token += *p;
        }
    }
    return out;
}

namespace {

struct Listing {
    const std::vector<std::string> *extensions;
    std::vector<std::string> folders, files;
};

int take_entry(const char *path, int attrib, void *param) {
    Listing *l = (Listing *)param;
    const char *name = get_filename(path);
    if (!ustrcmp(name, "."))
        return 0;
    if (attrib & FA_DIREC) {
        l->folders.push_back(std::string(name) + (char)OTHER_PATH_SEPARATOR);
        return 0;
    }
    if (attrib & (FA_HIDDEN | FA_SYSTEM))
        return 0;
    if (!l->extensions->empty()) {
        const char *ext = get_extension(name);
        int allowed = 0;
        for (const std::string &e : *l->extensions)
            allowed = allowed || ustricmp(ext, e.c_str()) == 0;
        if (!allowed)
            return 0;
    }
    l->files.push_back(name);
    return 0;
}

bool ordered(const std::string &a, const std::string &b) {
    return file_name_order(a.c_str(), b.c_str()) < 0;
}

} // namespace

std::vector<std::string> selector_entries(const char *folder,
                                          const std::vector<std::string> &extensions) {
    Listing l;
    l.extensions = &extensions;
    char pattern[PATH_SIZE];
    replace_filename(pattern, folder, "*.*", sizeof(pattern));
    for_each_file_ex(pattern, 0, FA_LABEL, take_entry, &l);
    std::stable_sort(l.folders.begin(), l.folders.end(), ordered);
    std::stable_sort(l.files.begin(), l.files.end(), ordered);
    l.folders.insert(l.folders.end(), l.files.begin(), l.files.end());
    return l.folders;
}

int run_file_selector(const char *title, char *path, const char *extensions, int size, int w,
                      int h) {
    std::string backup = path;
    for (int i = 0; i < OBJECTS; i++)
        selector[i] = object(NULL);
    selector[FRAME] = object(gui_shadow_box_proc);
    selector[MESSAGE] = object(gui_ctext_proc);
    selector[MESSAGE].dp = (void *)title;
    selector[OK_BUTTON] = object(gui_button_proc);
    selector[OK_BUTTON].flags = D_EXIT;
    selector[OK_BUTTON].dp = (void *)get_config_text("OK");
    selector[CANCEL_BUTTON] = object(gui_button_proc);
    selector[CANCEL_BUTTON].flags = D_EXIT;
    selector[CANCEL_BUTTON].key = 27;
    selector[CANCEL_BUTTON].dp = (void *)get_config_text("Cancel");
    selector[PATH_FIELD] = object(path_field_proc);
    selector[PATH_FIELD].d1 = size / uwidth_max(U_CURRENT) - 1;
    selector[PATH_FIELD].dp = path;
    selector[FILE_LIST] = object(file_list_proc);
    selector[FILE_LIST].flags = D_EXIT;
    selector[FILE_LIST].dp = (void *)entry_getter;
    selector[OBJECTS] = object(NULL);
    allowed_extensions = split_extensions(extensions);
    folder_left.clear();

    if (!ugetc(path)) {
        // The working folder.
        canonicalize_filename(path, "./", size - ucwidth(OTHER_PATH_SEPARATOR));
        put_backslash(path);
    }
    // Typing replaces the path it opens with, as in a desktop file dialog.
    selector[PATH_FIELD].flags = D_SELECTED;
    clear_keybuf();
    while (gui_mouse_b())
        dialog_wait(10);
    lay_out(w, h);
    set_dialog_fg_bg(selector, gui_fg_color, gui_bg_color);
    int ret = run_popup_dialog_box(selector, PATH_FIELD);
    std::vector<std::string>().swap(entries);
    if (ret == CANCEL_BUTTON || ret < 0) {
        ustrzcpy(path, size, backup.c_str());
        return 0;
    }
    // OK takes the text as Enter does.
    settle_path(path);
    const char *ext = single_extension(extensions);
    if (ext && *file_name_of(path) && !extension_of(path)) {
        // Room for the dot and the extension, never a name ending in '.'.
        int used = (int)ustrsize(path);
        if (used + ucwidth('.') + (int)ustrsize(ext) < size) {
            ustrzcat(path, size, ".");
            ustrzcat(path, size, ext);
        }
    }
    return 1;
}

namespace {

bool path_separator(char c) {
    return c == '/' || c == OTHER_PATH_SEPARATOR;
}

// The length of the path's root: its drive, then "~" or "~user" with the
// separator after it, or a first separator; 0 for a relative path.
size_t root_length(const std::string &s) {
    size_t i = 0;
    if (DEVICE_SEPARATOR && s.size() >= 2 && ((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z') &&
        s[1] == DEVICE_SEPARATOR)
        i = 2;
    if (i < s.size() && s[i] == '~') {
        while (i < s.size() && !path_separator(s[i]))
            i++;
        return i < s.size() ? i + 1 : i;
    }
    return i < s.size() && path_separator(s[i]) ? i + 1 : i;
}

void erase_all(std::string *s, const std::string &pattern, size_t keep) {
    for (size_t p; (p = s->find(pattern)) != std::string::npos;)
        s->erase(p + keep, pattern.size() - keep);
}

// "a/b/../" becomes "a/", as far back as the root.
void collapse_parents(std::string *s) {
    const std::string up = std::string(1, OTHER_PATH_SEPARATOR) + ".." + OTHER_PATH_SEPARATOR;
    for (size_t p; (p = s->find(up)) != std::string::npos;) {
        // The separator before the folder that ".." leaves, or the drive's.
        long i = (long)p;
        while (--i > 0) {
            if ((*s)[(size_t)i] == OTHER_PATH_SEPARATOR)
                break;
            if (DEVICE_SEPARATOR && (*s)[(size_t)i] == DEVICE_SEPARATOR) {
                i++;
                break;
            }
        }
        size_t from = (size_t)(i < 0 ? 0 : i) + 1;
        s->erase(from, p + up.size() - from);
    }
}

} // namespace

std::string canonical_path(const char *path) {
    std::string s = path;
    size_t root = root_length(s);
    std::string head = s.substr(0, root);
    if (!root || head.back() == DEVICE_SEPARATOR)
        head += "./";
    // The library makes the short root whole: the drive, the home folder
    // and the working folder are its to find.
    char whole[1024];
    canonicalize_filename(whole, head.c_str(), sizeof(whole));
    s = whole + s.substr(root);
    fix_filename_case(&s[0]);
    fix_filename_slashes(&s[0]);
    const std::string sep(1, OTHER_PATH_SEPARATOR);
    erase_all(&s, sep + sep, 1);
    erase_all(&s, sep + "." + sep, 1);
    collapse_parents(&s);
    return s;
}
