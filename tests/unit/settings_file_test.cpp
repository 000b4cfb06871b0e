// The settings file: read like any file a user could have damaged (each
// damaged or foreign one is refused with its reason and changes nothing),
// written whole or not at all, and never left half-written by two editors
// writing it at once.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/file_bytes.h"
#include "document/settings_file.h"
#include "tests/support/headless.h"
#include "tests/support/permissions.h"
#include "tests/support/scripted_prompts.h"
#include "ui/remembered_settings.h"

namespace {

const char HEADER[] = "[zarvo-avatar-editor settings]\n";

// Names with every kind of byte a name may hold: a line's end, a tab, '%',
// DEL, bytes that are not UTF-8.
const char *const ODD_NAMES[] = {"/home/ann/faces/smile.pcx", "/tmp/line\nbreak.pcx",
                                 "/tmp/tab\there%41.pcx", "/tmp/\xff\xfe latin\xe9.pcx",
                                 "/tmp/del\x7f\r.pcx"};

// Sets all the fields the tests compare, with both ends of the colour range (255 and 0), so a
// value lost on the way through the file shows up as a difference from what was written.
Settings full_settings() {
    Settings s;
    s.scale = 3;
    s.grid = 1;
    s.left_colour = 255;
    s.right_colour = 0;
    // The text is a format here, so "%%" leaves one '%' and the folder is "/home/ann/%faces", a
    // newline and "/". Written to the file unescaped, "%fa" would read back as a single byte, and
    // the newline would split the setting in two.
    snprintf(s.avatar_folder, PATH_SIZE, "/home/ann/%%faces\n/");
    snprintf(s.picture_folder, PATH_SIZE, "/home/ann/pictures \xff/");
    // Fills the slots directly instead of through add_recent, which puts each new name first, so
    // the list keeps the order of ODD_NAMES. Five names fit within RECENT_MAX.
    for (const char *name : ODD_NAMES)
        snprintf(s.recent[s.recent_count++], PATH_SIZE, "%s", name);
    return s;
}

// A failed ASSERT here returns from this helper only; the calling test goes on.
void expect_same(const Settings &a, const Settings &b) {
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.left_colour, b.left_colour);
    EXPECT_EQ(a.right_colour, b.right_colour);
    EXPECT_STREQ(a.avatar_folder, b.avatar_folder);
    EXPECT_STREQ(a.picture_folder, b.picture_folder);
    // Must stop on a difference: the loop below indexes both lists with a's count and would
    // otherwise compare slots that b has not filled.
    ASSERT_EQ(a.recent_count, b.recent_count);
    for (int i = 0; i < a.recent_count; i++)
        EXPECT_STREQ(a.recent[i], b.recent[i]) << i;
}

// Returns the names in the order readdir gives them, unsorted, which is enough for callers that
// expect exactly one entry. A folder that cannot be opened gives an empty list, so such a
// comparison fails instead of passing unnoticed.
std::vector<std::string> folder_entries(const std::string &folder) {
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (struct dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The settings go through the writer and the reader under a relative name, which works because
// ScratchDir makes its folder the working directory. The file's text and the folder are then
// checked directly, since a matching round trip alone would not show a broken line or a leftover
// file.
TEST(SettingsFile, WrittenAndReadBackWholeWithOddNames) {
    ScratchDir dir;
    Settings written = full_settings();
    char reason[256] = "";
    ASSERT_TRUE(write_settings_file("settings.ini", written, reason, sizeof(reason))) << reason;
    Settings read;
    ASSERT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_READ)
        << reason;
    expect_same(read, written);
    // One line per setting: no name breaks a line.
    std::string text = read_bytes("settings.ini");
    // One header, four numbers, two folders and five recent names make 12 lines. The folder name
    // and the recent name that contain a newline would raise the count to 14 if they were written
    // raw.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 4 + 2 + 5) << text;
    // Nothing is left beside it.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFile, NoFileIsTheFirstStart) {
    ScratchDir dir;
    Settings read;
    char reason[256] = "";
    EXPECT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_MISSING);
    // A missing file is a result of its own, apart from a refused one, and leaves the structure at
    // its defaults.
    EXPECT_EQ(read.scale, SETTINGS_UNSET);
}

// A file to build and the part of the refusal message that must appear. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct FileCase {
    const char *name;
    std::function<void(const char *path)> make;
    const char *reason; // empty: read
};

// Takes a std::string so the length travels with the text: the case with a zero byte inside a name
// would be cut off there if it were passed on as a plain C string.
void text_file(const char *path, const std::string &text) {
    write_bytes(path, text);
}

// Each case is meant to be wrong in one way, so the reason can be matched. "Huge", for example, is
// a valid header and one long '#' comment that breaks no rule but the size limit, while
// "Truncated" lacks just its last newline. Damage to a single line is matched by its quoted key or
// its line number.
const FileCase file_cases[] = {
    {"Empty", [](const char *p) { text_file(p, ""); }, "empty"},
    {"BinaryGarbage",
     [](const char *p) {
         // A fixed formula rather than random bytes, so a failure repeats. The first two bytes
         // come out as 1 and 0xDF, and the largest product, 4095 * 7919, still fits an int.
         std::string bytes;
         for (int i = 0; i < 4096; i++)
             bytes += char((i * 7919 + 13) >> 3);
         // The closing newline keeps this case from being refused for ending in the middle of a
         // line, which is another case's reason.
         text_file(p, bytes + "\n");
     },
     "not a settings file"},
    {"ZeroByteInAName",
     [](const char *p) { text_file(p, std::string(HEADER) + "recent=/a" + '\0' + "b\n"); },
     "not a settings file"},
    {"ForeignSettings", [](const char *p) { text_file(p, "[General]\nscale=2\n"); },
     "not a settings file"},
    {"Huge",
     [](const char *p) { text_file(p, HEADER + std::string(SETTINGS_FILE_MAX, '#') + "\n"); },
     "too large"},
    {"Truncated", [](const char *p) { text_file(p, std::string(HEADER) + "scale=2\nleft-col"); },
     "middle of a line"},
    {"ScaleTooLarge", [](const char *p) { text_file(p, std::string(HEADER) + "scale=5\n"); },
     "\"scale\" on line 2"},
    {"ScaleZero", [](const char *p) { text_file(p, std::string(HEADER) + "scale=0\n"); },
     "\"scale\""},
    {"ColourPastThePalette",
     [](const char *p) { text_file(p, std::string(HEADER) + "grid=1\nleft-colour=256\n"); },
     "\"left-colour\" on line 3"},
    {"NegativeColour",
     [](const char *p) { text_file(p, std::string(HEADER) + "right-colour=-1\n"); },
     "\"right-colour\""},
    {"GridNotABoolean", [](const char *p) { text_file(p, std::string(HEADER) + "grid=2\n"); },
     "\"grid\""},
    {"NumberWithTail", [](const char *p) { text_file(p, std::string(HEADER) + "scale=2x\n"); },
     "\"scale\""},
    {"NumberEmpty", [](const char *p) { text_file(p, std::string(HEADER) + "scale=\n"); },
     "\"scale\""},
    {"LineWithoutValue",
     [](const char *p) { text_file(p, std::string(HEADER) + "grid=1\nscale 2\n"); }, "Line 3"},
    {"BrokenEscape",
     [](const char *p) { text_file(p, std::string(HEADER) + "recent=/tmp/a%G1.pcx\n"); },
     "\"recent\""},
    {"EscapeCutShort",
     [](const char *p) { text_file(p, std::string(HEADER) + "avatar-folder=/tmp/%4\n"); },
     "\"avatar-folder\""},
    {"EscapedZero",
     [](const char *p) { text_file(p, std::string(HEADER) + "picture-folder=/tmp/%00/\n"); },
     "\"picture-folder\""},
    {"PathTooLong",
     [](const char *p) {
         // The path is '/' and PATH_SIZE letters, PATH_SIZE + 1 bytes. The longest that fits a
         // PATH_SIZE buffer with its terminating zero is PATH_SIZE - 1.
         text_file(p, std::string(HEADER) + "recent=/" + std::string(PATH_SIZE, 'a') + "\n");
     },
     "\"recent\""},
    {"AFolder", [](const char *p) { ASSERT_EQ(mkdir(p, 0700), 0); }, strerror(EISDIR)},
    {"AFifo", [](const char *p) { ASSERT_EQ(mkfifo(p, 0600), 0); }, "not a file"},
};

// Adds nothing to the gtest base; TEST_P needs a class of its own to attach the list of cases to.
class DamagedSettingsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DamagedSettingsFile, IsIgnoredWithItsReasonAndChangesNothing) {
    ScratchDir dir;
    GetParam().make("settings.ini");
    Settings read;
    // Set to a value other than the default beforehand, so a reader that resets the structure
    // before refusing the file is caught as well as one that stores what it parsed.
    read.scale = 2;
    char reason[256] = "";
    // For the fifo, returning at all is part of the check: a plain blocking open for reading would
    // wait for a writer, and there is none.
    EXPECT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_IGNORED);
    // Looks for the expected words anywhere in the message, so the wording around them may change.
    // The buffer starts empty, so a refusal that gives no reason fails here too.
    EXPECT_NE(std::string(reason).find(GetParam().reason), std::string::npos) << reason;
    EXPECT_EQ(read.scale, 2);
    EXPECT_EQ(read.recent_count, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettingsFile, ::testing::ValuesIn(file_cases),
                         [](const ::testing::TestParamInfo<FileCase> &test) {
                             // Used in place of gtest's default index, so a failing case is named
                             // in the test's name.
                             return std::string(test.param.name);
                         });

// The header, too, ends in "\r\n" here, so the carriage return has to be dropped before the header
// is compared. A comment, an unknown key and a blank line stand between known keys to show that
// reading goes on after each.
TEST(SettingsFile, UnknownKeysCommentsAndWindowsLineEndsArePassedOver) {
    ScratchDir dir;
    text_file("settings.ini", "[zarvo-avatar-editor settings]\r\n# kept by hand\r\n"
                              "theme=dark\r\nscale=4\r\n\r\ngrid=0\r\nleft-colour=17\r\n");
    Settings read;
    char reason[256] = "";
    ASSERT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_READ)
        << reason;
    EXPECT_EQ(read.scale, 4);
    EXPECT_EQ(read.grid, 0);
    // "17\r" would be refused like "2x", a number with a tail, if the line's end were not stripped
    // before the number is parsed.
    EXPECT_EQ(read.left_colour, 17);
    // A key absent from the file stays unset; it is neither an error nor given a value by the
    // reader.
    EXPECT_EQ(read.right_colour, SETTINGS_UNSET);
}

// The file lists the newest entry first, so of twelve lines the first eight are kept and face8 to
// face11 are passed over. Too many entries do not make the file damaged.
TEST(SettingsFile, PastEightRecentEntriesTheOldestAreDropped) {
    ScratchDir dir;
    std::string text = HEADER;
    for (int i = 0; i < 12; i++)
        text += "recent=/tmp/face" + std::to_string(i) + ".pcx\n";
    text_file("settings.ini", text);
    Settings read;
    char reason[256] = "";
    ASSERT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_READ);
    ASSERT_EQ(read.recent_count, RECENT_MAX);
    EXPECT_STREQ(read.recent[0], "/tmp/face0.pcx");
    EXPECT_STREQ(read.recent[7], "/tmp/face7.pcx");
}

// add_recent puts a name at the front and lets the last one fall off: after face0 to face9 the
// list runs from face9 down to face2.
TEST(SettingsFile, RecentKeepsTheNewestEightOnceEach) {
    Settings s;
    for (int i = 0; i < 10; i++)
        add_recent(&s, ("/tmp/face" + std::to_string(i) + ".pcx").c_str());
    ASSERT_EQ(s.recent_count, RECENT_MAX);
    EXPECT_STREQ(s.recent[0], "/tmp/face9.pcx");
    EXPECT_STREQ(s.recent[7], "/tmp/face2.pcx");
    // Opened again: first, and not twice; the rest keep their order.
    add_recent(&s, s.recent[5]);
    EXPECT_EQ(s.recent_count, RECENT_MAX);
    // The name passed in was a pointer into the list itself. Shifting the entries before taking a
    // copy would put face5 in that slot, and face5 would then come first instead of face4.
    EXPECT_STREQ(s.recent[0], "/tmp/face4.pcx");
    EXPECT_STREQ(s.recent[1], "/tmp/face9.pcx");
    // The entries ahead of the old place moved down by one, so face5 went from slot 4 to slot 5,
    // while face3 behind it stayed in slot 6.
    EXPECT_STREQ(s.recent[5], "/tmp/face5.pcx");
    EXPECT_STREQ(s.recent[6], "/tmp/face3.pcx");
    // Takes out face9 and closes the gap, leaving 4, 8, 7, 6, 5, 3, 2.
    remove_recent(&s, 1);
    EXPECT_EQ(s.recent_count, RECENT_MAX - 1);
    EXPECT_STREQ(s.recent[1], "/tmp/face8.pcx");
    EXPECT_STREQ(s.recent[6], "/tmp/face2.pcx");
}

TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
    ScratchDir dir;
    Settings old_settings = full_settings();
    char reason[256] = "";
    ASSERT_TRUE(write_settings_file("settings.ini", old_settings, reason, sizeof(reason)));
    std::string before = read_bytes("settings.ini");
    // A folder that cannot be written to: the new file cannot be made.
    PermissionBitsHold hold;
    // The folder can still be read and entered, but no name can be added to it. The old file
    // itself stays writable, so a writer that overwrote it in place would succeed and fail the
    // next check.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    Settings changed;
    changed.scale = 1;
    EXPECT_FALSE(write_settings_file("settings.ini", changed, reason, sizeof(reason)));
    EXPECT_NE(std::string(reason), "");
    // Given back before the checks, because without write permission nothing in the folder could
    // be removed afterwards.
    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
    EXPECT_EQ(read_bytes("settings.ini"), before);
    // The failed attempt must not leave a partly made file beside the old one.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFile, TwoWritersAtOnceLeaveOneWholeFile) {
    ScratchDir dir;
    // The two settings differ in length as well as in values, five recent names against eight, so
    // a mix of both writes, or a longer file cut short, matches neither text.
    Settings first = full_settings(), second;
    second.scale = 1;
    second.left_colour = 9;
    for (int i = 0; i < RECENT_MAX; i++)
        add_recent(&second, ("/tmp/other" + std::to_string(i) + ".pcx").c_str());
    char reason[256] = "";
    // Written before the writers start, so the reading loop finds a whole file from its very first
    // read.
    ASSERT_TRUE(write_settings_file("settings.ini", first, reason, sizeof(reason)));
    const std::string texts[2] = {format_settings(first), format_settings(second)};
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            // Many writes in a row make the two processes overlap with each other and with the
            // reader. They pass no buffer for a reason, which the writer has to accept; a failed
            // write is reported through the exit status instead.
            for (int i = 0; i < 100; i++)
                if (!write_settings_file("settings.ini", w ? second : first, NULL, 0))
                    _exit(1);
            // _exit skips destructors and the flushing of inherited output buffers. An ordinary
            // exit path would carry on with the parent's test and clean-up inside the child.
            _exit(0);
        }
    }
    // Read all the while: every read finds one writer's file, whole.
    int reads = 0, running = 2;
    while (running > 0) {
        std::string text = read_bytes("settings.ini");
        // Does not stop the test on a mismatch, because leaving the loop early would leave the
        // children running and not waited for.
        EXPECT_TRUE(text == texts[0] || text == texts[1]) << text.size() << " bytes";
        reads++;
        for (pid_t &pid : writers) {
            int status;
            // Without blocking, so the file goes on being read while the writers work. A finished
            // writer's entry is set to 0 and must be skipped, since waitpid(0) would wait for any
            // child of the process group.
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                running--;
            }
        }
    }
    EXPECT_GT(reads, 0);
    Settings read;
    // Which writer came last is not known, so the final file is checked just for being readable.
    ASSERT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_READ);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFile, CommentsAndNewerKeysStayWhereTheyWereOnEveryWrite) {
    ScratchDir dir;
    // The lines end in "\r\n", and a comment stands between the two recent lines to show where a
    // repeated key is gathered.
    text_file("settings.ini", std::string(HEADER) +
                                  "# my colours\r\nleft-colour=17\r\ntheme=dark\r\n\r\n"
                                  "recent=/tmp/a.pcx\r\n# old ones\r\nrecent=/tmp/b.pcx\r\n"
                                  "future-key=1\r\n");
    Settings s;
    char reason[256] = "";
    ASSERT_EQ(read_settings_file("settings.ini", &s, reason, sizeof(reason)), SETTINGS_READ)
        << reason;
    // Changed twice, written each time: each key of the editor in the place
    // of its first line, the rest as they were, new keys at the end.
    s.left_colour = 99;
    // The new name goes to the front, giving c, a, b. All three are written at the place of the
    // first recent line, which is why "# old ones" comes after b in the result although it stood
    // before it.
    add_recent(&s, "/tmp/c.pcx");
    ASSERT_TRUE(write_settings_file("settings.ini", s, reason, sizeof(reason))) << reason;
    // Read again between the writes, so the comment and the unknown keys have to survive a full
    // cycle twice.
    ASSERT_EQ(read_settings_file("settings.ini", &s, reason, sizeof(reason)), SETTINGS_READ);
    // Unset until now and so absent from the file; setting it adds a line at the end, after
    // future-key. The grid and the right colour stay unset and get no line.
    s.scale = 2;
    ASSERT_TRUE(write_settings_file("settings.ini", s, reason, sizeof(reason))) << reason;
    EXPECT_EQ(read_bytes("settings.ini"),
              std::string(HEADER) + "# my colours\nleft-colour=99\ntheme=dark\n\n"
                                    "recent=/tmp/c.pcx\nrecent=/tmp/a.pcx\nrecent=/tmp/b.pcx\n"
                                    "# old ones\nfuture-key=1\nscale=2\n");
}

// What the editor does at start-up with the settings file it finds, and at
// its first write after: a file it could not use is moved aside, told once,
// and never written over or through; its own file keeps what it does not
// know.
struct StartCase {
    const char *name;
    std::function<void()> make; // in the editor's configuration folder
    // Whether settings.ini.damaged must exist afterwards.
    bool moved_aside;
    const char *told; // the reason in the notice, or "" for none
    // Runs last, with the same working folder as make, so both can use the same relative names;
    // "../" is the folder above the editor's own.
    std::function<void()> check;
};

// gtest finds this by argument type when it prints a parameter; without it, the structure would be
// shown as raw bytes.
void PrintTo(const StartCase &c, std::ostream *os) {
    *os << c.name;
}

// Uses lstat, so a link is reported as a link whatever it points to, even when its target is
// missing. 0 is no file type and means that nothing has that name.
mode_t node_kind(const char *path) {
    struct stat st;
    return lstat(path, &st) == 0 ? st.st_mode & S_IFMT : 0;
}

const char OWN_TEXT[] = "[zarvo-avatar-editor settings]\n# by hand\nscale=2\nlater=yes\n";

std::vector<StartCase> start_cases() {
    return {
        {"OwnFileWithCommentsAndNewerKeys", [] { text_file("settings.ini", OWN_TEXT); }, false, "",
         [] {
             std::string text = read_bytes("settings.ini");
             // Found as one unbroken piece: the new recent lines go at the end and do not part the
             // lines that were there.
             EXPECT_NE(text.find("# by hand\nscale=2\nlater=yes\n"), std::string::npos) << text;
             EXPECT_NE(text.find("recent=/tmp/face.pcx"), std::string::npos) << text;
         }},
        {"DamagedLine",
         [] { text_file("settings.ini", std::string(HEADER) + "# mine\nscale 2\n"); }, true,
         "Line 3 is damaged.",
         [] {
             // Moving aside keeps the user's text byte for byte, so it can still be repaired by
             // hand.
             EXPECT_EQ(read_bytes("settings.ini.damaged"),
                       std::string(HEADER) + "# mine\nscale 2\n");
         }},
        {"LinkToAnotherFile",
         [] {
             text_file("../notes.txt", "not the editor's\n");
             ASSERT_EQ(symlink("../notes.txt", "settings.ini"), 0);
         },
         true, "It is not a settings file of this editor.",
         [] {
             // It is the link that is moved, not what it points to. Its target is relative, and it
             // stays in the same folder under its new name.
             EXPECT_EQ(read_bytes("../notes.txt"), "not the editor's\n");
             EXPECT_EQ(node_kind("settings.ini.damaged"), (mode_t)S_IFLNK);
         }},
        {"LinkToADevice",
         [] {
             // Making a device node needs privileges. Where that is refused, a link to /dev/null
             // takes its place, and settings.ini then reaches a device through two links.
             if (mknod("../device", S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 ASSERT_EQ(symlink("/dev/null", "../device"), 0);
             }
             ASSERT_EQ(symlink("../device", "settings.ini"), 0);
         },
         true, REASON_NOT_A_FILE,
         [] { EXPECT_NE(node_kind("../device"), (mode_t)S_IFREG) << "the device was replaced"; }},
        {"LinkToNothing", [] { ASSERT_EQ(symlink("../made-by-link", "settings.ini"), 0); }, true,
         "It is a link to a file that is not there.",
         [] { EXPECT_EQ(node_kind("../made-by-link"), 0u) << "a file was made through the link"; }},
        {"Fifo", [] { ASSERT_EQ(mkfifo("settings.ini", 0600), 0); }, true, REASON_NOT_A_FILE,
         [] { EXPECT_EQ(node_kind("settings.ini.damaged"), (mode_t)S_IFIFO); }},
        // Told as every file the editor cannot read is told.
        {"Folder", [] { ASSERT_EQ(mkdir("settings.ini", 0700), 0); }, true, strerror(EISDIR),
         [] { EXPECT_EQ(node_kind("settings.ini.damaged"), (mode_t)S_IFDIR); }},
        // The user's own settings kept elsewhere and linked: written through.
        {"LinkToTheEditorsOwnFile",
         [] {
             text_file("../kept.ini", OWN_TEXT);
             ASSERT_EQ(symlink("../kept.ini", "settings.ini"), 0);
         },
         false, "",
         [] {
             // A writer that renames a new file over settings.ini would turn the link into a
             // regular file and leave kept.ini without the new entry.
             EXPECT_EQ(node_kind("settings.ini"), (mode_t)S_IFLNK);
             EXPECT_NE(read_bytes("../kept.ini").find("recent=/tmp/face.pcx"), std::string::npos);
         }},
    };
}

class SettingsAtStart : public ::testing::TestWithParam<StartCase> {};

// Acts out one start of the editor: load, tell, two files remembered, tell again. The second
// telling must add nothing, and the two writes show what becomes of a file that was not accepted.
TEST_P(SettingsAtStart, AFileNotUsedIsMovedAsideOnceAndNeverWrittenOver) {
    const StartCase &c = GetParam();
    start_headless_allegro();
    ScratchDir dir;
    std::string config = dir.path() + "/config", folder = config + "/zarvo-avatar-editor";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The cases make and check their files by relative name, so the editor's own folder must be
    // the working one before make runs.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    c.make();
    ScriptedPrompts prompts;
    const char *old_config = getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer getenv returned may no longer be valid after setenv
    // changes the variable.
    std::string saved = old_config ? old_config : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    load_remembered_settings();
    tell_settings_notice();
    remember_avatar_file("/tmp/face.pcx");
    remember_avatar_file("/tmp/other.pcx");
    tell_settings_notice();
    // Put back before the first ASSERT below, which would leave the test early and let later tests
    // run with this folder.
    if (old_config)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    if (c.told[0]) {
        // Stops here on a wrong count, since the lines that follow read element 0.
        ASSERT_EQ(prompts.first_lines.size(), 1u) << "told once";
        EXPECT_EQ(prompts.first_lines[0], c.moved_aside
                                              ? "Settings set aside as settings.ini.damaged:"
                                              : "The editor's settings were ignored:");
        EXPECT_EQ(prompts.third_lines[0], c.told);
    } else {
        EXPECT_TRUE(prompts.first_lines.empty());
    }
    EXPECT_EQ(node_kind("settings.ini.damaged") != 0, c.moved_aside);
    if (c.moved_aside) {
        // A fresh file of the editor's own took its place.
        EXPECT_EQ(node_kind("settings.ini"), (mode_t)S_IFREG);
        Settings read;
        char reason[256] = "";
        EXPECT_EQ(read_settings_file("settings.ini", &read, reason, sizeof(reason)), SETTINGS_READ);
        // The newest comes first, so the second remembered file is on top of the list.
        EXPECT_STREQ(read.recent[0], "/tmp/other.pcx");
    }
    c.check();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsAtStart, ::testing::ValuesIn(start_cases()),
                         [](const ::testing::TestParamInfo<StartCase> &test) {
                             return std::string(test.param.name);
                         });

// The Recent submenu's items: numbered, the file's name only, readable,
// never a tab (which starts the key text) nor a lone '&' (a letter mark),
// and cut short so the menu stays in the window.
TEST(RecentMenu, ItemsShowTheNumberAndAReadableName) {
    start_headless_allegro();
    // The last case shows the cut: a name of 40 characters keeps its first 29 and gets three dots,
    // 32 in all. Item numbers and doubled '&' signs are not part of that count.
    const struct {
        const char *path, *label;
    } cases[] = {
        {"/home/ann/faces/smile.pcx", "&1 smile.pcx"},
        {"/tmp/salt&pepper.pcx", "&1 salt&&pepper.pcx"},
        // What is no letter, or none to show, is the replacement sign.
        {"/tmp/tab\there.pcx", "&1 tab\xEF\xBF\xBDhere.pcx"},
        {"/tmp/caf\xe9.pcx", "&1 caf\xEF\xBF\xBD.pcx"},
        {"/tmp/a-very-long-name-for-one-avatar-file.pcx", "&1 a-very-long-name-for-one-avat..."},
    };
    for (const auto &c : cases) {
        // Each name remembered becomes item 0, so these labels all begin with "&1" while the
        // earlier names move down.
        remember_avatar_file(c.path);
        char label[128];
        recent_avatar_items.label(0, label, sizeof(label));
        EXPECT_STREQ(label, c.label) << c.path;
    }
    char label[128];
    // After five names the first one has moved to index 4, shown as "&5". The count below holds
    // only if the list was empty when the test started.
    recent_avatar_items.label(4, label, sizeof(label));
    EXPECT_STREQ(label, "&5 smile.pcx");
    EXPECT_EQ(recent_avatar_items.count(), 5);
}

} // namespace
