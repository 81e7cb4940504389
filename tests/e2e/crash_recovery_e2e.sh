#!/usr/bin/env bash
# A rectangle drawn, then the program killed with SIGKILL once its recovery
# copy is written: the next start asks "Recover 1 drawing?", naming the
# drawing, and Return (Recover) brings
# the rectangle back in a document whose Ctrl+Z still takes it back and
# Ctrl+Y brings it again; the copy that was taken is gone.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
first_title=Quillo1
[ "$name" = Quillo ] && first_title=Untitled
middle_x=$(((VIEW_LEFT + VIEW_RIGHT) / 2)) middle_y=$(((VIEW_TOP + VIEW_BOTTOM) / 2))
x0=$((middle_x - 100)) y0=$((middle_y - 80)) x1=$((middle_x + 100)) y1=$((middle_y + 80))
# The rectangle's gradient halfway down: light red blending into light yellow.
inside="255 $(((0x8080 + (0xFFFF - 0x8080) * (middle_y - y0) / (y1 - y0)) >> 8)) 128"

keys shift+r
drag "$x0" "$y0" "$x1" "$y1"
expect_pixel 20 "$middle_x" "$middle_y" "$inside" 2 "the rectangle"

copies() { compgen -G "$XDG_DATA_HOME/*/recovery/*/*.qlo"; }
wait_until 30 copies >/dev/null || fail "no recovery copy was written"
echo "recovery copy $(copies)"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=

# window_by_size smallest|largest: of the program's shown windows; the
# question box is the smallest, the main window the largest.
window_by_size() {
    local best= best_area= id area
    for id in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell --prefix Q_ "$id")"
        area=$((Q_WIDTH * Q_HEIGHT))
        if [ -z "$best" ] || { [ "$1" = smallest ] && [ "$area" -lt "$best_area" ]; } ||
            { [ "$1" = largest ] && [ "$area" -gt "$best_area" ]; }; then
            best=$id best_area=$area
        fi
    done
    echo "$best"
}
asks() {
    box=$(window_by_size smallest)
    eval "$(xdotool getwindowgeometry --shell --prefix BOX_ "$box")"
    shows_texts label "$BOX_X" "$BOX_Y" "$BOX_WIDTH" "$BOX_HEIGHT" "Recover 1 drawing?" \
        "$first_title (never saved), changed" "Discard deletes its copy for good."
}
"$program" &
app_pid=$!
wait_until 30 two_windows || fail "the next start shows no question beside its main window"
wait_until 30 asks || fail "the question box does not ask to recover ($missing)"
xdotool windowfocus --sync "$box"
xdotool key Return
one_window() { ! two_windows; }
wait_until 20 one_window || fail "the question stayed"
echo "answered Recover to \"Recover 1 drawing?\""

# QuilloMDI shows the drawing in a document window of its own, placed
# elsewhere, so the status bar of the active view speaks for it.
window=$(window_by_size largest)
[ -n "$window" ] || fail "no $name main window is shown"
eval "$(xdotool getwindowgeometry --shell "$window")"
expect_status "recovered" "2 points, 1 shapes :"
keys ctrl+z
expect_status "Ctrl+Z in the recovered drawing" "0 points, 0 shapes :"
keys ctrl+y
expect_status "Ctrl+Y" "2 points, 1 shapes :"
stale=$(copies | grep -v "/recovery/$app_pid-")
[ -z "$stale" ] || fail "the taken copy is still there: $stale"
echo "the recovered drawing undoes and redoes; its old copy is gone"
