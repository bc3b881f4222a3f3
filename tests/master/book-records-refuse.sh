#!/usr/bin/env bash
# The build's check of the renju book (lumora-book-records): a book the engine could not use to
# the last entry stops the build with the line and what is wrong there, and leaves no output for
# the next build to take as done; a good book gives its records.
#   book-records-refuse.sh LUMORA_BOOK_RECORDS
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# refused BOOK_TEXT MESSAGE: the tool must fail on the book, saying MESSAGE.
refused() {
  local status=0
  printf '%b' "$1" >"$work/book.txt"
  "$tool" "$work/book.txt" "$work/out.inc" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$2" "$work/err.txt" || [ -e "$work/out.inc" ]; then
    echo "FAILED: '$1' gave status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
refused 'lumora-book 0\n' 'line 1: not a book file'
refused 'lumora-book 1\nhh hg ih 0\n' 'line 2: not an entry'
refused 'lumora-book 1\nhh hg ih 0 0\nhhih hg hh 0 0\n' 'line 3: the move on a stone'
refused 'lumora-book 1\nhh hh ii 0 0\n' 'line 2: a stone twice'
refused 'lumora-book 1\nhhihjj hg kk 0 0\n' "line 2: black's and white's stones do not take turns"
# The mirror image of a position is the same position.
refused 'lumora-book 1\nhh hg ih 0 0\n# another\nhh ig hg 0 0\n= gh jj 0 0\n' \
  'line 5: the position of line 2 again'

# Keys of three bytes and two (the stones and the colours' separator), a move each.
printf 'lumora-book 1\nhh hg ih 0 0\njg - hh 0 0\n' >"$work/book.txt"
if ! "$tool" "$work/book.txt" "$work/out.inc" ||
  ! grep -q 'std::array<std::uint8_t, 8>' "$work/out.inc"; then
  echo "FAILED: a good book of two positions gave no records of 4 bytes each"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the build refuses every bad book and takes a good one"
