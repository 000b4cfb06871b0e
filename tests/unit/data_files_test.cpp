// Where the editor finds its data: beside the executable, then in
// <prefix>/share/zarvo-avatar-editor for <prefix>/bin/program, then in the
// working directory; when none has it, every place looked at is named.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "app/data_files.h"
#include "tests/support/headless.h"

namespace {

// Lays out an installed program's folders in a scratch directory, so that the three places
// searched are three different paths.
class DataFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        // The relative names rely on the scratch directory being the working directory. The
        // scratch member is constructed before SetUp runs.
        ASSERT_EQ(mkdir("prefix", 0755), 0);
        ASSERT_EQ(mkdir("prefix/bin", 0755), 0);
        ASSERT_EQ(mkdir("prefix/share", 0755), 0);
        ASSERT_EQ(mkdir("prefix/share/zarvo-avatar-editor", 0755), 0);
        // No file is created here: the search needs only the program's path.
        program = scratch.path() + "/prefix/bin/zarvo-avatar-editor";
        beside = scratch.path() + "/prefix/bin/zarvo.dat";
        shared = scratch.path() + "/prefix/share/zarvo-avatar-editor/zarvo.dat";
        working = scratch.path() + "/zarvo.dat";
    }
    static void put(const std::string &path) {
        FILE *f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        fputs("data", f);
        fclose(f);
    }
    // A null argument means the program under prefix/bin, while an empty string is passed on as an
    // unknown path. When the search fails, out holds the places looked at, one to a line.
    std::string found(const char *program_path = nullptr) const {
        char out[4096];
        int ok = find_data_file_from(program_path ? program_path : program.c_str(), "zarvo.dat",
                                     out, sizeof(out));
        return ok ? std::string(out) : "not found:\n" + std::string(out);
    }
    ScratchDir scratch;
    std::string program, beside, shared, working;
};

TEST_F(DataFiles, FirstPlaceHoldingTheFileWinsInOrder) {
    put(beside);
    put(shared);
    put(working);
    EXPECT_EQ(found(), beside);
    // Each removal uncovers the next place in the order.
    ASSERT_EQ(remove(beside.c_str()), 0);
    EXPECT_EQ(found(), shared);
    ASSERT_EQ(remove(shared.c_str()), 0);
    EXPECT_EQ(found(), working);
    // A folder of that name is no data file.
    ASSERT_EQ(remove(working.c_str()), 0);
    // The folder is passed over, yet its path still appears in the list of places.
    ASSERT_EQ(mkdir(beside.c_str(), 0755), 0);
    EXPECT_EQ(found(), "not found:\n" + beside + "\n" + shared + "\n" + working);
}

// Neither path has a folder part, so there is nothing to derive the first two places from.
TEST_F(DataFiles, UnknownOrBareProgramPathLeavesTheWorkingDirectory) {
    put(working);
    EXPECT_EQ(found(""), working);
    EXPECT_EQ(found("zarvo-avatar-editor"), working);
    ASSERT_EQ(remove(working.c_str()), 0);
    EXPECT_EQ(found(""), "not found:\n" + working);
}

TEST_F(DataFiles, ProgramInTheWorkingDirectoryNamesItOnce) {
    std::string here = scratch.path() + "/zarvo-avatar-editor";
    // The program's folder is the scratch directory, so the prefix is its parent, found by cutting
    // at the last slash. Beside the program and the working directory are then one place, leaving
    // two lines instead of three.
    std::string parent_share = scratch.path().substr(0, scratch.path().rfind('/')) +
                               "/share/zarvo-avatar-editor/zarvo.dat";
    EXPECT_EQ(found(here.c_str()), "not found:\n" + working + "\n" + parent_share);
}

TEST_F(DataFiles, ProgramInTheRootFolderLooksInShareBelowIt) {
    char candidates[DATA_PLACE_COUNT][DATA_PATH_SIZE];
    // The root is its own parent, and joining must not give a double slash.
    ASSERT_EQ(data_file_candidates("/zarvo-avatar-editor", "zarvo.dat", candidates), 3);
    EXPECT_STREQ(candidates[0], "/zarvo.dat");
    EXPECT_STREQ(candidates[1], "/share/zarvo-avatar-editor/zarvo.dat");
    EXPECT_EQ(std::string(candidates[2]), working);
}

} // namespace
