/*
 * Hands names unchanged to the system's calls, which set errno when they fail. absolute_path asks
 * the system only for the working folder and does the rest on the text, so the path need not exist
 * and links stay unresolved.
 */
#include "platform/file_open.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// POSIX names are bytes: the UTF-8 name is the system's own.
FILE *open_file(const char *path, const char *mode) {
    return fopen(path, mode);
}

int look_up_file(const char *path, FileInfo *info) {
    struct stat st;
    if (stat(path, &st) != 0)
        return 0;
    info->kind = S_ISREG(st.st_mode)   ? FILE_KIND_REGULAR
                 : S_ISDIR(st.st_mode) ? FILE_KIND_FOLDER
                                       : FILE_KIND_OTHER;
    info->size = (long long)st.st_size;
    info->mtime_ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return 1;
}

int names_link(const char *path) {
    struct stat st;
    // lstat looks at the link itself, where stat would follow it; a failed look counts as no link.
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

int rename_file(const char *from, const char *to) {
    return rename(from, to) == 0;
}

int absolute_path(const char *path, char *out, size_t size) {
    std::string whole;
    if (path[0] != '/') {
        std::vector<char> cwd(4096);
        while (!getcwd(cwd.data(), cwd.size())) {
            // Only a buffer that is too small is worth another try, and doubling ends once it is
            // over 1 MiB.
            if (errno != ERANGE || cwd.size() > (1u << 20))
                return 0;
            cwd.resize(cwd.size() * 2);
        }
        whole = cwd.data();
        whole += '/';
    }
    whole += path;
    // The steps, with "." and empty ones dropped and ".." taking one back.
    std::vector<std::string> steps;
    size_t at = 0;
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos)
            end = whole.size();
        std::string step = whole.substr(at, end - at);
        if (step == "..") {
            // At the root ".." has nothing to take back: "/../a" becomes "/a".
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    std::string result;
    for (const std::string &step : steps)
        result += "/" + step;
    if (result.empty())
        result.push_back('/');
    // A result of exactly size bytes is refused too, as its closing zero byte would not fit.
    if (result.size() >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    memcpy(out, result.c_str(), result.size() + 1);
    return 1;
}
