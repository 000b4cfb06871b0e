// The list of dropped files as X11 programs hand it over: text/uri-list,
// one URI a line, lines ending in CR LF, lines starting with '#' comments.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// The local file paths the list names, in its order: each file: URI of this
// machine (no host, "localhost", or this machine's own host name), percent
// escapes decoded. URIs of other schemes or other machines, and any with a
// broken escape or an escaped zero byte, are left out.
std::vector<std::string> file_paths_from_uri_list(const char *text, size_t size,
                                                  const char *own_host);
