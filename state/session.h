// The editor's state that has not yet moved to the layer that owns it:
// resources, the document, the view.
#pragma once

#include <allegro.h>

struct Avatar;
struct FileFilterList;

// The tool bar's buttons, one per tool in the order of the editing layer's
// tool ids.
enum { TOOL_BAR_BUTTONS = 9 };

// Every path the system accepts (4095 bytes on Linux) and its ending zero.
enum { PATH_SIZE = 4096 };

// What a file held when the editor last read or wrote it, to see whether
// someone else changed it since.
struct FileStamp {
    int known; // 0: no file read or written yet
    long long size;
    long long mtime_ns;
    unsigned long long checksum;
};

struct EditorSession {
    // Resources and work bitmaps, made once at start-up.
    PALETTE game_palette;
    BITMAP *back_buffer;
    BITMAP *loupe;
    // The tool bar with each tool's button pressed, by tool.
    BITMAP *tool_icons[TOOL_BAR_BUTTONS];
    BITMAP *canvas_pattern;
    BITMAP *palette_image;
    BITMAP *palette_frame_image;
    FileFilterList *avatar_filters;
    FileFilterList *image_filters;
    int quit_requested;

    // The document and its history.
    Avatar *avatar;
    int undo_top;
    int undo_count;
    int redo_available;
    int change_count;
    int modified;
    char avatar_path[PATH_SIZE];
    // The avatar's file as it was last read or saved.
    FileStamp avatar_stamp;
    // Read from a picture that is not avatar-sized: its first Save asks for a name.
    int avatar_converted;
    char image_path[PATH_SIZE];

    // Screen.
    BITMAP *menu_bar_image;
    int show_grid; // lines between the canvas cells

    // Aids for drawing the four faces alike; none of them is in the file.
    int previous_frame; // the face shown last before the current one; -1 none
    int onion_skin;     // a faint ghost of another face under the current one
    int ghost_choice;   // the face ghosted, or GHOST_AUTOMATIC
    // The tracing picture as the canvas shows it behind the face, already
    // faint and fitted; none while there is no tracing picture.
    BITMAP *tracing_view;
};

// The ghost follows the face shown: Normal, or the face shown last before it.
enum { GHOST_AUTOMATIC = -1 };

extern EditorSession session;

// Puts every field at its value for a fresh run: no resources, no document.
// Releases nothing; start-up and the tests own what the fields point to.
void init_session(EditorSession *s);

// Change notices: the code that changes anything the window shows (the
// document, the state above, a picture the screen is composed from) notes
// it, and the main loop composes a new frame only after a note.
void note_shown_change(void);
// How many changes have been noted; only its changes mean anything.
unsigned shown_revision(void);
