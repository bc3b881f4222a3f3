#!/usr/bin/env bash
# Starts the real program in a real X server (Xvfb), clicks the centre intersection with xdotool,
# and checks in screenshots that a black stone stands there and that the computer's white stone
# has appeared next to it; then takes both back with 悔棋 and checks that a click on the greyed
# button places nothing. Leaves the last screenshot as e2e_lumora_xvfb.png in the working folder.
set -euo pipefail

program="${1:?usage: e2e_lumora_xvfb.sh path/to/lumora}"
# shellcheck source=tests/ui/e2e_xvfb_lib.sh
source "$(dirname "$0")/e2e_xvfb_lib.sh"
need_tools Xvfb xdotool import
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

start_xvfb 800x600x24
start_program "$program"
window="$(find_window '^Lumora$' 100)"
[ -n "$window" ] || { echo "no Lumora window"; cat "$work/lumora.log"; exit 1; }
sleep 0.5  # let the first paint land

eval "$(xdotool getwindowgeometry --shell "$window")"
# The client area (605 x 425) lies below the menu bar; the board picture starts at its corner.
origin_x=$X
origin_y=$((Y + HEIGHT - 425))
echo "window $WIDTH x $HEIGHT at $X,$Y; board at $origin_x,$origin_y"
[ "$X" -eq 5 ] && [ "$Y" -eq 5 ] || { echo "the window is not at 5,5"; exit 1; }
[ "$WIDTH" -eq 605 ] || { echo "the client area is not 605 wide"; exit 1; }

# The grid line of column k lies at 28k - 9; click the centre intersection (8, 8).
xdotool mousemove $((origin_x + 215)) $((origin_y + 215))
sleep 0.2
xdotool click 1

# One pixel per intersection, 4 pixels right of and below the crossing: on a stone that is its
# shaded body, on the empty board the wood.
format=""
for c in $(seq 1 15); do
    for r in $(seq 1 15); do
        x=$((origin_x + 28 * c - 9 + 4))
        y=$((origin_y + 28 * r - 9 + 4))
        format+="$c $r %[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]\n"
    done
done

# Takes a screenshot and sets black (1 when the centre holds a black stone) and white (the
# intersections that hold a white stone).
scan() {
    import -window root "$work/shot.png"
    cp "$work/shot.png" e2e_lumora_xvfb.png 2>/dev/null || true
    black=0
    white=""
    while read -r c r red green blue; do
        max=$red; min=$red
        for v in $green $blue; do
            [ "$v" -gt "$max" ] && max=$v
            [ "$v" -lt "$min" ] && min=$v
        done
        if [ "$c" -eq 8 ] && [ "$r" -eq 8 ]; then
            [ "$max" -lt 90 ] && black=1
        elif [ "$min" -gt 130 ] && [ $((max - min)) -lt 20 ]; then
            white="$white ($c,$r)"
        fi
    done < <("$convert" "$work/shot.png" -format "$format" info:)
}

for _ in $(seq 20); do
    sleep 0.5
    scan
    # The newest stone is hidden 666 ms of every 3 s by the blink: look again until it shows.
    [ "$black" -eq 1 ] && [ -n "$white" ] && break
done

echo "black stone at (8,8): $black; white stones at:${white:- none}"
[ "$black" -eq 1 ] || { echo "no black stone at the clicked intersection"; exit 1; }
[ -n "$white" ] || { echo "no white reply on the board"; exit 1; }
count=$(wc -w <<<"$white")
[ "$count" -eq 1 ] || { echo "expected one white stone, saw $count"; exit 1; }
echo "the black stone and the white reply appeared"

# 悔棋 (the Undo button, 65 x 25 at 524,165) takes both stones back and greys out. The pointer
# goes there straight from the centre; a second click on the greyed button must place nothing.
xdotool mousemove $((origin_x + 556)) $((origin_y + 177))
sleep 0.2
xdotool click 1
sleep 0.5
xdotool click 1
sleep 1
scan
echo "after undo and a click on the greyed button: black at (8,8): $black; white at:${white:- none}"
[ "$black" -eq 0 ] && [ -z "$white" ] || { echo "a click on the greyed 悔棋 placed a stone"; exit 1; }
echo "the greyed 悔棋 kept its click"
