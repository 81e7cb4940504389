#!/usr/bin/env bash
# A start-up that fails ends with a non-zero status once its box is
# answered: a missing file, a folder, a named pipe, a file cut short, an
# unreadable file as the only file, and /p with nothing to print into.
# --help ends with 0.
set -u
program=$1
name=$(basename "$program")
. "$(dirname "$0")/x_session.sh"

mkdir "$scratch/folder"
mkfifo "$scratch/pipe"
printf '\x89QLO\r\n\x1a\n\x01\x00' >"$scratch/short.qlo"
: >"$scratch/empty.qlo"
: >"$scratch/locked.qlo"
chmod 000 "$scratch/locked.qlo"
cases=("$scratch/no/such.qlo" "$scratch/folder" "$scratch/pipe" "$scratch/short.qlo")
# Whoever may read any file has no unreadable one to try.
[ -r "$scratch/locked.qlo" ] || cases+=("$scratch/locked.qlo")

run_failing() { # ARGS...: the box, answered, then a non-zero status
    "$program" "$@" &
    app_pid=$!
    local box
    box=$(first_window "^$name\$")
    [ -n "$box" ] || { echo "$name $*: no box appeared"; exit 1; }
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_exit "$app_pid" 20
    local rc=$?
    app_pid=
    [ "$rc" -ne 124 ] || { echo "$name $*: did not end after its box"; exit 1; }
    [ "$rc" -ne 0 ] || { echo "$name $*: failed start-up ended with status 0"; exit 1; }
    echo "$name $*: status $rc"
}

for file in "${cases[@]}"; do
    run_failing "$file"
done
# No printer is set up under this private server.
run_failing /p "$scratch/empty.qlo"

"$program" --help >/dev/null
rc=$?
[ "$rc" -eq 0 ] || { echo "$name --help ended with $rc"; exit 1; }
echo "$name --help: status 0"
