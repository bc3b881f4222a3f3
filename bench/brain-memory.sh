#!/bin/sh
# The peak memory of pbrain-lumora under a manager's memory limit: a short game at 200 ms a move
# after INFO max_memory, measured by /usr/bin/time -v (maximum resident set size). Each command
# waits for its answer, as a manager's does (bench/brain-session.py).
#
#   bench/brain-memory.sh [PBRAIN] [MAX_MEMORY_BYTES...]
#
# Defaults: build/tools/pbrain/pbrain-lumora, limits of 1 byte, 8 MB (8000000), 16 MB, 20 MB,
# 40 MB and none (0). Prints one line per limit with the least memory the brain said it needs
# when the limit is below that (its MESSAGE), and fails when the peak is above a limit the brain
# took without a word.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
brain=${1:-$root/build/tools/pbrain/pbrain-lumora}
[ $# -gt 0 ] && shift
limits=${*:-1 8000000 16000000 20000000 40000000 0}
[ -x "$brain" ] || { echo "brain-memory.sh: no program $brain" >&2; exit 2; }
replies=$(mktemp)
trap 'rm -f "$replies"' EXIT

session() {
    printf 'START 15\nINFO max_memory %s\nINFO timeout_turn 200\nBEGIN\n' "$1"
    for move in 7,8 8,8 6,6 9,6 5,9 10,5 8,10 6,9 9,9 4,7; do printf 'TURN %s\n' "$move"; done
    printf 'START 15\nSWAP2BOARD\nDONE\nEND\n'
}

status=0
for limit in $limits; do
    report=$(session "$limit" | "$root/bench/brain-session.py" /usr/bin/time -v "$brain" --seed 1 \
        2>&1 >"$replies")
    kb=$(printf '%s\n' "$report" | sed -n 's/.*Maximum resident set size (kbytes): //p')
    bytes=$((kb * 1024))
    least=$(sed -n 's/^MESSAGE max_memory [0-9]* is less than the \([0-9]*\) bytes.*/\1/p' \
        "$replies" | head -1)
    verdict=ok
    if [ -n "$least" ]; then
        verdict="below the $((least / 1000)) kB the brain said it needs"
    elif [ "$limit" -gt 0 ] && [ "$bytes" -gt "$limit" ]; then
        verdict="OVER THE LIMIT"
        status=1
    fi
    echo "max_memory $limit: peak $((bytes / 1000)) kB ($kb KiB) $verdict"
done
exit $status
