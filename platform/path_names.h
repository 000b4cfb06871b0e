// The parts of a file's name, read the same way everywhere in the editor:
// the file's own name after its folders, and its extension.
#pragma once

#include <stddef.h>

// The file's own name in path: what follows its last folder separator
// ("face.pcx" of "/home/ann/face.pcx"), or the whole path without one.
const char *file_name_of(const char *path);

// The extension of the file's own name, after its last dot ("pcx" of
// "/home/ann/face.pcx"); none when the name has no dot but the one it may
// begin with (".face", a hidden file's name).
const char *extension_of(const char *path);

// The length of path without its extension and that extension's dot.
size_t stem_length(const char *path);
