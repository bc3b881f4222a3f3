#!/usr/bin/env bash
# The renju book's maker on the committed book: the first position of each round, searched
# again, gives the committed entry to the letter; bad openings and books fail with a clear
# message.
#   book-reproduces.sh LUMORA_TUNE SOURCE_DIR
set -euo pipefail
tune="$1"
root="$2"
openings="$root/bench/openings/std26.txt"
book="$root/ai/master/renju_book.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# The nodes the committed book was made with, from its comment.
nodes=$(sed -nE 's/^#.*lumora-tune book, ([0-9]+) nodes a position.*/\1/p' "$book" | head -n 1)
if [[ -z $nodes ]]; then
  echo "FAILED: $book does not say its nodes"
  exit 1
fi
# The book's entries as the maker writes them, black's stones in full on every line.
awk 'NR > 1 && NF && !/^#/ { if ($1 == "=") $1 = black; else black = $1; print }' "$book" \
  >"$work/entries.txt"
# One position of a round (the first of a thousand parts) and its entry in the book.
check() {
  "$tune" book --openings "$openings" --nodes "$nodes" "$@" --part 0 --parts 1000 \
    >"$work/entry.txt" 2>/dev/null
  if ! grep -qxFf "$work/entry.txt" "$work/entries.txt"; then
    echo "FAILED: '$(cat "$work/entry.txt")' ($*) is not in $book"
    failures=$((failures + 1))
  fi
}
# entries PATTERN...: a book file of the book's entries whose black and white stones match one
# of the patterns (as 'BLACK WHITE'), in $work/known.txt.
entries() {
  local pattern
  echo "lumora-book 1" >"$work/known.txt"
  for pattern in "$@"; do grep -E "^$pattern " "$work/entries.txt" >>"$work/known.txt" || true; done
}
# Black's rounds: after the opening and white's fourth stone; the second follows the first (six
# stones), the third both, through positions black has not won (eight stones).
check
entries '[a-o]{4} [a-o]{4}'
check --book "$work/known.txt"
entries '[a-o]{4} [a-o]{4}' '[a-o]{6} [a-o]{6}'
check --book "$work/known.txt" --stop-at-score 29000
# White's: after the opening itself (three stones), then five and seven.
check --side white
entries '[a-o]{4} [a-o]{2}'
check --side white --book "$work/known.txt"
entries '[a-o]{4} [a-o]{2}' '[a-o]{6} [a-o]{4}'
check --side white --book "$work/known.txt" --stop-at-score 29000

# bad ARGUMENTS... EXPECTED_MESSAGE: the maker must refuse them with status 2.
bad() {
  local message="${*: -1}" status=0
  "$tune" book --nodes 1 "${@:1:$#-1}" >/dev/null 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$message" "$work/err.txt"; then
    echo "FAILED: book $* gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
printf '0,0 0,-1\n' >"$work/short.txt"
printf 'lumora-book 1\nhh hg\n' >"$work/broken.txt"
printf '    {"hh", "hg", "ih"},\n' >"$work/old.inc"
bad 'book needs --openings FILE'
bad --openings "$work/none.txt" "cannot read $work/none.txt"
bad --openings "$work/short.txt" 'line 1: an opening is three different cells'
bad --openings "$openings" --book "$work/broken.txt" 'line 2: not an entry'
bad --openings "$openings" --book "$work/old.inc" 'line 1: not a book file'
bad --openings "$openings" --part 2 --parts 2 '--part must be below --parts'
bad --openings "$openings" --side red '--side must be black or white'

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the book's maker gives the committed entries"
