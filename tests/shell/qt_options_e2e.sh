#!/usr/bin/env bash
# Qt's own options on the real program's command line are Qt's: the program
# starts with them and still opens the file named after them.
set -u
program=$1
name=$(basename "$program")
. "$(dirname "$0")/x_session.sh"

: >"$scratch/drawing.qlo"
"$program" -style Fusion "$scratch/drawing.qlo" &
app_pid=$!
window=$(first_window 'drawing\.qlo')
if [ -z "$window" ]; then
    echo "no window shows drawing.qlo; open windows:"
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $(xdotool getwindowname "$w")"
    done
    exit 1
fi
echo "$name -style Fusion drawing.qlo: window \"$(xdotool getwindowname "$window")\""
