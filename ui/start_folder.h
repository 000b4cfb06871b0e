// Where a file dialog starts.
#pragma once

#include <stddef.h>

// The folder of path, or of fallback when path is empty, ending with its
// separator ("/home/ann/faces/"), so that a bare name typed after it lands in
// that folder. Empty when neither names a folder: the dialog then starts in
// the working folder. Never a file name, so typing cannot add to one.
void start_folder_of(const char *path, const char *fallback, char *folder, size_t size);
