#!/usr/bin/env bash
# scripts/run shows the build's progress as it goes: a fresh clone builds
# for minutes, and a silent terminal looks hung. The script runs in a
# scratch copy of the tree whose build only reports steps and whose
# programs are the built ones; without a display it goes on to the demo.
set -u
source_dir=$1
bin=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/build"
cp "$source_dir/scripts/run" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup"
printf '#!/bin/sh\necho "[1/2] Building CXX object step_one.o"\necho "[2/2] Linking CXX executable QuilloMDI"\n' \
    >"$tree/scripts/build"
chmod +x "$tree/scripts/"*
ln -s "$bin" "$tree/build/bin"
unset XDG_RUNTIME_DIR
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/scripts/run" >"$scratch/out" 2>&1
rc=$?
cat "$scratch/out"
[ "$rc" -eq 0 ] || { echo "scripts/run ended with $rc"; exit 1; }
for step in "[1/2] Building CXX object step_one.o" "[2/2] Linking CXX executable QuilloMDI"; do
    grep -qxF "$step" "$scratch/out" || { echo "the build's step \"$step\" was not shown"; exit 1; }
done
echo "scripts/run showed each step of the build"
