// Measures the whole editor process in a private X server: time from exec to
// the first frame on screen, CPU burned while idle, resident memory.
// Usage: measure_editor [runs] [idle_seconds]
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

} // namespace

int main(int argc, char **argv) {
    int runs = argc > 1 ? atoi(argv[1]) : 5;
    int idle_seconds = argc > 2 ? atoi(argv[2]) : 10;
    std::vector<double> first_frame_ms, idle_cpu, rss;
    XServer x;
    if (!x.ok()) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    Rgb navy = palette_rgb(0, 0, 16);
    for (int r = 0; r < runs; r++) {
        Workdir dir;
        long long start = now_ms();
        Program editor(x, dir.path());
        Window w = 0;
        while (!w && now_ms() - start < 20000)
            w = find_window(x.display(), "Zarvo Avatar Editor", 0);
        bool shown = w && wait_for_pixel(x.display(), w, 150, 200, navy, 20000);
        if (!shown) {
            fprintf(stderr, "run %d: no first frame\n", r);
            return 1;
        }
        first_frame_ms.push_back((double)(now_ms() - start));
        double cpu0 = cpu_seconds(editor.pid());
        sleep_ms(idle_seconds * 1000);
        idle_cpu.push_back(cpu_seconds(editor.pid()) - cpu0);
        rss.push_back((double)resident_kib(editor.pid()));
        printf("run %d: first frame %.0f ms, idle CPU %.3f s over %d s, RSS %.0f KiB\n", r,
               first_frame_ms.back(), idle_cpu.back(), idle_seconds, rss.back());
        fflush(stdout);
    }
    printf("median of %d runs: first frame %.0f ms, idle CPU %.3f s over %d s (%.2f%%), "
           "RSS %.0f KiB\n",
           runs, median(first_frame_ms), median(idle_cpu), idle_seconds,
           100.0 * median(idle_cpu) / idle_seconds, median(rss));
    return 0;
}
