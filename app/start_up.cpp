#include "app/start_up.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "app/data_files.h"
#include "document/document.h"
#include "platform/data_places.h"
#include "app/editor_icon.h"
#include "app/frame_pacer.h"
#include "app/input_wake.h"
#include "app/logic_clock.h"
#include "app/main_loop.h"
#include "platform/error_text.h"
#include "screen/view.h"
#include "document/history.h"
#include "document/palette_match.h"
#include "document/picture_codecs/picture_formats.h"
#include "platform/desktop_size.h"
#include "platform/dropped_files.h"
#include "platform/process_signals.h"
#include "platform/system_clipboard.h"
#include "platform/window_driver.h"
#include "platform/window_icon.h"
#include "platform/window_placement.h"
#include "screen/editor_font.h"
#include "screen/editor_window.h"
#include "screen/layout.h"
#include "screen/present.h"
#include "editing/editing_setup.h"
#include "editing/editing_state.h"
#include "ui/editor_screen.h"
#include "screen/status_line.h"
#include "screen/window_scale.h"
#include "ui/busy_sign.h"
#include "ui/command_table.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"
#include "ui/file_filters.h"
#include "ui/file_select.h"
#include "ui/help_commands.h"
#include "ui/history_commands.h"
#include "ui/menus.h"
#include "ui/prompts.h"
#include "ui/remembered_settings.h"
#include "ui/shortcut_keys.h"
#include "ui/view_commands.h"

const char *const RESOURCE_FILE = "zarvo.dat";
char resource_file_path[1024] = "zarvo.dat";
const char *const PALETTE_OBJECT = "c9a00-00_pcx";
const char *const PATTERN_OBJECT = "drawing_bg.pcx";
const char *const PALETTE_GRID_OBJECT = "drawing_palette.pcx";
const char *const PALETTE_FRAME_OBJECT = "drawing_palette_gui.pcx";

static const char *const tool_objects[TOOL_COUNT] = {
    "drawing_tool_0.pcx", "drawing_tool_1.pcx", "drawing_tool_2.pcx",
    "drawing_tool_3.pcx", "drawing_tool_4.pcx", "drawing_tool_5.pcx",
    "drawing_tool_6.pcx", "drawing_tool_7.pcx", "drawing_tool_8.pcx"};

const char *tool_bar_object(int tool) {
    return tool_objects[tool];
}

// "<datafile>#<object>" in a buffer that lives until the next call.
static const char *resource_name(const char *object) {
    static char name[sizeof(resource_file_path) + 64];
    snprintf(name, sizeof(name), "%s#%s", resource_file_path, object);
    return name;
}

static int resource_readable(const char *object) {
    PACKFILE *f = pack_fopen(resource_name(object), F_READ);
    if (!f)
        return 0;
    pack_fclose(f);
    return 1;
}

const char *find_missing_resource(void) {
    if (!exists(resource_file_path))
        return resource_file_path;
    const char *objects[] = {PALETTE_OBJECT, PATTERN_OBJECT, PALETTE_GRID_OBJECT,
                             PALETTE_FRAME_OBJECT};
    for (const char *object : objects) {
        if (!resource_readable(object))
            return resource_name(object);
    }
    for (const char *object : tool_objects) {
        if (!resource_readable(object))
            return resource_name(object);
    }
    return NULL;
}

int locate_data_files(char *places, size_t size) {
    static_assert(sizeof(help_file_path) == sizeof(resource_file_path), "one path size");
    char found[sizeof(resource_file_path)];
    // Without a help text the editor still works; the help window says so.
    if (find_data_file(HELP_FILE, found, sizeof(found)))
        memcpy(help_file_path, found, sizeof(found));
    if (find_data_file(RESOURCE_FILE, found, sizeof(found))) {
        memcpy(resource_file_path, found, sizeof(found));
        return 1;
    }
    // Not found: the same search once more, for the list of places.
    find_data_file(RESOURCE_FILE, places, size);
    return 0;
}

// A picture from the datafile matched to the game palette.
static BITMAP *load_matched(const char *object) {
    PALETTE own;
    BITMAP *picture = load_pcx(resource_name(object), own);
    if (picture)
        remap_to_palette(picture, own, game_palette());
    return picture;
}

int load_game_palette(RGB *palette, const char **failed) {
    BITMAP *palette_picture = load_pcx(resource_name(PALETTE_OBJECT), palette);
    if (!palette_picture) {
        *failed = resource_name(PALETTE_OBJECT);
        return 0;
    }
    destroy_bitmap(palette_picture);
    return 1;
}

int load_resources(const char **failed) {
    if (!load_game_palette(game_palette(), failed))
        return 0;
    set_palette(game_palette());

    for (int i = 0; i < TOOL_COUNT; i++) {
        screen_bitmaps().tool_icons[i] = load_matched(tool_bar_object(i));
        if (!screen_bitmaps().tool_icons[i]) {
            *failed = resource_name(tool_bar_object(i));
            return 0;
        }
    }
    screen_bitmaps().canvas_pattern = load_matched(PATTERN_OBJECT);
    if (!screen_bitmaps().canvas_pattern) {
        *failed = resource_name(PATTERN_OBJECT);
        return 0;
    }
    // The palette grid and its frame hold game palette indices already.
    screen_bitmaps().palette_image = load_pcx(resource_name(PALETTE_GRID_OBJECT), NULL);
    if (!screen_bitmaps().palette_image) {
        *failed = resource_name(PALETTE_GRID_OBJECT);
        return 0;
    }
    screen_bitmaps().palette_frame_image = load_pcx(resource_name(PALETTE_FRAME_OBJECT), NULL);
    if (!screen_bitmaps().palette_frame_image) {
        *failed = resource_name(PALETTE_FRAME_OBJECT);
        return 0;
    }
    return 1;
}

int create_work_bitmaps(void) {
    int left = palette_frame_left(screen_bitmaps().palette_frame_image->w);
    screen_bitmaps().loupe =
        create_sub_bitmap(screen_bitmaps().back_buffer, left + LOUPE_DX, LOUPE_Y, LOUPE_W, LOUPE_H);
    if (!screen_bitmaps().loupe)
        return 0;
    return open_editing();
}

static int fail(const char *message) {
    show_start_error(message);
    return 0;
}

static int fail_with_reason(const char *what, const char *reason) {
    char text[1024];
    snprintf(text, sizeof(text), "%s\n%s", what, reason);
    return fail(text);
}

static int fail_missing(const char *what) {
    char text[1024];
    snprintf(text, sizeof(text), "Can't read %s! The editor's resource file is damaged.", what);
    return fail(text);
}

int first_window_scale(void) {
    int w = 0, h = 0;
    return desktop_size(&w, &h) ? scale_for_desktop(w, h) : MIN_WINDOW_SCALE;
}

int start_window_scale(int scale_asked, int remembered) {
    if (is_window_scale(scale_asked))
        return scale_asked;
    if (!is_window_scale(remembered))
        return first_window_scale();
    // A desktop smaller than the one the scale was chosen on gets the
    // largest window that fits it whole, as Larger Window would.
    int w = 0, h = 0;
    if (desktop_size(&w, &h) && !scale_fits_desktop(remembered, w, h))
        return largest_scale_on_desktop(w, h);
    return remembered;
}

// The dialogs draw on the editor's picture, which reaches the window enlarged.
static void show_dialogs(void) {
    present_to_window();
}

// Dialogs, alerts and menus wait through this: another program pasting the
// editor's copy meanwhile is answered at once, not when the dialog ends.
static void dialog_wait_answering(int ms) {
    // A logout does not wait for the user's answer.
    end_if_system_asks();
    serve_clipboard_requests();
    pacer_wait(ms);
}

// The library gives no reason when the display cannot be reached: the
// display's name and the system's error say it.
static void tell_allegro_failure(int error) {
    char place[256], system_error[160] = "";
    if (window_system_place(place, sizeof(place)) && error)
        snprintf(system_error, sizeof(system_error), ": %s", error_text(error));
    fprintf(stderr, "Can't initialise Allegro! %s (%s%s)\n",
            allegro_error[0] ? allegro_error : "The window system could not be reached", place,
            system_error);
}

static int init_allegro(void) {
    errno = 0;
    if (allegro_init() == 0)
        return 1;
    tell_allegro_failure(errno);
    return 0;
}

// Opens this editor's history and offers what editors that ended left.
// Without a history folder the editor still runs; why is told now. Both
// come over the editor's own window.
static void start_history(void) {
    open_history();
    render_editor_screen();
    tell_history_notice();
    offer_history_recovery();
}

// The file types offered for avatars and for pictures. 0 after telling why not.
static int create_file_filters(void) {
    editor_filters().avatars = create_filter_list();
    if (!editor_filters().avatars)
        return fail_with_reason("Could not create file list filter!", error_text(ENOMEM));
    if (!add_filter(editor_filters().avatars, "pcx", "PCX Files (*.pcx)", 1))
        return fail_with_reason("Could not create file list filter!",
                                "The PCX filter does not fit the list.");
    editor_filters().pictures = create_filter_list();
    if (!editor_filters().pictures)
        return fail_with_reason("Could not create file list filter!", error_text(ENOMEM));
    if (!add_filter(editor_filters().pictures, IMAGE_FILTER_EXTENSIONS, IMAGE_FILTER_LABEL, 1))
        return fail_with_reason("Could not create file list filter!",
                                "The picture filter does not fit the list.");
    return 1;
}

// Opens the window at the scale it starts with, apart from another copy's;
// a remembered scale made smaller is told in the status line. 0 after
// telling why the window could not open.
static int open_start_window(int scale_asked) {
    int remembered = remembered_window_scale();
    int scale = start_window_scale(scale_asked, remembered);
    if (!open_editor_window(scale)) {
        // The window's failure is told on the console and in a message box,
        // which may need the window; one of the two reaches the user.
        char reason[ALLEGRO_ERROR_SIZE];
        snprintf(reason, sizeof(reason), "%s",
                 allegro_error[0] ? allegro_error : "no reason given");
        fprintf(stderr, "Can't open the editor's window! %s\n", reason);
        return fail_with_reason("Can't open the editor's window!", reason);
    }
    // A second copy does not open exactly on top of the first.
    place_window_apart();
    if (!is_window_scale(scale_asked) && is_window_scale(remembered) && scale < remembered)
        tell_window_reduced(remembered, scale);
    return 1;
}

// Allegro with its keyboard and mouse, the editor's font and its answer to
// a logout. 0 after telling what failed.
static int start_library(void) {
    // A snapshot past the file-size limit fails and is told like any other.
    ignore_file_size_limit_signal();
    if (!init_allegro())
        return 0;
    // A logout or a shutdown ends the editor as a close does.
    catch_end_requests();
    if (system_driver && system_driver->set_window_title)
        system_driver->set_window_title("Zarvo Avatar Editor");
    // Letters the library's font lacks show as the replacement sign.
    use_editor_font();
    if (install_keyboard() != 0)
        return fail("Can't set up keyboard!");
    if (install_mouse() < 0)
        return fail("Can't set up mouse!");
    return 1;
}

// Resources are looked for before the window opens, so a missing datafile
// is reported without an empty window behind the message. 0 after telling
// what is missing.
static int find_data(void) {
    char places[4 * sizeof(resource_file_path)];
    if (!locate_data_files(places, sizeof(places))) {
        char text[sizeof(places) + 128];
        snprintf(text, sizeof(text),
                 "Can't find the editor's resource file %s! It was looked for in:\n%s",
                 RESOURCE_FILE, places);
        show_start_error(text);
        return 0;
    }
    const char *missing = find_missing_resource();
    return missing ? fail_missing(missing) : 1;
}

// The window's picture, on which dialogs, alerts and menus draw in editor
// pixels, the resources, the window's icon and the work pictures. 0 after
// telling what failed.
static int make_pictures(void) {
    screen_bitmaps().back_buffer = create_bitmap(WINDOW_W, WINDOW_H);
    if (!screen_bitmaps().back_buffer)
        return fail_with_reason("Can't make the window's picture!", error_text(ENOMEM));
    gui_set_screen(screen_bitmaps().back_buffer);
    const char *failed = NULL;
    if (!load_resources(&failed))
        return fail_missing(failed);
    uint32_t icon[EDITOR_ICON_CELL * EDITOR_ICON_CELL];
    if (draw_editor_icon(screen_bitmaps().tool_icons[TOOL_SELECT], game_palette(), EDITOR_ICON_CELL,
                         icon))
        set_window_icon(icon, EDITOR_ICON_CELL, EDITOR_ICON_CELL);
    if (!create_work_bitmaps())
        return fail_with_reason("Can't make the editor's work pictures!", error_text(ENOMEM));
    return 1;
}

int start_up(int scale_asked) {
    if (!start_library() || !create_file_filters())
        return 0;

    frame_pacer_start();
    set_present_wait(wait_for_retrace);
    dialog_pacing = DialogPacing{dialog_wait_answering, logic_clock_resync, show_dialogs};
    prompt_hooks.choose_file = select_file;

    if (!find_data())
        return 0;
    load_remembered_settings();
    if (!open_start_window(scale_asked))
        return 0;
    // Without a handler the window manager's close button does nothing; it,
    // the mouse and the keys also end the main loop's idle sleep.
    install_input_wake();
    if (!make_pictures())
        return 0;
    apply_remembered_settings();
    accept_dropped_files();

    install_gui_hooks();
    watch_shortcut_keys();
    start_busy_sign();
    use_command_table(&editor_commands);
    refresh_menus();
    tell_settings_notice();
    start_history();
    logic_clock_start(60);
    return 1;
}
