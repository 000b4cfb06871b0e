// The Windows programs of the zip carry the editor's icon, its version
// information and a manifest, read back from each .exe as Windows reads them.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/support/command_output.h"

namespace {

// One resource's bytes, as stored.
std::string resource(const std::string &program, const std::string &type) {
    int status = 0;
    std::string bytes = output_of("wrestool --raw -x -t " + type + " '" + program + "'", &status);
    EXPECT_EQ(status, 0) << program << " type " << type;
    return bytes;
}

// The version block keeps its texts in UTF-16: narrowed, each ASCII text
// stands in it as written.
std::string narrowed(const std::string &utf16) {
    std::string out;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2)
        out += utf16[i + 1] == 0 && utf16[i] ? utf16[i] : '|';
    return out;
}

class ProgramResources : public ::testing::TestWithParam<const char *> {
  protected:
    std::string program() const {
        return std::string(ZARVO_WINDOWS_PACKAGE_DIR) + "/" + GetParam();
    }
};

TEST_P(ProgramResources, IconInTheSizesWindowsAsksFor) {
    int status = 0;
    std::string list = output_of("wrestool -x -t 14 '" + program() + "' | icotool -l -", &status);
    ASSERT_EQ(status, 0) << list;
    // The library's window takes its icon from the group of this name.
    std::string names = output_of("wrestool -l -t 14 '" + program() + "'", &status);
    EXPECT_NE(names.find("--name='ALLEGRO_ICON'"), std::string::npos) << names;
    for (const char *size : {"--width=16 --height=16", "--width=32 --height=32",
                             "--width=48 --height=48", "--width=128 --height=128"})
        EXPECT_NE(list.find(size), std::string::npos) << size << " missing in\n" << list;
}

TEST_P(ProgramResources, VersionInformationNamesTheProductAndVersion) {
    std::string version = narrowed(resource(program(), "16"));
    struct Field {
        const char *name, *value;
    };
    const Field fields[] = {
        {"ProductName", "Zarvo Avatar Editor"},
        {"ProductVersion", ZARVO_VERSION},
        {"FileVersion", ZARVO_VERSION},
        {"OriginalFilename", GetParam()},
    };
    for (const Field &f : fields) {
        size_t at = version.find(std::string(f.name) + "|");
        ASSERT_NE(at, std::string::npos) << f.name << " in " << version;
        std::string after = version.substr(at + strlen(f.name));
        size_t start = after.find_first_not_of('|');
        ASSERT_NE(start, std::string::npos) << f.name;
        EXPECT_EQ(after.substr(start, after.find('|', start) - start), f.value) << f.name;
    }
    EXPECT_NE(version.find("FileDescription"), std::string::npos);
}

TEST_P(ProgramResources, ManifestDeclaresDpiAwarenessControlsAndWindowsVersions) {
    std::string manifest = resource(program(), "24");
    for (const char *part : {
             "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
             "PerMonitorV2, PerMonitor</dpiAwareness>",
             "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
             "</dpiAware>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "<requestedExecutionLevel level=\"asInvoker\"",
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
         })
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " missing in\n" << manifest;
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ProgramResources,
                         ::testing::Values("zarvo-avatar-editor.exe",
                                           "zarvo-avatar-editor-console.exe"));

} // namespace
