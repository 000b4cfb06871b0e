/*
 * Turns a RecoveryState into text and back. The writer puts out the second form only, while the
 * parser picks a form by its header and walks a Reader through the fields in the order they were
 * written. Each step gives up at the first mismatch, so a damaged text is refused as a whole.
 */
#include "document/history_state_file.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define HEADER_1 "zarvo avatar history 1\n"
#define HEADER_2 "zarvo avatar history 2\n"

// A chain of 3 then 0, with current 1, gives the lines "chain 3 0" and "current 1", followed by
// changes, modified, file and the bare path.
std::string recovery_state_text(const RecoveryState &state) {
    char line[128];
    std::string text = HEADER_2 "chain";
    for (int i = 0; i < state.length; i++) {
        snprintf(line, sizeof(line), " %d", state.chain[i]);
        text += line;
    }
    snprintf(line, sizeof(line), "\ncurrent %d\nchanges %d\nmodified %d\n", state.current,
             state.change_count, state.modified);
    text += line;
    if (state.stamp.known)
        snprintf(line, sizeof(line), "file %lld %lld %016llx\n", state.stamp.size,
                 state.stamp.mtime_ns, state.stamp.checksum);
    else
        snprintf(line, sizeof(line), "file none\n");
    text += line;
    // The path goes last with no end mark: the parser takes all that remains, so spaces in it need
    // no escaping.
    return text + state.path;
}

namespace {

// A reader over the text that refuses anything out of form.
struct Reader {
    const char *at;
    const char *end;
    // The literal word, then a space or a line end as given.
    bool word(const char *w) {
        size_t n = strlen(w);
        // The length is tested before memcmp so nothing past the end is read. A mismatch leaves
        // the position alone, which lets a caller try another word from the same place.
        if ((size_t)(end - at) < n || memcmp(at, w, n) != 0)
            return false;
        at += n;
        return true;
    }
    // A number in the given base up to the next space or line end.
    bool number(long long *value, int base = 10) {
        char digits[32];
        size_t n = 0;
        // Stops in front of the space or line end, which the caller's next word expects, and after
        // 31 characters at most, leaving room for the terminator.
        while (at < end && n + 1 < sizeof(digits) && at[0] != ' ' && at[0] != '\n')
            digits[n++] = *at++;
        digits[n] = 0;
        // strtoull would accept a minus sign and wrap the value round, so it is refused here.
        if (!n || (base == 16 && digits[0] == '-'))
            return false;
        char *stop = NULL;
        errno = 0;
        if (base == 16)
            *value = (long long)strtoull(digits, &stop, 16);
        else
            *value = strtoll(digits, &stop, 10);
        // Trailing characters, as in 12x, leave stop short of the terminator; a value out of range
        // sets errno, which is why it is cleared beforehand.
        return !*stop && errno == 0;
    }
};

bool in_range(long long v, long long low, long long high) {
    return v >= low && v <= high;
}

bool take_path(Reader *r, RecoveryState *state) {
    size_t n = (size_t)(r->end - r->at);
    // A length of PATH_SIZE is refused too, as the terminator needs a byte. A zero byte inside
    // would silently cut the path short. An empty rest is accepted.
    if (n >= PATH_SIZE || memchr(r->at, 0, n))
        return false;
    memcpy(state->path, r->at, n);
    state->path[n] = 0;
    return true;
}

int parse_first_version(Reader r, RecoveryState *state) {
    long long slot, modified;
    if (!r.word("slot ") || !r.number(&slot) || !r.word("\nmodified ") || !r.number(&modified) ||
        !r.word("\n"))
        return 0;
    if (!in_range(slot, 0, HISTORY_SLOTS - 1) || !in_range(modified, 0, 1))
        return 0;
    state->chain[0] = (int)slot;
    state->length = 1;
    state->current = 0;
    state->modified = (int)modified;
    // This form holds no count, so a modified document gets one unsaved change and an unmodified
    // one gets 0.
    state->change_count = (int)modified;
    state->stamp = FileStamp{0, 0, 0, 0};
    return take_path(&r, state);
}

// " <slot>" for each slot of the chain, each once.
bool parse_chain(Reader *r, RecoveryState *state) {
    state->length = 0;
    bool used[HISTORY_SLOTS] = {};
    while (r->word(" ")) {
        long long slot;
        // The order matters: a full chain is refused before anything is stored past its end, and
        // the range is checked before slot indexes used.
        if (state->length == HISTORY_SLOTS || !r->number(&slot) ||
            !in_range(slot, 0, HISTORY_SLOTS - 1) || used[slot])
            return false;
        used[slot] = true;
        state->chain[state->length++] = (int)slot;
    }
    return state->length > 0;
}

// The state on screen, the unsaved changes and the modified mark.
bool parse_counts(Reader *r, RecoveryState *state) {
    long long current, changes, modified;
    // Needs the length set by parse_chain; the bound keeps current a valid index into the chain.
    if (!r->word("\ncurrent ") || !r->number(&current) ||
        !in_range(current, 0, state->length - 1) || !r->word("\nchanges ") ||
        !r->number(&changes) || !in_range(changes, -1000000, 1000000) || !r->word("\nmodified ") ||
        !r->number(&modified) || !in_range(modified, 0, 1))
        return false;
    state->current = (int)current;
    state->change_count = (int)changes;
    state->modified = (int)modified;
    return true;
}

// "none", or the file's size, time and checksum.
bool parse_stamp(Reader *r, FileStamp *stamp) {
    *stamp = FileStamp{0, 0, 0, 0};
    if (r->word("none"))
        return true;
    long long size, mtime, checksum;
    if (!r->number(&size) || size < 0 || !r->word(" ") || !r->number(&mtime) || !r->word(" ") ||
        !r->number(&checksum, 16))
        return false;
    *stamp = FileStamp{1, size, mtime, (unsigned long long)checksum};
    return true;
}

bool parse_second_version(Reader r, RecoveryState *state) {
    return parse_chain(&r, state) && parse_counts(&r, state) && r.word("\nfile ") &&
           parse_stamp(&r, &state->stamp) && r.word("\n") && take_path(&r, state);
}

} // namespace

int parse_recovery_state(const unsigned char *data, size_t size, RecoveryState *out) {
    RecoveryState state;
    Reader r = {(const char *)data, (const char *)data + size};
    int read = r.word(HEADER_1)           ? parse_first_version(r, &state)
               : r.word(HEADER_2 "chain") ? parse_second_version(r, &state)
                                          : 0;
    // The caller's state is touched only once the whole text has been accepted.
    if (read)
        *out = state;
    return read;
}
