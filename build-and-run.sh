#!/bin/sh
# Installs what the editor needs, builds it and starts it from build/run,
# where zarvo.dat and avatar_editor.txt lie beside it.
set -e
cd "$(dirname "$0")"
if ! dpkg -s liballegro4-dev libspng-dev cmake g++ make >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends liballegro4-dev libspng-dev cmake g++ make
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd build/run
exec ./zarvo-avatar-editor
