#include "platform/posix/uri_list.h"

#include <string.h>
#include <strings.h>

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The decoded text, or 0 for a broken escape or an escaped zero byte.
int percent_decode(const std::string &text, std::string *out) {
    out->clear();
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%') {
            out->push_back(text[i]);
            continue;
        }
        int hi = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        int lo = hi >= 0 ? hex_value(text[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0))
            return 0;
        out->push_back((char)(hi * 16 + lo));
        i += 2;
    }
    return 1;
}

// The path of one file: URI, or 0.
int local_path(const std::string &uri, const char *own_host, std::string *path) {
    if (uri.size() < 5 || strncasecmp(uri.c_str(), "file:", 5) != 0)
        return 0;
    std::string rest = uri.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        size_t slash = rest.find('/', 2);
        if (slash == std::string::npos)
            return 0;
        std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0 &&
            !(own_host && own_host[0] && strcasecmp(host.c_str(), own_host) == 0))
            return 0;
        rest = rest.substr(slash);
    }
    // "file:/path" as some programs write it; a relative name is no file here.
    if (rest.empty() || rest[0] != '/')
        return 0;
    // A query or fragment is no part of a file's name.
    size_t end = rest.find_first_of("?#");
    if (end != std::string::npos)
        rest.resize(end);
    return percent_decode(rest, path) && !path->empty();
}

} // namespace

std::vector<std::string> file_paths_from_uri_list(const char *text, size_t size,
                                                  const char *own_host) {
    std::vector<std::string> paths;
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && text[end] != '\n' && text[end] != '\r' && text[end] != '\0')
            end++;
        std::string line(text + at, end - at);
        at = end + 1;
        // Blanks around a URI are no part of it.
        size_t first = line.find_first_not_of(" \t");
        size_t last = line.find_last_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string path;
        if (local_path(line.substr(first, last - first + 1), own_host, &path))
            paths.push_back(path);
    }
    return paths;
}
