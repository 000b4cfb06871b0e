// Draws the editor's desktop icon in the sizes desktops ask for (or in the
// sizes named after the output folder), from its own tool bar picture in
// zarvo.dat, as PNG files <output>/<size>x<size>/apps/zarvo-avatar-editor.png.
#include <allegro.h>
#include <errno.h>
#include <spng.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

#include "app/editor_icon.h"

namespace {

const int DESKTOP_SIZES[] = {16, 32, 48, 64, 128};
const int LARGEST = 1024;
// The select tool's picture: the pencil button is raised in it.
const char *const SOURCE_OBJECT = "drawing_tool_8.pcx";

// The icon as red, green, blue and alpha bytes, row by row.
int icon_rgba(BITMAP *bar, const RGB *pal, int size, std::vector<unsigned char> *rgba) {
    std::vector<uint32_t> argb((size_t)size * size);
    if (!draw_editor_icon(bar, pal, size, argb.data()))
        return 0;
    rgba->clear();
    for (uint32_t c : argb) {
        rgba->push_back((unsigned char)(c >> 16));
        rgba->push_back((unsigned char)(c >> 8));
        rgba->push_back((unsigned char)c);
        rgba->push_back((unsigned char)(c >> 24));
    }
    return 1;
}

// Writes a size x size picture of red, green, blue and alpha bytes as PNG.
int write_png(const char *path, const std::vector<unsigned char> &rgba, int size) {
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    struct spng_ihdr ihdr = {};
    ihdr.width = (uint32_t)size;
    ihdr.height = (uint32_t)size;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int error = !ctx;
    if (!error)
        error = spng_set_png_file(ctx, f);
    if (!error)
        error = spng_set_ihdr(ctx, &ihdr);
    if (!error)
        error =
            spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    spng_ctx_free(ctx);
    return fclose(f) == 0 && !error;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes(DESKTOP_SIZES, DESKTOP_SIZES + sizeof(DESKTOP_SIZES) / sizeof(int));
    if (argc > 3)
        sizes.clear();
    for (int i = 3; i < argc; i++) {
        int size = atoi(argv[i]);
        if (size < 1 || size > LARGEST) {
            fprintf(stderr, "make_icons: no icon of size '%s'\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (argc < 3) {
        fprintf(stderr, "usage: make_icons ZARVO_DAT OUTPUT_DIR [SIZE]...\n");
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
    for (int size : sizes) {
        char path[1200];
        snprintf(path, sizeof(path), "%s/%dx%d", argv[2], size, size);
        mkdir(path, 0755);
        snprintf(path, sizeof(path), "%s/%dx%d/apps", argv[2], size, size);
        mkdir(path, 0755);
        snprintf(path, sizeof(path), "%s/%dx%d/apps/zarvo-avatar-editor.png", argv[2], size, size);
        std::vector<unsigned char> rgba;
        if (!icon_rgba(bar, pal, size, &rgba) || !write_png(path, rgba, size)) {
            fprintf(stderr, "make_icons: cannot write %s\n", path);
            return 1;
        }
    }
    destroy_bitmap(bar);
    return 0;
}
END_OF_MAIN()
