// Cost of one logic tick of mouse input with each tool in the middle of a stroke.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "tests/support/canvas_driver.h"

namespace {

using BenchEditor = BenchSession<CanvasFixture>;

// A picture with some content, so fills and restores have work to do.
void draw_something(BITMAP *f) {
    rectfill(f, 5, 5, 25, 20, 40);
    circlefill(f, 40, 35, 12, 41);
    line(f, 0, 57, 63, 0, 42);
}

// Presses on the canvas with the tool, then measures the ticks of a drag
// that swings between two far-apart cells.
void BM_StrokeTick(benchmark::State &state, int tool) {
    BenchEditor editor;
    editor.start();
    BITMAP *f = current_frame_bitmap();
    draw_something(f);
    set_current_tool(tool);
    set_left_colour(9);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    int n = 0;
    for (auto _ : state) {
        n++;
        if (n & 1)
            mouse_tick(cell_x(55), cell_y(50), LEFT);
        else
            mouse_tick(cell_x(12), cell_y(3), LEFT);
        benchmark::DoNotOptimize(f->line[10][10]);
    }
    release_tick();
    editor.stop();
}
BENCHMARK_CAPTURE(BM_StrokeTick, pencil, TOOL_PENCIL);
BENCHMARK_CAPTURE(BM_StrokeTick, line, TOOL_LINE);
BENCHMARK_CAPTURE(BM_StrokeTick, fill, TOOL_FILL);
BENCHMARK_CAPTURE(BM_StrokeTick, rect, TOOL_RECT);
BENCHMARK_CAPTURE(BM_StrokeTick, rect_fill, TOOL_RECT_FILL);
BENCHMARK_CAPTURE(BM_StrokeTick, clear, TOOL_CLEAR);
BENCHMARK_CAPTURE(BM_StrokeTick, ellipse, TOOL_ELLIPSE);
BENCHMARK_CAPTURE(BM_StrokeTick, ellipse_fill, TOOL_ELLIPSE_FILL);
// With no selection the press starts a rubber band.
BENCHMARK_CAPTURE(BM_StrokeTick, select_rubber_band, TOOL_SELECT);

// Dragging a committed selection: each tick rebuilds the frame from the
// picture at commit time and draws the lifted pixels at the new place.
void BM_SelectionDragTick(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    BITMAP *f = current_frame_bitmap();
    draw_something(f);
    set_current_tool(TOOL_SELECT);
    drag_cells(5, 5, 30, 25);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    int n = 0;
    for (auto _ : state) {
        n++;
        if (n & 1)
            mouse_tick(cell_x(40), cell_y(30), LEFT);
        else
            mouse_tick(cell_x(2), cell_y(3), LEFT);
        benchmark::DoNotOptimize(f->line[10][10]);
    }
    release_tick();
    editor.stop();
}
BENCHMARK(BM_SelectionDragTick);

// A flood that has work on every tick: the picture is put back before each
// tick (one 64 x 58 copy, included in the time).
void BM_FillTickOnFreshRegion(benchmark::State &state) {
    BenchEditor editor;
    editor.start();
    BITMAP *f = current_frame_bitmap();
    draw_something(f);
    BITMAP *start = create_bitmap(f->w, f->h);
    blit(f, start, 0, 0, 0, 0, f->w, f->h);
    set_current_tool(TOOL_FILL);
    set_left_colour(9);
    mouse_tick(cell_x(60), cell_y(2), LEFT);
    for (auto _ : state) {
        blit(start, f, 0, 0, 0, 0, f->w, f->h);
        mouse_tick(cell_x(60), cell_y(2), LEFT);
        benchmark::DoNotOptimize(f->line[10][10]);
    }
    release_tick();
    destroy_bitmap(start);
    editor.stop();
}
BENCHMARK(BM_FillTickOnFreshRegion);

} // namespace

BENCHMARK_MAIN();
