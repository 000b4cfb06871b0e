#!/bin/sh
# Runs one fuzz target for a bounded time, from seeds made by the test tools
# (ImageMagick and netpbm) and the regression corpus.
# Usage: run_target.sh BINARY TARGET SECONDS WORKDIR SOURCEDIR [EXTRA LIBFUZZER OPTIONS...]
set -e
binary=$1 target=$2 seconds=$3 work=$4 source=$5
shift 5
rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds"
sh "$source/make_seeds.sh" "$target" "$work/seeds"
if [ -d "$source/regressions/$target" ]; then
    cp "$source/regressions/$target"/* "$work/seeds/" 2>/dev/null || true
fi
cd "$work"
exec "$binary" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -max_len=65536 \
    -artifact_prefix="$work/" "$@" corpus seeds
