#!/usr/bin/env bash
# The tuner on its committed data: the small fit gives the committed small table byte for byte,
# and bad data files fail with a clear message.
#   reproduce-table.sh LUMORA_TUNE DATA_DIR
set -euo pipefail
tune="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

"$tune" fit --data "$data/selfplay.txt" --games 200 --iterations 6 --out "$work/small.inc" \
  2>"$work/figures.txt"
if ! diff -u "$data/small_weights.inc" "$work/small.inc"; then
  echo "FAILED: the small fit differs from $data/small_weights.inc"
  failures=$((failures + 1))
fi

# bad DATA_LINE EXPECTED_MESSAGE: a file with one game line that the tuner must refuse.
bad() {
  printf '# a game file\n%s\n' "$1" >"$work/bad.txt"
  local status=0
  "$tune" fit --data "$work/bad.txt" --out "$work/out.inc" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 2 ] || ! grep -qF "$2" "$work/err.txt"; then
    echo "FAILED: '$1' gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
bad 'X hhii' 'line 2: the outcome must be B, W or D'
bad 'B hhi' 'line 2: a move is two letters'
bad 'B hhzz' 'line 2: a move is off the board'
bad 'B hhhh' 'game 1: move 2 is on a taken cell'
bad 'Bhhii' 'line 2: a blank must follow the outcome'
bad 'B hh' 'the games hold no position to fit'

status=0
"$tune" fit --data "$work/missing.txt" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -qF "cannot read" "$work/err.txt"; then
  echo "FAILED: a missing file gave status $status"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "reproduce-table: $failures check(s) failed"
  exit 1
fi
echo "reproduce-table: the small table reproduced; $(cat "$work/figures.txt")"
