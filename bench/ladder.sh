#!/usr/bin/env bash
# The strength ladder of the master level: pbrain-lumora against Rapfi held to fixed depths and
# at full strength, in c-gomoku-cli, 15 x 15, rule 1 (exactly five) unless told, the 26
# standard openings played with both colours, one game at a time unless $CONCURRENCY says
# otherwise. Prints one row per rung: Rapfi's depth, the master's share of the points, and its
# wins, losses and draws. c-gomoku-cli and Rapfi are outside tools, not part of the repository,
# and this script is not part of the tests.
#
# usage: bench/ladder.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]
#   PBRAIN    pbrain-lumora (default build/tools/pbrain/pbrain-lumora)
#   $DEPTHS   Rapfi's depths, "full" for no limit (default "3 5 7 9 11 full")
#   $GAMES    games per rung (default 52: each opening with both colours)
#   $TC       c-gomoku-cli time control, match/turn seconds (default 0/0.2)
#   $SEED     the master's seed (default 5)
#   $RULE, $SIZE  c-gomoku-cli's rule (0 five or more, 1 exactly five, 4 renju) and board size
#             (default 1 and 15); the openings stay about the centre
#   $NODES    hold the master to this many nodes a move (with a fixed Rapfi depth and a long TC,
#             a rung that the load of the machine cannot distort)
#   $CONCURRENCY  games played at once (default 1; each takes a core while it thinks)
#   $OUT      keep the games (sgf) and the manager's output in this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
# shellcheck source=bench/forfeits.sh
source "$root/bench/forfeits.sh"
cli=${1:?"usage: bench/ladder.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]"}
rapfi=${2:?"usage: bench/ladder.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]"}
brain=${3:-$root/build/tools/pbrain/pbrain-lumora}
depths=${DEPTHS:-3 5 7 9 11 full}
games=${GAMES:-52}
tc=${TC:-0/0.2}
seed=${SEED:-5}
requireExecutables ladder "$cli" "$rapfi" "$brain"
cli=$(realpath "$cli")
rapfi=$(realpath "$rapfi")
brain=$(realpath "$brain")

rule=${RULE:-1}
size=${SIZE:-15}
useWorkFolder
writeStandardOpenings "$work/openings.txt"
# c-gomoku-cli names a brain by its file name, which must start with "pbrain-", and takes no
# arguments in its command: a wrapper gives them.
printf '#!/bin/sh\nexec "%s" --level master --seed %s "$@"\n' "$brain" "$seed" \
    >"$work/pbrain-master"
chmod +x "$work/pbrain-master"

echo "master${NODES:+ at $NODES nodes} against Rapfi: rule $rule, ${size}x${size}, $games games a rung, tc $tc, load $(cut -d' ' -f1-3 /proc/loadavg)"
rows=()
for depth in $depths; do
    dir="$work/depth-$depth"
    mkdir -p "$dir"
    masterEngine=(-engine name=master "cmd=$work/pbrain-master")
    [[ -n ${NODES:-} ]] && masterEngine+=("nodes=$NODES")
    rapfiEngine=(-engine name=rapfi "cmd=$rapfi")
    [[ $depth != full ]] && rapfiEngine+=("depth=$depth")
    status=0
    (cd "$dir" && "$cli" "${masterEngine[@]}" "${rapfiEngine[@]}" \
        -each "tc=$tc" -rule "$rule" -boardsize "$size" -games "$games" -repeat -concurrency "${CONCURRENCY:-1}" \
        -openings file="$work/openings.txt" type=offset order=sequential \
        -sgf games.sgf >out.txt 2>err.txt) || status=$?
    # "Score of master vs rapfi: W - L - D  [ratio] N"
    score=$(grep -E '^Score of master vs rapfi' "$dir/out.txt" | tail -1 || true)
    read -r wins losses draws < <(sed -E 's/.*: *([0-9]+) - ([0-9]+) - ([0-9]+).*/\1 \2 \3/' <<<"$score")
    played=$((wins + losses + draws))
    share=$(awk -v w="$wins" -v d="$draws" -v n="$played" \
        'BEGIN { printf "%.1f", n ? 100 * (w + d / 2) / n : 0 }')
    # Losses by time, crash or illegal move, by the player who lost (bench/forfeits.sh: a
    # failed start is put down to the engine that failed, not to the side to move).
    read -r masterFaults rapfiFaults < <(faultLosers "$dir/out.txt" "$dir/games.sgf" |
        awk '{ n[$1]++ } END { printf "%d %d\n", n["master"], n["rapfi"] }')
    row=$(printf '%-6s %6s %%   %d-%d-%d' "$depth" "$share" "$wins" "$losses" "$draws")
    [[ $status -ne 0 ]] && row+="   (manager exit $status)"
    [[ $masterFaults -ne 0 || $rapfiFaults -ne 0 ]] &&
        row+="   (lost on time/crash: master $masterFaults, rapfi $rapfiFaults)"
    echo "$row"
    rows+=("$row")
done

echo
echo "depth  score    W-L-D (master's)"
printf '%s\n' "${rows[@]}"
