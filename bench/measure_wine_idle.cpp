// Idle CPU of the Windows editor under Wine against a bare Allegro window
// under Wine, in one run: both in one private X server and one fresh Wine
// prefix, taken in turns, each left alone for a while once its window shows.
// The CPU of the program and of the prefix's wineserver is counted.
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
    double program = 0, server = 0;
};

// Starts exe under Wine in dir, waits for its window, lets it settle, and
// counts the CPU over the given seconds. false when no window showed.
bool measure(const XServer &x, const Workdir &dir, const std::string &exe, const std::string &title,
             const std::string &prefix, int seconds, Sample *out) {
    Program program(x, dir.path(), "/usr/bin/wine", {exe});
    if (!find_window(x.display(), title, 60000))
        return false;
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
    std::string prefix = dir.file("wineprefix");
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    if (system("DISPLAY= wineboot --init && wineserver --wait") != 0) {
        fprintf(stderr, "wineboot failed\n");
        return 1;
    }

    std::vector<double> editor_cpu, editor_server, bare_cpu, bare_server;
    for (int r = 1; r <= runs; r++) {
        Sample e, b;
        if (!measure(x, dir, "zarvo-avatar-editor.exe", "Zarvo Avatar Editor", prefix, seconds,
                     &e) ||
            !measure(x, dir, "bare_allegro_window.exe", "bare_allegro_window", prefix, seconds,
                     &b)) {
            fprintf(stderr, "a window did not show\n");
            return 1;
        }
        editor_cpu.push_back(e.program);
        editor_server.push_back(e.server);
        bare_cpu.push_back(b.program);
        bare_server.push_back(b.server);
        printf("run %d: CPU over %d s: editor %.3f s (+ wineserver %.3f s), bare window %.3f s "
               "(+ wineserver %.3f s)\n",
               r, seconds, e.program, e.server, b.program, b.server);
        fflush(stdout);
    }
    double e = median(editor_cpu), b = median(bare_cpu);
    printf("median of %d runs over %d s: editor %.1f%% CPU (wineserver %.1f%%), bare Allegro "
           "window %.1f%% (wineserver %.1f%%); editor / bare %.2f\n",
           runs, seconds, 100 * e / seconds, 100 * median(editor_server) / seconds,
           100 * b / seconds, 100 * median(bare_server) / seconds, b > 0 ? e / b : 0.0);
    (void)system("wineserver --kill");
    return 0;
}
