// Files dropped on the editor's window from a file manager or another
// program.
#pragma once

#include <string>
#include <vector>

// Lets the window take dropped files. Once, after the window is open.
void accept_dropped_files(void);

// The files of the next drop waiting to be taken, as UTF-8 paths in the
// order given; 0 when none waits. Called on every logic tick; cheap when
// nothing was dropped.
int take_dropped_files(std::vector<std::string> *paths);
