// Reaching files by their UTF-8 names. The C library's own calls take names
// in the system's own encoding, which on Windows is the ANSI code page where
// most letters outside ASCII are lost; the editor's names are UTF-8, so it
// opens, looks at and renames files through these.
#pragma once

#include <stdio.h>

// fopen for a UTF-8 path. None with errno set when it cannot be opened.
FILE *open_file(const char *path, const char *mode);

enum FileKind { FILE_KIND_REGULAR, FILE_KIND_FOLDER, FILE_KIND_OTHER };

// What a path names, as stat tells it (following symbolic links).
struct FileInfo {
    FileKind kind;
    long long size;     // bytes
    long long mtime_ns; // last change, nanoseconds since 1970
};
// 1 with info filled; 0 with errno set (ENOENT when nothing is there).
int look_up_file(const char *path, FileInfo *info);

// 1 when path itself is a symbolic link (on Windows, a link or junction),
// whatever it leads to.
int names_link(const char *path);

// The absolute form of path, as the system would find it from the working
// folder: "." and ".." steps and doubled separators taken out, links kept.
// The bytes of every name are kept as they are. 1 with it in out; 0 with
// errno set (ENAMETOOLONG when it does not fit in size bytes).
int absolute_path(const char *path, char *out, size_t size);

// Gives from the name to, in one step, replacing a file that has that name.
// 1 on success; 0 with errno set.
int rename_file(const char *from, const char *to);
