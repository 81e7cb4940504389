#!/usr/bin/env bash
# The real program's main window opens under an X server at a size a user
# can work with: at least half of the 1024x768 screen each way, and on it.
set -u
program=$1
. "$(dirname "$0")/x_session.sh"

"$program" &
app_pid=$!
window=$(first_window "$(basename "$program")")
[ -n "$window" ] || { echo "no main window appeared"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "main window \"$(xdotool getwindowname "$window")\": ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -ge 512 ] && [ "$HEIGHT" -ge 384 ] || { echo "too small"; exit 1; }
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] || { echo "larger than the screen"; exit 1; }
