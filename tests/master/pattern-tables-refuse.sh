#!/usr/bin/env bash
# The build's check of the pattern tables (lumora-pattern-tables): a file the engine could not
# take to the last row stops the build with the line and what is wrong there, and leaves no
# output for the next build to take as done; a good file gives its rows.
#   pattern-tables-refuse.sh LUMORA_PATTERN_TABLES
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# refused TEXT MESSAGE: the tool must fail on the file, saying MESSAGE.
refused() {
  local status=0
  printf '%b' "$1" >"$work/tables.txt"
  "$tool" "$work/tables.txt" "$work/out.inc" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$2" "$work/err.txt" || [ -e "$work/out.inc" ]; then
    echo "FAILED: '$1' gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
h='lumora-patterns 1\n'
t0='table 0 lumora black\n'
refused 'lumora-patterns 0\n' 'line 1: not a pattern file'
refused "${h}c 1 0 0 0 0\nend 1 0\n" 'line 2: a row before the first table line'
refused "${h}table 0 lumora white\n" 'line 2: table 0 is lumora black'
refused "${h}table 1 lumora white\n${t0}" 'line 3: table 0 after table 1 (the tables rise)'
refused "${h}table 8 renju white\n" 'line 2: the table is not a number from 0 to 7: 8'
refused "${h}table 0 lumora\n" 'line 2: a table line is: table T RULE COLOUR'
refused "${h}${t0}# a comment\nc 1365 0 0 0 0\n" \
  'line 4: the code is not a number from 0 to 1364: 1365'
refused "${h}${t0}c 5 1 1 1 1\nc 5 2 2 2 2\n" 'line 4: code 5 after 5 (they rise within a table)'
refused "${h}${t0}c 5 1 1 1\n" 'line 3: a code'"'"'s row is: c CODE MOVER WAITER ATTACK DEFEND'
refused "${h}${t0}c 5 32001 1 1 1\n" \
  'line 3: a value is not a whole number from -32000 to 32000: 32001'
refused "${h}${t0}c 5 1 1x 1 1\n" \
  'line 3: a value is not a whole number from -32000 to 32000: 1x'
refused "${h}${t0}t 512 7\n" 'line 3: the set is not a number from 0 to 511: 512'
refused "${h}${t0}t 3 7 8\n" "line 3: a threat set's row is: t SET VALUE"
refused "${h}${t0}x 3 7\n" 'line 3: not a table line, a row (c or t) or the end'
refused "${h}${t0}c 5 1 1 1 1\nt 3 7\n" 'line 5: the file ends before its end line'
refused "${h}${t0}c 5 1 1 1 1\nend 2 0\n" \
  'line 4: the end line counts 2 codes and 0 sets, the file has 1 and 0'
refused "${h}${t0}end 0 0\nc 5 1 1 1 1\n" 'line 4: a line after the end line'

# Two codes and a set; a later table may come without the ones between.
printf '%b' "${h}${t0}c 0 -1 2 -3 4\nc 1364 5 6 7 8\nt 511 -9\ntable 7 renju white\n\nend 2 1\n" \
  >"$work/tables.txt"
if ! "$tool" "$work/tables.txt" "$work/out.inc" ||
  ! grep -q 'std::array<PatternCellRow, 2>' "$work/out.inc" ||
  ! grep -q '{0,1364,5,6,7,8}' "$work/out.inc" || ! grep -q '{0,511,-9}' "$work/out.inc"; then
  echo "FAILED: a good file of two codes and a set gave no rows"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the build refuses every bad pattern file and takes a good one"
