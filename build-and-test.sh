#!/bin/sh
# Installs the build and test packages, builds the editor, its tests and
# benchmarks under AddressSanitizer and UndefinedBehaviorSanitizer with
# warnings as errors, cross-builds the Windows zip, and runs every test, the
# Windows program's under Wine. Fails on any failure. Each stage's time is
# printed at its end and kept in build-test/stage-times.txt.
set -e
cd "$(dirname "$0")"
# Allegro is built from source with the editor's patches (packaging/allegro/);
# the fuzz targets link the system's copy. clang's runtime is that of
# Debian's default clang.
PACKAGES="cmake g++ make patch zip ccache googletest libgtest-dev libbenchmark-dev \
libx11-dev libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev libspng-dev liballegro4-dev \
xvfb x11-utils xdotool libxtst-dev imagemagick netpbm clang libclang-rt-dev \
desktop-file-utils appstream dpkg-dev file lintian \
g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 wine wine64 icoutils nsis"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
# The sources that the builds compile: Allegro's, and zlib's and libspng's
# for Windows. Configuring never fetches.
packaging/fetch-sources.sh allegro4.4 zlib libspng
jobs=$(nproc)
export ZARVO_JOBS=$jobs ZARVO_WERROR=ON
launcher=
if command -v ccache >/dev/null; then
    launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    # Paths inside the repository are keyed relative to it, so that a clean
    # clone elsewhere finds the compiler's earlier results.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi
stages=
stage_start=$(date +%s)
stage_done() {
    now=$(date +%s)
    stages="$stages$1: $((now - stage_start)) s
"
    echo "stage $1: $((now - stage_start)) s"
    stage_start=$now
}
# The Windows zip first: the tests labelled windows run its program.
packaging/windows/build-windows.sh build-win64
stage_done "windows build"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_TESTS=ON -DZARVO_BENCH=ON \
    -DZARVO_SANITIZE=ON -DZARVO_WERROR=ON $launcher \
    -DZARVO_WINDOWS_PACKAGE_DIR="$(cat build-win64/package-dir.txt)"
cmake --build build-test -j"$jobs"
stage_done "test build"
(cd build-test && ctest --output-on-failure -j"$jobs")
stage_done "tests"
# The picture readers under libFuzzer: the regression corpus replayed, then
# each target run for a few seconds.
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVO_WERROR=ON $launcher
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure -j"$jobs")
stage_done "fuzzing"
printf '%s' "$stages" | tee build-test/stage-times.txt
