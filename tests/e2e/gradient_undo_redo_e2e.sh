#!/usr/bin/env bash
# Shift+R and a drag in the view of a new drawing fill the dragged box with
# the rectangle kind's vertical gradient, light red at the press blending into
# light yellow at the release; Ctrl+Z leaves the view white, Ctrl+Y brings the
# rectangle back, and Alt+Backspace, Undo's other key, clears it again.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
x0=$((VIEW_LEFT + w / 4)) y0=$((VIEW_TOP + h / 4))
x1=$((VIEW_LEFT + 3 * w / 4)) y1=$((VIEW_TOP + 3 * h / 4))
white="255 255 255"

# The box's right and bottom edges are left out; row k of the n rows blends
# the two vertices' 16-bit channels, and the screen shows their high bytes.
row_colour() {
    local k=$(($1 - y0)) n=$((y1 - y0))
    echo "255 $(((0x8080 + (0xFFFF - 0x8080) * k / n) >> 8)) 128"
}
rows=($y0 $((y0 + (y1 - y0) / 3)) $(((y0 + y1) / 2)) $((y1 - 1)))
middle=$(((x0 + x1) / 2))
# Just outside each edge of the box, and one of its inside corners.
outside=("$((x0 - 1)) $middle" "$x1 $((y0 + 1))" "$middle $((y0 - 1))" "$middle $y1")

expect_rectangle() {
    for y in "${rows[@]}"; do
        expect_pixel 20 "$middle" "$y" "$(row_colour "$y")" 2 "$1: row $((y - y0)) of the rectangle"
    done
    expect_pixel 20 "$x0" "$y0" "$(row_colour "$y0")" 2 "$1: the press corner"
    expect_pixel 20 $((x1 - 1)) $((y1 - 1)) "$(row_colour $((y1 - 1)))" 2 "$1: the release corner"
    for p in "${outside[@]}"; do
        expect_pixel 20 $p "$white" 0 "$1: outside the rectangle"
    done
}
expect_white() {
    for y in "${rows[@]}"; do
        expect_pixel 20 "$middle" "$y" "$white" 0 "$1: the view"
    done
}

expect_white "new drawing"
keys shift+r
drag "$x0" "$y0" "$x1" "$y1"
expect_rectangle "after the drag"
echo "rectangle $x0,$y0-$x1,$y1 drawn with the gradient"

keys ctrl+z
expect_white "after Ctrl+Z"
echo "Ctrl+Z left the view white"

keys ctrl+y
expect_rectangle "after Ctrl+Y"
echo "Ctrl+Y brought the rectangle back"

keys alt+BackSpace
expect_white "after Alt+Backspace"
echo "Alt+Backspace left the view white"
