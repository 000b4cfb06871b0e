/*
 * Compares the revision last composed with the current one; the flag makes the first frame, and
 * one after a reset, due.
 */
#include "app/frame_watch.h"

#include "state/shown_changes.h"
#include "screen/present.h"

static unsigned composed_revision = 0;
static int have_composed = 0;

int frame_may_differ(void) {
    return !have_composed || composed_revision != shown_revision() || screen_invalidated();
}

void frame_composed(void) {
    composed_revision = shown_revision();
    have_composed = 1;
}

void frame_watch_reset(void) {
    have_composed = 0;
}
