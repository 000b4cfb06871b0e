// Reading the event log that the dialog probe writes in its working directory.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/x_harness.h"

inline std::vector<std::string> probe_lines(const Workdir &dir) {
    std::ifstream in(dir.file("probe.log"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Waits for a line starting with prefix at index from or later; its index,
// or -1 after timeout_ms.
inline int wait_probe_line(const Workdir &dir, size_t from, const std::string &prefix,
                           int timeout_ms) {
    int found = -1;
    wait_until(
        [&] {
            std::vector<std::string> lines = probe_lines(dir);
            for (size_t i = from; i < lines.size() && found < 0; i++)
                if (lines[i].compare(0, prefix.size(), prefix) == 0)
                    found = (int)i;
            return found >= 0;
        },
        timeout_ms, 20);
    return found;
}

inline bool probe_line_after(const Workdir &dir, size_t from, const std::string &prefix) {
    std::vector<std::string> lines = probe_lines(dir);
    for (size_t i = from; i < lines.size(); i++)
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

inline std::string probe_line(const Workdir &dir, int index) {
    std::vector<std::string> lines = probe_lines(dir);
    return index >= 0 && (size_t)index < lines.size() ? lines[index] : std::string();
}
