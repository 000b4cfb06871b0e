// Reading the largest picture the editor takes, 4096 x 4096, in each format
// Load Image reads, from the file to the 8-bit picture in the game's colours;
// beside it, in the same run, Allegro's own loader of the formats it reads,
// with its conversion to 8 bits. The pictures are made once by ImageMagick
// and netpbm in a scratch folder (that takes a minute).
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "document/document.h"
#include "document/picture_codecs/picture_read.h"
#include "bench/bench_session.h"
#include "tests/support/headless.h"

namespace {

struct Picture {
    const char *file;
    const char *make; // shell command from big.ppm and big.pam
    int allegro_reads;
};

const Picture pictures[] = {
    {"big24.bmp", "convert big.ppm BMP3:big24.bmp", 1},
    {"alpha32.bmp", "convert big.pam BMP:alpha32.bmp", 0},
    {"rle24.pcx", "ppmtopcx -24bit big.ppm > rle24.pcx", 1},
    {"indexed8.pcx", "convert big.ppm +dither -colors 256 PCX:indexed8.pcx", 1},
    {"rle24.tga", "convert big.ppm -compress RLE -orient TopLeft rle24.tga", 1},
    {"alpha32.tga", "convert big.pam -orient TopLeft alpha32.tga", 1},
    {"true24.lbm", "ppmtoilbm -24force big.ppm > true24.lbm", 0},
    {"true24.png", "convert big.ppm PNG24:true24.png", 0},
    {"alpha32.png", "convert big.pam PNG32:alpha32.png", 0},
};
const int PICTURE_COUNT = (int)(sizeof(pictures) / sizeof(pictures[0]));

// The pictures, made on first use; the folder goes when the program ends.
std::string folder;
void remove_folder(void) {
    if (!folder.empty())
        system(("rm -rf '" + folder + "'").c_str());
}
const std::string &pictures_folder(void) {
    if (!folder.empty())
        return folder;
    char name[] = "/tmp/zarvo-picture-bench-XXXXXX";
    if (!mkdtemp(name))
        abort();
    folder = name;
    atexit(remove_folder);
    std::string cd = "cd '" + folder + "' && ";
    // A plasma is as busy as a photograph; the alpha ramps across it.
    std::string make = cd + "convert -seed 3 -size 4096x4096 plasma:fractal -depth 8 big.ppm && "
                            "convert big.ppm \\( -size 4096x4096 gradient: \\) -alpha off "
                            "-compose CopyOpacity -composite PAM:big.pam";
    for (const Picture &p : pictures)
        make += " && " + std::string(p.make);
    if (system((make + " 2>/dev/null").c_str()) != 0) {
        fprintf(stderr, "picture_read_bench: could not make the pictures\n");
        abort();
    }
    return folder;
}

class BenchEditor : public BenchSession<EditorFixture> {};

void BM_ReadPicture(benchmark::State &state) {
    const Picture &p = pictures[state.range(0)];
    std::string path = pictures_folder() + "/" + p.file;
    state.SetLabel(p.file);
    BenchEditor editor;
    editor.start();
    for (auto _ : state) {
        char reason[160];
        BITMAP *picture = read_picture_file(path.c_str(), game_palette(), reason, sizeof(reason));
        if (!picture) {
            state.SkipWithError(reason);
            break;
        }
        destroy_bitmap(picture);
    }
    editor.stop();
}
BENCHMARK(BM_ReadPicture)
    ->DenseRange(0, PICTURE_COUNT - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Allegro's loader, converting to 8 bits as the library does for an 8-bit
// program, for the formats it reads.
void BM_AllegroLoad(benchmark::State &state) {
    const Picture &p = pictures[state.range(0)];
    std::string path = pictures_folder() + "/" + p.file;
    state.SetLabel(p.file);
    if (!p.allegro_reads) {
        state.SkipWithError("Allegro does not read it");
        return;
    }
    BenchEditor editor;
    editor.start();
    set_color_conversion(COLORCONV_TOTAL);
    for (auto _ : state) {
        PALETTE own;
        BITMAP *picture = load_bitmap(path.c_str(), own);
        if (!picture) {
            state.SkipWithError("Allegro could not read it");
            break;
        }
        destroy_bitmap(picture);
    }
    editor.stop();
}
BENCHMARK(BM_AllegroLoad)
    ->DenseRange(0, PICTURE_COUNT - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
