#!/usr/bin/env bash
# A rectangle and a line drawn, the line undone, the drawing saved with
# Ctrl+S and the program ended; started again with the file on its command
# line, as a double click starts it, the rectangle is back where it was and
# Redo brings the line, then Undo takes both back in turn.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

work="$scratch/work"
mkdir -p "$work"
cd "$work"
if [ "$name" = QuilloMDI ]; then
    title_of() { echo "QuilloMDI - $1"; }
else
    title_of() { echo "$1 - Quillo"; }
fi

start_program
middle_x=$(((VIEW_LEFT + VIEW_RIGHT) / 2)) middle_y=$(((VIEW_TOP + VIEW_BOTTOM) / 2))
inside=$((middle_x - 40))
keys shift+r
drag $((middle_x - 80)) $((middle_y - 60)) "$middle_x" "$middle_y"
expect_pixel 20 "$inside" $((middle_y - 59)) "255 128 128" 2 "the rectangle"
keys shift+l
drag $((middle_x + 20)) $((middle_y + 20)) $((middle_x + 90)) $((middle_y + 20))
expect_status "a rectangle and a line" "4 points, 2 shapes :"
keys ctrl+z
expect_status "the line undone" "2 points, 1 shapes :"

keys ctrl+s
sleep 1
xdotool key ctrl+a
xdotool type --delay 50 "$work/drawn.qlo"
xdotool key Return
wait_until 20 titled "$(title_of drawn.qlo)" || fail "Ctrl+S did not save as drawn.qlo"
[ "$(head -c 4 drawn.qlo | od -An -tx1 | tr -d ' \n')" = 89514c4f ] ||
    fail "drawn.qlo is no drawing file"
keys alt+f x
wait_exit "$app_pid" 30 || fail "$name did not end after File > Exit of a saved drawing"
app_pid=
echo "saved as drawn.qlo ($(stat -c %s drawn.qlo) bytes), $name ended without asking"

"$program" drawn.qlo &
app_pid=$!
window=$(first_window "^$(title_of drawn.qlo)\$")
[ -n "$window" ] || fail "$name drawn.qlo showed no window titled $(title_of drawn.qlo)"
eval "$(xdotool getwindowgeometry --shell "$window")"
expect_status "reopened" "2 points, 1 shapes :"
expect_pixel 20 "$inside" $((middle_y - 59)) "255 128 128" 2 "the reopened rectangle"
keys ctrl+y
expect_status "Ctrl+Y brings the line" "4 points, 2 shapes :"
keys ctrl+z
expect_status "Ctrl+Z takes the line" "2 points, 1 shapes :"
keys ctrl+z
expect_status "Ctrl+Z takes the rectangle" "0 points, 0 shapes :"
expect_pixel 20 "$inside" $((middle_y - 59)) "255 255 255" 0 "the view after both undone"
echo "reopened: the same rectangle; Redo and Undo go through the same steps"
keys alt+f x
answer_question alt+n "File > Exit with the drawing changed since it was opened"
wait_exit "$app_pid" 30 || fail "$name did not end after File > Exit"
app_pid=
