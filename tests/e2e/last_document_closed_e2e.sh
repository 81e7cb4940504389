#!/usr/bin/env bash
# QuilloMDI with its last document closed (unsaved, answering No to the
# question whether to save it): the message pane reads "Ready"
# instead of that document's status text, and the Line and Draw Objects
# buttons, checked while the document was open, are greyed and drawn flat
# like the other insertion buttons, not pressed.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
keys shift+r
drag $((VIEW_LEFT + w / 4)) $((VIEW_TOP + h / 4)) $((VIEW_LEFT + w / 2)) $((VIEW_TOP + h / 2))
expect_status "one rectangle" "2 points, 1 shapes : ????? bytes free in ? chunks"
keys shift+l
# Where the buttons are, while they are enabled.
declare -A at
for p in line.xpm rectangle.xpm circle.xpm draw_objects.xpm; do
    wait_until 20 button_shown "$p" || fail "no enabled toolbar button shows $p"
    at[$p]=$button
done

keys ctrl+F4
# The drawing is modified, so closing it asks first; No closes it unsaved.
answer_question alt+n "closing the modified drawing"
wait_until 20 titled QuilloMDI || fail "Ctrl+F4 left a document open"
expect_status "no document" "Ready"

# A button's face, left of its picture: the colour of its background.
face() { local b=(${at[$1]}); "$probe" pixel $((b[0] - 9)) "${b[1]}"; }
flat=$(face rectangle.xpm)
[ "$(face circle.xpm)" = "$flat" ] || fail "the greyed Rectangle and Circle buttons differ"
for p in line.xpm draw_objects.xpm; do
    [ "$(face "$p")" = "$flat" ] || fail "the greyed $p button is drawn pressed ($(face "$p"), not $flat)"
done
echo "no document: \"Ready\", Line and Draw Objects greyed and flat"
