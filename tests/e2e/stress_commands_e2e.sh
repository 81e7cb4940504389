#!/usr/bin/env bash
# The two toolbar-only stress commands on the first document: "!" adds 1000
# shapes in 1000 transactions (2 to 1001), "!!" 1000 shapes in one; the
# status bar counts them and one Ctrl+Z takes back one transaction's worth.
set -u
toolbar_pictures=$3
. "$(dirname "$0")/drawing_session.sh" "$1" "$2"

start_program

# click_button PICTURE: clicks the toolbar button showing the picture, then
# leaves the toolbar so that the status bar shows the drawing again.
click_button() {
    local found
    found=($("$probe" find "$X" "$Y" "$WIDTH" $((VIEW_TOP - Y)) "$toolbar_pictures/$1"))
    [ "${found[0]:-1}" = 0 ] || fail "no toolbar button shows $1"
    xdotool mousemove --window "$window" $((found[1] - X)) $((found[2] - Y)) click 1 \
        mousemove --window "$window" $(((VIEW_LEFT + VIEW_RIGHT) / 2 - X)) $(((VIEW_TOP + VIEW_BOTTOM) / 2 - Y))
}

status_box=($X $((Y + HEIGHT - 30)) $((WIDTH * 2 / 3)) 30)
expect_status() {
    wait_until 30 shows_texts label "${status_box[@]}" "$2" || fail "$1: the status bar does not show $missing"
    echo "$1: \"$2\""
}

click_button stress_one.xpm
expect_status "1000 transactions" "2000 points, 1000 shapes :"
expect_edit_menu "+Undo Txn 1001" "-Can't Redo"
keys ctrl+z
expect_status "Ctrl+Z" "1998 points, 999 shapes :"
expect_edit_menu "+Undo Txn 1000" "+Redo Txn 1001"

click_button stress_many.xpm
expect_status "one transaction" "3998 points, 1999 shapes :"
expect_edit_menu "+Undo Txn 1002" "-Can't Redo"
keys ctrl+z
expect_status "Ctrl+Z" "1998 points, 999 shapes :"
expect_edit_menu "+Undo Txn 1000" "+Redo Txn 1002"
