#!/usr/bin/env bash
# Without a display the program does what needs none and says on standard
# error what it cannot show, ending with a non-zero status when it could not
# start; --help lists only the switches the program acts on.
set -u
program=$1
registers=$2 # 1 when the program registers its file type
name=$(basename "$program")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir "$scratch/folder"
: >"$scratch/empty.qlo"

fail=0
expect() { # STATUS TEXT ARGS...: the status (0 or "non-zero") and a line of stderr or stdout
    local want=$1 text=$2
    shift 2
    local out rc
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" 2>&1)
    rc=$?
    if [ "$rc" -eq 124 ]; then
        echo "$name $*: did not end"; fail=1; return
    fi
    if { [ "$want" = 0 ] && [ "$rc" -ne 0 ]; } || { [ "$want" != 0 ] && [ "$rc" -eq 0 ]; }; then
        echo "$name $*: status $rc, expected $want"; fail=1
    fi
    if ! grep -qF -- "$text" <<<"$out"; then
        echo "$name $*: output lacks \"$text\":"; echo "$out"; fail=1
    fi
}

expect non-zero "$scratch/no/such.qlo: No such file or directory" "$scratch/no/such.qlo"
expect non-zero "$scratch/folder: it is a folder, not a file" "$scratch/folder"
expect non-zero "no display to show its windows on" "$scratch/empty.qlo"
expect non-zero "no display to show its windows on"
expect non-zero "Failed to print document." /p "$scratch/empty.qlo"
expect 0 "$name --help" --help

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" --help)
if [ "$registers" = 1 ]; then
    grep -q "/Register" <<<"$help" || { echo "$name --help lacks /Register"; fail=1; }
    grep -q "/Unregister" <<<"$help" || { echo "$name --help lacks /Unregister"; fail=1; }
elif grep -q "Register" <<<"$help"; then
    echo "$name --help lists registration, which it does not do:"; echo "$help"; fail=1
fi
[ "$fail" -eq 0 ] && echo "$name without a display: each case ended as expected"
exit "$fail"
