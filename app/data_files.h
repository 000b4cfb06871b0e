// Where the editor's data (the resource datafile, the help text) is found:
// beside the executable (the build folder), then in the installed share
// folder next to the executable's folder, then in the working directory.
#pragma once

#include <stddef.h>

enum { DATA_PLACE_COUNT = 3, DATA_PATH_SIZE = 1024 };

// The folder below the installation prefix that holds the data.
extern const char *const DATA_SHARE_FOLDER;

// The paths tried for the file name, in order, given the executable's path
// (none or empty when it is unknown: then only the working directory).
// Returns how many were written, in the system's path form, each once; each
// fits size bytes or is left out. Systems without share folders skip the
// second place.
int data_file_candidates(const char *program, const char *name,
                         char candidates[DATA_PLACE_COUNT][DATA_PATH_SIZE]);

// Looks for name in the candidate places of program. 1 with out holding the
// first path where a file is; 0 with out listing every place looked at,
// separated by newlines.
int find_data_file_from(const char *program, const char *name, char *out, size_t size);

// The same for the running executable.
int find_data_file(const char *name, char *out, size_t size);
