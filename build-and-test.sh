#!/bin/sh
# Installs the build and test packages, builds the editor, its tests and
# benchmarks under AddressSanitizer and UndefinedBehaviorSanitizer, cross-builds
# the Windows zip, and runs every test, the Windows program's under Wine.
# Fails on any failure.
set -e
cd "$(dirname "$0")"
PACKAGES="liballegro4-dev libspng-dev cmake g++ make googletest libgtest-dev libbenchmark-dev \
xvfb x11-utils xdotool libx11-dev libxtst-dev imagemagick netpbm clang libclang-rt-14-dev \
desktop-file-utils appstream dpkg-dev file \
g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 patch wine wine64"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
# The Windows zip first: the tests labelled windows run its program.
packaging/windows/build-windows.sh build-win64
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_TESTS=ON -DZARVO_BENCH=ON \
    -DZARVO_SANITIZE=ON -DZARVO_WINDOWS_PACKAGE_DIR="$(cat build-win64/package-dir.txt)"
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
# The picture readers under libFuzzer: the regression corpus replayed, then
# each target run for a few seconds.
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"
cd build-fuzz
ctest --output-on-failure -j"$(nproc)"
