/*
 * Builds the list of places where a data file may lie and picks the first that exists.
 * find_data_file supplies the running program's path, data_file_candidates turns it into at most
 * three paths, and find_data_file_from tests them in order. On failure the output buffer holds the
 * list of places instead of a path, so callers must look at the result before using it.
 */
#include "app/data_files.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "platform/data_places.h"
#include "platform/executable_path.h"

const char *const DATA_SHARE_FOLDER = "share/zarvo-avatar-editor";

// The folder part of path (without its last separator) into out; 0 when the
// path has no folder part.
static int folder_of(const char *path, char *out, size_t size) {
    const char *name = get_filename(path);
    size_t length = (size_t)(name - path);
    // A bare program name has no folder part and gives 0. For "/usr/bin/x" length is 9 and the
    // ninth character, the separator, is cut; for "/x" it is 1 and "/" is kept.
    if (length == 0 || length >= size)
        return 0;
    memcpy(out, path, length);
    // Drop the separator, except for the root folder itself.
    out[length > 1 ? length - 1 : length] = 0;
    return 1;
}

static int join(char *out, size_t size, const char *folder, const char *name) {
    size_t length = strlen(folder);
    const char *separator =
        length && (folder[length - 1] == '/' || folder[length - 1] == '\\') ? "" : "/";
    // snprintf returns the length it needed, so a path that would be cut short is refused.
    int n = snprintf(out, size, "%s%s%s", folder, separator, name);
    return n > 0 && (size_t)n < size;
}

// Adds path in the system's form unless an earlier place is the same.
static int add_place(char candidates[DATA_PLACE_COUNT][DATA_PATH_SIZE], int count) {
    // Converting first lets two spellings of one place compare equal. A duplicate leaves count
    // unchanged, and the next candidate overwrites its slot.
    to_system_path_form(candidates[count]);
    for (int i = 0; i < count; i++)
        if (strcmp(candidates[i], candidates[count]) == 0)
            return count;
    return count + 1;
}

int data_file_candidates(const char *program, const char *name,
                         char candidates[DATA_PLACE_COUNT][DATA_PATH_SIZE]) {
    int count = 0;
    char folder[DATA_PATH_SIZE], prefix[DATA_PATH_SIZE], share[DATA_PATH_SIZE];
    // The program /opt/z/bin/p gives /opt/z/bin and, where share folders exist,
    // /opt/z/share/zarvo-avatar-editor.
    if (program && program[0] && folder_of(program, folder, sizeof(folder))) {
        if (join(candidates[count], DATA_PATH_SIZE, folder, name))
            count = add_place(candidates, count);
        // <prefix>/bin/program finds its data in <prefix>/share/...
        if (has_share_folders() && folder_of(folder, prefix, sizeof(prefix)) &&
            join(share, sizeof(share), prefix, DATA_SHARE_FOLDER) &&
            join(candidates[count], DATA_PATH_SIZE, share, name))
            count = add_place(candidates, count);
    }
    char cwd[DATA_PATH_SIZE];
    // When the working directory cannot be had or makes the path too long, the bare name is used,
    // which the system resolves against that directory itself.
    if (getcwd(cwd, sizeof(cwd)) && join(candidates[count], DATA_PATH_SIZE, cwd, name))
        count = add_place(candidates, count);
    else if (strlen(name) < DATA_PATH_SIZE)
        snprintf(candidates[count++], DATA_PATH_SIZE, "%s", name);
    return count;
}

int find_data_file_from(const char *program, const char *name, char *out, size_t size) {
    char candidates[DATA_PLACE_COUNT][DATA_PATH_SIZE];
    int count = data_file_candidates(program, name, candidates);
    for (int i = 0; i < count; i++) {
        if (exists(candidates[i]) && strlen(candidates[i]) < size) {
            snprintf(out, size, "%s", candidates[i]);
            return 1;
        }
    }
    size_t used = 0;
    if (size > 0)
        out[0] = 0;
    for (int i = 0; i < count && used < size; i++) {
        // n is the full length even if the text was cut, so used can pass size; the loop condition
        // then ends the list.
        int n = snprintf(out + used, size - used, "%s%s", i ? "\n" : "", candidates[i]);
        if (n < 0)
            break;
        used += (size_t)n;
    }
    return 0;
}

int find_data_file(const char *name, char *out, size_t size) {
    char program[DATA_PATH_SIZE];
    if (!executable_path(program, sizeof(program)))
        program[0] = 0;
    return find_data_file_from(program, name, out, size);
}
