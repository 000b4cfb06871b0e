#!/bin/sh
# Builds the editor without sanitizers and measures the whole process in
# Xvfb: exec to first frame, idle CPU, resident memory (medians of runs).
# Usage: bench/measure_editor.sh [runs] [idle_seconds]
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZARVO_TESTS=ON -DZARVO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target measure_editor >/dev/null
exec build-bench/bench/measure_editor "${1:-5}" "${2:-10}"
