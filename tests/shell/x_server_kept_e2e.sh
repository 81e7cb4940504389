#!/usr/bin/env bash
# The private X server of x_session.sh stays as it is when its last client
# leaves. A server that resets then also drops any client still setting up
# its connection, so a program started just as the one before it is killed
# could not open the display. Here a name given to the root window outlives
# the short-lived clients that set and read it.
set -u
. "$(dirname "$0")/x_session.sh"

root=$(xdotool search --maxdepth 0 --name '')
[ -n "$root" ] || { echo "no root window found"; exit 1; }
xdotool set_window --name kept "$root"
for _ in 1 2 3; do
    got=$(xdotool getwindowname "$root" 2>&1)
    [ "$got" = kept ] || { echo "the server forgot the root window's name: \"$got\""; exit 1; }
done
echo "the root window keeps its name across its clients"
