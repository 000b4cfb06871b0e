// Where a save may go: a regular file or a name not yet taken; never a
// device, a pipe or a folder, and never through a link that another user
// put in a folder everybody may write to. Every save, export and settings
// write goes through the one replacing of a file tested here.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/file_replace.h"
#include "tests/support/headless.h"

namespace {

// Users other than the one running the test: the one who plants links and
// the one who owns the shared folder.
const uid_t PLANTER = 4321, FOLDER_OWNER = 5432;

const char NEW_BYTES[] = "the new picture";

int replace(const char *path, std::string *reason) {
    char why[256] = "";
    int ok = replace_file_contents(path, (const unsigned char *)NEW_BYTES, strlen(NEW_BYTES), why,
                                   sizeof(why));
    *reason = why;
    return ok;
}

mode_t kind_of(const char *path) {
    struct stat st;
    return lstat(path, &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A shared folder like /tmp: everybody may write, the sticky bit keeps each
// user's names their own.
void make_shared_folder(const char *path, uid_t owner) {
    ASSERT_EQ(mkdir(path, 0777), 0);
    ASSERT_EQ(chown(path, owner, owner), 0);
    ASSERT_EQ(chmod(path, 01777), 0);
}

void plant_link(const char *target, const char *link, uid_t owner) {
    ASSERT_EQ(symlink(target, link), 0);
    ASSERT_EQ(lchown(link, owner, owner), 0);
}

const char PLANTED[] = "It is another user's link in a shared folder.";

struct TargetCase {
    const char *name;
    std::function<void()> make; // run in a fresh scratch folder, as root
    const char *path;           // what the save is asked to write
    bool written;
    const char *reason;   // when refused: the reason told
    const char *file;     // where the bytes go, or what must stay as it was
    mode_t kind_after;    // the kind of node file is afterwards
    std::string expected; // file's bytes afterwards ("" when not a file)
};

void PrintTo(const TargetCase &c, std::ostream *os) {
    *os << c.name;
}

std::vector<TargetCase> target_cases() {
    auto victim = [] { write_bytes("notes.txt", "private notes"); };
    return {
        {"RegularFile", [] { write_bytes("face.png", "old"); }, "face.png", true, "", "face.png",
         S_IFREG, NEW_BYTES},
        {"Missing", [] {}, "face.png", true, "", "face.png", S_IFREG, NEW_BYTES},
        {"Device", [] { ASSERT_EQ(mknod("face.png", S_IFCHR | 0666, makedev(1, 3)), 0); },
         "face.png", false, "It is a device, not a file.", "face.png", S_IFCHR, ""},
        {"Fifo", [] { ASSERT_EQ(mkfifo("face.png", 0666), 0); }, "face.png", false,
         "It is a pipe (FIFO), not a file.", "face.png", S_IFIFO, ""},
        {"Folder", [] { ASSERT_EQ(mkdir("face.png", 0755), 0); }, "face.png", false,
         "It is a folder, not a file.", "face.png", S_IFDIR, ""},
        {"LinkToADevice", [] { ASSERT_EQ(symlink("/dev/null", "face.png"), 0); }, "face.png", false,
         "It is a device, not a file.", "face.png", S_IFLNK, ""},
        {"LinkToAFolderAsAFile",
         [] {
             ASSERT_EQ(mkdir("pictures", 0755), 0);
             ASSERT_EQ(symlink("pictures", "face.png"), 0);
         },
         "face.png", false, "It is a folder, not a file.", "pictures", S_IFDIR, ""},
        {"AnotherUsersLinkInASharedFolder",
         [=] {
             victim();
             make_shared_folder("shared", 0);
             plant_link("../notes.txt", "shared/face.png", PLANTER);
         },
         "shared/face.png", false, PLANTED, "notes.txt", S_IFREG, "private notes"},
        {"AnotherUsersDanglingLinkInASharedFolder",
         [] {
             make_shared_folder("shared", 0);
             plant_link("../made.txt", "shared/face.png", PLANTER);
         },
         "shared/face.png", false, PLANTED, "made.txt", 0, ""},
        // A planted folder link on the way is no better than one at the end.
        {"AnotherUsersFolderLinkInASharedFolder",
         [=] {
             victim();
             make_shared_folder("shared", 0);
             plant_link("..", "shared/dir", PLANTER);
         },
         "shared/dir/notes.txt", false, PLANTED, "notes.txt", S_IFREG, "private notes"},
        {"TheUsersOwnLinkInASharedFolder",
         [=] {
             victim();
             make_shared_folder("shared", FOLDER_OWNER);
             plant_link("../notes.txt", "shared/face.png", geteuid());
         },
         "shared/face.png", true, "", "notes.txt", S_IFREG, NEW_BYTES},
        {"TheFolderOwnersLinkInASharedFolder",
         [=] {
             victim();
             make_shared_folder("shared", FOLDER_OWNER);
             plant_link("../notes.txt", "shared/face.png", FOLDER_OWNER);
         },
         "shared/face.png", true, "", "notes.txt", S_IFREG, NEW_BYTES},
        // Without the sticky bit anyone could replace the link anyway: the
        // kernel's rule, and the editor's, is about sticky folders only.
        {"AnotherUsersLinkInAPrivateFolder",
         [=] {
             victim();
             ASSERT_EQ(mkdir("mine", 0755), 0);
             plant_link("../notes.txt", "mine/face.png", PLANTER);
         },
         "mine/face.png", true, "", "notes.txt", S_IFREG, NEW_BYTES},
    };
}

class SaveTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SaveTarget, OnlyARegularFileOrAFreeNameIsWritten) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making devices and other users' links needs root";
    const TargetCase &c = GetParam();
    ScratchDir scratch;
    c.make();
    mode_t asked_before = kind_of(c.path);
    std::string reason;
    EXPECT_EQ(replace(c.path, &reason), c.written) << reason;
    if (!c.written) {
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(kind_of(c.file), c.kind_after);
    if (c.kind_after == S_IFREG) {
        EXPECT_EQ(read_bytes(c.file), c.expected);
    }
    // Nothing is replaced when refused: a link stays a link.
    if (!c.written) {
        EXPECT_EQ(kind_of(c.path), asked_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTarget, ::testing::ValuesIn(target_cases()),
                         [](const ::testing::TestParamInfo<TargetCase> &test) {
                             return std::string(test.param.name);
                         });

// A FIFO that another program reads from: it hears nothing of the refused
// save, not even an opening for writing, and stays a FIFO.
TEST(SaveTargetFifo, AFifoWithAReaderGetsNothing) {
    ScratchDir scratch;
    ASSERT_EQ(mkfifo("live.png", 0666), 0);
    int reader = open("live.png", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string reason;
    EXPECT_FALSE(replace("live.png", &reason));
    // A writer that came and went leaves the reader a hang-up; one that
    // never came leaves it as it was.
    struct pollfd p = {reader, POLLIN, 0};
    ASSERT_GE(poll(&p, 1, 0), 0);
    EXPECT_EQ(p.revents, 0) << "the FIFO was opened for writing";
    EXPECT_EQ(kind_of("live.png"), (mode_t)S_IFIFO);
    close(reader);
}

// The other user's view: an ordinary user saving into a shared folder where
// someone else put a link to that user's own file.
TEST(SaveTargetAsAnotherUser, AnOrdinaryUserIsNotRedirectedByAPlantedLink) {
    if (geteuid() != 0)
        GTEST_SKIP() << "running as other users needs root";
    ScratchDir scratch;
    const uid_t VICTIM = 6543;
    ASSERT_EQ(mkdir("home", 0755), 0);
    ASSERT_EQ(chown("home", VICTIM, VICTIM), 0);
    write_bytes("home/notes.txt", "private notes");
    ASSERT_EQ(chown("home/notes.txt", VICTIM, VICTIM), 0);
    make_shared_folder("shared", 0);
    plant_link((scratch.path() + "/home/notes.txt").c_str(), "shared/avatar.png", PLANTER);
    plant_link((scratch.path() + "/home/mine.png").c_str(), "shared/own.png", VICTIM);
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(VICTIM) != 0 || setuid(VICTIM) != 0)
            _exit(10);
        std::string reason;
        if (replace("shared/avatar.png", &reason) || reason != PLANTED)
            _exit(11);
        // The user's own link there is followed.
        if (!replace("shared/own.png", &reason))
            _exit(12);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not become the user; 11: the planted link "
                                         "was followed; 12: the user's own link was not";
    EXPECT_EQ(read_bytes("home/notes.txt"), "private notes");
    EXPECT_EQ(read_bytes("home/mine.png"), NEW_BYTES);
}

} // namespace
