#!/bin/sh
# Installs what the editor needs, fetches Allegro's source, builds the editor
# and starts it from build/run, where zarvo.dat and avatar_editor.txt lie
# beside it. Allegro is built from source with the editor's patches on the
# first run and kept in the user's cache folder (packaging/fetch-sources.sh,
# packaging/allegro/build-allegro.sh).
set -e
cd "$(dirname "$0")"
PACKAGES="cmake g++ make patch libx11-dev libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev \
libspng-dev"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
packaging/fetch-sources.sh allegro4.4
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd build/run
exec ./zarvo-avatar-editor
