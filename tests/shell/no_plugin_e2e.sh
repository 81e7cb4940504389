#!/usr/bin/env bash
# A program copied away from its plug-in, or given one without DrawDllInit,
# shows the failure box once, never a main window, and ends when it is
# answered.
set -u
program=$1 # the real executable
fake_library=$2 # empty, or a library to install as the plug-in
. "$(dirname "$0")/x_session.sh"

cp "$program" "$scratch/"
[ -n "$fake_library" ] && cp "$fake_library" "$scratch/libQuilloShapes.so"
"$scratch/$(basename "$program")" &
app_pid=$!

box=$(first_window '^Quillo\.exe Cannot Start$')
[ -n "$box" ] || { echo "no failure box appeared"; exit 1; }
count=$(xdotool search --onlyvisible --name '^Quillo\.exe Cannot Start$' | wc -l)
[ "$count" -eq 1 ] || { echo "$count failure boxes"; exit 1; }
if xdotool search --onlyvisible --name 'Quillo|Untitled' | grep -qv "^$box$"; then
    echo "a main window appeared beside the box"
    exit 1
fi

xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit "$app_pid" 20
rc=$?
app_pid=
[ "$rc" -ne 124 ] || { echo "the program did not end after the box"; exit 1; }
echo "one failure box, no main window, program ended with $rc"
