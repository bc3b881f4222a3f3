#!/usr/bin/env bash
# The master level on several threads against itself on one, at equal time: c-gomoku-cli,
# 15 x 15, rule 1, the 26 standard openings in random order with both colours, a fixed number of
# games (no early stop, so that the score is an estimate and not a test's decision). The load of
# the machine is sampled every 30 s while the games run and printed with the result: a timed
# match counts only while the load stays below the cores, and a game of a 4-thread brain needs
# four of them. c-gomoku-cli is an outside tool; this script is not part of the tests.
#
# usage: bench/threads-match.sh [PBRAIN [OLD_PBRAIN]]
#   PBRAIN         the brain on $THREADS threads (default build/tools/pbrain/pbrain-lumora)
#   OLD_PBRAIN     the brain on one thread (default PBRAIN)
#   $THREADS       the first brain's threads (default 4)
#   $TC            c-gomoku-cli time control (default 0/0.2: 0.2 s a move)
#   $GAMES         games (default 208: each opening four times, twice with each colour)
#   $CONCURRENCY   games played at once (default 1)
#   $C_GOMOKU_CLI  the manager (default /work/opponents/c-gomoku-cli/src/c-gomoku-cli)
#   $OUT           keep the games, the manager's output and the load samples in this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
# shellcheck source=bench/forfeits.sh
source "$root/bench/forfeits.sh"
new=${1:-$root/build/tools/pbrain/pbrain-lumora}
old=${2:-$new}
threads=${THREADS:-4}
cli=${C_GOMOKU_CLI:-/work/opponents/c-gomoku-cli/src/c-gomoku-cli}
requireExecutables threads-match "$cli" "$new" "$old"
cli=$(realpath "$cli")
useWorkFolder
writeStandardOpenings "$work/openings.txt"
printf '#!/bin/sh\nexec "%s" --level master --seed 7 --threads %s "$@"\n' "$(realpath "$new")" \
    "$threads" >"$work/pbrain-threads"
printf '#!/bin/sh\nexec "%s" --level master --seed 7 --threads 1 "$@"\n' "$(realpath "$old")" \
    >"$work/pbrain-one"
chmod +x "$work/pbrain-threads" "$work/pbrain-one"

echo "threads-match: $threads threads against 1, tc ${TC:-0/0.2}, load $(cut -d' ' -f1-3 /proc/loadavg)"
(while true; do
    cut -d' ' -f1 /proc/loadavg
    sleep 30
done) >"$work/load.txt" &
sampler=$!
cd "$work"
"$cli" -engine name=threads cmd="$work/pbrain-threads" -engine name=one cmd="$work/pbrain-one" \
    -each tc="${TC:-0/0.2}" -rule 1 -boardsize 15 -games "${GAMES:-208}" -repeat \
    -concurrency "${CONCURRENCY:-1}" -openings file="$work/openings.txt" type=offset \
    order=random -sgf games.sgf >out.txt 2>err.txt || true
kill "$sampler"
grep -E '^(Score of|Elo)' out.txt | tail -2
sort -n load.txt | sed -n '1p;$p' | paste -sd' ' | sed 's/^/load sampled, least and most: /'
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
faults=$(faultLosers out.txt games.sgf | sort | uniq -c | paste -sd' ')
echo "lost on time, by a crash or an illegal move: ${faults:-none}"
