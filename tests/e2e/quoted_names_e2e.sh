#!/usr/bin/env bash
# A name typed with double quotes is the file's name: Save As under
# 'say "hi".qlo' writes that file and no other, and File > Open of
# 'a"b.qlo' opens it, not its neighbour b.qlo.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

work="$scratch/work"
mkdir -p "$work"
: >"$work/a\"b.qlo"
: >"$work/b.qlo"
cd "$work"
if [ "$name" = QuilloMDI ]; then
    title_of() { echo "QuilloMDI - $1"; }
else
    title_of() { echo "$1 - Quillo"; }
fi
dialog_shown() { dialog=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$dialog" ]; }
dialog_gone() { ! dialog_shown "$1"; }
# type_in_dialog TITLE NAME: types the name into the file dialog and presses
# Enter, once more when the first only took the completion list's offer.
type_in_dialog() {
    wait_until 20 dialog_shown "$1" || fail "no \"$1\" dialog appeared"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 50 "$2"
    xdotool key Return
    wait_until 3 dialog_gone "$1" || xdotool key Return
    wait_until 20 dialog_gone "$1" || fail "the \"$1\" dialog did not take '$2'"
}

start_program
keys alt+f a
type_in_dialog "Save As" 'say "hi".qlo'
wait_until 20 titled "$(title_of 'say "hi".qlo')" || fail "Save As did not take the typed name: title $(xdotool getwindowname "$window"), files $(ls)"
[ -f 'say "hi".qlo' ] || fail "no file 'say \"hi\".qlo' was written"
others=$(ls | grep -vxF -e 'say "hi".qlo' -e 'a"b.qlo' -e b.qlo)
[ -z "$others" ] || fail "Save As wrote another file: $others"
echo "Save As: 'say \"hi\".qlo', and no other file"

keys ctrl+o
type_in_dialog "Open" 'a"b.qlo'
wait_until 20 titled "$(title_of 'a"b.qlo')" || fail "File > Open did not open 'a\"b.qlo'"
echo "Open: 'a\"b.qlo'"

keys alt+f x
wait_exit "$app_pid" 30
rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "$name ended with $rc after File > Exit"
