#!/usr/bin/env bash
# The toolbar's transaction buttons and Draw Objects. Cancel and Commit are
# greyed until the pen opens a transaction; the pen with the red cross then
# cancels it with its rectangle, and the pen with the tick commits it as one
# step. Draw Objects blanks the view and brings the drawing back.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
white="255 255 255" red="255 128 128"
a=($((VIEW_LEFT + w / 8)) $((VIEW_TOP + h / 8)))

greyed() { ! button_shown "$1"; }
expect_greyed() {
    wait_until 20 greyed "$1" || fail "the $1 button stays enabled $2"
}

keys shift+r
for p in pen_commit.xpm pen_cancel.xpm; do expect_greyed "$p" "with no transaction open"; done
click_button pen.xpm
drag "${a[@]}" $((a[0] + w / 4)) $((a[1] + h / 4))
expect_pixel 20 "${a[@]}" "$red" 2 "the rectangle in the open transaction"
expect_greyed pen.xpm "with a transaction open"
click_button pen_cancel.xpm
expect_pixel 20 "${a[@]}" "$white" 0 "the rectangle after the cancel button"
expect_edit_menu "-Can't Undo" "-Can't Redo" "+Open Long Transaction"
echo "pen, drag, red cross: the rectangle is gone and nothing was committed"

click_button pen.xpm
drag "${a[@]}" $((a[0] + w / 4)) $((a[1] + h / 4))
click_button pen_commit.xpm
expect_edit_menu "+Undo Txn 3" "-Can't Redo" "-Commit Transaction"
expect_pixel 20 "${a[@]}" "$red" 2 "the committed rectangle"
echo "pen, drag, tick: the rectangle is committed as transaction 3"

click_button draw_objects.xpm
expect_pixel 20 "${a[@]}" "$white" 0 "the rectangle with Draw Objects off"
click_button draw_objects.xpm
expect_pixel 20 "${a[@]}" "$red" 2 "the rectangle with Draw Objects on again"
echo "Draw Objects blanked the view and brought the rectangle back"
