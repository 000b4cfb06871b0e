/*
 * Asks for a picture, reads it in the game palette and sets it as the tracing picture; what the
 * menu needs to know comes from the view's state.
 */
#include "ui/tracing_commands.h"

#include <allegro.h>
#include <stdio.h>

#include "document/document.h"
#include "screen/view.h"
#include "document/picture_codecs/picture_read.h"
#include "editing/stroke.h"
#include "screen/tracing_picture.h"
#include "ui/file_commands.h"
#include "ui/file_filters.h"
#include "ui/prompts.h"
#include "ui/start_folder.h"

int cmd_tracing_picture(void) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    char start[PATH_SIZE];
    // The last picture's path gives the folder; while that is empty, the avatar's own path does.
    start_folder_of(last_picture_path(), the_document().path, start, sizeof(start));
    const char *chosen =
        ask_for_file(0, start, "Select Tracing Picture", editor_filters().pictures);
    if (!chosen)
        return 1;
    char path[PATH_SIZE];
    snprintf(path, sizeof(path), "%s", chosen);
    char reason[160];
    // Read as Load Image reads a picture, in the game's colours.
    BITMAP *picture = read_picture_file(path, game_palette(), reason, sizeof(reason));
    if (!picture) {
        tell_file_problem("Could not read the picture:", path, reason);
        return 1;
    }
    // A failure here does not return early, because the bitmap still has to be freed and the path
    // is remembered all the same.
    if (!set_tracing_picture(picture))
        tell_file_problem("Could not show the picture:", path, "There is not enough memory.");
    // Freed after success too, so set_tracing_picture must not hold on to this bitmap.
    destroy_bitmap(picture);
    // The next picture is looked for where this one was.
    set_last_picture_path(path);
    return 1;
}

int cmd_remove_tracing_picture(void) {
    remove_tracing_picture();
    return 1;
}

int tracing_picture_shown(void) {
    return the_view().tracing_view != NULL;
}
