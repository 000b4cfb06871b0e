// Measures whole processes side by side in one private X server: the editor
// (or several builds of it) at each window scale asked for (1x and 3x by
// default), a bare Allegro window of the same size at each scale (the floor)
// and, where installed, general pixel editors. Each run starts every program
// in turn, in a rotating order, and takes:
//   - exec to first frame: for the editor, until its background shows; for
//     the others, until their window is mapped;
//   - CPU and wake-ups (context switches of all its threads) over an idle
//     stretch (the editor with an avatar open, no input);
//   - CPU while a button is held and the pointer circles over the window;
//   - for the editor, the latency from a button press on the canvas to the
//     pixel changing on screen (median of 20 presses);
//   - resident memory at the end.
// Prints every run, then the medians with their ratio to the floor of the
// same scale.
// Usage: measure_editor [--runs N] [--seconds S] [--scales 1,3] [--editor NAME=PATH]...
//                       [--other NAME=PATH]...
// --other measures another program as the floor is, given the scale as its
// argument (e.g. the bare window built against another Allegro).
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/e2e/x_harness.h"

namespace {

enum Kind { EDITOR, OTHER };

struct Contender {
    std::string name;
    std::string binary;
    Kind kind;
    int scale;                     // the editor's window scale, the floor's size
    std::vector<std::string> args; // what the program is started with
    size_t floor;                  // the contender compared with
};

// One run of one program.
struct Sample {
    double first_ms = NAN, idle_cpu = NAN, idle_wakeups = NAN, drawing_cpu = NAN, rss_kib = NAN,
           latency_ms = NAN;
};

struct Figures {
    std::vector<double> first_ms, idle_cpu, idle_wakeups, drawing_cpu, rss_kib, latency_ms;
};

// Resident set size in KiB.
double resident_kib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return atof(line.c_str() + 6);
    return NAN;
}

std::string load_average(void) {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

double median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The raw pixel value at a window point, read without copying the window.
bool raw_pixel(Display *dpy, Window w, int x, int y, unsigned long *value) {
    XImage *img = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img)
        return false;
    *value = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return true;
}

// The colour at a window point.
bool pixel_rgb(Display *dpy, Window w, int x, int y, Rgb *out) {
    unsigned long p;
    XWindowAttributes a;
    if (!raw_pixel(dpy, w, x, y, &p) || !XGetWindowAttributes(dpy, w, &a))
        return false;
    auto part = [p](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return (int)((p >> shift) & mask);
    };
    *out = {part(a.visual->red_mask), part(a.visual->green_mask), part(a.visual->blue_mask)};
    return true;
}

std::set<Window> viewable_top_windows(Display *dpy) {
    std::set<Window> out;
    Window root_ret, parent;
    Window *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &children, &n))
        return out;
    for (unsigned i = 0; i < n; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
            a.width >= 64 && a.height >= 64)
            out.insert(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

// The first top-level window mapped that was not there before, or 0.
Window wait_for_new_window(Display *dpy, const std::set<Window> &before, int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    while (now_ms() < deadline) {
        for (Window w : viewable_top_windows(dpy))
            if (!before.count(w))
                return w;
        sleep_ms(2);
    }
    return 0;
}

// Holds the left button and circles the pointer around (cx, cy) for the
// given time, a new position every 5 ms.
void draw_continuously(Display *dpy, Window w, int cx, int cy, int rx, int ry, int seconds) {
    pointer_to(dpy, w, cx + rx, cy);
    button_down(dpy, 1);
    long long end = now_ms() + seconds * 1000LL;
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &ox, &oy, &child);
    for (int step = 0; now_ms() < end; step++) {
        double a = step * 0.05;
        XTestFakeMotionEvent(dpy, -1, ox + cx + (int)(rx * cos(a)), oy + cy + (int)(ry * sin(a)),
                             CurrentTime);
        XFlush(dpy);
        sleep_ms(5);
    }
    button_up(dpy, 1);
    sleep_ms(50);
}

// The middle of the window's block for editor pixel v at a scale.
int at(int v, int scale) {
    return v * scale + scale / 2;
}

// From a button press on a canvas cell to the cell changing colour on screen,
// once for each of 20 cells along the top row of the canvas.
bool measure_latency(Display *dpy, Window w, int scale, double *out) {
    std::vector<double> presses;
    for (int i = 0; i < 20; i++) {
        int x = at(10 + 15 * i, scale), y = at(59, scale);
        pointer_to(dpy, w, x, y);
        sleep_ms(40);
        unsigned long before = 0, now = 0;
        if (!raw_pixel(dpy, w, x, y, &before))
            return false;
        long long start = now_ms();
        button_down(dpy, 1);
        long long deadline = start + 2000;
        bool changed = false;
        while (now_ms() < deadline) {
            if (raw_pixel(dpy, w, x, y, &now) && now != before) {
                changed = true;
                break;
            }
            usleep(500);
        }
        double ms = (double)(now_ms() - start);
        button_up(dpy, 1);
        sleep_ms(60);
        if (!changed)
            return false;
        presses.push_back(ms);
    }
    *out = median(presses);
    return true;
}

// One whole measurement of one program; false when it did not come up.
bool measure_one(XServer &x, const Contender &c, int seconds, Sample *f) {
    Display *dpy = x.display();
    int s = c.scale;
    Workdir dir;
    // A program that took the focus leaves none behind when it ends: keys go
    // back to the window under the pointer.
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    std::set<Window> before = viewable_top_windows(dpy);
    long long start = now_ms();
    Program program(x, dir.path(), c.binary, c.args);
    Window w = wait_for_new_window(dpy, before, 20000);
    if (!w) {
        fprintf(stderr, "%s: no window\n", c.name.c_str());
        return false;
    }
    int width = 0, height = 0;
    window_size(dpy, w, &width, &height);
    if (c.kind == EDITOR) {
        // The background (palette entry 0, 0, 16) beside the canvas.
        Rgb navy = palette_rgb(0, 0, 16);
        long long deadline = now_ms() + 20000;
        Rgb got = {-1, -1, -1};
        bool shown = false;
        while (!(shown = pixel_rgb(dpy, w, at(150, s), at(200, s), &got) && got == navy) &&
               now_ms() < deadline)
            sleep_ms(2);
        if (!shown) {
            fprintf(stderr, "%s: no first frame\n", c.name.c_str());
            return false;
        }
    }
    f->first_ms = (double)(now_ms() - start);

    int cx = width / 2, cy = height / 2, rx = width / 4, ry = height / 4;
    if (c.kind == EDITOR) {
        // F4 opens a new avatar; the canvas then shows the see-through pattern.
        unsigned long navy_raw = 0, v = 0;
        int px = at(10, s), py = at(60, s);
        raw_pixel(dpy, w, px, py, &navy_raw);
        // A loaded machine may miss a short press: tap again until it shows.
        pointer_to(dpy, w, at(380, s), at(420, s));
        for (int tries = 0; tries < 5 && raw_pixel(dpy, w, px, py, &v) && v == navy_raw; tries++) {
            key_tap(dpy, XK_F4, 150);
            long long deadline = now_ms() + 2000;
            while (raw_pixel(dpy, w, px, py, &v) && v == navy_raw && now_ms() < deadline)
                sleep_ms(10);
        }
        if (v == navy_raw) {
            fprintf(stderr, "%s: F4 opened no avatar\n", c.name.c_str());
            return false;
        }
        click(dpy, w, at(347, s), at(205, s)); // a red from the palette, so the strokes show
        if (!measure_latency(dpy, w, s, &f->latency_ms)) {
            fprintf(stderr, "%s: a press on the canvas changed nothing\n", c.name.c_str());
            return false;
        }
        cx = 168 * s, cy = 202 * s, rx = 120 * s, ry = 110 * s;
        pointer_to(dpy, w, at(380, s), at(420, s));
    } else {
        pointer_to(dpy, w, width - 2, height - 2);
    }
    sleep_ms(1000); // let the last input and start-up work settle

    double cpu0 = process_cpu_seconds(program.pid());
    long long wakeups0 = process_wakeups(program.pid());
    sleep_ms(seconds * 1000);
    f->idle_cpu = 100.0 * (process_cpu_seconds(program.pid()) - cpu0) / seconds;
    f->idle_wakeups = (double)(process_wakeups(program.pid()) - wakeups0) / seconds;

    cpu0 = process_cpu_seconds(program.pid());
    draw_continuously(dpy, w, cx, cy, rx, ry, seconds);
    f->drawing_cpu = 100.0 * (process_cpu_seconds(program.pid()) - cpu0) / seconds;
    f->rss_kib = resident_kib(program.pid());
    return true;
}

void usage(void) {
    fprintf(stderr, "usage: measure_editor [--runs N] [--seconds S] [--scales 1,3] "
                    "[--editor NAME=PATH]... [--other NAME=PATH]...\n");
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5, seconds = 10;
    std::vector<int> scales = {1, 3};
    std::vector<Contender> editors, floors;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = atoi(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = atoi(argv[++i]);
        } else if (a == "--scales" && i + 1 < argc) {
            scales.clear();
            std::stringstream list(argv[++i]);
            std::string one;
            while (std::getline(list, one, ','))
                scales.push_back(atoi(one.c_str()));
            for (int s : scales)
                if (s < 1 || s > 4) {
                    usage();
                    return 2;
                }
        } else if ((a == "--editor" || a == "--other") && i + 1 < argc) {
            std::string named = argv[++i];
            size_t eq = named.find('=');
            if (eq == std::string::npos) {
                usage();
                return 2;
            }
            // The programs start in their own working folders.
            char full[PATH_MAX];
            if (!realpath(named.substr(eq + 1).c_str(), full)) {
                fprintf(stderr, "%s: not found\n", named.c_str() + eq + 1);
                return 2;
            }
            (a == "--editor" ? editors : floors)
                .push_back({named.substr(0, eq), full, a == "--editor" ? EDITOR : OTHER, 1, {}, 0});
        } else {
            usage();
            return 2;
        }
    }
    if (runs < 1 || seconds < 1 || scales.empty()) {
        usage();
        return 2;
    }
    if (editors.empty())
        editors.push_back({"editor", ZARVO_EDITOR_BINARY, EDITOR, 1, {}, 0});
    floors.insert(floors.begin(), {"bare Allegro", BARE_ALLEGRO_BINARY, OTHER, 1, {}, 0});
    // At each scale the floor first, the other bare windows, then each editor
    // shown at that scale.
    std::vector<Contender> contenders;
    for (int s : scales) {
        std::string times = " " + std::to_string(s) + "x";
        size_t floor = contenders.size();
        for (const Contender &b : floors)
            contenders.push_back({b.name + times, b.binary, OTHER, s, {std::to_string(s)}, floor});
        for (const Contender &e : editors)
            contenders.push_back(
                {e.name + times, e.binary, EDITOR, s, {"--scale", std::to_string(s)}, floor});
    }
    // General pixel editors from the distribution, where installed, beside
    // the first scale's floor.
    const char *others[][2] = {{"mtpaint", "/usr/bin/mtpaint"}, {"grafx2", "/usr/bin/grafx2"}};
    for (auto &o : others)
        if (access(o[1], X_OK) == 0)
            contenders.push_back({o[0], o[1], OTHER, 1, {}, 0});

    // Room for a 4x window, 1632 x 1760.
    XServer x(1920, 1800);
    if (!x.ok()) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    printf("load average at start: %s; %ld processors\n", load_average().c_str(),
           sysconf(_SC_NPROCESSORS_ONLN));
    std::vector<Figures> figures(contenders.size());
    for (int r = 0; r < runs; r++) {
        for (size_t k = 0; k < contenders.size(); k++) {
            size_t i = (k + r) % contenders.size();
            const Contender &c = contenders[i];
            Figures &f = figures[i];
            Sample one;
            if (!measure_one(x, c, seconds, &one)) {
                printf("run %d %-18s failed, left out\n", r, c.name.c_str());
                continue;
            }
            f.first_ms.push_back(one.first_ms);
            f.idle_cpu.push_back(one.idle_cpu);
            f.idle_wakeups.push_back(one.idle_wakeups);
            f.drawing_cpu.push_back(one.drawing_cpu);
            f.rss_kib.push_back(one.rss_kib);
            if (c.kind == EDITOR)
                f.latency_ms.push_back(one.latency_ms);
            printf("run %d %-18s first frame %5.0f ms  idle %5.2f %% %6.0f wake-ups/s  drawing "
                   "%5.2f %%  RSS %6.0f KiB",
                   r, c.name.c_str(), f.first_ms.back(), f.idle_cpu.back(), f.idle_wakeups.back(),
                   f.drawing_cpu.back(), f.rss_kib.back());
            if (c.kind == EDITOR)
                printf("  latency %4.0f ms", f.latency_ms.back());
            printf("\n");
            fflush(stdout);
        }
    }
    printf("load average at end: %s\n\n", load_average().c_str());

    printf("medians of %d runs; CPU in %% of one core over %d s; ratio (x) and difference (+) to "
           "the floor of the same scale\n",
           runs, seconds);
    printf("%-18s %20s %24s %14s %24s %18s %12s\n", "program", "first frame ms", "idle CPU %",
           "idle wake-ups/s", "drawing CPU %", "RSS KiB", "latency ms");
    for (size_t i = 0; i < contenders.size(); i++) {
        const Figures &floor = figures[contenders[i].floor];
        double floor_first = median(floor.first_ms), floor_idle = median(floor.idle_cpu),
               floor_drawing = median(floor.drawing_cpu), floor_rss = median(floor.rss_kib);
        const Figures &f = figures[i];
        double first = median(f.first_ms), idle = median(f.idle_cpu),
               wakeups = median(f.idle_wakeups), drawing = median(f.drawing_cpu),
               rss = median(f.rss_kib);
        printf("%-18s %8.0f (x%5.2f)   %6.2f (x%5.2f, %+5.2f)   %14.0f   %6.2f (x%5.2f, %+5.2f)   "
               "%7.0f (x%4.2f)",
               contenders[i].name.c_str(), first, first / floor_first, idle, idle / floor_idle,
               idle - floor_idle, wakeups, drawing, drawing / floor_drawing,
               drawing - floor_drawing, rss, rss / floor_rss);
        if (!f.latency_ms.empty())
            printf("   %8.0f", median(f.latency_ms));
        printf("\n");
    }
    return 0;
}
