#!/bin/sh
# A Wine prefix for one test run: "create DIR" makes it anew (Wine's first
# start takes a while, so the tests share it), "remove DIR" stops its server
# and deletes it.
set -e
dir=$2
[ -n "$dir" ] || { echo "usage: $0 create|remove DIR" >&2; exit 2; }
export WINEPREFIX="$dir" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $1 in
create)
    rm -rf "$dir"
    # No display: nothing of the set-up needs a window.
    DISPLAY= wineboot --init
    wineserver --wait
    test -f "$dir/system.reg"
    ;;
remove)
    if [ -d "$dir" ]; then
        wineserver --kill 2>/dev/null || true
        rm -rf "$dir"
    fi
    ;;
*)
    echo "usage: $0 create|remove DIR" >&2
    exit 2
    ;;
esac
