/*
 * Builds and takes down the surroundings a test needs: Allegro with a do-nothing timer and empty
 * keyboard hooks, a scratch working directory, the editor's global state, and an off-screen
 * picture for dialogs. Allegro and the hooks are set up once per process and stay, while the rest
 * is made for a test and undone after it. EditorFixture::SetUp fills the globals and TearDown
 * empties them through release_session. DialogScreen needs no session: it redirects Allegro's GUI,
 * the screen pointer and the dialog pacing until close().
 */
#include "tests/support/headless.h"

#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "app/logic_clock.h"
#include "document/document.h"
#include "screen/view.h"
#include "app/start_up.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/editing_setup.h"
#include "document/history_record.h"
#include "editing/editing_state.h"
#include "document/window_title.h"
#include "editing/selection.h"
#include "screen/layout.h"
#include "screen/status_line.h"
#include "ui/command_table.h"
#include "ui/shortcut_keys.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"
#include "ui/file_commands.h"
#include "ui/file_filters.h"
#include "ui/import_dialog.h"
#include "ui/remembered_settings.h"

void start_headless_allegro(void) {
    static int started = 0;
    if (started)
        return;
    // Passing atexit lets Allegro register its own shutdown, so no matching call is made here.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        abort();
    // Bitmaps created later without a depth of their own get 8 bits, so getpixel and putpixel deal
    // in palette indices.
    set_color_depth(8);
    started = 1;
}

static int no_install_int(void (*)(void), long) {
    return 0;
}
static void no_remove_int(void (*)(void)) {}
static int no_install_param_int(void (*)(void *), void *, long) {
    return 0;
}
static void no_remove_param_int(void (*)(void *), void *) {}
static void no_rest(unsigned int, void (*)(void)) {}
// start_headless_gui puts this driver straight into timer_driver instead of calling install_timer,
// so the slots for init and exit can stay NULL.
static TIMER_DRIVER idle_timer = {AL_ID('I', 'D', 'L', 'E'),
                                  "",
                                  "",
                                  "idle timer",
                                  NULL,
                                  NULL,
                                  no_install_int,
                                  no_remove_int,
                                  no_install_param_int,
                                  no_remove_param_int,
                                  NULL,
                                  NULL,
                                  no_rest};

static int no_key(void) {
    return 0;
}

void start_headless_gui(void) {
    start_headless_allegro();
    static int started = 0;
    if (started)
        return;
    timer_driver = &idle_timer;
    install_keyboard_hooks(no_key, no_key);
    started = 1;
}

void press_key(int scancode) {
    // The character is 0, so only code that looks at the scancode sees which key it was.
    simulate_ukeypress(0, scancode);
}

ScratchDir::ScratchDir() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)))
        previous_ = cwd;
    // An array, because mkdtemp writes the chosen name over the X's in place.
    char templ[] = "/tmp/zarvo-test-XXXXXX";
    if (!mkdtemp(templ))
        abort();
    path_ = templ;
    if (chdir(path_.c_str()) != 0)
        abort();
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

ScratchDir::~ScratchDir() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0)
        abort();
    // Undo the read-only permissions a test may have set.
    std::string cmd = "chmod -R u+rwx '" + path_ + "' 2>/dev/null";
    if (system(cmd.c_str()) != 0) {
        // the tree is removed below as far as it can be
    }
    // FTW_DEPTH hands over a folder after its contents, when remove can delete it, and FTW_PHYS
    // keeps the walk from following links out of the tree. At most 16 folders are held open at
    // once.
    nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// A failed ASSERT returns from this function only; the caller goes on, with the test marked as
// failed.
void ScratchDir::copy_from_run_dir(const char *name) const {
    std::string from = std::string(ZARVO_RUN_DIR) + "/" + name;
    std::string to = path_ + "/" + name;
    FILE *in = fopen(from.c_str(), "rb");
    ASSERT_NE(in, nullptr) << from;
    FILE *out = fopen(to.c_str(), "wb");
    ASSERT_NE(out, nullptr) << to;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), in)) > 0)
        ASSERT_EQ(fwrite(buf, 1, n, out), n);
    fclose(in);
    fclose(out);
}

// What the document and view point to is destroyed before their resets, because a reset that
// cleared the pointers first would leave nothing to free by.
void release_session(void) {
    destroy_avatar(the_document().avatar);
    reset_document();
    set_last_picture_path("");
    release_screen_bitmaps();
    if (BITMAP *tracing = the_view().tracing_view)
        destroy_bitmap(tracing);
    reset_view();
    free(editor_filters().avatars);
    free(editor_filters().pictures);
    editor_filters() = EditorFilters{NULL, NULL};
    set_quit_requested(0);
    close_editing();
}

// Load Image's question answered with the choice shown first.
static int accept_shown_import_choice(const FaceSamples *, const RGB *, ImportChoice *choice) {
    *choice = remembered_import_choice;
    return 1;
}

void EditorFixture::SetUp() {
    start_headless_allegro();
    remembered_import_choice = DEFAULT_IMPORT_CHOICE;
    import_question = accept_shown_import_choice;
    scratch = new ScratchDir();
    scratch->copy_from_run_dir("zarvo.dat");
    reset_document();
    reset_view();
    logic_clock_reset();
    editor_filters().avatars = create_filter_list();
    editor_filters().pictures = create_filter_list();
    screen_bitmaps().back_buffer = create_bitmap(WINDOW_W, WINDOW_H);
    ASSERT_NE(screen_bitmaps().back_buffer, nullptr);
    const char *failed = nullptr;
    ASSERT_TRUE(load_resources(&failed)) << failed;
    ASSERT_TRUE(create_work_bitmaps());
    // As start-up: the theme, so the menu bar picture can be drawn.
    start_headless_gui();
    install_gui_hooks();
    // Presses are noted as start-up notes them, and none is left from
    // another test.
    watch_shortcut_keys();
    clear_keybuf();
    use_command_table(&editor_commands);
    // The history goes in a state folder of the test's own.
    std::string state = scratch->path() + "/state";
    // The last argument, 1, replaces a value the real environment may hold. This has to come
    // before open_history, or the history could land in the user's own folder.
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ASSERT_TRUE(open_history());
    // Nothing remembered from an earlier test; settings go to the scratch folder.
    setenv("XDG_CONFIG_HOME", (scratch->path() + "/config").c_str(), 1);
    load_remembered_settings();
}

// The scratch directory goes last, since the history files lie in it and its destructor removes
// whatever is left.
void EditorFixture::TearDown() {
    delete_history_files();
    release_session();
    delete scratch;
    scratch = nullptr;
}

void EditorFixture::open_blank_avatar() {
    destroy_avatar(the_document().avatar);
    the_document().avatar = create_blank_avatar();
    ASSERT_NE(the_document().avatar, nullptr);
    reset_editing_state();
    drop_selection();
    the_document().path[0] = 0;
    update_window_title();
}

void set_document_unsaved(bool unsaved) {
    the_history().chain.change_count = unsaved ? 1 : 0;
}

std::string read_bytes(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const char *path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int back_buffer_pixel(int x, int y) {
    return getpixel(screen_bitmaps().back_buffer, x, y);
}

void DialogScreen::open(const ScratchDir &scratch, void (*wait_ms)(int)) {
    start_headless_gui();
    // load_pcx below names the data file by a relative path, so it must lie in the scratch
    // directory, which is the working directory.
    scratch.copy_from_run_dir("zarvo.dat");
    PALETTE pal;
    BITMAP *p = load_pcx("zarvo.dat#c9a00-00_pcx", pal);
    ASSERT_NE(p, nullptr);
    destroy_bitmap(p);
    set_palette(pal);
    install_gui_hooks();
    picture = create_bitmap(WINDOW_W, WINDOW_H);
    ASSERT_NE(picture, nullptr);
    clear_to_color(picture, 0);
    gui_set_screen(picture);
    // Allegro acquires the screen around every object's drawing.
    screen = picture;
    // Saved before they are replaced; close() puts them back even when a test has set a wait of
    // its own in between.
    saved_wait_ms = dialog_pacing.wait_ms;
    saved_after_dialog = dialog_pacing.after_dialog;
    saved_show = dialog_pacing.show;
    dialog_pacing = DialogPacing{wait_ms, NULL, NULL};
    mouse_b = 0;
}

void DialogScreen::close() {
    dialog_pacing = DialogPacing{saved_wait_ms, saved_after_dialog, saved_show};
    // Allegro's GUI and the screen pointer let go of the picture before it is destroyed.
    gui_set_screen(NULL);
    screen = NULL;
    destroy_bitmap(picture);
    picture = nullptr;
}
