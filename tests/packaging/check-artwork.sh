#!/usr/bin/env bash
# The pictures the build painted (assets/generator) against the committed list of their SHA-256
# digests: every listed picture painted, byte for byte, and nothing painted that is not listed.
# The generator is deterministic on every processor (it keeps away from Qt's processor-dependent
# colour conversions), so a difference is a change of the generator, or of Qt, zlib, libjpeg or
# the title fonts; after an intended change, scripts/update-artwork-digests.sh writes the list
# again.
#   check-artwork.sh ARTWORK_DIR DIGESTS
set -euo pipefail
artwork="$1"
digests="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$digests" >"$work/listed.txt"
status=0
if ! (cd "$artwork" && sha256sum --check --strict --quiet "$work/listed.txt") >"$work/check.txt" 2>&1; then
  sed 's/^/FAIL: /' "$work/check.txt" >&2
  status=1
fi
# And nothing painted that the list does not know.
sed 's/^[0-9a-f]*  //' "$work/listed.txt" | LC_ALL=C sort >"$work/names.txt"
(cd "$artwork" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/painted.txt"
while IFS= read -r f; do
  echo "FAIL: $f is painted but not in $digests" >&2
  status=1
done < <(LC_ALL=C comm -13 "$work/names.txt" "$work/painted.txt")
if [ "$status" -ne 0 ]; then
  echo "(after an intended change of the generator: scripts/update-artwork-digests.sh)" >&2
  exit 1
fi
echo "artwork: all $(wc -l <"$work/names.txt") pictures as listed"
