// One undo step as a scoped object. An edit of the open avatar opens a
// guard before it changes anything; when the guard goes (or is committed
// sooner) the edit becomes exactly one step of the history if the avatar's
// pixels differ from those the guard opened on, and none if they do not.
// An edit whose result shows only later (a paste that floats, a selection
// lifted from its place) marks the guard changed, so its later moves undo
// with it.
#pragma once

#include <vector>

struct Avatar;

class UndoGuard {
  public:
    // Opens on the avatar open now; with none open it never makes a step.
    UndoGuard();
    // Commits.
    ~UndoGuard();
    UndoGuard(const UndoGuard &) = delete;
    UndoGuard &operator=(const UndoGuard &) = delete;

    // The step is made even if the pixels end as they were.
    void mark_changed(void);
    // Makes the step now if it is due and not made yet (a stroke commits at
    // its first change, so the history kept while it goes on is already the
    // new step's). 1 once the step is made.
    int commit(void);

  private:
    int pixels_changed(void) const;
    void swap_pixels(void);

    Avatar *avatar_;
    // The four frames' pixels as the guard opened, row after row.
    std::vector<unsigned char> before_;
    int marked_ = 0;
    int made_ = 0;
};
