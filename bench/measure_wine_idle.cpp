// Start-up and idle CPU of the Windows editor under Wine against a bare
// Allegro window under Wine, in one run: both in one private X server and one
// fresh Wine prefix, taken in turns. From exec to the first frame (the
// editor's background beside the canvas, the bare window's colour), then
// each left alone for a while; the CPU of the program and of the prefix's
// wineserver is counted.
// A bare Win32 window (bare_win32_window.exe, beside the bare Allegro window)
// gives the floor of the first frame.
// Usage: measure_wine_idle PACKAGE_DIR BARE_WINDOW_EXE [runs] [seconds]
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/x_harness.h"

namespace {

std::string read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The wineserver of the given prefix, or -1.
pid_t find_wineserver(const std::string &prefix) {
    DIR *proc = opendir("/proc");
    if (!proc)
        return -1;
    pid_t found = -1;
    while (struct dirent *e = readdir(proc)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::string base = "/proc/" + std::string(e->d_name);
        if (read_all(base + "/cmdline").find("wineserver") == std::string::npos)
            continue;
        if (read_all(base + "/environ").find("WINEPREFIX=" + prefix + '\0') != std::string::npos) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sample {
    double first_ms = 0, program = 0, server = 0;
};

// Starts exe under Wine in dir, waits for its window, lets it settle, and
// counts the CPU over the given seconds. false when no window showed.
bool measure(const XServer &x, const Workdir &dir, const std::string &exe, const std::string &title,
             const std::string &prefix, int seconds, Sample *out) {
    long long start = now_ms();
    Program program(x, dir.path(), "/usr/bin/wine", {exe});
    Window w = find_window(x.display(), title, 60000);
    if (!w)
        return false;
    int width = 0, height = 0;
    window_size(x.display(), w, &width, &height);
    int scale = std::max(1, width / 408);
    // The editor's background (palette entry 0, 0, 16) at editor pixel
    // (150, 200); the bare windows' colour, the same, at their middle.
    bool editor = exe.find("zarvo") != std::string::npos;
    Rgb first = palette_rgb(0, 0, 16);
    int px = editor ? 150 * scale + scale / 2 : width / 2;
    int py = editor ? 200 * scale + scale / 2 : height / 2;
    long long deadline = now_ms() + 20000;
    while (Shot(x.display(), w).at(px, py) != first) {
        if (now_ms() > deadline) {
            fprintf(stderr, "%s: %s at %d,%d, not %s\n", exe.c_str(),
                    to_string(Shot(x.display(), w).at(px, py)).c_str(), px, py,
                    to_string(first).c_str());
            return false;
        }
        sleep_ms(2);
    }
    out->first_ms = (double)(now_ms() - start);
    if (seconds <= 0)
        return true;
    sleep_ms(2000);
    pid_t server = find_wineserver(prefix);
    double p0 = process_cpu_seconds(program.pid()),
           s0 = server > 0 ? process_cpu_seconds(server) : 0;
    sleep_ms(seconds * 1000);
    out->program = process_cpu_seconds(program.pid()) - p0;
    out->server = server > 0 ? process_cpu_seconds(server) - s0 : 0;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s PACKAGE_DIR BARE_WINDOW_EXE [runs] [seconds]\n", argv[0]);
        return 2;
    }
    std::string package = argv[1], bare = argv[2];
    int runs = argc > 3 ? atoi(argv[3]) : 3;
    int seconds = argc > 4 ? atoi(argv[4]) : 10;

    XServer x;
    if (!x.ok()) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    Workdir dir(false);
    for (const char *name : {"zarvo-avatar-editor.exe", "zarvo.dat", "avatar_editor.txt"})
        dir.copy_in(package + "/" + name, name);
    dir.copy_in(bare, "bare_allegro_window.exe");
    // The bare Win32 window is built beside the bare Allegro window.
    std::string win32 = bare.substr(0, bare.rfind('/') + 1) + "bare_win32_window.exe";
    dir.copy_in(win32, "bare_win32_window.exe");
    std::string prefix = dir.file("wineprefix");
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    if (system("DISPLAY= wineboot --init && wineserver --wait") != 0) {
        fprintf(stderr, "wineboot failed\n");
        return 1;
    }

    // The first start of each program in the new prefix also fills Wine's
    // caches: a round that is not counted.
    const char *const programs[][2] = {{"zarvo-avatar-editor.exe", "Zarvo Avatar Editor"},
                                       {"bare_allegro_window.exe", "bare_allegro_window"},
                                       {"bare_win32_window.exe", "bare_win32_window"}};
    for (const auto &program : programs) {
        Sample warm;
        if (!measure(x, dir, program[0], program[1], prefix, 0, &warm)) {
            fprintf(stderr, "%s: no window in the first round\n", program[0]);
            return 1;
        }
    }

    std::vector<double> editor_cpu, editor_server, bare_cpu, bare_server, editor_first, bare_first,
        win32_first;
    for (int r = 1; r <= runs; r++) {
        Sample e, b, w;
        if (!measure(x, dir, "zarvo-avatar-editor.exe", "Zarvo Avatar Editor", prefix, seconds,
                     &e) ||
            !measure(x, dir, "bare_allegro_window.exe", "bare_allegro_window", prefix, seconds,
                     &b) ||
            !measure(x, dir, "bare_win32_window.exe", "bare_win32_window", prefix, 0, &w)) {
            fprintf(stderr, "a window did not show\n");
            return 1;
        }
        editor_first.push_back(e.first_ms);
        bare_first.push_back(b.first_ms);
        win32_first.push_back(w.first_ms);
        editor_cpu.push_back(e.program);
        editor_server.push_back(e.server);
        bare_cpu.push_back(b.program);
        bare_server.push_back(b.server);
        printf(
            "run %d: first frame: editor %.0f ms, bare Allegro window %.0f ms, bare Win32 window "
            "%.0f ms; CPU over %d s: editor %.3f s (+ wineserver %.3f s), bare window %.3f s "
            "(+ wineserver %.3f s)\n",
            r, e.first_ms, b.first_ms, w.first_ms, seconds, e.program, e.server, b.program,
            b.server);
        fflush(stdout);
    }
    double ef = median(editor_first), bf = median(bare_first), wf = median(win32_first);
    printf("median of %d runs, exec to first frame: editor %.0f ms, bare Allegro window %.0f ms, "
           "bare Win32 window %.0f ms; editor / bare Win32 %.2f\n",
           runs, ef, bf, wf, wf > 0 ? ef / wf : 0.0);
    double e = median(editor_cpu), b = median(bare_cpu);
    printf("median of %d runs over %d s: editor %.1f%% CPU (wineserver %.1f%%), bare Allegro "
           "window %.1f%% (wineserver %.1f%%); editor / bare %.2f\n",
           runs, seconds, 100 * e / seconds, 100 * median(editor_server) / seconds,
           100 * b / seconds, 100 * median(bare_server) / seconds, b > 0 ? e / b : 0.0);
    (void)system("wineserver --kill");
    return 0;
}
