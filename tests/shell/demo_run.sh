#!/usr/bin/env bash
# QuilloDemo walks QuilloMDI offscreen and leaves its files behind: an empty
# saved drawing and a picture of the main window.
set -u
demo=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$demo" "$out" >"$out/report.txt" 2>/dev/null
rc=$?
cat "$out/report.txt"
[ "$rc" -eq 0 ] || { echo "QuilloDemo ended with $rc"; exit 1; }
[ -f "$out/drawing.qlo" ] && [ ! -s "$out/drawing.qlo" ] || { echo "no empty drawing.qlo"; exit 1; }
[ -s "$out/QuilloMDI.png" ] || { echo "no picture of the main window"; exit 1; }
grep -q 'window "QuilloMDI - Quillo1"' "$out/report.txt" || { echo "not the main window's title"; exit 1; }
grep -q "File > New: document Quillo3" "$out/report.txt" || { echo "New did not run twice"; exit 1; }
echo "QuilloDemo ran and wrote its files"
