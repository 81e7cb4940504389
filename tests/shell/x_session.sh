# Shared by the real-window tests: a private X server on a free display and
# a scratch folder for the profile, both gone when the test ends.
# Exits 77 (skipped) when the X tools are not installed.

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool is not installed"
    exit 77
fi

scratch=$(mktemp -d)
app_pid=
finish() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    kill "$x_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT

# -displayfd lets the server pick a free display and tell us which.
# -noreset: a server that resets when its last client leaves drops every
# client still setting up its connection, so a program started as the one
# before it is killed would fail to open the display.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
x_pid=$!
for _ in $(seq 50); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# wait_exit PID SECONDS: the process's exit code, or 124 when it outlived the time.
wait_exit() {
    for _ in $(seq $(($2 * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            return $?
        fi
        sleep 0.1
    done
    return 124
}

# first_window NAME_REGEX: the first window whose name matches, waiting up to 20 s.
first_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# Ends QuilloMDI, whose main window is $1, with File > Exit; fails unless it
# ends with 0 within 20 s.
exit_by_file_menu() {
    xdotool windowfocus --sync "$1"
    xdotool key --delay 200 alt+f x
    wait_exit "$app_pid" 20
    local rc=$?
    app_pid=
    [ "$rc" -eq 0 ] || { echo "QuilloMDI ended with $rc"; exit 1; }
}
