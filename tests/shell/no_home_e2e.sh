#!/usr/bin/env bash
# Started without a real home (HOME relative, which Qt would take from the
# current folder, and no XDG folders), QuilloMDI opens its window, keeps a
# file in its recent-file list for the session and ends with File > Exit,
# having written nothing: no desktop entry, no MIME type, no profile.
set -u
program=$1
. "$(dirname "$0")/x_session.sh"

work="$scratch/work"
mkdir -p "$work"
: >"$work/drawing.qlo"
cd "$work"
before=$(find . | sort)
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=relative "$program" drawing.qlo &
app_pid=$!
window=$(first_window 'QuilloMDI')
[ -n "$window" ] || { echo "no QuilloMDI window appeared"; exit 1; }
exit_by_file_menu "$window"
after=$(find . | sort)
if [ "$before" != "$after" ]; then
    echo "written without a home:"
    comm -13 <(echo "$before") <(echo "$after")
    exit 1
fi
echo "QuilloMDI ran without a home and wrote nothing"
