// Filter lists and the extension text that the file selector gets from them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "ui/file_filters.h"
#include "ui/file_select.h"

namespace {

// Follows a filter list from creation to the texts made of it: the joined extensions, the system
// dialog's zero-separated pairs and the default extension. List owns what create_filter_list
// returns and releases it with free. The builders fill a buffer whose size the test states. Those
// buffers hold '#' or stale text beforehand, so that a missing terminator or a byte written past
// the stated size shows up.
struct ListDeleter {
    void operator()(FileFilterList *list) const {
        free(list);
    }
};
using List = std::unique_ptr<FileFilterList, ListDeleter>;

// Every entry gets the description "Files" and no default mark, so this suits tests that look at
// extensions alone. A refused entry is recorded as a failure, but the list still comes back.
List make_list(const std::vector<std::string> &extensions) {
    List list(create_filter_list());
    for (const std::string &e : extensions)
        EXPECT_EQ(add_filter(list.get(), e.c_str(), "Files", 0), 1);
    return list;
}

TEST(FilterList, StartsEmptyAndKeepsEntriesInOrder) {
    List list(create_filter_list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->default_index, 0);
    EXPECT_EQ(add_filter(list.get(), "pcx;bmp;tga;lbm", "Image Files (*.pcx;*.bmp;*.tga;*.lbm)", 1),
              1);
    EXPECT_EQ(add_filter(list.get(), "pcx", "PCX Files (*.pcx)", 0), 1);
    EXPECT_EQ(list->count, 2);
    EXPECT_STREQ(list->entries[0].extensions, "pcx;bmp;tga;lbm");
    EXPECT_STREQ(list->entries[0].description, "Image Files (*.pcx;*.bmp;*.tga;*.lbm)");
    EXPECT_STREQ(list->entries[1].extensions, "pcx");
    // 0 is both the starting value and the index of the marked entry, so only the next test, which
    // marks index 1, proves the mark is stored.
    EXPECT_EQ(list->default_index, 0);
}

TEST(FilterList, DefaultMarkOnTheSecondEntry) {
    List list(create_filter_list());
    add_filter(list.get(), "pcx", "PCX", 0);
    add_filter(list.get(), "bmp", "BMP", 1);
    EXPECT_EQ(list->default_index, 1);
    add_filter(list.get(), "tga", "TGA", 0);
    EXPECT_EQ(list->default_index, 1) << "an unmarked entry leaves the mark";
}

TEST(FilterList, RefusesA33rdEntryAndTextsThatDoNotFit) {
    List list(create_filter_list());
    for (int i = 0; i < FILTER_CAPACITY; i++)
        ASSERT_EQ(add_filter(list.get(), "pcx", "PCX", 0), 1) << i;
    // The refused entry carries the default mark, which must not be taken over: an index of
    // FILTER_CAPACITY would point past the last entry.
    EXPECT_EQ(add_filter(list.get(), "bmp", "BMP", 1), 0);
    EXPECT_EQ(list->count, FILTER_CAPACITY);
    EXPECT_EQ(list->default_index, 0);

    std::string longest(FILTER_TEXT_SIZE - 1, 'x'), too_long(FILTER_TEXT_SIZE, 'x');
    List texts(create_filter_list());
    EXPECT_EQ(add_filter(texts.get(), longest.c_str(), longest.c_str(), 0), 1);
    EXPECT_EQ(texts->entries[0].extensions, longest);
    EXPECT_EQ(texts->entries[0].description, longest);
    EXPECT_EQ(add_filter(texts.get(), too_long.c_str(), "ok", 1), 0);
    // Here the extensions fit and only the description is too long. Both lengths have to be
    // checked before either text is copied, or "ok" would stay behind in entries[1].
    EXPECT_EQ(add_filter(texts.get(), "ok", too_long.c_str(), 1), 0);
    EXPECT_EQ(texts->count, 1);
    EXPECT_EQ(texts->default_index, 0);
    EXPECT_EQ(texts->entries[1].extensions[0], 0) << "a refused entry writes nothing";
}

TEST(ExtensionText, JoinsTheEntriesExtensions) {
    struct Case {
        std::vector<std::string> extensions;
        const char *text;
    };
    const std::vector<Case> cases = {
        {{"pcx;bmp;tga;lbm"}, "pcx;bmp;tga;lbm"},
        {{"pcx", "bmp"}, "pcx;bmp"},
        {{"pcx"}, "pcx"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        List list = make_list(c.extensions);
        char text[EXTENSION_TEXT_SIZE];
        memset(text, '#', sizeof(text));
        EXPECT_EQ(build_extension_text(list.get(), text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.text);
    }
    char text[EXTENSION_TEXT_SIZE] = "stale";
    EXPECT_EQ(build_extension_text(nullptr, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "") << "no list: every file";
}

TEST(ExtensionText, ATextThatDoesNotFitIsRefusedNotCut) {
    // Four lists of 255 bytes and their separators: 1023 bytes fit exactly.
    std::string part(255, 'a');
    List fits = make_list({part, part, part, part});
    char text[EXTENSION_TEXT_SIZE + 8];
    memset(text, '#', sizeof(text));
    EXPECT_EQ(build_extension_text(fits.get(), text, EXTENSION_TEXT_SIZE), 1);
    EXPECT_EQ(strlen(text), 1023u);
    EXPECT_EQ(text[EXTENSION_TEXT_SIZE], '#');

    // The fifth list adds a separator and one letter: 1025 bytes where 1023 fit.
    List too_long = make_list({part, part, part, part, "b"});
    memset(text, '#', sizeof(text));
    EXPECT_EQ(build_extension_text(too_long.get(), text, EXTENSION_TEXT_SIZE), 0);
    // An absent list gives an empty text too, but with 1; only the returned 0 tells a refusal from
    // "every file".
    EXPECT_STREQ(text, "");
    EXPECT_EQ(text[EXTENSION_TEXT_SIZE], '#') << "written past the buffer";
}

// The system dialog's filter pairs, zero bytes included.
std::string dialog_filter_text(const FileFilterList *list, int size, int *used, int all_files = 0) {
    std::vector<char> text((size_t)size + 8, '#');
    *used = build_dialog_filter_text(list, all_files, text.data(), size);
    EXPECT_EQ(text[(size_t)size], '#') << "written past the buffer";
    // A finished text has zero bytes inside it, so its length must come from used. With used at 0
    // the buffer is read up to its first zero, which the builder has to write even when it
    // refuses.
    return *used > 0 ? std::string(text.data(), (size_t)*used) : std::string(text.data());
}

TEST(DialogFilterText, GivesEachEntryItsDescriptionAndPattern) {
    using namespace std::string_literals;
    List image(create_filter_list());
    add_filter(image.get(), "pcx;bmp;tga;lbm", "Image Files (*.pcx;*.bmp;*.tga;*.lbm)", 1);
    List avatar(create_filter_list());
    add_filter(avatar.get(), "pcx", "PCX Files (*.pcx)", 1);
    List two(create_filter_list());
    add_filter(two.get(), "pcx", "PCX", 0);
    add_filter(two.get(), "bmp", "BMP", 1);
    List empty(create_filter_list());
    struct Case {
        const FileFilterList *list;
        int all_files;
        std::string text;
    };
    // The s suffix keeps the zero bytes inside a literal and leaves out its implicit terminator,
    // so size() is exactly what used should be. An empty or absent list gives one zero and used 1,
    // not the 0 of a refusal. The mark on BMP does not move it ahead of PCX.
    const std::vector<Case> cases = {
        {image.get(), 0, "Image Files (*.pcx;*.bmp;*.tga;*.lbm)\0*.pcx;*.bmp;*.tga;*.lbm\0\0"s},
        {avatar.get(), 0, "PCX Files (*.pcx)\0*.pcx\0\0"s},
        {two.get(), 0, "PCX\0*.pcx\0BMP\0*.bmp\0\0"s},
        {empty.get(), 0, "\0"s},
        {nullptr, 0, "\0"s},
        // Open dialogs end with every file.
        {avatar.get(), 1, "PCX Files (*.pcx)\0*.pcx\0All files (*.*)\0*.*\0\0"s},
        {two.get(), 1, "PCX\0*.pcx\0BMP\0*.bmp\0All files (*.*)\0*.*\0\0"s},
    };
    for (const Case &c : cases) {
        int used = 0;
        EXPECT_EQ(dialog_filter_text(c.list, DIALOG_FILTER_TEXT_SIZE, &used, c.all_files), c.text);
        EXPECT_EQ(used, (int)c.text.size());
    }
}

TEST(DialogFilterText, ATextThatDoesNotFitIsRefusedNotCut) {
    using namespace std::string_literals;
    List avatar(create_filter_list());
    add_filter(avatar.get(), "pcx", "PCX Files (*.pcx)", 1);
    // 17 bytes of description, 5 of pattern, a zero after each and one closing zero: 25 bytes.
    const std::string whole = "PCX Files (*.pcx)\0*.pcx\0\0"s;
    int used = 0;
    EXPECT_EQ(dialog_filter_text(avatar.get(), (int)whole.size(), &used), whole);
    // Sizes 1 to 24 all fall short. Size 0 is left out, as it has no room for the zero that
    // dialog_filter_text reads up to.
    for (int size = 1; size < (int)whole.size(); size++) {
        EXPECT_EQ(dialog_filter_text(avatar.get(), size, &used), "") << size;
        EXPECT_EQ(used, 0) << size;
    }
    // Without room for the last filter, no text either.
    EXPECT_EQ(dialog_filter_text(avatar.get(), (int)whole.size(), &used, 1), "");
    EXPECT_EQ(used, 0);
}

TEST(DialogFilterText, DefaultExtensionIsTheFirstEntrysFirst) {
    List image = make_list({"pcx;bmp;tga;lbm", "bmp"});
    char extension[FILTER_TEXT_SIZE] = "stale";
    first_extension(image.get(), extension, sizeof(extension));
    EXPECT_STREQ(extension, "pcx");
    // Unlike the builders above, this one shortens: 3 bytes hold two characters and the ending
    // zero.
    first_extension(image.get(), extension, 3);
    EXPECT_STREQ(extension, "pc") << "cut to fit";
    List empty(create_filter_list());
    first_extension(empty.get(), extension, sizeof(extension));
    EXPECT_STREQ(extension, "");
    first_extension(nullptr, extension, sizeof(extension));
    EXPECT_STREQ(extension, "");
}

} // namespace
