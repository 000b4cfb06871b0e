// The Windows programs of the zip carry the editor's icon, its version
// information and a manifest, read back from each .exe as Windows reads them.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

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

uint32_t le32(const std::string &b, size_t at) {
    return at + 4 > b.size()
               ? 0
               : (uint32_t)(unsigned char)b[at] | (uint32_t)(unsigned char)b[at + 1] << 8 |
                     (uint32_t)(unsigned char)b[at + 2] << 16 |
                     (uint32_t)(unsigned char)b[at + 3] << 24;
}

uint32_t be32(const std::string &b, size_t at) {
    return at + 4 > b.size()
               ? 0
               : (uint32_t)(unsigned char)b[at] << 24 | (uint32_t)(unsigned char)b[at + 1] << 16 |
                     (uint32_t)(unsigned char)b[at + 2] << 8 | (uint32_t)(unsigned char)b[at + 3];
}

// One picture of an icon file, as its directory and its data tell it.
struct IconImage {
    int size;        // width and height
    int bits;        // bits a pixel: as the directory says, and the data
    bool png;        // kept as a PNG
    bool alpha_used; // some pixel's alpha is not 0 (all 0 means the mask alone counts)
};

// The pictures of the .ico file Windows builds from the program's icon group.
std::vector<IconImage> icon_images(const std::string &ico) {
    std::vector<IconImage> images;
    int count = ico.size() >= 6 ? (unsigned char)ico[4] | (unsigned char)ico[5] << 8 : 0;
    for (int i = 0; i < count && 6 + 16 * (size_t)(i + 1) <= ico.size(); i++) {
        size_t entry = 6 + 16 * (size_t)i;
        IconImage image = {};
        image.size = (unsigned char)ico[entry] ? (unsigned char)ico[entry] : 256;
        int listed_bits = (unsigned char)ico[entry + 6] | (unsigned char)ico[entry + 7] << 8;
        uint32_t bytes = le32(ico, entry + 8), at = le32(ico, entry + 12);
        std::string data = at < ico.size() ? ico.substr(at, bytes) : "";
        image.png = data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
        if (image.png) {
            // IHDR: 8-bit red, green, blue and alpha is 32 bits a pixel.
            bool rgba = data.size() > 25 && data[24] == 8 && data[25] == 6;
            image.bits = rgba ? 32 : 0;
            image.alpha_used = rgba;
            image.size = be32(data, 16) == be32(data, 20) ? (int)be32(data, 16) : -1;
        } else {
            int data_bits = data.size() >= 16 ? (unsigned char)data[14] : 0;
            image.bits = data_bits == listed_bits ? data_bits : -data_bits;
            size_t pixels = le32(data, 0);
            for (size_t p = pixels + 3;
                 data_bits == 32 && p < pixels + 4u * image.size * image.size && p < data.size();
                 p += 4)
                image.alpha_used = image.alpha_used || data[p] != 0;
        }
        images.push_back(image);
    }
    return images;
}

TEST_P(ProgramResources, IconInEverySizeWindowsShowsWithAlpha) {
    int status = 0;
    std::string ico = output_of("wrestool -x -t 14 '" + program() + "'", &status);
    ASSERT_EQ(status, 0);
    // The library's window takes its icon from the group of this name.
    std::string names = output_of("wrestool -l -t 14 '" + program() + "'", &status);
    EXPECT_NE(names.find("--name='ALLEGRO_ICON'"), std::string::npos) << names;
    std::vector<int> sizes;
    for (const IconImage &image : icon_images(ico)) {
        sizes.push_back(image.size);
        EXPECT_EQ(image.bits, 32) << image.size << " px";
        EXPECT_TRUE(image.alpha_used) << image.size << " px: no alpha";
        // Windows takes the largest as PNG, which keeps the file small.
        EXPECT_EQ(image.png, image.size == 256) << image.size << " px";
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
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
