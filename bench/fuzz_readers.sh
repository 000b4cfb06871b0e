#!/bin/sh
# A long fuzz run of every picture reading path (Open's avatar read and Load
# Image's five readers), under AddressSanitizer and UndefinedBehaviorSanitizer.
# Prints, per target, the inputs run, the time taken and what was found.
# Usage: bench/fuzz_readers.sh [RUNS_PER_TARGET [JOBS [TARGET...]]]
#        (defaults: 1000000 runs, 2 targets at a time, all six targets)
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
runs=${1:-1000000}
jobs=${2:-2}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
targets=${*:-"open_avatar load_image_pcx load_image_bmp load_image_tga load_image_lbm load_image_png paste_picture"}
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
out=build-fuzz/bench
mkdir -p "$out"

run_one() {
    t=$1
    start=$(date +%s)
    status=0
    sh tests/fuzz/run_target.sh "$top/build-fuzz/fuzz_$t" "$t" 0 "$top/$out/$t" \
        "$top/tests/fuzz" -runs="$runs" -max_len=4096 -print_final_stats=1 \
        >"$out/$t.log" 2>&1 || status=$?
    end=$(date +%s)
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$out/$t.log" | tail -1)
    secs=$((end - start))
    [ "$secs" -gt 0 ] || secs=1
    findings=$(ls "$out/$t" | grep -c -E '^(crash|leak|timeout|oom|slow-unit)-' || true)
    printf '%-16s %10s %8s %8s %8s %s\n' "$t" "${done_runs:-?}" "$secs" \
        "$((${done_runs:-0} / secs))" "${peak:-?}" "exit $status, $findings artifacts" \
        >"$out/$t.result"
}

running=0
for t in $targets; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
printf '%-16s %10s %8s %8s %8s %s\n' target runs seconds exec/s rss_mb findings
for t in $targets; do
    cat "$out/$t.result"
done
