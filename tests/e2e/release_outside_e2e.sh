#!/usr/bin/env bash
# A drag released outside the program's windows leaves its transaction open:
# the view takes no mouse capture, so it never sees that release. The next
# drag inside the view joins the same transaction and its release commits
# both rectangles as one step, "Undo Txn 2", that one Ctrl+Z removes.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
white="255 255 255" red="255 128 128"
first=($((VIEW_LEFT + w / 8)) $((VIEW_TOP + h / 8)))
second=($((VIEW_LEFT + w / 2)) $((VIEW_TOP + h / 2)))
outside=($((X + WIDTH + 40)) $((Y + HEIGHT / 2)))
[ "${outside[0]}" -lt "$(xdotool getdisplaygeometry | cut -d' ' -f1)" ] ||
    fail "no room on the screen right of the main window"

keys shift+r
drag_through "${first[@]}" $((first[0] + w / 4)) $((first[1] + h / 4)) "${outside[@]}"
expect_pixel 20 "${first[@]}" "$red" 2 "the rectangle released outside"
expect_edit_menu "-Can't Undo" "-Open Long Transaction" "+Commit Transaction"
echo "released outside: the rectangle stays and its transaction is open"

drag "${second[@]}" $((second[0] + w / 4)) $((second[1] + h / 4))
expect_pixel 20 "${second[@]}" "$red" 2 "the second rectangle"
expect_edit_menu "+Undo Txn 2" "-Can't Redo" "-Commit Transaction"
keys ctrl+z
expect_pixel 20 "${first[@]}" "$white" 0 "the first rectangle after Ctrl+Z"
expect_pixel 20 "${second[@]}" "$white" 0 "the second rectangle after Ctrl+Z"
echo "the next drag inside committed both in one step"
