# shellcheck shell=bash
# Sourced by the end-to-end scripts: the tools they need, a private X server, the program started
# with its output kept, its window found, and on exit everything started stopped and the working
# folder removed.

# Exits unless every tool named is installed.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
    done
}

# The program's window titles are Chinese. In the C locale (a fresh machine sets no LANG) Qt gives
# them to X as WM_NAME(STRING), where xdotool's --name finds nothing; C.UTF-8 is on every Debian.
export LC_ALL=C.UTF-8
unset LANGUAGE

work="$(mktemp -d)"
started_pids=()

# X servers that start or stop at the same moment race each other for display numbers: one that
# tries a display another holds removes that server's socket file, and one that ends can remove
# the lock of a display a new server has just taken. Clients of the losing server then fail
# with "could not open display" (seen once in a few dozen starts with several e2e runs side by
# side). So a server is started, and stopped, only while this machine-wide lock is held.
xvfb_lock="${TMPDIR:-/tmp}/lumora-e2e-xvfb.lock"
hold_xvfb_lock() {
    exec 6>>"$xvfb_lock"
    flock 6
}
release_xvfb_lock() {
    flock -u 6
    exec 6>&-
}

# Stops what was started, the newest first, and waits for it to end; the X server goes last.
stop_started() {
    local k
    hold_xvfb_lock
    for ((k = ${#started_pids[@]} - 1; k >= 0; --k)); do
        kill "${started_pids[k]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    release_xvfb_lock
    rm -rf "$work"
}
trap stop_started EXIT

# Xvfb with the screen WxHxD on a free display, which it picks and writes to fd 5; Qt is sent
# there through xcb. -noreset: by default the server resets itself each time its last client
# leaves, and a client that connects meanwhile is refused. The check below that the server
# answers is such a last client, and the window manager or the program connects right after it:
# on a busy machine 5 of 2800 connections made just after another had left were refused
# (openbox: "Failed to open the display"), none with -noreset.
start_xvfb() {
    hold_xvfb_lock
    Xvfb -displayfd 5 -screen 0 "$1" -nolisten tcp -noreset \
        5>"$work/display" 2>"$work/xvfb.log" 6>&- &
    started_pids+=("$!")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
    unset XDG_RUNTIME_DIR
    # The server takes clients before the program comes.
    for _ in $(seq 50); do
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            release_xvfb_lock
            return
        fi
        sleep 0.1
    done
    echo "Xvfb on $DISPLAY does not answer"
    cat "$work/xvfb.log"
    exit 1
}

# The program, its output in $work/lumora.log. A program that cannot reach the X server gives up
# at once ("could not connect to display"), which says nothing of the program: it is started once
# more after a moment, and the server's log shown.
start_program() {
    local attempt pid
    for attempt in 1 2; do
        "$1" >"$work/lumora.log" 2>&1 &
        pid=$!
        started_pids+=("$pid")
        # Up: it has a window on the server. Down: it ended within two seconds.
        for _ in $(seq 20); do
            kill -0 "$pid" 2>/dev/null || break
            xdotool search --pid "$pid" >/dev/null 2>&1 && return
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null || ! grep -q 'could not connect to display' "$work/lumora.log"
        then
            return
        fi
        echo "attempt $attempt: the program could not reach the X server on $DISPLAY"
        cat "$work/xvfb.log"
        sleep 1
    done
}

# The first visible window whose name matches the pattern, looked for every 0.1 s up to the
# given number of times; empty when none came.
find_window() {
    local window=""
    for _ in $(seq "$2"); do
        window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    echo "$window"
}
