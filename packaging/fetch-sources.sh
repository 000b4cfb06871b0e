#!/bin/sh
# The third-party sources the builds compile: the orig tarballs of Debian's
# source packages allegro4.4 (Allegro 4.4.3.1, for every build), zlib and
# libspng (PNG pictures in the Windows build), each checked against its known
# SHA-256. One found in ../shared/third_party/ beside the repository is used
# where it lies; any other is fetched through apt with a private
# configuration (the machine's package sources are not changed) and kept in
# the user's cache folder ($XDG_CACHE_HOME, else ~/.cache, under
# zarvo-avatar-editor/). The set-up scripts fetch; the builds only look.
#
#   packaging/fetch-sources.sh PACKAGE...       fetches those the cache lacks
#   packaging/fetch-sources.sh --find PACKAGE   prints where the checked tarball
#       is, fetching nothing; status 3 and what to run when it is nowhere
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zarvo-avatar-editor
shared=$(cd "$top/.." && pwd)/shared/third_party

# PACKAGE VERSION TARBALL SHA-256
SOURCES="allegro4.4 2:4.4.3.1 allegro4.4_4.4.3.1.orig.tar.gz ec19dbc9a021244582b4819b3583ee594b50141f9fcf6944a4ed8069cbf8d4d4
zlib 1:1.2.13.dfsg zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
libspng 0.7.3 libspng_0.7.3.orig.tar.gz a50cadbe808ffda1a7fab17d145f52a23b163f34b3eb3696c7ecb5a52340fc1d"

# Sets version, tarball and sha256 of a package.
look_up() {
    line=$(echo "$SOURCES" | grep "^$1 ") || { echo "$0: no source named '$1'" >&2; exit 2; }
    set -- $line
    version=$2 tarball=$3 sha256=$4
}

sha_ok() {
    [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$sha256" ]
}

# The checked tarball in the cache, else in ../shared/third_party/.
find_source() {
    if sha_ok "$cache/$tarball"; then
        echo "$cache/$tarball"
    elif sha_ok "$shared/$tarball"; then
        echo "$shared/$tarball"
    else
        return 1
    fi
}

# Debian's source package through a private apt configuration, its index
# fetched once per run. Only the orig tarball is kept; apt checks it against
# the signed index.
apt_dir=
apt_private() {
    apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User=root -q "$@"
}
fetch_with_apt() {
    if [ -z "$apt_dir" ]; then
        apt_dir=$(mktemp -d "$cache/apt.XXXXXX")
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/source"
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        [ -n "$codename" ] || return 1
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
        apt_private update >/dev/null 2>&1 || return 1
    fi
    (cd "$apt_dir/source" && { apt_private source --download-only "$1=$version-*" >/dev/null 2>&1 ||
        apt_private source --download-only "$1" >/dev/null 2>&1; }) || true
    sha_ok "$apt_dir/source/$tarball" || return 1
    mv "$apt_dir/source/$tarball" "$cache/$tarball.part"
    mv "$cache/$tarball.part" "$cache/$tarball"
}

if [ "$1" = "--find" ]; then
    look_up "$2"
    find_source && exit 0
    echo "The source of $2 ($tarball) has not been fetched: run packaging/fetch-sources.sh $2," \
        "as the set-up scripts do, or put the file in $shared/." >&2
    exit 3
fi

mkdir -p "$cache"
# One fetch at a time per user.
exec 9>"$cache/sources.lock"
flock 9
trap '[ -z "$apt_dir" ] || rm -rf "$apt_dir"' EXIT
for package in "$@"; do
    look_up "$package"
    find_source >/dev/null && continue
    rm -f "$cache/$tarball"
    if fetch_with_apt "$package"; then
        echo "$package source: Debian's source package $package"
    else
        echo "No $package source $tarball with SHA-256 $sha256: neither apt's Debian source" \
            "package nor $shared/ has it" >&2
        exit 1
    fi
done
