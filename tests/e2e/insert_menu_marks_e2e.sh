#!/usr/bin/env bash
# The Insert menu shows a mark beside the kind being inserted and nothing
# beside the other four (no empty box); the mark follows Shift+R to
# Rectangle.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

# insert_marks EXPECTED...: opens the Insert menu and reads what is drawn
# beside each of its five items, then closes it.
insert_marks() {
    keys alt+i
    wait_until 20 popup_shown || fail "Alt+I opened no menu"
    eval "$(xdotool getwindowgeometry --shell --prefix POPUP_ "$popup")"
    marks=($("$probe" marks "$POPUP_X" "$POPUP_Y" "$POPUP_WIDTH" "$POPUP_HEIGHT" 5))
    xdotool key Escape
    wait_until 20 popup_gone || fail "the Insert menu stayed open"
}
items=(Line Spine Rectangle Circle Ellipse)
# expect_mark_only_beside INDEX: the item has a mark and the others have none.
expect_mark_only_beside() {
    insert_marks
    for k in 0 1 2 3 4; do
        if [ "$k" -eq "$1" ]; then
            [ "${marks[k]}" -gt 0 ] || fail "no mark beside ${items[k]}"
        else
            [ "${marks[k]}" -eq 0 ] || fail "something drawn beside ${items[k]} (${marks[k]} pixels)"
        fi
    done
    echo "Insert menu: a mark beside ${items[$1]} only"
}

start_program
expect_mark_only_beside 0
keys shift+r
expect_mark_only_beside 2
keys alt+f x
wait_exit "$app_pid" 30
rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "$name ended with $rc after File > Exit"
