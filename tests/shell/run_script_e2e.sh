#!/usr/bin/env bash
# scripts/run as a user starts it, with and without a display: what reaches
# the terminal is the program's, not Qt's notes on its platform or on a
# missing XDG_RUNTIME_DIR. The script runs in a scratch copy of the tree
# whose setup and build do nothing and whose programs are the built ones.
set -u
source_dir=$1
bin=$2
. "$(dirname "$0")/x_session.sh"

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/build"
cp "$source_dir/scripts/run" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup"
cp "$tree/scripts/setup" "$tree/scripts/build"
chmod +x "$tree/scripts/"*
ln -s "$bin" "$tree/build/bin"
unset XDG_RUNTIME_DIR

# No display: the headless demo.
env -u DISPLAY -u QT_QPA_PLATFORM "$tree/scripts/run" >"$scratch/demo.out" 2>"$scratch/demo.err"
rc=$?
cat "$scratch/demo.out"
[ "$rc" -eq 0 ] || { echo "scripts/run without a display ended with $rc"; exit 1; }
grep -q '^Files written:' "$scratch/demo.out" || { echo "the demo did not run"; exit 1; }
[ ! -s "$scratch/demo.err" ] || { echo "on the terminal:"; cat "$scratch/demo.err"; exit 1; }

# A display: the real program, ended with File > Exit.
"$tree/scripts/run" >"$scratch/run.out" 2>"$scratch/run.err" &
app_pid=$!
window=$(first_window 'QuilloMDI')
[ -n "$window" ] || { echo "no QuilloMDI window appeared"; exit 1; }
exit_by_file_menu "$window"
[ ! -s "$scratch/run.err" ] || { echo "on the terminal:"; cat "$scratch/run.err"; exit 1; }
echo "scripts/run: nothing of Qt's on the terminal, with or without a display"
