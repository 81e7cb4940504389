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

exit_by_file_menu "$window"
echo "QuilloMDI ended with 0 after File > Exit"
