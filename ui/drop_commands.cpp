#include "ui/drop_commands.h"

#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/picture_codecs/picture_formats.h"
#include "editing/stroke.h"
#include "platform/dropped_files.h"
#include "platform/file_read.h"
#include "state/shown_changes.h"
#include "ui/file_commands.h"

// 1 when the file at path is a PCX of an avatar's size, four faces side by
// side, as far as its header tells. What is not a file is not opened here;
// reading it as a picture then tells why it cannot be.
static int is_avatar_file(const char *path) {
    unsigned char head[128];
    size_t got = 0;
    if (read_file_start(path, head, sizeof(head), &got) != FILE_READ_DONE)
        return 0;
    PictureHeader header;
    const char *why;
    return picture_format_of(head, got, path) == &PCX_FORMAT &&
           PCX_FORMAT.read_header(head, got, &header, &why) && header.w == FRAME_COUNT * FRAME_W &&
           header.h == FRAME_H;
}

void open_dropped_file(const char *path) {
    end_stroke();
    if (is_avatar_file(path))
        open_avatar_file(path);
    else
        load_image_file(path);
    // Like a command, a drop is the user asking for a change.
    note_shown_change();
}

void open_dropped_files(void) {
    std::vector<std::string> paths;
    if (take_dropped_files(&paths) && !paths.empty())
        open_dropped_file(paths.front().c_str());
}
