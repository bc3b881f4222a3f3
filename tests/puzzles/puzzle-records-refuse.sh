#!/usr/bin/env bash
# The build's check of the puzzles (lumora-puzzle-records): a file with a faulty line stops the
# build with every such line and what is wrong there, and leaves no output for the next build to
# take as done; a good file gives its records.
#   puzzle-records-refuse.sh LUMORA_PUZZLE_RECORDS
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
good='1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 k8 line k8 l8 g8'

# refused TEXT MESSAGE...: the tool must fail on the file, saying every MESSAGE.
refused() {
  local text="$1" status=0
  shift
  printf '%b' "$text" >"$work/puzzles.txt"
  "$tool" "$work/puzzles.txt" "$work/out.inc" 2>"$work/err.txt" || status=$?
  local message ok=1
  for message in "$@"; do grep -qF -- "$message" "$work/err.txt" || ok=0; done
  if [ "$status" -ne 1 ] || [ "$ok" -ne 1 ] || [ -e "$work/out.inc" ]; then
    echo "FAILED: '$text' gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
refused 'lumora-puzzles 0\n' 'line 1: not a puzzle file'
refused "lumora-puzzles 1\n$good\n2 exact vcf 1 moves h8 answer\n" 'line 3: no line after the answer'
# Every faulty line is named, not only the first.
refused "lumora-puzzles 1\n$good\n2 exact vcf 1 moves h8 h8 answer g8 line g8\n# a comment\n1 freestyle vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 line g8 f8 k8\n" \
  'line 3: move 2 (h8) is on a stone' 'line 5: the id 1 of line 2 again'
refused "lumora-puzzles 1\n$good\n2 exact vcf 1 moves h8 o1 g8 o2 f8 o3 answer e8 line e8 d8 i8\n" \
  'line 3: the position of line 2 again'

# A good file of two puzzles: two records, their cells after them.
printf 'lumora-puzzles 1\n%s\n2 renju defend 1 moves h8 a1 i8 a2 j8 a3 o15 a4 answer a5 line a5\n' \
  "$good" >"$work/puzzles.txt"
if ! "$tool" "$work/puzzles.txt" "$work/out.inc" ||
  ! grep -q 'std::array<PuzzleRecord, 2>' "$work/out.inc"; then
  echo "FAILED: a good file of two puzzles gave no two records"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the build refuses every faulty puzzle file and takes a good one"
