#!/usr/bin/env bash
# Starts the real program under a window manager (openbox on Xvfb) and checks what the desktop sees
# of it: the frame's top-left corner at 5,5 (title bar included), a normal window (so a taskbar
# lists it) with a title and a close box only, neither resizable nor maximisable, and a save
# dialog in Chinese.
set -euo pipefail

program="${1:?usage: e2e_desktop_xvfb.sh path/to/lumora}"
# shellcheck source=tests/ui/e2e_xvfb_lib.sh
source "$(dirname "$0")/e2e_xvfb_lib.sh"
need_tools Xvfb openbox xdotool xprop xwininfo

fail() {
    echo "FAIL: $*"
    echo "--- lumora's output"
    cat "$work/lumora.log" 2>/dev/null || true
    exit 1
}

start_xvfb 1024x768x24
unset QT_SCALE_FACTOR

# openbox with its own empty configuration folder, so no user's settings take part.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
started_pids+=("$openbox_pid")
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "--- openbox's output"
    cat "$work/openbox.log"
    kill -0 "$openbox_pid" 2>/dev/null || fail "openbox ended as it started"
    fail "openbox did not start within 20 seconds"
fi

start_program "$program"
window="$(find_window '^Lumora$' 100)"
[ -n "$window" ] || fail "no Lumora window"

# The frame: the client's place on the screen less the frame's left and top extents, once the
# window manager has framed the window and published them.
extents=""
for _ in $(seq 50); do
    extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
    [ -n "$extents" ] && break
    sleep 0.1
done
[ -n "$extents" ] || fail "the window manager published no frame extents"
IFS=, read -r left right top bottom <<<"$extents"
sleep 0.5  # the window may still be moved into place
client_x="$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')"
client_y="$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')"
frame_x=$((client_x - left))
frame_y=$((client_y - top))
echo "client at $client_x,$client_y; frame extents l=$left r=$right t=$top b=$bottom; frame at $frame_x,$frame_y"
[ "$top" -gt 0 ] || fail "no title bar"
[ "$frame_x" -eq 5 ] && [ "$frame_y" -eq 5 ] || fail "the frame's top-left corner is not at 5,5"
# The same from the window manager's frame window itself: the root's child that holds ours.
root="$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')"
frame="$window"
for _ in $(seq 10); do
    parent="$(xwininfo -tree -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
    [ "$parent" = "$root" ] && break
    frame="$parent"
done
frame_corner="$(xwininfo -id "$frame" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ,)"
echo "frame window $frame at $frame_corner"
[ "$frame_corner" = "5,5," ] || fail "the frame window is not at 5,5"

type="$(xprop -id "$window" _NET_WM_WINDOW_TYPE)"
echo "$type"
grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<<"$type" || fail "not a normal window"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$type" && fail "still a utility window"
state="$(xprop -id "$window" _NET_WM_STATE)"
grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$state" && fail "the taskbar is told to skip it"

actions="$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
echo "$actions"
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "no close action"
grep -q '_NET_WM_ACTION_MOVE' <<<"$actions" || fail "it cannot be moved"
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$action" <<<"$actions" && fail "the window manager offers $action"
done
# What the window asks of any window manager (Motif hints: flags, functions, decorations): no
# minimise or maximise function and no such buttons. openbox draws the buttons the hints ask for
# but keeps minimising in its own menu whatever the hints say, so _NET_WM_ALLOWED_ACTIONS may
# still list MINIMIZE there.
motif="$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= //p')"
echo "_MOTIF_WM_HINTS = $motif"
IFS=', ' read -r flags functions decorations _ <<<"$motif"
[ $((flags & 3)) -eq 3 ] || fail "the Motif hints set neither functions nor decorations"
[ $((functions & 0x01)) -eq 0 ] || fail "the Motif hints allow every function"
[ $((functions & 0x18)) -eq 0 ] || fail "the Motif hints allow minimising or maximising"
[ $((decorations & 0x01)) -eq 0 ] || fail "the Motif hints ask for every decoration"
[ $((decorations & 0x60)) -eq 0 ] || fail "the Motif hints ask for a minimise or maximise button"
[ $((decorations & 0x08)) -ne 0 ] || fail "the Motif hints ask for no title bar"
echo "a normal window at 5,5 with a title and a close box only"

# 保存 (65 x 25 at 449,165 of the client area, which lies below the menu bar) opens the save
# dialog, with Qt's own texts in Chinese: its title is 另存为, not "Save As".
height="$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')"
origin_y=$((client_y + height - 425))
xdotool mousemove $((client_x + 449 + 32)) $((origin_y + 165 + 12))
sleep 0.2
xdotool click 1
dialog="$(find_window '^另存为$' 50)"
if [ -z "$dialog" ]; then
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "visible: $(xdotool getwindowname "$w")"
    done
    xdotool search --onlyvisible --name 'Save As' >/dev/null 2>&1 && fail "the save dialog is English"
    fail "no save dialog came up"
fi
echo "the save dialog is titled 另存为"
# Esc to the dialog. Under load the window found a moment ago may be gone or not yet take
# keys (X answers BadWindow), so find it again and send again until it closes.
for _ in $(seq 50); do
    dialog="$(xdotool search --onlyvisible --name '^另存为$' 2>/dev/null | head -n 1 || true)"
    [ -n "$dialog" ] || break
    xdotool key --window "$dialog" Escape >/dev/null 2>&1 || true
    sleep 0.1
done
xdotool search --onlyvisible --name '^另存为$' >/dev/null 2>&1 && fail "Esc left the save dialog open"
echo "Esc closed it"
# Qt's file dialog would keep its folder, view and history for the next run in the user's
# settings; the program keeps nothing between runs.
sleep 0.3
[ ! -e "$XDG_CONFIG_HOME/QtProject.conf" ] || fail "the file dialog stored its settings: $(cat "$XDG_CONFIG_HOME/QtProject.conf")"
echo "the file dialog stored nothing for the next run"
