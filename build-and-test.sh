#!/bin/sh
# Installs the build and test packages, builds the editor, its tests and
# benchmarks under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test. Fails on any failure.
set -e
cd "$(dirname "$0")"
PACKAGES="liballegro4-dev libloadpng4-dev cmake g++ make googletest libgtest-dev libbenchmark-dev \
xvfb x11-utils xdotool libx11-dev libxtst-dev imagemagick netpbm"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_TESTS=ON -DZARVO_BENCH=ON \
    -DZARVO_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"
