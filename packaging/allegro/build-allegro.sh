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
# repository reuses it. Allegro's source is Debian's source package
# allegro4.4 (its orig tarball, fetched through apt with a private
# configuration), or, when apt cannot reach it, the copy in
# ../shared/third_party/ beside the repository; either is checked against its
# known SHA-256. ZARVO_JOBS sets the parallel jobs (default: the processor
# count).
set -e
system=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${ZARVO_JOBS:-$(nproc)}

ALLEGRO_VERSION=4.4.3.1
ALLEGRO_TARBALL=allegro4.4_$ALLEGRO_VERSION.orig.tar.gz
ALLEGRO_SHA256=ec19dbc9a021244582b4819b3583ee594b50141f9fcf6944a4ed8069cbf8d4d4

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

sha_ok() {
    [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$ALLEGRO_SHA256" ]
}

# Debian's source package through a private apt configuration: the machine's
# own package sources stay as they are.
fetch_with_apt() {
    apt_dir="$cache/apt"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/source"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ -n "$codename" ] || return 1
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
    set -- -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User=root -q
    apt-get "$@" update >/dev/null 2>&1 || return 1
    # Only the orig tarball is used; apt checks it against the signed index.
    (cd "$apt_dir/source" && apt-get "$@" source --download-only "allegro4.4=2:$ALLEGRO_VERSION-*" \
        >/dev/null 2>&1 || apt-get "$@" source --download-only allegro4.4 >/dev/null 2>&1) || true
    sha_ok "$apt_dir/source/$ALLEGRO_TARBALL" || return 1
    cp "$apt_dir/source/$ALLEGRO_TARBALL" "$cache/$ALLEGRO_TARBALL"
    rm -rf "$apt_dir"
}

tarball="$cache/$ALLEGRO_TARBALL"
if ! sha_ok "$tarball"; then
    rm -f "$tarball"
    if fetch_with_apt; then
        echo "Allegro source: Debian's source package allegro4.4" >&2
    elif sha_ok "$top/../shared/third_party/$ALLEGRO_TARBALL"; then
        cp "$top/../shared/third_party/$ALLEGRO_TARBALL" "$tarball"
        echo "Allegro source: ../shared/third_party/$ALLEGRO_TARBALL" >&2
    else
        echo "No Allegro $ALLEGRO_VERSION source with SHA-256 $ALLEGRO_SHA256" >&2
        exit 1
    fi
fi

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
