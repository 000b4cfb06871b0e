// Measures the whole editor process in a private X server: time from exec to
// the first frame on screen, CPU burned while idle (without and with an avatar
// open), CPU while drawing continuously, resident memory.
// Usage: measure_editor [runs] [seconds_per_phase]
#include <stdio.h>
#include <stdlib.h>
#include <math.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <X11/extensions/XTest.h>

#include "tests/e2e/x_harness.h"

namespace {

// User + system CPU seconds of a process so far.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; i++) {
        if (i == 14)
            utime = std::stoull(f);
        if (i == 15)
            stime = std::stoull(f);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Resident set size in KiB.
long resident_kib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return atol(line.c_str() + 6);
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Holds the left button and circles the pointer over the canvas for the
// given time, a new position every 5 ms.
void draw_continuously(Display *dpy, Window w, int seconds) {
    pointer_to(dpy, w, 168, 202);
    button_down(dpy, 1);
    long long end = now_ms() + seconds * 1000LL;
    for (int step = 0; now_ms() < end; step++) {
        double a = step * 0.05;
        XTestFakeMotionEvent(dpy, -1, 168 + (int)(120 * cos(a)), 202 + (int)(110 * sin(a)),
                             CurrentTime);
        XFlush(dpy);
        sleep_ms(5);
    }
    button_up(dpy, 1);
}

} // namespace

int main(int argc, char **argv) {
    int runs = argc > 1 ? atoi(argv[1]) : 5;
    int seconds = argc > 2 ? atoi(argv[2]) : 10;
    std::vector<double> first_frame_ms, idle_cpu, open_idle_cpu, drawing_cpu, rss;
    XServer x;
    if (!x.ok()) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    Display *dpy = x.display();
    Rgb navy = palette_rgb(0, 0, 16);
    for (int r = 0; r < runs; r++) {
        Workdir dir;
        long long start = now_ms();
        Program editor(x, dir.path());
        Window w = 0;
        while (!w && now_ms() - start < 20000)
            w = find_window(dpy, "Zarvo Avatar Editor", 0);
        if (!w || !wait_for_pixel(dpy, w, 150, 200, navy, 20000)) {
            fprintf(stderr, "run %d: no first frame\n", r);
            return 1;
        }
        first_frame_ms.push_back((double)(now_ms() - start));

        double cpu0 = cpu_seconds(editor.pid());
        sleep_ms(seconds * 1000);
        idle_cpu.push_back(cpu_seconds(editor.pid()) - cpu0);

        // F4 opens a new avatar; the canvas then shows the see-through pattern.
        pointer_to(dpy, w, 380, 420);
        key_tap(dpy, XK_F4);
        long long deadline = now_ms() + 10000;
        while (Shot(dpy, w).at(10, 60) == navy && now_ms() < deadline)
            sleep_ms(10);
        if (Shot(dpy, w).at(10, 60) == navy) {
            fprintf(stderr, "run %d: F4 opened no avatar\n", r);
            return 1;
        }
        cpu0 = cpu_seconds(editor.pid());
        sleep_ms(seconds * 1000);
        open_idle_cpu.push_back(cpu_seconds(editor.pid()) - cpu0);

        click(dpy, w, 347, 205); // a red from the palette, so the strokes show
        cpu0 = cpu_seconds(editor.pid());
        draw_continuously(dpy, w, seconds);
        drawing_cpu.push_back(cpu_seconds(editor.pid()) - cpu0);
        rss.push_back((double)resident_kib(editor.pid()));
        printf("run %d: first frame %.0f ms; CPU over %d s: idle %.3f s, idle with avatar %.3f s, "
               "drawing %.3f s; RSS %.0f KiB\n",
               r, first_frame_ms.back(), seconds, idle_cpu.back(), open_idle_cpu.back(),
               drawing_cpu.back(), rss.back());
        fflush(stdout);
    }
    printf("median of %d runs: first frame %.0f ms; CPU over %d s: idle %.3f s (%.1f%%), "
           "idle with avatar %.3f s (%.1f%%), drawing %.3f s (%.1f%%); RSS %.0f KiB\n",
           runs, median(first_frame_ms), seconds, median(idle_cpu),
           100.0 * median(idle_cpu) / seconds, median(open_idle_cpu),
           100.0 * median(open_idle_cpu) / seconds, median(drawing_cpu),
           100.0 * median(drawing_cpu) / seconds, median(rss));
    return 0;
}
