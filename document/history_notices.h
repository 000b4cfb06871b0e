// The history's problems that the user has not been told of yet. The
// history shows no message itself; the commands take the notice and tell it.
#pragma once

// Three lines of text.
struct HistoryNotice {
    char what[128];
    char reason[512];
    char outcome[128];
};

// Queues a notice; a few wait at most, later ones are dropped.
void set_history_notice(const char *what, const char *reason, const char *outcome);
// Hands out the oldest waiting notice once. 0 when there is none.
int take_history_notice(HistoryNotice *notice);
// Drops the waiting notices.
void clear_history_notices(void);
