// The list of files a drop hands over on X11: text/uri-list lines turned
// into local paths, and everything that names no local file left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/uri_list.h"

namespace {

// Feeds text/uri-list bytes to file_paths_from_uri_list() and compares the whole vector of paths,
// so order and number count as well as content. One table covers whole lists with a fixed host
// name; a second test covers raw zero bytes and the size limit.
struct Case {
    const char *what;
    std::string list;
    std::vector<std::string> paths;
};

TEST(UriList, LocalFilesAreDecodedAndEverythingElseLeftOut) {
    const Case cases[] = {
        {"one file, CR LF", "file:///home/ann/face.pcx\r\n", {"/home/ann/face.pcx"}},
        {"no line end", "file:///tmp/a.png", {"/tmp/a.png"}},
        {"bare LF and blank lines", "\nfile:///a\n\n\nfile:///b\n", {"/a", "/b"}},
        {"comment lines", "# dragged from a file manager\r\nfile:///c\r\n", {"/c"}},
        {"escapes, either case", "file:///my%20faces/caf%C3%a9.pcx", {"/my faces/café.pcx"}},
        {"an escaped percent sign", "file:///100%25.png", {"/100%.png"}},
        {"localhost", "file://localhost/tmp/x.png", {"/tmp/x.png"}},
        {"this machine by name", "file://mybox/tmp/x.png", {"/tmp/x.png"}},
        {"scheme in capitals", "FILE:///tmp/x.png", {"/tmp/x.png"}},
        {"one slash", "file:/tmp/x.png", {"/tmp/x.png"}},
        {"fragment and query",
         "file:///tmp/x.png#part\r\nfile:///tmp/y.png?v=1",
         {"/tmp/x.png", "/tmp/y.png"}},
        {"another machine", "file://elsewhere/tmp/x.png", {}},
        {"another scheme", "http://example.org/x.png\r\nsmb://host/share/x.png", {}},
        {"a relative name", "file:x.png\r\nx.png", {}},
        {"a broken escape", "file:///tmp/a%2\r\nfile:///tmp/b%zz\r\nfile:///tmp/c%", {}},
        {"an escaped zero byte", "file:///tmp/a%00.png", {}},
        {"no path", "file://\r\nfile://localhost", {}},
        {"blanks around", "  file:///tmp/x.png \t\r\n", {"/tmp/x.png"}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_paths_from_uri_list(c.list.data(), c.list.size(), "mybox"), c.paths);
    }
}

TEST(UriList, AZeroByteEndsALineAndTheTextIsNotReadPastItsSize) {
    // The length is given because a plain literal would end at the zero byte: 9 + 1 + 9 = 19. A
    // raw zero separates lines, whereas an escaped %00 in the table above drops its line.
    std::string list("file:///a\0file:///b", 19);
    EXPECT_EQ(file_paths_from_uri_list(list.data(), list.size(), ""),
              (std::vector<std::string>{"/a", "/b"}));
    // Only the first 10 bytes are the list.
    std::string longer = "file:///abcdefgh";
    EXPECT_EQ(file_paths_from_uri_list(longer.data(), 10, ""), (std::vector<std::string>{"/ab"}));
}

} // namespace
