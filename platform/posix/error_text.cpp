/*
 * Gives strerror's own text, which a later call may overwrite.
 */
#include "platform/error_text.h"

#include <string.h>

const char *error_text(int number) {
    return strerror(number);
}
