#!/usr/bin/env bash
# The Edit menu of the first document follows the transaction keys: Shift+T
# then Shift+X on a new drawing make "Undo Txn 2", Ctrl+Z turns it into
# "Redo Txn 2", Ctrl+Y back. Two rectangles drawn inside the next long
# transaction become one step, "Undo Txn 3", that Ctrl+Z removes whole. Esc
# cancels a further long transaction with its rectangle and keeps the redo
# list it found.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
white="255 255 255" red="255 128 128"

expect_edit_menu "-Can't Undo" "-Can't Redo" "+Open Long Transaction" \
    "-Commit Transaction" "-Cancel Transaction"
keys shift+t
expect_edit_menu "-Can't Undo" "-Can't Redo" "-Open Long Transaction" \
    "+Commit Transaction" "+Cancel Transaction"
keys shift+x
expect_edit_menu "+Undo Txn 2" "-Can't Redo" "+Open Long Transaction" "-Commit Transaction"
keys ctrl+z
expect_edit_menu "-Can't Undo" "+Redo Txn 2"
keys ctrl+y
expect_edit_menu "+Undo Txn 2" "-Can't Redo"

# Each rectangle's press corner shows the light red of its first row.
first=($((VIEW_LEFT + w / 8)) $((VIEW_TOP + h / 8)))
second=($((VIEW_LEFT + w / 2)) $((VIEW_TOP + h / 2)))
keys shift+t shift+r
drag "${first[@]}" $((first[0] + w / 4)) $((first[1] + h / 4))
drag "${second[@]}" $((second[0] + w / 4)) $((second[1] + h / 4))
expect_pixel 20 "${first[@]}" "$red" 2 "the first rectangle"
expect_pixel 20 "${second[@]}" "$red" 2 "the second rectangle"
expect_edit_menu "-Can't Undo" "-Can't Redo" "+Commit Transaction"
keys shift+x
expect_edit_menu "+Undo Txn 3" "-Can't Redo"

keys ctrl+z
expect_pixel 20 "${first[@]}" "$white" 0 "the first rectangle after Ctrl+Z"
expect_pixel 20 "${second[@]}" "$white" 0 "the second rectangle after Ctrl+Z"
expect_edit_menu "+Undo Txn 2" "+Redo Txn 3"
echo "one Ctrl+Z removed both rectangles of the long transaction"

keys shift+t
drag "${first[@]}" $((first[0] + w / 4)) $((first[1] + h / 4))
expect_pixel 20 "${first[@]}" "$red" 2 "the rectangle of the cancelled transaction"
keys Escape
expect_pixel 20 "${first[@]}" "$white" 0 "the rectangle after Esc"
expect_edit_menu "+Undo Txn 2" "+Redo Txn 3" "+Open Long Transaction" "-Cancel Transaction"
echo "Esc cancelled the open transaction and kept Redo Txn 3"
