#!/bin/bash
# Side-by-side benchmark of the message window against its peers and two
# floor programs, in a private Xvfb. Installs what it needs, builds Release
# into build-bench/, prints a markdown table and writes it to
# bench/results.md (every run as CSV in build-bench/bench/runs.csv).
#
# usage: bench/run.sh [RUNS]      (RUNS defaults to 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
runs=${1:-20}

# What the benchmark needs; the peers are measured when their packages
# install, and reported as not measured when they do not.
needed=(xvfb x11-utils libx11-dev libxft-dev libxrandr-dev libfontconfig-dev libxtst-dev
        libdbus-1-dev dbus at-spi2-core
        cmake g++ fonts-liberation libharfbuzz-dev libfribidi-dev
        fonts-dejavu-core fonts-droid-fallback fonts-noto-core)
peers=(gxmessage yad zenity)
missing=()
for package in "${needed[@]}" "${peers[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null || true
    apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null
    for package in "${peers[@]}"; do
        apt-get install -y -qq "$package" >/dev/null 2>&1 || echo "cannot install $package" >&2
    done
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBREVON_BUILD_TESTS=OFF \
    -DBREVON_BUILD_BENCH=ON -DBREVON_WINDOWS_BUILDS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target brevon brevon_atspi brevon_bench bench_launch \
    floor_xlib floor_xft >/dev/null
# Brevon.exe and the Win32 floor, measured under Wine when the cross
# compilers and wine64 are there (scripts/setup.sh --test installs them).
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
brevon_exe="$build/windows-x86_64/app/Brevon.exe"
floor_exe="$build/windows-x86_64/bench/floor_win32.exe"
if [[ -x $wine64 ]] && cmake --build "$build" --target brevon_windows >/dev/null 2>&1 &&
    [[ -f $brevon_exe && -f $floor_exe ]]; then
    with_wine=1
else
    with_wine=
    echo "Brevon.exe is not measured: no cross compilers, no wine64 or no Windows build" >&2
fi

# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
work=$(mktemp -d)
a11y_pid=
wine_prefix=
wine_holder_pid=
session_pid=
cleanup() {
    [[ -n $wine_holder_pid ]] && kill -- "-$wine_holder_pid" 2>/dev/null
    [[ -n $wine_prefix ]] && "$root/tests/e2e/wine/wine_prefix.sh" remove "$wine_prefix"
    # Each bus shares a process group with what it started (the registry).
    [[ -n $a11y_pid ]] && kill -- "-$a11y_pid" 2>/dev/null && wait "$a11y_pid" 2>/dev/null
    [[ -n $session_pid ]] && kill -- "-$session_pid" 2>/dev/null && wait "$session_pid" 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1920x1080x24 -noreset || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=$xvfb_display

# The peers are measured as a script would call them: no session bus and
# no accessibility bridge to wait for.
unset DBUS_SESSION_BUS_ADDRESS
export LANG=${LANG:-C.UTF-8}
locale_label="LANG=$LANG"

brevon="$build/app/brevon"
tab=$'\t'
list="$work/programs.tsv"
program() { # label environment argv...
    local label=$1 environment=$2
    shift 2
    local IFS=$tab
    echo "run${tab}${label}${tab}${environment}${tab}$*" >>"$list"
}
peer() { # package label environment argv...
    local package=$1
    shift
    if command -v "$3" >/dev/null; then
        program "$@"
    else
        echo "missing${tab}$1${tab}$package is not installed" >>"$list"
    fi
}
ratio() { echo "ratio${tab}$1${tab}$2" >>"$list"; }

# A private accessibility bus, as a session with a screen reader has one;
# the desktop's registry starts on it when the program registers. The bus
# gets a private session bus and its own address in its environment, which
# the registry inherits: without them the registry would start a session
# bus and a bus launcher of its own, and the launcher would announce its
# bus on the root window to every program measured after it. Without this
# bus no program here finds one, and brevon loads nothing for one.
a11y_config=/usr/share/defaults/at-spi2/accessibility.conf
a11y_address=
if [[ -r $a11y_config ]]; then
    setsid dbus-daemon --session --nofork --print-address=4 4>"$work/session-address" \
        >"$work/session.log" 2>&1 &
    session_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/session-address ]] && break
        sleep 0.05
    done
    a11y_address="unix:path=$work/a11y-bus"
    setsid env DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/session-address")" \
        AT_SPI_BUS_ADDRESS="$a11y_address" dbus-daemon --config-file="$a11y_config" --nofork \
        --address="$a11y_address" >"$work/a11y.log" 2>&1 &
    a11y_pid=$!
    for _ in $(seq 100); do
        [[ -S $work/a11y-bus ]] && break
        sleep 0.05
    done
    [[ -S $work/a11y-bus ]] || a11y_address=
fi

short="brevon Backup finished"
long="brevon, 900 KB of words"
xm_c="xmessage (LC_ALL=C)"
xm="xmessage ($locale_label)"
: >"$list"
program "$short" - "$brevon" Backup finished
program "$long" - "$brevon" @words:900000
# The same notice in scripts that need fallback faces, shaping and bidi,
# which load only for such text.
cjk="brevon, Japanese (CJK)"
hebrew="brevon, Hebrew"
arabic="brevon, Arabic"
program "$cjk" - "$brevon" "バックアップが完了しました"
program "$hebrew" - "$brevon" "הגיבוי הסתיים"
program "$arabic" - "$brevon" "اكتمل النسخ الاحتياطي"
# The program as it was before a change, measured in the same run:
#   BREVON_BENCH_BEFORE=/path/to/the/old/brevon bench/run.sh
before="brevon Backup finished, before"
long_before="brevon, 900 KB of words, before"
if [[ -n ${BREVON_BENCH_BEFORE:-} ]]; then
    program "$before" - "$BREVON_BENCH_BEFORE" Backup finished
    program "$long_before" - "$BREVON_BENCH_BEFORE" @words:900000
fi
read_aloud="brevon Backup finished, accessibility bus"
if [[ -n $a11y_address ]]; then
    program "$read_aloud" "AT_SPI_BUS_ADDRESS=$a11y_address" "$brevon" Backup finished
fi
program "floor: Xlib" - "$build/bench/floor_xlib"
# The same floor handed the same 900 KB: what the system's exec costs for
# that many argument bytes, which no program can avoid.
program "floor: Xlib, 900 KB of arguments" - "$build/bench/floor_xlib" @words:900000
program "floor: Xlib+Xft" - "$build/bench/floor_xft"
exe_label="Brevon.exe Backup finished, Wine"
win32_floor="floor: Win32 window, Wine"
win32_text_floor="floor: Win32 window + Arial string, Wine"
if [[ -n $with_wine ]]; then
    # One prefix, and one Wine server kept running for all runs, so that each
    # run counts the program's own start, not the server's.
    wine_prefix="$work/wine-prefix"
    "$root/tests/e2e/wine/wine_prefix.sh" create "$wine_prefix"
    WINEPREFIX=$wine_prefix "$wineserver" -p
    # Wine ends its desktop process once no program of the prefix runs and
    # starts it again for the next window, so whichever program came first
    # after a pause paid for that start (about 0.3 s). A console program that
    # idles for the whole run keeps the desktop up for every program alike,
    # as the shell keeps it up on Windows.
    WINEPREFIX=$wine_prefix WINEDEBUG=-all setsid sh -c 'sleep infinity | "$0" cmd.exe' \
        "$wine64" </dev/null >/dev/null 2>&1 &
    wine_holder_pid=$!
    wine_env="WINEPREFIX=$wine_prefix WINEDEBUG=-all"
    program "$exe_label" "$wine_env" "$wine64" "$brevon_exe" Backup finished
    program "$win32_floor" "$wine_env" "$wine64" "$floor_exe"
    program "$win32_text_floor" "$wine_env" "$wine64" "$floor_exe" text
fi
peer x11-utils "$xm_c" LC_ALL=C xmessage -center -default okay "Backup finished"
peer x11-utils "$xm" - xmessage -center -default okay "Backup finished"
peer gxmessage "gxmessage" NO_AT_BRIDGE=1 gxmessage -center -default okay "Backup finished"
peer yad "yad (one OK button)" NO_AT_BRIDGE=1 yad --text "Backup finished" --button=gtk-ok:0
peer zenity "zenity --info" NO_AT_BRIDGE=1 zenity --info --text "Backup finished"
ratio "$short" "$xm_c"
if [[ -n ${BREVON_BENCH_BEFORE:-} ]]; then
    ratio "$short" "$before"
    ratio "$long" "$long_before"
fi
ratio "$cjk" "$short"
ratio "$hebrew" "$short"
ratio "$arabic" "$short"
[[ -n $a11y_address ]] && ratio "$read_aloud" "$short"
ratio "$short" "$xm"
[[ -n $with_wine ]] && ratio "$exe_label" "$win32_floor"
[[ -n $with_wine ]] && ratio "$exe_label" "$win32_text_floor"
ratio "$short" "floor: Xlib"
ratio "$short" "floor: Xlib+Xft"
ratio "floor: Xlib+Xft" "$xm_c"
ratio "$long" "$short"
ratio "floor: Xlib, 900 KB of arguments" "floor: Xlib"

"$build/bench/brevon_bench" --list "$list" --runs "$runs" --out "$here/results.md" \
    --csv "$build/bench/runs.csv"
