#!/usr/bin/env bash
# Paints all artwork again with the generator and compares it byte for byte with the committed
# pictures: the generator is deterministic and nobody changed it without painting again
# (scripts/make-artwork.sh).
#   check-artwork.sh LUMORA_ARTGEN ASSETS_DIR
set -euo pipefail
artgen="$1"
assets="$2"
# The title fonts decide the board pictures' pixels.
for family in Z003 "AR PL UKai CN"; do
  if ! fc-list : family | grep -qF "$family"; then
    echo "FAIL: font '$family' is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$artgen" "$work" 2>/dev/null
status=0
while IFS= read -r f; do
  if [ ! -f "$assets/$f" ]; then
    echo "FAIL: $f is painted but not committed" >&2
    status=1
  elif ! cmp -s "$work/$f" "$assets/$f"; then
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
[ "$status" -eq 0 ] && echo "artwork: all $count pictures identical"
exit "$status"
