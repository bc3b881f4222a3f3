#!/usr/bin/env bash
# The review window in a real X server (Xvfb): plays a stone and the computer's reply, opens 复盘
# with Ctrl+R, lets 大师 judge the moves for a moment, and checks in a screenshot that the window
# came, that its board is painted in the wood look's warm colour and that the two stones stand on
# it. Leaves the screenshot as e2e_review_xvfb.png in the working folder. Then once more at twice
# the scale on a 1600 x 1000 screen, the stone placed by keyboard this time: the review window
# must lie within the screen (its own size, 900 x 640, would be 1800 x 1280 there).
set -euo pipefail

program="${1:?usage: e2e_review_xvfb.sh path/to/lumora}"
# shellcheck source=tests/ui/e2e_xvfb_lib.sh
source "$(dirname "$0")/e2e_xvfb_lib.sh"
need_tools Xvfb xdotool import
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

start_xvfb 1280x1024x24
start_program "$program"
window="$(find_window '^Lumora$' 100)"
[ -n "$window" ] || { echo "no Lumora window"; cat "$work/lumora.log"; exit 1; }
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"
# The centre intersection (8, 8) of the board picture, which starts at the client area's corner.
xdotool mousemove $((X + 215)) $((Y + HEIGHT - 425 + 215))
sleep 0.2
xdotool click 1
sleep 1.5  # the reply of 初级 comes at once; the blink needs no waiting here

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" ctrl+r
review="$(find_window '^复盘' 100)"
[ -n "$review" ] || { echo "no review window after Ctrl+R"; cat "$work/lumora.log"; exit 1; }
sleep 2  # 大师 judges the two moves; the window paints them as they come

eval "$(xdotool getwindowgeometry --shell "$review")"
echo "review window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ] || { echo "the review window is too small"; exit 1; }
import -window root "$work/shot.png"
cp "$work/shot.png" e2e_review_xvfb.png 2>/dev/null || true

# The board takes the left part of the window: its average colour is the wood's (red well above
# blue), and it holds dark pixels (the black stone) and light ones (the white stone).
board="$((WIDTH / 2))x$((HEIGHT * 3 / 5))+$((X + 10))+$((Y + 10))"
read -r red green blue < <("$convert" "$work/shot.png" -crop "$board" +repage -scale 1x1\! \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:)
echo "board average: $red $green $blue"
[ "$red" -gt $((blue + 40)) ] || { echo "the board is not painted in the wood's colour"; exit 1; }
dark=$("$convert" "$work/shot.png" -crop "$board" +repage -colorspace Gray -threshold 12% \
    -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
light=$("$convert" "$work/shot.png" -crop "$board" +repage -fx 'r>0.93&&g>0.93&&b>0.93' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "dark pixels: $dark; white pixels: $light"
[ "$dark" -gt 200 ] || { echo "no black stone on the review board"; exit 1; }
[ "$light" -gt 200 ] || { echo "no white stone on the review board"; exit 1; }
echo "the review window shows the game"

# Twice the scale: a screen of 800 x 500 logical pixels.
start_xvfb 1600x1000x24
export QT_SCALE_FACTOR=2
start_program "$program"
window="$(find_window '^Lumora$' 100)"
[ -n "$window" ] || { echo "no Lumora window at twice the scale"; cat "$work/lumora.log"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# The first key shows the frame on the centre, Enter places the stone there.
xdotool key --window "$window" Right
xdotool key --window "$window" Return
sleep 1.5
xdotool key --window "$window" ctrl+r
review="$(find_window '^复盘' 100)"
[ -n "$review" ] || { echo "no review window at twice the scale"; cat "$work/lumora.log"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$review")"
echo "review window at twice the scale: $WIDTH x $HEIGHT at $X,$Y"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1600 ] && [ $((Y + HEIGHT)) -le 1000 ] ||
    { echo "the review window runs off the screen"; exit 1; }
import -window root "$work/shot2.png"
cp "$work/shot2.png" e2e_review_xvfb_2x.png 2>/dev/null || true
# The keyboard's stone stands on the review's board: dark pixels on it.
board="$((WIDTH / 2))x$((HEIGHT * 3 / 5))+$((X + 10))+$((Y + 10))"
dark=$("$convert" "$work/shot2.png" -crop "$board" +repage -colorspace Gray -threshold 12% \
    -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "dark pixels: $dark"
[ "$dark" -gt 400 ] || { echo "no black stone on the review board at twice the scale"; exit 1; }
echo "the review window fits the screen at twice the scale"
