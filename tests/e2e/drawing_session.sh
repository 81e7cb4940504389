# Shared by the drawing tests: one program's main window under the private X
# server of the shell tests, driven with xdotool and read back from the
# screen with screen_probe. Positions are the screen's.
# Usage: . drawing_session.sh PROGRAM SCREEN_PROBE TOOLBAR_PICTURES_FOLDER
program=$1
probe=$2
toolbar_pictures=$3
name=${program##*/}
. "$(dirname "${BASH_SOURCE[0]}")/../shell/x_session.sh"

# fail MESSAGE: ends the test, leaving a picture of the screen beside it.
picture="$PWD/$(basename "$0" .sh)-$name.png"
rm -f "$picture"
fail() {
    "$probe" save "$picture" 2>/dev/null && echo "screen at the failure: $picture"
    echo "FAIL: $*"
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid"
        echo "($name had ended, with exit code $?)"
    fi
    exit 1
}

# wait_until SECONDS COMMAND...: true once the command succeeds, polled, so
# that a loaded machine only makes the test slower.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

view_found() { view_found_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); }
# view_found_at X Y: sets box to the white area through the place.
view_found_at() { box=$("$probe" box "$1" "$2"); }

# start_program [ARGUMENT...]: runs the program with the arguments and sets
# window and its place X Y WIDTH HEIGHT, and the view's white client area
# VIEW_LEFT VIEW_TOP VIEW_RIGHT VIEW_BOTTOM (inclusive), found around the
# middle of the main window.
start_program() {
    "$program" "$@" &
    app_pid=$!
    window=$(first_window "(^| - )$name( - |$)")
    [ -n "$window" ] || fail "no $name main window appeared"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wait_until 20 view_found || fail "no white view in the middle of the main window"
    read -r VIEW_LEFT VIEW_TOP VIEW_RIGHT VIEW_BOTTOM <<<"$box"
    echo "$name: window $window at $X,$Y ${WIDTH}x$HEIGHT, view $box"
}

# titled TITLE: the main window has that title.
titled() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }

# keys KEY...: typed into the main window, given the input focus first as a
# window manager would.
keys() {
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 "$@"
}

# drag X0 Y0 X1 Y1: the left button pressed at the first place, moved through
# the middle to the second and released there.
drag() {
    drag_through "$1" "$2" $((($1 + $3) / 2)) $((($2 + $4) / 2)) "$3" "$4"
}

# drag_through X0 Y0 X1 Y1 ...: pressed at the first place, moved to each of
# the others in turn, a moment apart so that no move is merged with the
# next, and released at the last.
drag_through() {
    local steps=(mousemove --window "$window" $(($1 - X)) $(($2 - Y)) mousedown 1)
    shift 2
    while [ $# -ge 2 ]; do
        steps+=(sleep 0.1 mousemove --window "$window" $(($1 - X)) $(($2 - Y)))
        shift 2
    done
    xdotool "${steps[@]}" mouseup 1
}

# button_shown PICTURE: the toolbar shows the button's picture as it is, as
# it does for an enabled button (a disabled one is greyed); sets button to
# its centre "X Y".
button_shown() {
    local found
    found=($("$probe" find "$X" "$Y" "$WIDTH" $((VIEW_TOP - Y)) "$toolbar_pictures/$1")) || return 1
    button="${found[1]} ${found[2]}"
    [ "${found[0]}" = 0 ]
}

# click_button PICTURE: clicks the enabled toolbar button, then leaves the
# toolbar so that the status bar shows the drawing again.
click_button() {
    wait_until 20 button_shown "$1" || fail "no enabled toolbar button shows $1"
    local at=($button)
    xdotool mousemove --window "$window" $((at[0] - X)) $((at[1] - Y)) click 1 \
        mousemove --window "$window" $(((VIEW_LEFT + VIEW_RIGHT) / 2 - X)) \
        $(((VIEW_TOP + VIEW_BOTTOM) / 2 - Y))
}

# press X Y, move_to X Y, release X Y: one step of a gesture at a time, for
# what happens while the button is held.
press() { xdotool mousemove --window "$window" $(($1 - X)) $(($2 - Y)) mousedown 1; }
move_to() { xdotool mousemove --window "$window" $(($1 - X)) $(($2 - Y)); }
release() { xdotool mousemove --window "$window" $(($1 - X)) $(($2 - Y)) mouseup 1; }

# pixel_near X Y "R G B" [TOLERANCE]: the screen shows about that colour there.
pixel_near() {
    local want=($3) got
    got=($("$probe" pixel "$1" "$2")) || return 1
    for c in 0 1 2; do
        local d=$((got[c] - want[c]))
        [ "${d#-}" -le "${4:-0}" ] || return 1
    done
}

# dark_near X Y: a pixel of the 3x3 square around the place is near black,
# as outlines are, wherever the line's rasterisation put them.
dark_near() {
    local c
    for dy in -1 0 1; do
        for dx in -1 0 1; do
            c=($("$probe" pixel $(($1 + dx)) $(($2 + dy)))) || return 1
            [ "${c[0]}" -lt 64 ] && [ "${c[1]}" -lt 64 ] && [ "${c[2]}" -lt 64 ] && return 0
        done
    done
    return 1
}

# expect_pixel SECONDS X Y "R G B" [TOLERANCE] [WHAT]: waits for the colour.
expect_pixel() {
    wait_until "$1" pixel_near "$2" "$3" "$4" "${5:-0}" ||
        fail "${6:-pixel} at $2,$3 is $("$probe" pixel "$2" "$3"), not about $4"
}

# shows_texts KIND X Y W H TEXT...: the box shows every text (screen_probe
# menu or label); sets missing to the texts it does not show.
shows_texts() {
    local kind=$1 x=$2 y=$3 w=$4 h=$5 results
    shift 5
    results=($("$probe" "$kind" "$x" "$y" "$w" "$h" "$@")) || return 1
    missing=
    for k in $(seq 0 $(($# - 1))); do
        [ "${results[k]:-}" = 0 ] || missing+="\"${@:k+1:1}\" "
    done
    [ -z "$missing" ]
}

# expect_status WHAT TEXT: the status bar, along the bottom of the main
# window, comes to show the text (see screen_probe label).
expect_status() {
    local box=($X $((Y + HEIGHT - 30)) $((WIDTH * 2 / 3)) 30)
    wait_until 30 shows_texts label "${box[@]}" "$2" || fail "$1: the status bar does not show $missing"
    echo "$1: \"$2\""
}

# Whether a box of the program's (a question, a message) shows beside its
# main window: both carry the program's name.
two_windows() { [ "$(xdotool search --onlyvisible --name "$name" 2>/dev/null | wc -l)" -ge 2 ]; }

# Answers the question box that $2 brings up with the key $1 (alt+n: No).
answer_question() {
    wait_until 20 two_windows || fail "$2 asked nothing"
    local question
    question=$(xdotool search --onlyvisible --name "$name" | grep -vx "$window" | head -n1)
    xdotool windowfocus --sync "$question"
    xdotool key "$1"
}

# The Edit menu's popup: opened and closed with a click on its title, so
# that no item is highlighted. The title's place is learnt once from the
# popup that Alt+E opens, which hangs from the title's left end.
edit_title=
# The popup: the program's other shown window (it has no name to find it by).
popup_window() {
    xdotool search --onlyvisible --classname "^$name\$" 2>/dev/null | grep -vx "$window" | head -n1
}
popup_shown() { popup=$(popup_window) && [ -n "$popup" ]; }
popup_gone() { [ -z "$(popup_window)" ]; }
click_edit_title() {
    if [ -z "$edit_title" ]; then
        keys alt+e
        wait_until 20 popup_shown || fail "Alt+E opened no menu"
        eval "$(xdotool getwindowgeometry --shell --prefix POPUP_ "$popup")"
        edit_title="$((POPUP_X - X + 8)) $(((POPUP_Y - Y) / 2))"
        xdotool mousemove --window "$window" $edit_title click 1
        wait_until 20 popup_gone || fail "the Edit menu stayed open"
    fi
    xdotool mousemove --window "$window" $edit_title click 1
}

# edit_menu_once ITEM...: opens the Edit menu, reads it, closes it.
edit_menu_once() {
    local shown=1
    click_edit_title
    wait_until 20 popup_shown || fail "the Edit menu did not open"
    eval "$(xdotool getwindowgeometry --shell --prefix POPUP_ "$popup")"
    shows_texts menu "$POPUP_X" "$POPUP_Y" "$POPUP_WIDTH" "$POPUP_HEIGHT" "$@" && shown=0
    xdotool mousemove --window "$window" $edit_title click 1
    wait_until 20 popup_gone || fail "the Edit menu did not close"
    return $shown
}

# expect_edit_menu ITEM...: the Edit menu shows every item ("+text" enabled,
# "-text" disabled), reopened until it does, as commands may still be queued.
expect_edit_menu() {
    wait_until 30 edit_menu_once "$@" || fail "the Edit menu does not show $missing"
    echo "Edit menu: $*"
}
