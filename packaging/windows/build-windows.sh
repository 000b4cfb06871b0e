#!/bin/sh
# Builds the editor as a 64-bit Windows program with Debian's mingw-w64,
# against Allegro 4.4.3.1 built here from source as a static library with the
# patches beside this script, and packs
# zarvo-avatar-editor-<version>-win64.zip.
#
#   packaging/windows/build-windows.sh [build folder]    (default: build-win64)
#
# Allegro's source is Debian's source package allegro4.4 (its orig tarball,
# fetched through apt with a private configuration), or, when apt cannot reach
# it, the copy in ../shared/third_party/ beside the repository. Either is
# checked against its known SHA-256. Allegro is built once and kept in the
# user's cache folder (packaging/allegro/build-allegro.sh). ZARVO_JOBS sets the
# parallel jobs (default: the processor count). Each stage's time goes to
# <build folder>/stage-times.txt. The zip is the same from one build of a
# commit to the next: its entries are sorted and dated by the commit.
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
libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev libspng-dev zip"
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
    apt-get update
    apt-get install -y --no-install-recommends $PACKAGES
fi
stage_done packages

# Allegro for Windows, built once and kept in the user's cache folder.
allegro_prefix=$("$top/packaging/allegro/build-allegro.sh" windows | tail -1)
stage_done "allegro"

launcher=
if command -v ccache >/dev/null; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# zarvo.dat is the same on every system: a build for this machine makes it.
cmake -S "$top" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DZARVO_WERROR="$werror" $launcher >/dev/null
cmake --build "$out/host" --target zarvo_resources -j"$jobs" >/dev/null
stage_done "resources"

cmake -S "$top" -B "$out/editor" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZARVO_WERROR="$werror" -DZARVO_BENCH=ON -DZARVO_ALLEGRO_PREFIX="$allegro_prefix" $launcher \
    -DZARVO_HOST_RUN_DIR="$out/host/run" >/dev/null
cmake --build "$out/editor" -j"$jobs"
exe="$out/editor/run/zarvo-avatar-editor.exe"
# The commit's time stands for the build's wherever a date is written (the
# stripped program's header, the zip), so that a build of one commit is the
# same every time; outside a git clone a fixed day.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct 2>/dev/null || echo 1704067200)}
export SOURCE_DATE_EPOCH
$TRIPLET-strip "$exe"

# Only the system's own libraries may be needed beside the program.
system_dlls="kernel32.dll user32.dll gdi32.dll comdlg32.dll ole32.dll dinput.dll ddraw.dll
dsound.dll winmm.dll msvcrt.dll advapi32.dll shell32.dll"
for dll in $($TRIPLET-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    case " $(echo $system_dlls) " in
    *" $dll "*) ;;
    *) echo "zarvo-avatar-editor.exe needs $dll, which Windows does not provide" >&2; exit 1 ;;
    esac
done
stage_done "program build"

version=$(sed -n 's/^project(zarvo_avatar_editor VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name="zarvo-avatar-editor-$version-win64"
rm -rf "$out/package"
mkdir -p "$out/package/$name"
cp "$exe" "$out/editor/run/zarvo.dat" "$out/editor/run/avatar_editor.txt" "$out/package/$name/"
sed 's/$/\r/' "$here/README.txt" >"$out/package/$name/README.txt"
rm -f "$out/$name.zip"
# Dated by the commit, in a fixed order, without the extra fields that would
# carry each file's access and change times.
(cd "$out/package" && find "$name" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} + &&
    find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -q "$out/$name.zip" -@)
echo "$out/package/$name" >"$out/package-dir.txt"
stage_done "zip"
echo "$out/$name.zip ($(stat -c %s "$exe") bytes of program)"
