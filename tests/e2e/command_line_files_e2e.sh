#!/usr/bin/env bash
# The command line as a user gives it: --help prints the usage and ends
# with 0; a named pipe among the files is refused at once with a box that
# says so, and the program still starts, with every other file open,
# including one whose name is not UTF-8.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

work="$scratch/work"
mkdir -p "$work"
cd "$work"
mkfifo pipe.qlo
: >a.qlo
: >b.qlo
odd=$'caf\xe9.qlo'
: >"$odd"
shown_odd="caf"$'\xef\xbf\xbd'".qlo" # as a title shows it

timeout 20 "$program" --help >help.out 2>/dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "$name --help ended with $rc"
grep -q "^Usage: $name \[FILE...\]" help.out || fail "$name --help printed: $(cat help.out)"
echo "--help: the usage, exit code 0"

if [ "$name" = QuilloMDI ]; then
    "$program" pipe.qlo a.qlo b.qlo "$odd" &
    expected_title="QuilloMDI - $shown_odd"
else
    "$program" pipe.qlo &
    expected_title="Untitled - Quillo"
fi
app_pid=$!
box=$(first_window "^$name\$")
[ -n "$box" ] || fail "no box about the pipe appeared"
eval "$(xdotool getwindowgeometry --shell --prefix BOX_ "$box")"
wait_until 20 shows_texts label "$BOX_X" "$BOX_Y" "$BOX_WIDTH" "$BOX_HEIGHT" \
    "Failed to open document." || fail "the box does not show $missing"
echo "the pipe: \"Failed to open document.\""
xdotool windowfocus --sync "$box"
xdotool key Return
window=$(first_window "^$expected_title\$")
[ -n "$window" ] || fail "no main window \"$expected_title\" after the box"
echo "main window: $expected_title"

if [ "$name" = QuilloMDI ]; then
    keys alt+f
    wait_until 20 popup_shown || fail "Alt+F opened no menu"
    eval "$(xdotool getwindowgeometry --shell --prefix POPUP_ "$popup")"
    wait_until 20 shows_texts menu "$POPUP_X" "$POPUP_Y" "$POPUP_WIDTH" "$POPUP_HEIGHT" \
        "+&2 b.qlo" "+&3 a.qlo" || fail "the File menu does not show $missing"
    xdotool key Escape
    wait_until 20 popup_gone || fail "the File menu stayed open"
    echo "all three files were opened"
fi
keys alt+f x
wait_exit "$app_pid" 30
rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "$name ended with $rc after File > Exit"

if [ "$name" = Quillo ]; then
    "$program" "$odd" &
    app_pid=$!
    window=$(first_window "^$shown_odd - Quillo\$")
    [ -n "$window" ] || fail "the file whose name is not UTF-8 was not opened"
    keys alt+f x
    wait_exit "$app_pid" 30
    rc=$?
    app_pid=
    [ "$rc" -eq 0 ] || fail "$name ended with $rc after File > Exit"
    echo "opened: $shown_odd"
fi
echo "$name ended with 0"
