#!/bin/sh
# Builds the editor without sanitizers and measures it in Xvfb side by side
# with a bare Allegro window of its size (the floor) and, where installed,
# the distribution's small pixel editors: exec to first frame, idle CPU,
# CPU while drawing, input latency, resident memory (medians of runs).
# Usage: bench/measure_editor.sh [--install-others] [measure_editor options]
#   --install-others  installs mtpaint and grafx2 with apt-get first
#   --runs N --seconds S  runs (5) and seconds per CPU phase (10)
#   --editor NAME=PATH    measures this editor binary (repeatable), e.g. an
#                         older build beside the current one
#   --other NAME=PATH     measures another program as the floor and peers are
#                         (repeatable), e.g. the bare window built against
#                         the distribution's Allegro
set -e
cd "$(dirname "$0")/.."
if [ "$1" = "--install-others" ]; then
    shift
    SUDO=
    [ "$(id -u)" = 0 ] || SUDO=sudo
    $SUDO apt-get install -y --no-install-recommends mtpaint grafx2 >/dev/null
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZARVO_TESTS=ON -DZARVO_BENCH=ON \
    -DZARVO_SANITIZE=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target measure_editor >/dev/null
exec build-bench/bench/measure_editor "$@"
