#include "ui/drop_commands.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/picture_codecs/picture_formats.h"
#include "editing/editing_state.h"
#include "platform/dropped_files.h"
#include "platform/file_open.h"
#include "state/session.h"
#include "ui/file_commands.h"

// 1 when the file at path is a PCX of an avatar's size, four faces side by
// side, as far as its header tells.
static int is_avatar_file(const char *path) {
    unsigned char head[128];
    FILE *f = open_file(path, "rb");
    if (!f)
        return 0;
    size_t got = fread(head, 1, sizeof(head), f);
    fclose(f);
    PictureHeader header;
    const char *why;
    return picture_format_of(head, got, path) == &PCX_FORMAT &&
           PCX_FORMAT.read_header(head, got, &header, &why) && header.w == FRAME_COUNT * FRAME_W &&
           header.h == FRAME_H;
}

void open_dropped_files(void) {
    std::vector<std::string> paths;
    if (!take_dropped_files(&paths) || paths.empty())
        return;
    const char *path = paths.front().c_str();
    end_stroke();
    if (is_avatar_file(path))
        open_avatar_file(path);
    else
        load_image_file(path);
    // Like a command, a drop is the user asking for a change.
    note_shown_change();
}
