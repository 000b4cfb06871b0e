#!/bin/sh
# Builds Allegro 4.4.3.1 from source as a static library for one system, with
# that system's patches, and prints the folder it is installed in (its
# include/ and lib/) as the last line of its output.
#
#   packaging/allegro/build-allegro.sh linux|windows
#
# The build is kept in the user's cache folder ($XDG_CACHE_HOME, else
# ~/.cache, under zarvo-avatar-editor/), keyed by the source's checksum, the
# patches, the build options and the compiler, so a clean clone of the
# repository reuses it. Allegro's source is the orig tarball of Debian's
# source package allegro4.4 that packaging/fetch-sources.sh fetched; this
# script never fetches, and stops with status 3, saying what to run, when
# the source is not there. ZARVO_JOBS sets the parallel jobs (default: the
# processor count).
set -e
system=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${ZARVO_JOBS:-$(nproc)}

ALLEGRO_VERSION=4.4.3.1

# Only the library: no examples, tests, tools, docs, add-ons or modules.
options="-DCMAKE_BUILD_TYPE=Release -DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF
-DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF -DWANT_EXAMPLES=OFF -DWANT_TESTS=OFF
-DWANT_DOCS=OFF"
case $system in
linux)
    patches="$top/packaging/linux/allegro-patches"
    # The editor plays no sound and draws in a window: no sound drivers, no
    # console or DGA drivers, no loadable modules. The datafile tool packs
    # zarvo.dat.
    targets=all
    options="$options -DWANT_TOOLS=ON -DWANT_MODULES=OFF -DWANT_OSS=OFF -DWANT_ALSA=OFF -DWANT_JACK=OFF
-DWANT_SGIAUDIO=OFF -DWANT_LINUX_CONSOLE=OFF -DXDGA_FOUND=OFF"
    cflags="-fPIC"
    cc=${CC:-cc}
    toolchain=
    ;;
windows)
    patches="$top/packaging/windows/allegro-patches"
    targets=allegro
    options="$options -DWANT_TOOLS=OFF"
    # Casts that would cut a pointer to 32 bits stop the build.
    cflags="-Werror=pointer-to-int-cast -Werror=int-to-pointer-cast"
    cc=x86_64-w64-mingw32-gcc-win32
    toolchain="$top/packaging/windows/toolchain-mingw64.cmake"
    ;;
*)
    echo "usage: $0 linux|windows" >&2
    exit 2
    ;;
esac

cache=${XDG_CACHE_HOME:-$HOME/.cache}/zarvo-avatar-editor
mkdir -p "$cache"
# One build at a time per user: a second caller waits for the first and
# then finds its result.
exec 9>"$cache/allegro.lock"
flock 9

tarball=$(sh "$top/packaging/fetch-sources.sh" --find allegro4.4) || exit 3
ALLEGRO_SHA256=$(sha256sum "$tarball" | cut -d' ' -f1)

# Everything that shapes the library names its build.
key=$( (echo "$ALLEGRO_SHA256 $options $cflags"
    "$cc" --version 2>/dev/null | head -1
    cat "$0" "$patches"/*.patch ${toolchain:+"$toolchain"} 2>/dev/null) | sha256sum | cut -c1-16)
prefix="$cache/allegro-$ALLEGRO_VERSION-$system-$key"
if [ ! -f "$prefix/built" ]; then
    # Fixed folder names, so that ccache finds the results of earlier builds.
    work="$cache/source-$system"
    build="$cache/build-$system"
    rm -rf "$work" "$build" "$prefix"
    mkdir -p "$work"
    tar xzf "$tarball" -C "$work" --strip-components=1
    for p in "$patches"/*.patch; do
        [ -f "$p" ] || continue
        patch -d "$work" -p1 --forward --quiet <"$p"
    done
    launcher=
    if command -v ccache >/dev/null; then
        launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
    echo "Building Allegro $ALLEGRO_VERSION for $system in $prefix" >&2
    cmake -S "$work" -B "$build" -Wno-dev $options $launcher \
        ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$cflags" >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; exit 1; }
    cmake --build "$build" --target $targets -j"$jobs" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; exit 1; }
    cmake --install "$build" >/dev/null
    touch "$prefix/built"
    rm -rf "$work" "$build" "$build.log"
fi
# Builds of other recipes unused for a month are let go.
touch "$prefix/built"
find "$cache" -maxdepth 2 -name built -path "*/allegro-*" -mtime +30 2>/dev/null |
    while read -r old; do rm -rf "$(dirname "$old")"; done
echo "$prefix"
