#include "ui/drop_commands.h"

#include <string>
#include <vector>

#include "document/avatar_size.h"
#include "editing/editing_state.h"
#include "platform/dropped_files.h"
#include "ui/file_commands.h"

void open_dropped_files(void) {
    std::vector<std::string> paths;
    if (!take_dropped_files(&paths) || paths.empty())
        return;
    const char *path = paths.front().c_str();
    end_stroke();
    if (is_avatar_sized_file(path)) {
        open_avatar_file(path);
        return;
    }
    load_image_file(path);
}
