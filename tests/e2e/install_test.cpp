// The editor as a user installs it: `cmake --install` into a fresh prefix puts
// the program, its data, desktop entry, icons and manual page in place, and
// the installed program starts from another working directory with its data
// found; the Debian package of the same build, unpacked with dpkg -x into an
// empty folder, starts the same way, depends on run-time libraries only (its
// own Allegro is inside the program) and passes lintian.
#include <unistd.h>

#include "tests/e2e/editor_driver.h"

namespace {

std::string shell_word(const std::string &s) {
    return "'" + s + "'";
}

std::string first_line_of(const std::string &command) {
    FILE *p = popen(command.c_str(), "r");
    std::string text;
    if (!p)
        return text;
    char buf[512];
    while (fgets(buf, sizeof(buf), p))
        text += buf;
    pclose(p);
    return text.substr(0, text.find('\n'));
}

class Installed : public ::testing::Test {
  protected:
    // The program at path starts in an empty working directory elsewhere and
    // shows its first frame: its data was found where it was installed.
    void starts_with_its_data(const std::string &program) {
        SCOPED_TRACE(program);
        Workdir elsewhere(false);
        Program editor(x, elsewhere.path(), program);
        Window w = find_window(x.display(), "Zarvo Avatar Editor", 15000);
        ASSERT_NE(w, 0u) << editor.stderr_text();
        EXPECT_TRUE(wait_for_pixel(x.display(), w, 150, 200, palette_rgb(0, 0, 16), 10000));
        EXPECT_TRUE(editor.running());
    }
    XServer x;
    Workdir scratch{false};
};

TEST_F(Installed, EveryFileIsInPlaceAndTheProgramStartsFromAnywhere) {
    ASSERT_TRUE(x.ok());
    std::string prefix = scratch.file("prefix");
    ASSERT_TRUE(run_command(ZARVO_CMAKE " --install " ZARVO_BUILD_DIR " --prefix " +
                            shell_word(prefix) + " > /dev/null"));
    for (const char *file :
         {"bin/zarvo-avatar-editor", "share/zarvo-avatar-editor/zarvo.dat",
          "share/zarvo-avatar-editor/avatar_editor.txt",
          "share/applications/zarvo-avatar-editor.desktop",
          "share/man/man1/zarvo-avatar-editor.1.gz", "share/doc/zarvo-avatar-editor/copyright"})
        EXPECT_EQ(access((prefix + "/" + file).c_str(), F_OK), 0) << file;
    EXPECT_TRUE(
        run_command("desktop-file-validate " +
                    shell_word(prefix + "/share/applications/zarvo-avatar-editor.desktop")));
    // The software centre's description names the desktop entry it belongs to.
    std::string metainfo = prefix + "/share/metainfo/example.zarvo.avatar_editor.metainfo.xml";
    EXPECT_TRUE(run_command("appstreamcli validate --no-net --pedantic " + shell_word(metainfo) +
                            " > /dev/null"));
    EXPECT_TRUE(
        run_command("grep -q '<launchable type=\"desktop-id\">zarvo-avatar-editor.desktop<' " +
                    shell_word(metainfo)));
    EXPECT_TRUE(
        run_command("gzip -t " + shell_word(prefix + "/share/man/man1/zarvo-avatar-editor.1.gz")));
    for (int size : {16, 32, 48, 64, 128}) {
        std::string side = std::to_string(size);
        std::string icon =
            prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/zarvo-avatar-editor.png";
        EXPECT_EQ(first_line_of("/usr/bin/identify -format '%m %wx%h' " + shell_word(icon)),
                  "PNG " + side + "x" + side);
    }
    starts_with_its_data(prefix + "/bin/zarvo-avatar-editor");
}

TEST_F(Installed, UnpackedDebianPackageStartsWithItsData) {
    ASSERT_TRUE(x.ok());
    std::string out = scratch.file("package");
    ASSERT_TRUE(run_command(ZARVO_CPACK " --config " ZARVO_BUILD_DIR "/CPackConfig.cmake -B " +
                            shell_word(out) + " > " + shell_word(scratch.file("cpack.log")) +
                            " 2>&1"))
        << "see " << scratch.file("cpack.log");
    std::string arch = first_line_of("dpkg --print-architecture");
    std::string deb = out + "/zarvo-avatar-editor_" ZARVO_VERSION "_" + arch + ".deb";
    ASSERT_EQ(access(deb.c_str(), F_OK), 0) << deb;
    std::string depends = first_line_of("dpkg-deb -f " + shell_word(deb) + " Depends");
    for (const char *library : {"libx11-6", "libxcursor1", "libspng0"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    EXPECT_EQ(depends.find("allegro"), std::string::npos) << depends;
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
    std::string lint = scratch.file("lintian.log");
    EXPECT_TRUE(run_command("lintian --allow-root --fail-on error,warning " + shell_word(deb) +
                            " > " + shell_word(lint) + " 2>&1"))
        << "see " << lint;

    std::string root = scratch.file("root");
    ASSERT_TRUE(run_command("dpkg -x " + shell_word(deb) + " " + shell_word(root)));
    // The package as a software centre reads it: the metainfo with its
    // desktop entry and icon in the tree.
    EXPECT_TRUE(run_command("appstreamcli validate-tree --no-net " + shell_word(root) + " > " +
                            shell_word(scratch.file("appstream.log")) + " 2>&1"))
        << "see " << scratch.file("appstream.log");
    starts_with_its_data(root + "/usr/bin/zarvo-avatar-editor");
}

} // namespace
