#!/usr/bin/env bash
# The status bar of a new drawing reads "0 points, 0 shapes : N bytes free in
# 1 chunks"; it counts a drawn rectangle and goes back after Ctrl+Z. In
# QuilloMDI it follows the active document: a new one reads 0 shapes, and
# bringing the first forward again shows its rectangle's counts.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
empty="0 points, 0 shapes : ????? bytes free in 1 chunks"
one_rectangle="2 points, 1 shapes : ????? bytes free in ? chunks"

expect_status "new drawing" "$empty"
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
keys shift+r
drag $((VIEW_LEFT + w / 4)) $((VIEW_TOP + h / 4)) $((VIEW_LEFT + w / 2)) $((VIEW_TOP + h / 2))
expect_status "one rectangle" "$one_rectangle"
keys ctrl+z
expect_status "after Ctrl+Z" "$empty"
keys ctrl+y
expect_status "after Ctrl+Y" "$one_rectangle"

[ "$name" = QuilloMDI ] || exit 0
keys ctrl+n
wait_until 20 titled "QuilloMDI - Quillo2" || fail "Ctrl+N made no second document"
expect_status "second document" "$empty"
# The first document's frame title shows above the second, cascaded frame.
xdotool mousemove --window "$window" $((VIEW_LEFT + 40 - X)) $((VIEW_TOP - 10 - Y)) click 1
wait_until 20 titled "QuilloMDI - Quillo1" ||
    fail "a click on the first document's title did not bring it forward"
expect_status "first document again" "$one_rectangle"
