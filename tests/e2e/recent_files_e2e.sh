#!/usr/bin/env bash
# Two files opened, one from the command line and one through File > Open,
# make two recent files; the File menu opened again and again lists them
# and its second item opens the first file again. A rectangle drawn in a
# new document after it, File > Exit (not saving it) ends the program with 0.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

work="$scratch/work"
mkdir -p "$work"
: >"$work/a.qlo"
: >"$work/b.qlo"
cd "$work"
if [ "$name" = QuilloMDI ]; then
    title_of() { echo "QuilloMDI - $1"; }
    untitled=Quillo1
else
    title_of() { echo "$1 - Quillo"; }
    untitled=Untitled
fi

start_program a.qlo
wait_until 20 titled "$(title_of a.qlo)" || fail "a.qlo from the command line was not opened"
keys ctrl+o
sleep 1
xdotool type --delay 50 "b.qlo"
xdotool key Return
wait_until 20 titled "$(title_of b.qlo)" || fail "File > Open did not open b.qlo"

# Each opening of the File menu lists the two files anew.
for _ in 1 2 3; do
    keys alt+f
    wait_until 20 popup_shown || fail "Alt+F opened no menu"
    eval "$(xdotool getwindowgeometry --shell --prefix POPUP_ "$popup")"
    wait_until 20 shows_texts menu "$POPUP_X" "$POPUP_Y" "$POPUP_WIDTH" "$POPUP_HEIGHT" \
        "+&1 b.qlo" "+&2 a.qlo" || fail "the File menu does not show $missing"
    xdotool key Escape
    wait_until 20 popup_gone || fail "the File menu stayed open"
done
echo "File menu: \"1 b.qlo\" \"2 a.qlo\", three times"
keys alt+f 2
wait_until 20 titled "$(title_of a.qlo)" || fail "the second recent file did not open a.qlo"

# An opened file brings no drawing; a new one has.
keys ctrl+n
wait_until 20 titled "$(title_of "$untitled")" || fail "Ctrl+N made no new document"
wait_until 20 view_found || fail "no white view after Ctrl+N"
read -r VIEW_LEFT VIEW_TOP VIEW_RIGHT VIEW_BOTTOM <<<"$box"
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
corner=($((VIEW_LEFT + w / 4)) $((VIEW_TOP + h / 4)))
keys shift+r
drag "${corner[@]}" $((VIEW_LEFT + w / 2)) $((VIEW_TOP + h / 2))
expect_pixel 20 "${corner[@]}" "255 128 128" 2 "the rectangle"

keys alt+f x
# The drawing is modified, so Exit asks first; No ends without saving.
answer_question alt+n "File > Exit with the drawing modified"
wait_exit "$app_pid" 30
rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "$name ended with $rc after File > Exit"
echo "$name ended with 0 after File > Exit"
