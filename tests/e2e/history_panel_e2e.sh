#!/usr/bin/env bash
# The History panel in a real window: View > History shows it beside the
# view; three rectangles drawn with the mouse are three rows, and a click on
# the first one leaves the view pixel for pixel, the status bar and the Edit
# menu as two Ctrl+Z do. The next start shows the panel again.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
# The panel docks at the right, within the window's right half.
panel_box=($((X + WIDTH / 2)) "$Y" $((WIDTH / 2)) "$HEIGHT")
panel_shown() { shows_texts label "${panel_box[@]}" "History"; }
# row_shown TEXT: the panel shows the row's text as a row that is neither
# current nor selected draws it; sets row to its centre.
row_shown() {
    local found
    found=($("$probe" where "${panel_box[@]}" "$1")) || return 1
    row="${found[1]} ${found[2]}"
    [ "${found[0]}" = 0 ]
}
expect_row() {
    wait_until 20 row_shown "$1" || fail "the History panel does not show \"$1\""
}
view_is() { [ "$("$probe" compare "$1" "${view_box[@]}")" = 0 ]; }

keys alt+v h
wait_until 20 panel_shown || fail "View > History showed no panel titled History"
echo "View > History showed the panel"
# The view may have given the panel room: its white area afresh.
wait_until 20 view_found_at $((VIEW_LEFT + 2)) $((VIEW_TOP + 2)) || fail "the view is gone"
read -r VIEW_LEFT VIEW_TOP VIEW_RIGHT VIEW_BOTTOM <<<"$box"
view_box=($VIEW_LEFT $VIEW_TOP $((VIEW_RIGHT - VIEW_LEFT + 1)) $((VIEW_BOTTOM - VIEW_TOP + 1)))

w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
keys shift+r
for k in 1 2 3; do
    drag $((VIEW_LEFT + k * w / 5)) $((VIEW_TOP + k * h / 6)) \
        $((VIEW_LEFT + k * w / 5 + w / 6)) $((VIEW_TOP + k * h / 6 + h / 5))
done
expect_status "three rectangles" "6 points, 3 shapes :"
# The newest row is the current one, drawn otherwise.
for k in 2 3; do
    expect_row "Txn $k: 1 rectangle"
done
echo "the first two of the three rectangles' rows are shown"

keys ctrl+z ctrl+z
expect_status "two Ctrl+Z" "2 points, 1 shapes :"
after_undos="$scratch/after_undos.png"
sleep 0.5
"$probe" save "$after_undos" "${view_box[@]}" || fail "the view could not be saved"
keys ctrl+y ctrl+y
expect_status "two Ctrl+Y" "6 points, 3 shapes :"
! wait_until 2 view_is "$after_undos" || fail "Ctrl+Y left the view as it was after the Ctrl+Z"

expect_row "Txn 2: 1 rectangle"
at=($row)
xdotool mousemove --window "$window" $((at[0] - X)) $((at[1] - Y)) click 1
expect_status "the click on the first rectangle's row" "2 points, 1 shapes :"
wait_until 20 view_is "$after_undos" ||
    fail "the view differs in $("$probe" compare "$after_undos" "${view_box[@]}") pixels from after two Ctrl+Z"
echo "the click left the view pixel for pixel as two Ctrl+Z did"
expect_edit_menu "+Undo Txn 2" "+Redo Txn 3"

keys alt+f x
answer_question alt+n "File > Exit with the drawing modified"
wait_exit "$app_pid" 30 || fail "$name did not end after File > Exit"
app_pid=
"$program" &
app_pid=$!
window=$(first_window "(^| - )$name( - |$)")
[ -n "$window" ] || fail "no $name main window appeared the second time"
eval "$(xdotool getwindowgeometry --shell "$window")"
panel_box=($((X + WIDTH / 2)) "$Y" $((WIDTH / 2)) "$HEIGHT")
wait_until 20 panel_shown || fail "the next start showed no History panel"
echo "the next start showed the History panel again"
