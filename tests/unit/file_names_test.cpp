// A file's name is read one way everywhere: its own name follows its last
// folder separator, and its extension its last dot, unless that dot begins
// the name (a hidden file's). Export PNG's proposal and the picture format a
// name stands for both follow it; Save As and the file selector are tested
// with their commands.
#include <gtest/gtest.h>

#include <string>

#include "document/picture_codecs/picture_formats.h"
#include "platform/path_names.h"
#include "ui/export_commands.h"

namespace {

TEST(FileNames, TheExtensionIsAfterTheNamesLastDotButNotItsFirst) {
    struct Case {
        const char *path;
        const char *name, *extension; // extension: "" for none
        const char *exported;         // the proposal for one face
        const PictureFormat *format;
    } cases[] = {
        {"/home/ann/face.pcx", "face.pcx", "pcx", "/home/ann/face-happy.png", &PCX_FORMAT},
        {"/home/ann/face.old.TGA", "face.old.TGA", "TGA", "/home/ann/face.old-happy.png",
         &TGA_FORMAT},
        {"/home/ann/face", "face", "", "/home/ann/face-happy.png", nullptr},
        // A hidden file's name: its dot begins no extension.
        {"/home/ann/.tga", ".tga", "", "/home/ann/.tga-happy.png", nullptr},
        {"/home/ann/.face.bmp", ".face.bmp", "bmp", "/home/ann/.face-happy.png", &BMP_FORMAT},
        // A dot in a folder's name is no extension of the file's.
        {"/home/ann.v2/face", "face", "", "/home/ann.v2/face-happy.png", nullptr},
        {"face.lbm", "face.lbm", "lbm", "face-happy.png", &LBM_FORMAT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(file_name_of(c.path), c.name);
        const char *extension = extension_of(c.path);
        EXPECT_STREQ(extension ? extension : "", c.extension);
        char exported[256];
        ASSERT_TRUE(export_file_name(c.path, "", 1, exported, sizeof(exported)));
        EXPECT_STREQ(exported, c.exported);
        EXPECT_EQ(picture_format_named(c.path), c.format);
    }
}

} // namespace
