#include "editing/undo_guard.h"

#include <allegro.h>
#include <string.h>

#include <algorithm>

#include "document/avatar.h"
#include "document/history.h"
#include "document/document.h"

static size_t frame_bytes(const Avatar *a) {
    size_t n = 0;
    for (BITMAP *f : a->frames)
        n += (size_t)f->w * (size_t)f->h;
    return n;
}

UndoGuard::UndoGuard() : avatar_(the_document().avatar) {
    if (!avatar_)
        return;
    before_.resize(frame_bytes(avatar_));
    unsigned char *p = before_.data();
    for (BITMAP *f : avatar_->frames)
        for (int y = 0; y < f->h; y++, p += f->w)
            memcpy(p, f->line[y], (size_t)f->w);
}

UndoGuard::~UndoGuard() {
    commit();
}

void UndoGuard::mark_changed(void) {
    marked_ = 1;
}

int UndoGuard::pixels_changed(void) const {
    const unsigned char *p = before_.data();
    for (BITMAP *f : avatar_->frames)
        for (int y = 0; y < f->h; y++, p += f->w)
            if (memcmp(p, f->line[y], (size_t)f->w) != 0)
                return 1;
    return 0;
}

void UndoGuard::swap_pixels(void) {
    unsigned char *p = before_.data();
    for (BITMAP *f : avatar_->frames)
        for (int y = 0; y < f->h; y++, p += f->w)
            std::swap_ranges(p, p + f->w, f->line[y]);
}

int UndoGuard::commit(void) {
    // A document read or made anew since (New, Open, Undo) is no edit of
    // the one the guard opened on.
    if (made_ || !avatar_ || the_document().avatar != avatar_)
        return made_;
    if (!marked_ && !pixels_changed())
        return 0;
    // The history keeps the state before the edit: the avatar holds it again
    // while the step is made.
    swap_pixels();
    before_change();
    swap_pixels();
    made_ = 1;
    return 1;
}
