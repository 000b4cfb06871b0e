// The window title: the unsaved mark, the program name and the file name
// always show within the bytes that reach the window manager.
#include <allegro.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "document/document.h"
#include "document/window_title.h"
#include "platform/window_title.h"
#include "tests/support/headless.h"

namespace {

// Checks the window title by two routes. Two of the tests write a path and the unsaved state into
// the shared document, call update_window_title() and read the result back with
// window_title_text(), so the document has to be filled before the update and the text read after
// it. The other calls compose_window_title() directly with its own buffer and leaves the document
// alone. Long names and paths are judged by their beginning, end and byte count, with whole_utf8()
// catching a letter cut in two.
class WindowTitle : public EditorFixture {};

// The size check comes first because the sizes are unsigned: with s shorter than end the
// subtraction would wrap and compare() would throw. An empty end matches every string.
bool ends_with(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST_F(WindowTitle, ShowsMarkAndPath) {
    struct Row {
        const char *path;
        int modified;
        const char *title;
    };
    // Both states are given for the same path, so the star is shown to depend on the flag alone.
    // In the last row one stray byte becomes three, so a title can be longer than the path and
    // program name put into it.
    const Row rows[] = {
        {"", 0, "Zarvo Avatar Editor - Untitled"},
        {"", 1, "*Zarvo Avatar Editor - Untitled"},
        {"/home/ann/faces/fred.pcx", 0, "Zarvo Avatar Editor - /home/ann/faces/fred.pcx"},
        {"/home/ann/faces/fred.pcx", 1, "*Zarvo Avatar Editor - /home/ann/faces/fred.pcx"},
        {"/home/zoë/gesichter/jürgen.pcx", 1,
         "*Zarvo Avatar Editor - /home/zoë/gesichter/jürgen.pcx"},
        {"face.pcx", 0, "Zarvo Avatar Editor - face.pcx"},
        // A byte that is no letter shows as the replacement sign.
        {"/tmp/x\xff.pcx", 0, "Zarvo Avatar Editor - /tmp/x\xEF\xBF\xBD.pcx"},
    };
    for (const Row &r : rows) {
        strcpy(the_document().path, r.path);
        // Set for every row, since the document keeps the state the row before left in it.
        set_document_unsaved(r.modified);
        update_window_title();
        EXPECT_STREQ(window_title_text(), r.title);
    }
}

// As Windows programs give it: the document's name without its folder, then
// the program.
TEST_F(WindowTitle, DocumentFirstLayoutNamesTheFileWithoutItsFolder) {
    struct Row {
        const char *mark, *path, *title;
    };
    const std::string long_name = std::string(150, 'n') + ".pcx";
    const Row rows[] = {
        {"", "", "Untitled - Zarvo Avatar Editor"},
        {"*", "", "*Untitled - Zarvo Avatar Editor"},
        {"*", "/home/zo\xC3\xAB/Mon avatar \xC3\xBC.pcx",
         "*Mon avatar \xC3\xBC.pcx - Zarvo Avatar Editor"},
        {"", "/home/ann/faces/fred.pcx", "fred.pcx - Zarvo Avatar Editor"},
    };
    // One more than the limit, for the terminating zero.
    char title[WINDOW_TITLE_MAX_BYTES + 1];
    for (const Row &r : rows) {
        compose_window_title(TITLE_DOCUMENT_FIRST, r.mark, r.path, title, sizeof(title));
        EXPECT_STREQ(title, r.title);
    }
    // A name too long for the title keeps its beginning and the program.
    compose_window_title(TITLE_DOCUMENT_FIRST, "*", ("/x/" + long_name).c_str(), title,
                         sizeof(title));
    // Five bytes are the mark and the first four letters of the name, which also shows that the
    // folder /x/ is gone.
    EXPECT_EQ(std::string(title).compare(0, 5, "*nnnn"), 0) << title;
    EXPECT_TRUE(ends_with(title, "n... - Zarvo Avatar Editor")) << title;
    EXPECT_LE(strlen(title), (size_t)WINDOW_TITLE_MAX_BYTES);
}

// Every lead byte is followed by as many continuation bytes as it announces.
bool whole_utf8(const std::string &s) {
    // Steps from lead byte to lead byte. For the three bytes E2 82 AC, n is 2 and i moves on by 3;
    // were the last one missing, i + n would equal the size and the string fail before s[i + k]
    // reads past its end. A continuation byte where a lead is due fails too.
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        if ((c & 0xC0) == 0x80 || i + n >= s.size() + (n ? 0 : 1))
            return false;
        for (size_t k = 1; k <= n; k++)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

TEST_F(WindowTitle, LongPathLosesTheMiddleOfItsFolder) {
    // Includes the star, so the document has to be unsaved in every row below. It is 23 bytes
    // long, and the first path is 1 + (limit - 23 - 10) + 9 bytes, which brings the title to the
    // limit exactly.
    const std::string fixed = "*Zarvo Avatar Editor - ";
    const std::string euro = "\xE2\x82\xAC";
    std::string euros;
    for (int i = 0; i < 60; i++)
        euros += euro;
    struct Row {
        const char *name;
        std::string path;
        std::string start; // the title's text after the program name begins so
        std::string end;   // and ends so
    } rows[] = {
        {"exactly fits",
         "/" + std::string(WINDOW_TITLE_MAX_BYTES - fixed.size() - 10, 'a') + "/fred.pcx", "/aaaa",
         "aaa/fred.pcx"},
        {"one byte over",
         "/b" + std::string(WINDOW_TITLE_MAX_BYTES - fixed.size() - 10, 'a') + "/fred.pcx", "/baaa",
         "aa.../fred.pcx"},
        {"as long as the path field", "/" + std::string(PATH_SIZE - 20, 'c') + "/fred.pcx", "/ccc",
         "c.../fred.pcx"},
        {"three-byte letters", "/" + euros + "/" + euros + "/jürgen.pcx", "/" + euro,
         ".../jürgen.pcx"},
        {"a name longer than the title", "/x/" + std::string(200, 'n') + ".pcx", "nnnn", "n..."},
    };
    set_document_unsaved(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Strictly less, as strcpy also writes the terminating zero into the path field.
        ASSERT_LT(r.path.size(), (size_t)PATH_SIZE);
        strcpy(the_document().path, r.path.c_str());
        update_window_title();
        std::string title = window_title_text();
        EXPECT_LE(title.size(), (size_t)WINDOW_TITLE_MAX_BYTES);
        // Ends the test on failure, because substr() below throws when the title is shorter than
        // the fixed part.
        ASSERT_EQ(title.compare(0, fixed.size(), fixed), 0) << title;
        std::string rest = title.substr(fixed.size());
        EXPECT_EQ(rest.compare(0, r.start.size(), r.start), 0) << rest;
        EXPECT_TRUE(ends_with(rest, r.end)) << rest;
        EXPECT_TRUE(whole_utf8(title)) << "a letter cut in two";
        // Only shortened titles have to come near the limit. The three bytes of slack allow for a
        // letter of several bytes that no longer fits whole.
        if (r.path.size() + fixed.size() > WINDOW_TITLE_MAX_BYTES) {
            EXPECT_GE(title.size(), (size_t)WINDOW_TITLE_MAX_BYTES - 3)
                << "no more is cut than needed";
        }
    }
}

} // namespace
