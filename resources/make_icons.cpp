// Draws the editor's desktop icon in the sizes desktops ask for, from its own
// tool bar picture in zarvo.dat, as PNG files
// <output>/<size>x<size>/apps/zarvo-avatar-editor.png.
#include <allegro.h>
#include <errno.h>
#include <loadpng.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

#include "app/editor_icon.h"

namespace {

const int SIZES[] = {16, 32, 48, 64, 128};
// The select tool's picture: the pencil button is raised in it.
const char *const SOURCE_OBJECT = "drawing_tool_8.pcx";

BITMAP *icon(BITMAP *bar, const RGB *pal, int size) {
    std::vector<uint32_t> argb((size_t)size * size);
    if (!draw_editor_icon(bar, pal, size, argb.data()))
        return NULL;
    BITMAP *b = create_bitmap_ex(32, size, size);
    if (!b)
        return NULL;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            uint32_t c = argb[(size_t)y * size + x];
            putpixel(b, x, y,
                     makeacol32((int)(c >> 16 & 255), (int)(c >> 8 & 255), (int)(c & 255),
                                (int)(c >> 24)));
        }
    return b;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_icons ZARVO_DAT OUTPUT_DIR\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    char name[1200];
    snprintf(name, sizeof(name), "%s#%s", argv[1], SOURCE_OBJECT);
    PALETTE pal;
    BITMAP *bar = load_pcx(name, pal);
    if (!bar) {
        fprintf(stderr, "make_icons: cannot read %s\n", name);
        return 1;
    }
    for (int size : SIZES) {
        char path[1200];
        snprintf(path, sizeof(path), "%s/%dx%d", argv[2], size, size);
        mkdir(path, 0755);
        snprintf(path, sizeof(path), "%s/%dx%d/apps", argv[2], size, size);
        mkdir(path, 0755);
        snprintf(path, sizeof(path), "%s/%dx%d/apps/zarvo-avatar-editor.png", argv[2], size, size);
        BITMAP *b = icon(bar, pal, size);
        if (!b || save_png(path, b, NULL) != 0) {
            fprintf(stderr, "make_icons: cannot write %s\n", path);
            return 1;
        }
        destroy_bitmap(b);
    }
    destroy_bitmap(bar);
    return 0;
}
END_OF_MAIN()
