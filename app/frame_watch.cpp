#include "app/frame_watch.h"

#include <allegro.h>
#include <string.h>

#include "state/session.h"
#include "screen/present.h"

struct InputSnapshot {
    int mouse_x, mouse_y, mouse_z, mouse_w, mouse_b, key_shifts;
    char keys[KEY_MAX];
};

static InputSnapshot last_input;
static EditorSession last_state;
static int unchanged_frames = 0; // consecutive composed frames that changed nothing
static int skipped_ticks = 0;
static int have_snapshot = 0;

static void take_input(InputSnapshot *s) {
    memset(s, 0, sizeof(*s));
    s->mouse_x = mouse_x;
    s->mouse_y = mouse_y;
    s->mouse_z = mouse_z;
    s->mouse_w = mouse_w;
    s->mouse_b = mouse_b;
    s->key_shifts = key_shifts;
    memcpy(s->keys, (const void *)key, sizeof(s->keys));
}

int frame_may_differ(void) {
    if (!have_snapshot || unchanged_frames < FRAME_WATCH_SETTLE || screen_invalidated() ||
        skipped_ticks + 1 >= FRAME_WATCH_RECHECK)
        return 1;
    InputSnapshot now;
    take_input(&now);
    if (memcmp(&now, &last_input, sizeof(now)) != 0 ||
        memcmp(&session, &last_state, sizeof(session)) != 0)
        return 1;
    skipped_ticks++;
    return 0;
}

void frame_composed(int changed) {
    unchanged_frames = changed ? 0 : unchanged_frames + 1;
    skipped_ticks = 0;
    take_input(&last_input);
    memcpy((void *)&last_state, (const void *)&session, sizeof(session));
    have_snapshot = 1;
}

void frame_watch_reset(void) {
    unchanged_frames = 0;
    skipped_ticks = 0;
    have_snapshot = 0;
}
