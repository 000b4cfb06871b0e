// Cost of composing the editor window, without the wait for the display and
// without the copy to the screen.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "state/session.h"
#include "screen/render_screen.h"
#include "bench/bench_session.h"
#include "tests/support/canvas_driver.h"

namespace {

using BenchEditor = BenchSession<CanvasFixture>;

void BM_ComposeWithFloatingSelection(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(session.avatar->frames[i], x, y, (x * 7 + y * 3 + i) % 4 ? 0 : 20 + x);
    rectfill(session.selection_layer, 0, 0, 15, 11, 90);
    session.current_tool = TOOL_SELECT;
    session.selection_state = SEL_MOVED;
    session.selection_rect = CellRect{20, 20, 35, 31};
    session.hover_frame = 2;
    session.hover_color = 17;
    session.sample_x = cell_x(30);
    session.sample_y = cell_y(25);
    for (auto _ : state) {
        compose_screen();
        benchmark::DoNotOptimize(session.back_buffer->line[200][100]);
    }
    editor.stop();
}
BENCHMARK(BM_ComposeWithFloatingSelection)->Unit(benchmark::kMicrosecond);

void BM_ComposeWithoutDocument(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    destroy_avatar(session.avatar);
    session.avatar = nullptr;
    for (auto _ : state) {
        compose_screen();
        benchmark::DoNotOptimize(session.back_buffer->line[200][100]);
    }
    editor.stop();
}
BENCHMARK(BM_ComposeWithoutDocument)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
