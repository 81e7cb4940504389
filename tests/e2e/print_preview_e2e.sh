#!/usr/bin/env bash
# File > Print Preview shows the page in the main window itself, over the
# drawing, with the preview's own toolbar in place of the program's, the
# page fitted to the window on a grey ground and "Page 1" in the status bar.
# The drawing's line shows on the page as a line of whole pixels, though
# the page is shrunk to a fraction of a printer pixel per screen pixel. Esc
# closes the preview, and the drawing and its status text are back.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program
w=$((VIEW_RIGHT - VIEW_LEFT)) h=$((VIEW_BOTTOM - VIEW_TOP))
keys shift+l
drag $((VIEW_LEFT + 20)) $((VIEW_TOP + 20)) $((VIEW_LEFT + w / 2)) $((VIEW_TOP + 20))
status_line="2 points, 1 shapes : ????? bytes free in ? chunks"
expect_status "one line" "$status_line"
windows() { xdotool search --onlyvisible --classname "^$name\$" 2>/dev/null | wc -l; }
before=$(windows)

keys alt+f v
grey="128 128 128"
expect_pixel 20 $((VIEW_LEFT + 2)) $((VIEW_TOP + 2)) "$grey" 0 "the preview's ground"
[ "$(windows)" = "$before" ] || fail "the preview opened a window of its own"
expect_status "preview" "Page 1"
# The program's own toolbar has made room for the preview's.
! button_shown line.xpm || fail "the program's toolbar stays up in the preview"
box=$("$probe" box $((X + WIDTH / 2)) $((VIEW_TOP + h / 2))) || fail "no white page in the middle"
read -r PAGE_LEFT PAGE_TOP PAGE_RIGHT PAGE_BOTTOM <<<"$box"
echo "page $box"
[ $((PAGE_BOTTOM - PAGE_TOP)) -gt $((h * 9 / 10)) ] || fail "the page is not fitted to the window"

# The line: a row of dark pixels between white ones, somewhere in the top of the page.
segment="$scratch/segment.xpm"
cat >"$segment" <<'XPM'
/* XPM */
static const char* segment[] = {
"12 3 2 1",
". c #FFFFFF",
"# c #000000",
"............",
"############",
"............"};
XPM
found=($("$probe" find "$PAGE_LEFT" "$PAGE_TOP" $((PAGE_RIGHT - PAGE_LEFT)) \
    $(((PAGE_BOTTOM - PAGE_TOP) / 4)) "$segment"))
[ "${found[0]}" = 0 ] || fail "no line of whole pixels on the page (${found[0]} pixels off)"
echo "the line shows on the page at ${found[1]},${found[2]}"

keys Escape
wait_until 20 view_found || fail "Esc left the preview up"
[ "$("$probe" box $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))" = \
    "$VIEW_LEFT $VIEW_TOP $VIEW_RIGHT $VIEW_BOTTOM" ] || fail "the view is not back in its place"
expect_status "after the preview" "$status_line"
