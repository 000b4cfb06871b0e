#include "ui/target_question.h"

#include <errno.h>
#include <string.h>

#include "document/path_limit.h"
#include "platform/error_text.h"
#include "platform/file_open.h"
#include "ui/file_select.h"
#include "ui/prompts.h"
#include "ui/start_folder.h"

namespace {

// Where the dialog starts for a path: the path itself when it is one the
// system takes, else its folder, else the working folder.
void start_at(const char *path, char *start) {
    size_t length = strlen(path);
    if (length < PATH_SIZE)
        memcpy(start, path, length + 1);
    else
        start_folder_of(path, "", start, PATH_SIZE);
}

int same_name(const char *chosen, char *target, size_t size) {
    size_t length = strlen(chosen);
    if (length >= size)
        return 0;
    memcpy(target, chosen, length + 1);
    return 1;
}

// 1 when target may be written: nothing is there, or a file the user lets
// go; else what stands in the way was told or kept.
int may_write(const TargetQuestion &question, const char *chosen, const char *target) {
    // Unlike Allegro's exists, this also sees a name beginning with a dot.
    FileInfo info;
    if (!look_up_file(target, &info))
        return 1;
    if (info.kind == FILE_KIND_FOLDER) {
        tell_file_problem(question.failure, target, "It is a folder, not a file.");
        return 0;
    }
    // The system's dialog asked about the name it gave back.
    if (selection_asked_replace() && strcmp(chosen, target) == 0)
        return 1;
    return ask_replace_file(target);
}

} // namespace

int ask_target_file(const TargetQuestion &question, const char *proposal, char *target,
                    size_t size) {
    char start[PATH_SIZE];
    start_at(proposal, start);
    int (*file_for)(const char *, char *, size_t) =
        question.file_for ? question.file_for : same_name;
    for (;;) {
        const char *chosen = ask_for_file(1, start, question.title, question.filters);
        if (!chosen)
            return 0;
        if (!file_for(chosen, target, size)) {
            tell_file_problem(question.failure, chosen, error_text(ENAMETOOLONG));
            continue;
        }
        if (may_write(question, chosen, target))
            return 1;
        start_at(target, start);
    }
}
