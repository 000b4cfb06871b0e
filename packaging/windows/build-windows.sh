#!/bin/sh
# Builds the editor as a 64-bit Windows program with Debian's mingw-w64,
# against Allegro 4.4.3.1 built here from source as a static library with the
# patches beside this script, and packs
# zarvo-avatar-editor-<version>-win64.zip and its installer
# zarvo-avatar-editor-<version>-win64-setup.exe (NSIS, installer.nsi).
#
#   packaging/windows/build-windows.sh [build folder]    (default: build-win64)
#
# The sources of Allegro and, for PNG pictures, zlib and libspng are the orig
# tarballs of Debian's source packages allegro4.4, zlib and libspng, fetched
# first (packaging/fetch-sources.sh). Allegro is built once and kept in the
# user's cache folder (packaging/allegro/build-allegro.sh); zlib and libspng
# are built as static libraries once per build folder.
# ZARVO_JOBS sets the parallel jobs (default: the processor count). Each
# stage's time goes to <build folder>/stage-times.txt. The zip is the same
# from one build of a commit to the next: its entries are sorted and dated by
# the commit.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
here="$top/packaging/windows"
out=${1:-$top/build-win64}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${ZARVO_JOBS:-$(nproc)}
export ZARVO_JOBS=$jobs
# ZARVO_WERROR=ON stops the build at any compiler warning.
werror=${ZARVO_WERROR:-OFF}

TRIPLET=x86_64-w64-mingw32

times="$out/stage-times.txt"
: >"$times"
stage_start=$(date +%s)
stage_done() {
    now=$(date +%s)
    echo "$1: $((now - stage_start)) s" | tee -a "$times"
    stage_start=$now
}

PACKAGES="g++-mingw-w64-x86-64-win32 cmake make g++ patch binutils-mingw-w64-x86-64 libx11-dev
libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev libspng-dev zip icoutils nsis"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
stage_done packages
sh "$top/packaging/fetch-sources.sh" allegro4.4 zlib libspng
stage_done sources

# Allegro for Windows, built once and kept in the user's cache folder.
allegro_prefix=$("$top/packaging/allegro/build-allegro.sh" windows | tail -1)
stage_done "allegro"

launcher=
if command -v ccache >/dev/null; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# PNG pictures: libspng and the zlib it inflates and deflates with, a static
# library each, compiled from their C files (no configure step), rebuilt only
# when a tarball or this recipe changes.
zlib_tarball=$(sh "$top/packaging/fetch-sources.sh" --find zlib)
spng_tarball=$(sh "$top/packaging/fetch-sources.sh" --find libspng)
png_prefix="$out/png"
png_cflags="-O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT"
png_recipe=$( (cat "$zlib_tarball" "$spng_tarball"; echo "$png_cflags $TRIPLET") |
    sha256sum | cut -d' ' -f1)
if [ "$(cat "$png_prefix/recipe" 2>/dev/null)" != "$png_recipe" ]; then
    rm -rf "$out/png-src" "$png_prefix"
    mkdir -p "$out/png-src/zlib" "$out/png-src/spng" "$png_prefix/lib" "$png_prefix/include"
    tar xjf "$zlib_tarball" -C "$out/png-src/zlib" --strip-components=1
    tar xzf "$spng_tarball" -C "$out/png-src/spng" --strip-components=1
    cc="$TRIPLET-gcc"
    (cd "$out/png-src/zlib" &&
        for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
            $cc $png_cflags -c $f.c -o $f.o || exit 1
        done &&
        $TRIPLET-ar rcs "$png_prefix/lib/libz.a" *.o) >"$out/png-build.log" 2>&1 ||
        { tail -30 "$out/png-build.log" >&2; exit 1; }
    (cd "$out/png-src/spng" &&
        $cc $png_cflags -I"$out/png-src/zlib" -c spng/spng.c -o spng.o &&
        $TRIPLET-ar rcs "$png_prefix/lib/libspng.a" spng.o) >>"$out/png-build.log" 2>&1 ||
        { tail -30 "$out/png-build.log" >&2; exit 1; }
    cp "$out/png-src/zlib/zlib.h" "$out/png-src/zlib/zconf.h" "$out/png-src/spng/spng/spng.h" \
        "$png_prefix/include/"
    echo "$png_recipe" >"$png_prefix/recipe"
fi
stage_done "png libraries"

# zarvo.dat is the same on every system: a build for this machine makes it.
cmake -S "$top" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DZARVO_WERROR="$werror" $launcher >/dev/null
cmake --build "$out/host" --target zarvo_resources zarvo_icons -j"$jobs" >/dev/null
stage_done "resources"

cmake -S "$top" -B "$out/editor" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZARVO_WERROR="$werror" -DZARVO_BENCH=ON -DZARVO_ALLEGRO_PREFIX="$allegro_prefix" $launcher \
    -DZARVO_PNG=ON -DZARVO_PNG_PREFIX="$png_prefix" \
    -DZARVO_HOST_RUN_DIR="$out/host/run" -DZARVO_HOST_ICON_DIR="$out/host/windows-icons" >/dev/null
cmake --build "$out/editor" -j"$jobs"
exe="$out/editor/run/zarvo-avatar-editor.exe"
console_exe="$out/editor/run/zarvo-avatar-editor-console.exe"
# The commit's time stands for the build's wherever a date is written (the
# stripped program's header, the zip), so that a build of one commit is the
# same every time; outside a git clone a fixed day.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct 2>/dev/null || echo 1704067200)}
export SOURCE_DATE_EPOCH
$TRIPLET-strip "$exe" "$console_exe"

# Only the system's own libraries may be needed beside the programs.
system_dlls="kernel32.dll user32.dll gdi32.dll comdlg32.dll ole32.dll dinput.dll ddraw.dll
dsound.dll winmm.dll msvcrt.dll advapi32.dll shell32.dll"
for program in "$exe" "$console_exe"; do
    for dll in $($TRIPLET-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        case " $(echo $system_dlls) " in
        *" $dll "*) ;;
        *) echo "$(basename "$program") needs $dll, which Windows does not provide" >&2; exit 1 ;;
        esac
    done
done
stage_done "program build"

version=$(sed -n 's/^project(zarvo_avatar_editor VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name="zarvo-avatar-editor-$version-win64"
rm -rf "$out/package"
mkdir -p "$out/package/$name"
cp "$exe" "$console_exe" "$out/editor/run/zarvo.dat" "$out/editor/run/avatar_editor.txt" "$out/package/$name/"
sed 's/$/\r/' "$here/README.txt" >"$out/package/$name/README.txt"
rm -f "$out/$name.zip"
# Dated by the commit, in a fixed order, without the extra fields that would
# carry each file's access and change times.
(cd "$out/package" && find "$name" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} + &&
    find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -q "$out/$name.zip" -@)
echo "$out/package/$name" >"$out/package-dir.txt"
stage_done "zip"

# The installer beside the zip, from the same files.
rm -f "$out/$name-setup.exe"
makensis -V2 -DPACKAGE_DIR="$out/package/$name" -DVERSION="$version" \
    -DICON="$out/editor/zarvo-avatar-editor.ico" -DOUTFILE="$out/$name-setup.exe" \
    "$here/installer.nsi"
stage_done "installer"
echo "$out/$name.zip ($(stat -c %s "$exe") bytes of program), $out/$name-setup.exe"
