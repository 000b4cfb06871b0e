// Cost of the document operations that run inside a logic tick: the snapshot
// written before each edit, one undo or redo step, and colour matching.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "document/document.h"
#include "document/avatar.h"
#include "document/history.h"
#include "document/palette_match.h"
#include "bench/bench_session.h"
#include "tests/support/headless.h"

namespace {

// The test session set-up, used outside a test: a scratch working directory
// holding the history files.
class BenchEditor : public BenchSession<EditorFixture> {
  public:
    void start() {
        BenchSession<EditorFixture>::start();
        open_blank_avatar();
    }
};

// Every pixel differs from its neighbour, so the PCX runs are as short as
// they get and the snapshot file is as large as an avatar file gets.
void fill_busy(Avatar *a) {
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(a->frames[i], x, y, (x * 7 + y * 13 + i * 31) & 255);
}

void BM_BeforeChange(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    fill_busy(the_document().avatar);
    for (auto _ : state)
        before_change();
    editor.stop();
}
BENCHMARK(BM_BeforeChange)->Unit(benchmark::kMicrosecond);

// What every logic tick pays to keep the newest state recoverable when the
// document has not changed since it was last kept.
void BM_KeepRecoverableTick(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    fill_busy(the_document().avatar);
    keep_history_recoverable(0);
    for (auto _ : state)
        keep_history_recoverable(1);
    editor.stop();
}
BENCHMARK(BM_KeepRecoverableTick)->Unit(benchmark::kMicrosecond);

void BM_UndoStep(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    fill_busy(the_document().avatar);
    for (auto _ : state) {
        state.PauseTiming();
        before_change();
        state.ResumeTiming();
        if (!undo_step())
            state.SkipWithError("nothing to undo");
    }
    editor.stop();
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond);

void BM_RedoStep(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    fill_busy(the_document().avatar);
    for (auto _ : state) {
        state.PauseTiming();
        before_change();
        undo_step();
        state.ResumeTiming();
        if (!redo_step())
            state.SkipWithError("nothing to redo");
    }
    editor.stop();
}
BENCHMARK(BM_RedoStep)->Unit(benchmark::kMicrosecond);

// The write that keeps a changed document recoverable after a crash.
void BM_RecoveryWrite(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    fill_busy(the_document().avatar);
    before_change();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        putpixel(the_document().avatar->frames[0], k % FRAME_W, 0, 1 + k % 200);
        k++;
        state.ResumeTiming();
        keep_history_recoverable(0);
    }
    editor.stop();
}
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMicrosecond);

// An imported picture: its own palette, every index in use.
void BM_RemapToPalette(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    int w = (int)state.range(0), h = (int)state.range(1);
    BITMAP *picture = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(picture, x, y, (x + y * 3) & 255);
    PALETTE own;
    for (int c = 0; c < 256; c++) {
        own[c].r = (c * 5) & 63;
        own[c].g = (c * 11) & 63;
        own[c].b = (c * 17) & 63;
    }
    for (auto _ : state) {
        remap_to_palette(picture, own, game_palette());
        benchmark::DoNotOptimize(picture->line[h - 1][w - 1]);
    }
    destroy_bitmap(picture);
    editor.stop();
}
BENCHMARK(BM_RemapToPalette)->Args({256, 58})->Args({1024, 1024})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
