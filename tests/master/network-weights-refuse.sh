#!/usr/bin/env bash
# The build's check of the network's weights (lumora-network-weights): a file the engine could not
# use stops the build with what is wrong and leaves no output for the next build to take as done;
# the committed file gives its arrays.
#   network-weights-refuse.sh LUMORA_NETWORK_WEIGHTS COMMITTED_WEIGHTS
set -euo pipefail
tool="$1"
good="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
size=$(stat -c %s "$good")

# refused MESSAGE: the tool must fail on $work/w.bin, saying MESSAGE.
refused() {
  local status=0
  rm -f "$work/out.inc"
  "$tool" "$work/w.bin" "$work/out.inc" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$1" "$work/err.txt" || [ -e "$work/out.inc" ]; then
    echo "FAILED: expected '$1', got status $status and: $(cat "$work/err.txt")"
    failures=$((failures + 1))
  fi
}
# A copy of the committed file with byte OFFSET set to VALUE (octal).
damaged() {
  cp "$good" "$work/w.bin"
  printf "\\$2" | dd of="$work/w.bin" bs=1 seek="$1" conv=notrunc status=none
}

printf 'LMNX' >"$work/w.bin"
refused 'not a network weight file'
damaged 8 101 # the dimension
refused 'another version or other dimensions'
damaged 1000 177 # an embedding
refused 'the checksum does not match'
head -c $((size - 100)) "$good" >"$work/w.bin"
refused 'the checksum does not match'

if ! "$tool" "$good" "$work/out.inc" || ! grep -q 'NetworkEmbedding\[\]' "$work/out.inc" ||
  ! grep -q 'NetworkB3\[\]' "$work/out.inc"; then
  echo "FAILED: the committed weights gave no arrays"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the build refuses damaged weight files and takes the committed one"
