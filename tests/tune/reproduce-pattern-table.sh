#!/usr/bin/env bash
# The pattern fitter on its committed sample: the small fit (one thread, fixed seed) gives the
# committed small tables byte for byte, as a file the build takes (lumora-pattern-tables), and
# bad scored-game files fail with a clear message.
#   reproduce-pattern-table.sh LUMORA_TUNE DATA_DIR LUMORA_PATTERN_TABLES
set -euo pipefail
tune="$1"
data="$2"
tables="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

"$tune" fit-patterns --data "$data/scored_sample.txt" --epochs 4 --batch 256 --min-count 30 \
  --hold-every 10 --out "$work/small.txt" 2>"$work/figures.txt"
if ! diff -u "$data/small_pattern_tables.txt" "$work/small.txt" >"$work/diff.txt"; then
  head -40 "$work/diff.txt"
  echo "FAILED: the small fit differs from $data/small_pattern_tables.txt"
  failures=$((failures + 1))
fi
if ! "$tables" "$work/small.txt" "$work/rows.inc" 2>"$work/err.txt"; then
  echo "FAILED: the build does not take the small fit: $(cat "$work/err.txt")"
  failures=$((failures + 1))
fi

# bad DATA_LINE EXPECTED_MESSAGE: a file with one game line that the fitter must refuse.
bad() {
  printf '# scored games\n%s\n' "$1" >"$work/bad.txt"
  local status=0
  "$tune" fit-patterns --data "$work/bad.txt" --out "$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 2 ] || ! grep -qF "$2" "$work/err.txt"; then
    echo "FAILED: '$1' gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
bad 'exact 15 100 B hhii' 'line 2: one score a move is needed'
bad 'gomoku 15 100 B hh .' 'line 2: the rule must be lumora, exact, freestyle or renju'
bad 'exact 99 100 B hh .' 'line 2: the size must be a whole number from 5 to 26'
bad 'exact 15 x B hh .' 'line 2: the nodes must be a whole number'
bad 'exact 15 100 X hh .' 'line 2: the outcome must be B, W or D'
bad 'exact 15 100 B hhz .' 'line 2: a move is two letters'
bad 'exact 15 100 B hhzz . .' 'line 2: a move is off the board'
bad 'exact 15 100 B hh 1x' "line 2: a score must be a whole number or '.': 1x"
bad 'exact 15 100 B' 'line 2: a game is RULE SIZE NODES WINNER MOVES SCORE...'
bad 'exact 15 100 B hhhh . 5' 'game 1: move 2 is on a taken cell'
bad 'exact 15 100 B hh .' 'the games hold no position to fit'

status=0
"$tune" fit-patterns --data "$work/missing.txt" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -qF "cannot read" "$work/err.txt"; then
  echo "FAILED: a missing file gave status $status"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "reproduce-pattern-table: $failures check(s) failed"
  exit 1
fi
echo "reproduce-pattern-table: the small table reproduced; $(tr '\n' ' ' <"$work/figures.txt")"
