/*
 * Holds one document and one palette, handed out for callers to use in place.
 */
#include "document/document.h"

#include <string.h>

namespace {

Document document;
PALETTE palette;

} // namespace

Document &the_document(void) {
    return document;
}

void reset_document(void) {
    memset(&document, 0, sizeof(document));
}

RGB *game_palette(void) {
    return palette;
}
