#!/usr/bin/env bash
# QuilloDemo draws in QuilloMDI offscreen and leaves its files behind: the
# view, a printout, its preview, a saved drawing and the main window.
set -u
demo=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$demo" "$out" >"$out/report.txt" 2>/dev/null
rc=$?
cat "$out/report.txt"
[ "$rc" -eq 0 ] || { echo "QuilloDemo ended with $rc"; exit 1; }
magic=$(head -c 4 "$out/drawing.qlo" 2>/dev/null | od -An -tx1 | tr -d ' \n')
[ "$magic" = "89514c4f" ] || { echo "drawing.qlo is no drawing file"; exit 1; }
for f in view.png drawing.pdf preview.png QuilloMDI.png; do
    [ -s "$out/$f" ] || { echo "no $f"; exit 1; }
done
expect() {
    grep -qF "$1" "$out/report.txt" || { echo "the report lacks: $1"; exit 1; }
}
expect 'window "QuilloMDI - Quillo1"'
expect 'New drawing: status "0 points, 0 shapes : '
expect 'Inserted 10 shapes, two of each kind: status "32 points, 10 shapes : '
expect 'Edit > Commit Transaction: status "32 points, 10 shapes : '
expect '"Undo Txn 2  Ctrl+Z", "Can'"'"'t Redo"'
expect 'Edit > Undo: status "0 points, 0 shapes : '
expect '"Can'"'"'t Undo", "Redo Txn 2  Ctrl+Y"'
expect 'now drawing.qlo'
echo "QuilloDemo ran and wrote its files"
