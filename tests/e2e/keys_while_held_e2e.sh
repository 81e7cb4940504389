#!/usr/bin/env bash
# The transaction keys act while the left button is held. Esc cancels the
# gesture's own transaction: its rectangle vanishes, later moves draw
# nothing and the release commits nothing. Shift+X commits a freehand stroke
# as it stands: it keeps the vertex that simplification at release would have
# dropped, and the moves after it add nothing. Transaction 2 was the
# cancelled one, so the stroke is "Undo Txn 3".
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
white="255 255 255" red="255 128 128"

blank_near() { ! dark_near "$@"; }

a=($((VIEW_LEFT + w / 8)) $((VIEW_TOP + h / 8)))
keys shift+r
press "${a[@]}"
move_to $((a[0] + w / 4)) $((a[1] + h / 4))
expect_pixel 20 "${a[@]}" "$red" 2 "the rectangle while held"
keys Escape
expect_pixel 20 "${a[@]}" "$white" 0 "the rectangle after Esc"
move_to $((a[0] + w / 3)) $((a[1] + h / 3))
release $((a[0] + w / 3)) $((a[1] + h / 3))
expect_edit_menu "-Can't Undo" "-Can't Redo" "+Open Long Transaction" "-Commit Transaction"
expect_pixel 20 "${a[@]}" "$white" 0 "the view after the release"
echo "Esc while held: the rectangle vanished and nothing was committed"

# A straight stroke, each vertex seen on screen (its cross) before the next.
y=$((VIEW_TOP + h / 2))
x=($((VIEW_LEFT + w / 4)) $((VIEW_LEFT + w / 4 + 50)) $((VIEW_LEFT + w / 4 + 100)) $((VIEW_LEFT + w / 4 + 150)))
keys shift+s
press "${x[0]}" "$y"
for k in 1 2; do
    move_to "${x[k]}" "$y"
    wait_until 20 dark_near $((x[k] + 2)) $((y + 2)) || fail "no vertex drawn at ${x[k]},$y"
done
keys shift+x
move_to "${x[3]}" "$y"
release "${x[3]}" "$y"
expect_edit_menu "+Undo Txn 3" "-Can't Redo" "-Commit Transaction"
dark_near $((x[1] + 2)) $((y + 2)) || fail "the stroke lost its middle vertex"
blank_near $(((x[2] + x[3]) / 2)) "$y" || fail "the stroke grew after Shift+X"
echo "Shift+X while held: the stroke kept its middle vertex and nothing after"
