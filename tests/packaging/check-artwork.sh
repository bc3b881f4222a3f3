#!/usr/bin/env bash
# Paints all artwork again with the generator and compares it with the committed pictures: the
# generator is deterministic and nobody changed it without painting again
# (scripts/make-artwork.sh). A picture passes when it is byte for byte the same or, failing that,
# when no pixel differs by more than 1 % in any channel: Qt's raster engine picks its blending code
# by the processor (SSE4, AVX2, AVX-512), and the last bit of an antialiased edge can differ from
# one machine to the next. A changed drawing differs by far more than that.
#   check-artwork.sh LUMORA_ARTGEN ASSETS_DIR
set -euo pipefail
artgen="$1"
assets="$2"
# The title fonts decide the board pictures' pixels.
for family in Z003 "AR PL UKai CN"; do
  if ! grep -qF "$family" <<<"$(fc-list : family)"; then
    echo "FAIL: font '$family' is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
# Whether two pictures differ in no pixel by more than 1 % in any channel (ImageMagick counts the
# pixels beyond that; it prints the count on standard error and fails on different sizes).
sameToTheLastBit() {
  local count
  count=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1) || [ "$count" = 0 ] || return 1
  [ "$count" = 0 ]
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$artgen" "$work" 2>/dev/null
status=0
while IFS= read -r f; do
  if [ ! -f "$assets/$f" ]; then
    echo "FAIL: $f is painted but not committed" >&2
    status=1
  elif ! cmp -s "$work/$f" "$assets/$f" && ! sameToTheLastBit "$work/$f" "$assets/$f"; then
    echo "FAIL: $f differs from what the generator paints now" >&2
    status=1
  fi
done < <(cd "$work" && find . -type f | sed 's|^\./||' | sort)
# And nothing committed beside the generator's sources that it no longer paints.
while IFS= read -r f; do
  if [ ! -f "$work/$f" ]; then
    echo "FAIL: $f is committed but no longer painted" >&2
    status=1
  fi
done < <(cd "$assets" && find . -type f -not -path './generator/*' | sed 's|^\./||' | sort)
count=$(cd "$work" && find . -type f | wc -l)
[ "$status" -eq 0 ] && echo "artwork: all $count pictures match"
exit "$status"
