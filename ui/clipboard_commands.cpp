#include "ui/clipboard_commands.h"

#include <allegro.h>
#include <stdio.h>

#include <vector>

#include "document/avatar.h"
#include "document/clipboard_picture.h"
#include "document/document.h"
#include "document/picture_codecs/picture_read.h"
#include "editing/selection.h"
#include "platform/monotonic_clock.h"
#include "platform/system_clipboard.h"
#include "ui/busy_sign.h"
#include "ui/prompts.h"

namespace {

// Offers the editor's clipboard, copied_w x copied_h of it, in every format
// the system's clipboard takes.
void offer_to_system(int copied_w, int copied_h) {
    int count;
    const ClipboardFormat *formats = clipboard_formats(&count);
    std::vector<ClipboardPicture> encodings;
    char reason[160] = "";
    for (int i = 0; i < count; i++) {
        ClipboardPicture e;
        e.format = formats[i];
        if (encode_clipboard_picture(editor_clipboard().picture.get(), copied_w, copied_h,
                                     game_palette(), formats[i], &e.bytes, reason, sizeof(reason)))
            encodings.push_back(e);
    }
    if (encodings.empty() ||
        !put_clipboard_picture(encodings.data(), (int)encodings.size(), reason, sizeof(reason)))
        tell_problem("Could not put the copy on the clipboard:", reason);
}

// What the system's clipboard gave for Paste.
enum SystemPaste { PASTED, NOTHING_THERE, TOLD };

// However the program that holds the clipboard answers, Paste waits for it
// this long in all.
const int PASTE_WAIT_MS = 2000;

// Asked every few milliseconds while Paste waits: the busy sign shows, and
// Esc gives up at once (and is not taken as a key of its own after).
int paste_still_wanted(void) {
    if (keyboard_needs_poll())
        poll_keyboard();
    if (key[KEY_ESC]) {
        key[KEY_ESC] = 0;
        clear_keybuf();
        return 0;
    }
    busy_wait_goes_on("Pasting...", "Esc gives up");
    return 1;
}

// Programs often put one picture in several formats: each the editor reads
// is tried in turn, the most faithful first, until one can be read.
SystemPaste take_from_system(const ClipboardWait &wait) {
    int count;
    const ClipboardFormat *wanted = clipboard_formats_read(&count);
    char first_problem[160] = "";
    for (int i = 0; i < count; i++) {
        ClipboardPicture taken;
        char reason[160] = "";
        switch (take_clipboard_picture(wanted + i, 1, (size_t)PICTURE_MAX_FILE_BYTES, wait, &taken,
                                       reason, sizeof(reason))) {
        case CLIPBOARD_NO_PICTURE:
            continue;
        case CLIPBOARD_FAILED:
            busy_wait_ended();
            tell_problem("Could not take the picture on the clipboard:", reason);
            return TOLD;
        case CLIPBOARD_GIVEN_UP:
            return TOLD;
        case CLIPBOARD_TAKEN:
            // The wait is over; reading the picture shows its own sign.
            busy_wait_ended();
            break;
        }
        BITMAP *picture = clipboard_picture_to_indices(taken, game_palette(), FRAME_W, FRAME_H,
                                                       reason, sizeof(reason));
        if (picture) {
            paste_picture(picture);
            destroy_bitmap(picture);
            return PASTED;
        }
        if (!first_problem[0])
            snprintf(first_problem, sizeof(first_problem), "%s",
                     reason[0] ? reason : REASON_UNREADABLE);
    }
    if (!first_problem[0])
        return NOTHING_THERE;
    busy_wait_ended();
    tell_problem("Could not read the picture on the clipboard:", first_problem);
    return TOLD;
}

SystemPaste paste_from_system(void) {
    ClipboardWait wait = {monotonic_now() +
                              (uint64_t)PASTE_WAIT_MS * (MONOTONIC_TICKS_PER_SECOND / 1000),
                          paste_still_wanted};
    SystemPaste outcome = take_from_system(wait);
    busy_wait_ended();
    return outcome;
}

} // namespace

int cmd_copy(void) {
    int w, h;
    if (copy_selected_pixels(&w, &h))
        offer_to_system(w, h);
    return 1;
}

int cmd_paste(void) {
    if (!the_document().avatar)
        return 1;
    // What another program put there since the editor's copy is what the
    // user copied last: the older copy does not stand in for it.
    if (clipboard_changed_by_others()) {
        if (paste_from_system() == NOTHING_THERE)
            tell_problem("The clipboard holds no picture.", NULL);
        return 1;
    }
    return paste_selection();
}

int paste_available(void) {
    return editor_clipboard().picture != nullptr || clipboard_changed_by_others();
}
