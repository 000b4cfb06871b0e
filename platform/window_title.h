// The editor window's title as the system shows it.
#pragma once

// Longest title, in bytes, that reaches the window manager whole on every
// system the editor runs on.
enum { WINDOW_TITLE_MAX_BYTES = 127 };

// How the system's programs name a document in their title.
enum WindowTitleLayout {
    // "*Zarvo Avatar Editor - /home/ann/face.pcx": the program, then the
    // document's full path.
    TITLE_PROGRAM_FIRST,
    // "*face.pcx - Zarvo Avatar Editor": the document's name without its
    // folder, then the program.
    TITLE_DOCUMENT_FIRST,
};
WindowTitleLayout window_title_layout(void);

// Sets the window's title from UTF-8 text, letters outside ASCII included
// where the window system takes them.
void set_window_title_utf8(const char *title);
