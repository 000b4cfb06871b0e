// The Windows installer beside the zip, run under Wine in a fresh prefix of
// its own as a user runs it from a script: /S installs for the current user
// with a Start-menu entry and the editor in "Open with" for .pcx files, the
// default program of .pcx staying; the silent uninstall registered for Apps &
// Features removes all of that and nothing of the user's.
#include <gtest/gtest.h>

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string PREFIX = ZARVO_INSTALLER_PREFIX;

std::string user_name() {
    const struct passwd *pw = getpwuid(getuid());
    return pw ? pw->pw_name : "";
}

std::string user_dir() {
    return PREFIX + "/drive_c/users/" + user_name();
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs a command in the prefix and waits until every program of the prefix
// has ended (the uninstaller hands over to a copy of itself) and the
// registry is on disk. Wine's menu builder stays off: the Start-menu entry
// is not copied to the desktop of the machine running the test.
int in_prefix(const std::string &command) {
    std::string line =
        "cd '" + PREFIX + "' && env WINEPREFIX='" + PREFIX +
        "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' DISPLAY= " +
        command + " >/dev/null 2>&1; status=$?; WINEPREFIX='" + PREFIX +
        "' wineserver -w; exit $status";
    return system(line.c_str());
}

// The values of one key of the user's registry as Wine keeps it, or "" when
// the key is not there.
std::string user_key(const std::string &key) {
    std::ifstream in(PREFIX + "/user.reg");
    std::string line, values;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            if (inside)
                break;
            inside = line.compare(0, key.size() + 2, "[" + key + "]") == 0;
            if (inside)
                values = "(key)\n";
            continue;
        }
        if (inside && !line.empty() && line[0] != '#')
            values += line + "\n";
    }
    return values;
}

void put(const std::string &path, const std::string &text) {
    std::ofstream out(path);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

class Installer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string create = "sh '" ZARVO_WINE_PREFIX_SCRIPT "' create '" + PREFIX + "'";
        ASSERT_EQ(system(create.c_str()), 0);
    }
    static void TearDownTestSuite() {
        std::string remove = "sh '" ZARVO_WINE_PREFIX_SCRIPT "' remove '" + PREFIX + "'";
        EXPECT_EQ(system(remove.c_str()), 0);
    }
};

TEST_F(Installer, SilentInstallAndSilentUninstallInAFreshPrefix) {
    const std::string folder = user_dir() + "/AppData/Local/Programs/Zarvo Avatar Editor";
    const std::string entry =
        user_dir() +
        "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zarvo Avatar Editor.lnk";
    const std::string uninstall_key =
        "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\ZarvoAvatarEditor";
    const std::string pcx_key = "Software\\\\Classes\\\\.pcx";
    const std::string open_with_key = pcx_key + "\\\\OpenWithProgids";
    const std::string prog_id_key = "Software\\\\Classes\\\\ZarvoAvatarEditor.pcx";
    const std::string application_key =
        "Software\\\\Classes\\\\Applications\\\\zarvo-avatar-editor.exe";

    // Another program is the default for .pcx; the user has settings.
    ASSERT_EQ(in_prefix("wine reg add 'HKCU\\Software\\Classes\\.pcx' /ve /d OtherPaint.pcx /f"),
              0);
    const std::string settings = user_dir() + "/AppData/Local/zarvo-avatar-editor";
    ASSERT_EQ(system(("mkdir -p '" + settings + "'").c_str()), 0);
    put(settings + "/settings.cfg", "[view]\n");

    ASSERT_EQ(in_prefix("wine '" ZARVO_WINDOWS_INSTALLER "' /S"), 0);
    for (const char *name : {"zarvo-avatar-editor.exe", "zarvo-avatar-editor-console.exe",
                             "zarvo.dat", "avatar_editor.txt", "README.txt", "uninstall.exe"})
        EXPECT_TRUE(exists(folder + "/" + name)) << name << " not installed in " << folder;
    EXPECT_TRUE(exists(entry)) << "no Start-menu entry";
    std::string uninstall = user_key(uninstall_key);
    EXPECT_NE(uninstall.find("\"DisplayName\"=\"Zarvo Avatar Editor\""), std::string::npos)
        << uninstall;
    EXPECT_NE(uninstall.find("\"DisplayVersion\"=\"" ZARVO_VERSION "\""), std::string::npos)
        << uninstall;
    size_t quiet = uninstall.find("\"QuietUninstallString\"=\"");
    ASSERT_NE(quiet, std::string::npos) << uninstall;
    EXPECT_NE(user_key(open_with_key).find("\"ZarvoAvatarEditor.pcx\"=\"\""), std::string::npos)
        << user_key(open_with_key);
    EXPECT_NE(
        user_key(prog_id_key + "\\\\shell\\\\open\\\\command").find("zarvo-avatar-editor.exe"),
        std::string::npos);
    EXPECT_NE(user_key(application_key + "\\\\SupportedTypes").find("\".pcx\""), std::string::npos);
    EXPECT_NE(user_key(pcx_key).find("@=\"OtherPaint.pcx\""), std::string::npos)
        << "the default program of .pcx changed: " << user_key(pcx_key);

    // An avatar the user saved in the program's folder.
    put(folder + "/my-face.pcx", "mine");

    // The uninstall Apps & Features runs, with its registry escapes undone.
    std::string command = uninstall.substr(quiet + 24);
    command = command.substr(0, command.find("\"\n"));
    std::string unescaped;
    for (size_t i = 0; i < command.size(); i++)
        unescaped += command[i] == '\\' && i + 1 < command.size() ? command[++i] : command[i];
    ASSERT_EQ(in_prefix("wine " + unescaped), 0) << unescaped;

    for (const char *name : {"zarvo-avatar-editor.exe", "zarvo-avatar-editor-console.exe",
                             "zarvo.dat", "avatar_editor.txt", "README.txt", "uninstall.exe"})
        EXPECT_FALSE(exists(folder + "/" + name)) << name << " left behind";
    EXPECT_FALSE(exists(entry)) << "Start-menu entry left behind";
    EXPECT_EQ(user_key(uninstall_key), "");
    EXPECT_EQ(user_key(prog_id_key), "");
    EXPECT_EQ(user_key(application_key), "");
    EXPECT_EQ(user_key(open_with_key).find("ZarvoAvatarEditor.pcx"), std::string::npos);
    EXPECT_NE(user_key(pcx_key).find("@=\"OtherPaint.pcx\""), std::string::npos)
        << "the default program of .pcx went: " << user_key(pcx_key);
    EXPECT_TRUE(exists(folder + "/my-face.pcx")) << "the user's avatar went";
    EXPECT_TRUE(exists(settings + "/settings.cfg")) << "the user's settings went";
}

} // namespace
