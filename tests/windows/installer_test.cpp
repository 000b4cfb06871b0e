// The Windows installer beside the zip, run under Wine in a fresh prefix of
// its own as a user runs it from a script: /S installs for the current user
// with a Start-menu entry and the editor in "Open with" for .pcx files, the
// default program of .pcx staying; /D= installs to the folder named, per
// user and for all users; an upgrade finds the folder of the install it
// replaces; the silent uninstall registered for Apps & Features removes all
// of that, the keys and the folder it made among it, and nothing of the
// user's.
#include <gtest/gtest.h>

#include <ctype.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string PREFIX = ZARVO_INSTALLER_PREFIX;
const std::string UNINSTALL_KEY =
    "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\ZarvoAvatarEditor";
const std::string PCX_KEY = "Software\\\\Classes\\\\.pcx";
const std::string OPEN_WITH_KEY = PCX_KEY + "\\\\OpenWithProgids";
const std::string PROG_ID_KEY = "Software\\\\Classes\\\\ZarvoAvatarEditor.pcx";
const std::string APPLICATIONS_KEY = "Software\\\\Classes\\\\Applications";
const std::string APPLICATION_KEY = APPLICATIONS_KEY + "\\\\zarvo-avatar-editor.exe";
const char *const PROGRAM_FILES[] = {"zarvo-avatar-editor.exe",
                                     "zarvo-avatar-editor-console.exe",
                                     "zarvo.dat",
                                     "avatar_editor.txt",
                                     "README.txt",
                                     "uninstall.exe"};

std::string user_name() {
    const struct passwd *pw = getpwuid(getuid());
    return pw ? pw->pw_name : "";
}

std::string user_dir() {
    return PREFIX + "/drive_c/users/" + user_name();
}

// The folder a per-user install goes to when none is named.
std::string default_user_folder() {
    return user_dir() + "/AppData/Local/Programs/Zarvo Avatar Editor";
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The Windows name of a file of this machine, through Wine's drive Z:.
std::string windows_name(const std::string &path) {
    std::string name = "Z:" + path;
    for (char &c : name)
        if (c == '/')
            c = '\\';
    return name;
}

// Runs a command in the prefix and waits until every program of the prefix
// has ended (the uninstaller hands over to a copy of itself) and the
// registry is on disk. Wine's menu builder stays off: the Start-menu entry
// is not copied to the desktop of the machine running the test. Names
// outside ASCII pass through the UTF-8 locale.
int in_prefix(const std::string &command) {
    std::string line =
        "cd '" + PREFIX + "' && env LC_ALL=C.UTF-8 WINEPREFIX='" + PREFIX +
        "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' DISPLAY= " +
        command + " >/dev/null 2>&1; status=$?; WINEPREFIX='" + PREFIX +
        "' wineserver -w; exit $status";
    return system(line.c_str());
}

// A command line as the user types it at the command prompt, where /D=
// takes the rest of the line, spaces and all, without quotes.
int typed_in_prefix(const std::string &windows_line) {
    return in_prefix("wine cmd /c '" + windows_line + "'");
}

// The values of one key of a registry file as Wine keeps it, or "" when the
// key is not there.
std::string key_in(const std::string &file, const std::string &key) {
    std::ifstream in(PREFIX + "/" + file);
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

std::string user_key(const std::string &key) {
    return key_in("user.reg", key);
}

// Wine keeps HKEY_LOCAL_MACHINE's keys under their names below it.
std::string machine_key(const std::string &key) {
    return key_in("system.reg", key);
}

// The names of the keys at or below any of the keys given, in both files.
std::set<std::string> keys_below(const std::vector<std::string> &tops) {
    std::set<std::string> keys;
    for (const char *file : {"user.reg", "system.reg"}) {
        std::ifstream in(PREFIX + "/" + file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] != '[')
                continue;
            std::string key = line.substr(1, line.find(']') - 1);
            for (const std::string &top : tops)
                if (key == top || key.compare(0, top.size() + 2, top + "\\\\") == 0)
                    keys.insert(std::string(file) + ": " + key);
        }
    }
    return keys;
}

// The keys an install makes or fills.
std::set<std::string> installer_keys() {
    return keys_below({PCX_KEY, PROG_ID_KEY, APPLICATIONS_KEY, UNINSTALL_KEY});
}

// A letter as UTF-8.
std::string utf8(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out += (char)code;
    } else if (code < 0x800) {
        out += (char)(0xC0 | code >> 6);
        out += (char)(0x80 | (code & 0x3F));
    } else {
        out += (char)(0xE0 | code >> 12);
        out += (char)(0x80 | (code >> 6 & 0x3F));
        out += (char)(0x80 | (code & 0x3F));
    }
    return out;
}

// The text of a value of an entry as Wine writes it ("name"="text", with
// \\, \" and \xHHHH escapes), in UTF-8; "" when it has none.
std::string value_of(const std::string &entry, const std::string &name) {
    size_t at = entry.find("\"" + name + "\"=\"");
    if (at == std::string::npos)
        return "";
    std::string text;
    for (size_t i = at + name.size() + 4; i < entry.size() && entry[i] != '"'; i++) {
        if (entry[i] != '\\' || i + 1 >= entry.size()) {
            text += entry[i];
        } else if (entry[i + 1] == 'x' && i + 2 < entry.size() &&
                   isxdigit((unsigned char)entry[i + 2])) {
            size_t digits = 0;
            while (digits < 4 && i + 2 + digits < entry.size() &&
                   isxdigit((unsigned char)entry[i + 2 + digits]))
                digits++;
            text += utf8((unsigned)std::stoul(entry.substr(i + 2, digits), nullptr, 16));
            i += 1 + digits;
        } else {
            text += entry[++i];
        }
    }
    return text;
}

// The quiet uninstall Apps & Features runs, from an Uninstall entry.
std::string quiet_uninstall(const std::string &entry) {
    return value_of(entry, "QuietUninstallString");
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
    // Uninstalls as Apps & Features does, from the entry given.
    ::testing::AssertionResult uninstalled(const std::string &entry) {
        std::string command = quiet_uninstall(entry);
        if (command.empty())
            return ::testing::AssertionFailure() << "no quiet uninstall in " << entry;
        int status = in_prefix("wine " + command);
        if (status != 0)
            return ::testing::AssertionFailure() << command << " ended with " << status;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Installer, SilentInstallAndSilentUninstallInAFreshPrefix) {
    const std::string folder = default_user_folder();
    const std::string entry =
        user_dir() +
        "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zarvo Avatar Editor.lnk";

    // Another program is the default for .pcx; the user has settings.
    ASSERT_EQ(in_prefix("wine reg add 'HKCU\\Software\\Classes\\.pcx' /ve /d OtherPaint.pcx /f"),
              0);
    const std::string settings = user_dir() + "/AppData/Local/zarvo-avatar-editor";
    ASSERT_EQ(system(("mkdir -p '" + settings + "'").c_str()), 0);
    put(settings + "/settings.cfg", "[view]\n");

    ASSERT_EQ(in_prefix("wine '" ZARVO_WINDOWS_INSTALLER "' /S"), 0);
    for (const char *name : PROGRAM_FILES)
        EXPECT_TRUE(exists(folder + "/" + name)) << name << " not installed in " << folder;
    EXPECT_TRUE(exists(entry)) << "no Start-menu entry";
    std::string uninstall = user_key(UNINSTALL_KEY);
    EXPECT_EQ(value_of(uninstall, "DisplayName"), "Zarvo Avatar Editor") << uninstall;
    EXPECT_EQ(value_of(uninstall, "DisplayVersion"), ZARVO_VERSION) << uninstall;
    EXPECT_EQ(value_of(uninstall, "Publisher"), "The Zarvo Avatar Editor developers") << uninstall;
    EXPECT_NE(user_key(OPEN_WITH_KEY).find("\"ZarvoAvatarEditor.pcx\"=\"\""), std::string::npos)
        << user_key(OPEN_WITH_KEY);
    EXPECT_NE(
        user_key(PROG_ID_KEY + "\\\\shell\\\\open\\\\command").find("zarvo-avatar-editor.exe"),
        std::string::npos);
    EXPECT_NE(user_key(APPLICATION_KEY + "\\\\SupportedTypes").find("\".pcx\""), std::string::npos);
    EXPECT_NE(user_key(PCX_KEY).find("@=\"OtherPaint.pcx\""), std::string::npos)
        << "the default program of .pcx changed: " << user_key(PCX_KEY);

    // An avatar the user saved in the program's folder.
    put(folder + "/my-face.pcx", "mine");
    ASSERT_TRUE(uninstalled(uninstall));

    for (const char *name : PROGRAM_FILES)
        EXPECT_FALSE(exists(folder + "/" + name)) << name << " left behind";
    EXPECT_FALSE(exists(entry)) << "Start-menu entry left behind";
    EXPECT_EQ(user_key(UNINSTALL_KEY), "");
    EXPECT_EQ(user_key(PROG_ID_KEY), "");
    EXPECT_EQ(user_key(APPLICATION_KEY), "");
    EXPECT_EQ(user_key(OPEN_WITH_KEY).find("ZarvoAvatarEditor.pcx"), std::string::npos);
    EXPECT_NE(user_key(PCX_KEY).find("@=\"OtherPaint.pcx\""), std::string::npos)
        << "the default program of .pcx went: " << user_key(PCX_KEY);
    EXPECT_TRUE(exists(folder + "/my-face.pcx")) << "the user's avatar went";
    EXPECT_TRUE(exists(settings + "/settings.cfg")) << "the user's settings went";
    // Put back as it was for the tests after this one.
    ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
    ASSERT_EQ(in_prefix("wine reg delete 'HKCU\\Software\\Classes\\.pcx' /f"), 0);
}

// /D= names the folder of an unattended install, per user and for all
// users, with spaces and an accent in its name; the uninstall leaves the
// registry as it found it and takes the folder, empty, with it.
TEST_F(Installer, SilentInstallGoesToTheFolderNamedAndTheUninstallLeavesNothing) {
    struct Case {
        const char *mode;       // the installer's switch
        const char *folder;     // as Windows names it
        const char *unix_under; // the same under the prefix's drive C:
        bool all_users;
    };
    const Case cases[] = {
        {"/CurrentUser", "C:\\Tools Zarvo \xC3\xBC", "Tools Zarvo \xC3\xBC", false},
        {"/AllUsers", "C:\\Program Files\\Zarvo f\xC3\xBCr alle",
         "Program Files/Zarvo f\xC3\xBCr alle", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string folder = PREFIX + "/drive_c/" + c.unix_under;
        std::set<std::string> keys_before = installer_keys();
        ASSERT_EQ(typed_in_prefix(windows_name(ZARVO_WINDOWS_INSTALLER) + " /S " + c.mode +
                                  " /D=" + c.folder),
                  0);
        for (const char *name : PROGRAM_FILES)
            EXPECT_TRUE(exists(folder + "/" + name)) << name << " not installed in " << folder;
        EXPECT_FALSE(exists(default_user_folder())) << "installed in the default folder too";
        EXPECT_FALSE(exists(PREFIX + "/drive_c/Program Files/Zarvo Avatar Editor"))
            << "installed in the default folder too";
        std::string entry = c.all_users ? machine_key(UNINSTALL_KEY) : user_key(UNINSTALL_KEY);
        EXPECT_EQ(c.all_users ? user_key(UNINSTALL_KEY) : machine_key(UNINSTALL_KEY), "")
            << "installed for the other mode";
        EXPECT_EQ(value_of(entry, "InstallLocation"), c.folder) << entry;
        EXPECT_NE((c.all_users ? machine_key(OPEN_WITH_KEY) : user_key(OPEN_WITH_KEY))
                      .find("ZarvoAvatarEditor.pcx"),
                  std::string::npos);

        ASSERT_TRUE(uninstalled(entry));
        EXPECT_FALSE(exists(folder)) << "the folder it installed into stays";
        EXPECT_EQ(installer_keys(), keys_before) << "keys it made stay";
    }
}

// An older version installed in a folder of the user's choice is upgraded
// where it is, by an unattended install that names no folder: one copy, the
// new one, in one entry of Apps & Features.
TEST_F(Installer, UpgradeFindsTheFolderOfTheInstallItReplaces) {
    const std::string folder = PREFIX + "/drive_c/Tools Zarvo";
    std::set<std::string> keys_before = installer_keys();
    ASSERT_EQ(typed_in_prefix(windows_name(ZARVO_OLDER_INSTALLER) + " /S /D=C:\\Tools Zarvo"), 0);
    ASSERT_EQ(value_of(user_key(UNINSTALL_KEY), "DisplayVersion"), ZARVO_OLDER_VERSION)
        << user_key(UNINSTALL_KEY);
    ASSERT_TRUE(exists(folder + "/zarvo-avatar-editor.exe"));

    ASSERT_EQ(in_prefix("wine '" ZARVO_WINDOWS_INSTALLER "' /S"), 0);
    std::string entry = user_key(UNINSTALL_KEY);
    EXPECT_EQ(value_of(entry, "DisplayVersion"), ZARVO_VERSION) << entry;
    EXPECT_EQ(value_of(entry, "InstallLocation"), "C:\\Tools Zarvo") << entry;
    EXPECT_EQ(machine_key(UNINSTALL_KEY), "");
    for (const char *name : PROGRAM_FILES)
        EXPECT_TRUE(exists(folder + "/" + name)) << name << " not in " << folder;
    EXPECT_FALSE(exists(default_user_folder())) << "a second copy in the default folder";
    EXPECT_NE(user_key(PROG_ID_KEY + "\\\\shell\\\\open\\\\command").find("Tools Zarvo"),
              std::string::npos)
        << user_key(PROG_ID_KEY + "\\\\shell\\\\open\\\\command");

    ASSERT_TRUE(uninstalled(entry));
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(installer_keys(), keys_before);
}

} // namespace
