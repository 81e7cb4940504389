#!/usr/bin/env bash
# Each insertion key picks its kind for the next drag in the view, which draws
# the kind's outline where the drag puts it, and Ctrl+Z takes it away: a line
# between press and release, a freehand stroke simplified at release (a
# straight stroke keeps no vertex between its ends, so only its end carries a
# cross), a circle on the drag as diameter, an ellipse in the dragged box.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
left=$((VIEW_LEFT + w / 4)) right=$((VIEW_LEFT + 3 * w / 4)) mid_x=$((VIEW_LEFT + w / 2))
top=$((VIEW_TOP + h / 4)) bottom=$((VIEW_TOP + 3 * h / 4)) mid_y=$((VIEW_TOP + h / 2))
radius=$(((right - left) / 2))
[ "$radius" -lt $((mid_y - VIEW_TOP)) ] || radius=$((mid_y - VIEW_TOP - 5))

# kind|key|drag places|places with ink|places left white
cases=(
    "line|shift+l|$left $mid_y $right $mid_y|$mid_x $mid_y|$mid_x $((mid_y - 4))"
    "freehand|shift+s|$left $mid_y $mid_x $mid_y $right $mid_y|$((left + 10)) $mid_y;$((right + 2)) $((mid_y + 2))|$((mid_x + 2)) $((mid_y + 2))"
    "circle|shift+c|$((mid_x - radius)) $mid_y $((mid_x + radius)) $mid_y|$mid_x $((mid_y - radius));$mid_x $((mid_y + radius - 1))|$mid_x $((mid_y - radius - 4))"
    "ellipse|shift+e|$left $top $right $bottom|$left $mid_y;$mid_x $top|$mid_x $((top - 4));$((left - 4)) $mid_y"
)

expect_ink() {
    wait_until 20 dark_near $2 || fail "$1: no outline near $2"
}
blank_near() { ! dark_near "$@"; }
expect_no_ink() {
    wait_until 20 blank_near $2 || fail "$1: ink near $2"
}

for c in "${cases[@]}"; do
    IFS='|' read -r kind key places inked blank <<<"$c"
    IFS=';' read -ra inked <<<"$inked"
    IFS=';' read -ra blank <<<"$blank"
    keys "$key"
    drag_through $places
    for p in "${inked[@]}"; do expect_ink "$kind" "$p"; done
    for p in "${blank[@]}"; do expect_no_ink "$kind" "$p"; done
    keys ctrl+z
    for p in "${inked[@]}"; do expect_no_ink "$kind after Ctrl+Z" "$p"; done
    echo "$kind: drawn by $key through $places, and undone"
done
