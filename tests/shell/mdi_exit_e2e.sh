#!/usr/bin/env bash
# The real QuilloMDI opens its window under an X server, and File > Exit ends
# it with exit code 0.
set -u
bin=$1
. "$(dirname "$0")/x_session.sh"

"$bin/QuilloMDI" &
app_pid=$!
window=$(first_window 'QuilloMDI')
[ -n "$window" ] || { echo "no QuilloMDI window appeared"; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"

xdotool windowfocus --sync "$window"
xdotool key --delay 200 alt+f x
wait_exit "$app_pid" 20
rc=$?
app_pid=
[ "$rc" -eq 0 ] || { echo "QuilloMDI ended with $rc"; exit 1; }
echo "QuilloMDI ended with 0 after File > Exit"
