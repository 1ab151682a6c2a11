#!/bin/sh
# Makes or removes the Wine prefix that one run of the Windows tests shares.
#   wine_prefix.sh create DIR    a fresh prefix, fully set up
#   wine_prefix.sh remove DIR    every process of the prefix ended, then the prefix gone
# A prefix takes a while and some 700 MB, so a test run makes one and
# removes it at its end, also when tests failed.
set -eu
action=$1
prefix=$2
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$prefix" WINEDEBUG=-all
# Neither the .NET nor the HTML engine is needed; without these Wine asks
# for no download while it sets the prefix up.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

end_processes() {
    if [ -d "$prefix" ]; then
        timeout 60 "$wineserver" -k 2>/dev/null || true
        timeout 60 "$wineserver" -w 2>/dev/null || true
    fi
}

case "$action" in
create)
    end_processes
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    # wineboot returns before the prefix is set up: wait for the server.
    "$wine64" wineboot -i >/dev/null 2>&1
    "$wineserver" -w
    # Windows' own tooltip colour for the info background (the default
    # theme of Wine 8 paints it white).
    "$wine64" reg add 'HKCU\Control Panel\Colors' /v InfoWindow /t REG_SZ \
        /d '255 255 225' /f >/dev/null 2>&1
    "$wineserver" -w
    grep -q '"InfoWindow"="255 255 225"' "$prefix/user.reg" || {
        echo "wine_prefix.sh: the prefix did not take the info colour" >&2
        exit 1
    }
    ;;
remove)
    end_processes
    rm -rf "$prefix"
    ;;
*)
    echo "usage: wine_prefix.sh create|remove DIR" >&2
    exit 2
    ;;
esac
