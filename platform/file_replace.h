// Replacing a file's contents all at once: the new bytes go to a temporary
// file beside it, which takes the old file's place only once it is whole and
// on disk, so a failed write never leaves a damaged or half-written file.
#pragma once

#include <stddef.h>

// Writes data as the new contents of path, which must name a regular file
// or nothing yet: a folder, a device, a pipe or a socket is refused and left
// as it is, also when one takes the file's place while the bytes are
// written. A symbolic link is written through: the file it names gets the
// bytes and the link stays; but a link that another user made in a folder
// everybody may write to (with the sticky bit, like /tmp) is not followed
// unless that user owns the folder. The file keeps its permissions and,
// where the system allows, its owner and group. A file that may not be
// written (read-only) is left alone. No temporary file is left behind by a
// failure; one left by an earlier crash of a save of the same file is
// removed. 1 on success; else 0 with the reason in reason (which may be
// none).
int replace_file_contents(const char *path, const unsigned char *data, size_t size, char *reason,
                          size_t reason_size);
