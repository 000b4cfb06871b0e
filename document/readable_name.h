// A file's name as the user can read it. The system takes names as bytes,
// which need not be UTF-8; the editor uses those bytes for every file call
// and this form only for the title and the messages.
#pragma once

#include <stddef.h>

// name with every byte that is not part of a valid UTF-8 letter shown as
// U+FFFD, the replacement sign. Cut to fit size only on a whole letter.
void readable_name(const char *name, char *out, size_t size);
