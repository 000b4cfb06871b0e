// Cost of composing the editor window, without the wait for the display and
// without the copy to the screen; and of the copy to a window at a scale
// (in memory), for one changed cell and for the whole picture.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "document/document.h"
#include "screen/view.h"
#include "screen/present.h"
#include "screen/render_screen.h"
#include "screen/window_scale.h"
#include "bench/bench_session.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"

namespace {

using BenchEditor = BenchSession<CanvasFixture>;

void BM_ComposeWithFloatingSelection(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(the_document().avatar->frames[i], x, y,
                         (x * 7 + y * 3 + i) % 4 ? 0 : 20 + x);
    set_current_tool(TOOL_SELECT);
    // What a moved selection shows, with a face and a colour hovered.
    ShownEditing shown = shown_editing();
    rectfill(shown.floating, 0, 0, 15, 11, 90);
    shown.selection_outlined = 1;
    shown.selection_rect = CellRect{20, 20, 35, 31};
    shown.hover_face = 2;
    shown.hover_colour = 17;
    shown.pointer_x = cell_x(30);
    shown.pointer_y = cell_y(25);
    for (auto _ : state) {
        compose_screen(shown);
        benchmark::DoNotOptimize(screen_bitmaps().back_buffer->line[200][100]);
    }
    editor.stop();
}
BENCHMARK(BM_ComposeWithFloatingSelection)->Unit(benchmark::kMicrosecond);

void BM_ComposeWithoutDocument(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    for (auto _ : state) {
        compose_editor_screen();
        benchmark::DoNotOptimize(screen_bitmaps().back_buffer->line[200][100]);
    }
    editor.stop();
}
BENCHMARK(BM_ComposeWithoutDocument)->Unit(benchmark::kMicrosecond);

// One pixel drawn and shown, at the scale given: composing, finding the
// change and enlarging and copying only that.
void BM_PresentOneChangedCell(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    int s = (int)state.range(0);
    set_window_scale(s);
    BITMAP *window = create_bitmap(WINDOW_W * s, WINDOW_H * s);
    invalidate_screen();
    compose_editor_screen();
    present_back_buffer(window);
    int colour = 0;
    for (auto _ : state) {
        putpixel(the_document().avatar->frames[0], 10, 20, colour = colour == 30 ? 31 : 30);
        compose_editor_screen();
        present_back_buffer(window);
    }
    destroy_bitmap(window);
    set_window_scale(1);
    editor.stop();
}
BENCHMARK(BM_PresentOneChangedCell)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The whole picture enlarged and copied, as after a dialog closed.
void BM_PresentWholeWindow(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    int s = (int)state.range(0);
    set_window_scale(s);
    BITMAP *window = create_bitmap(WINDOW_W * s, WINDOW_H * s);
    compose_editor_screen();
    for (auto _ : state) {
        invalidate_screen();
        present_back_buffer(window);
    }
    destroy_bitmap(window);
    set_window_scale(1);
    editor.stop();
}
BENCHMARK(BM_PresentWholeWindow)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
