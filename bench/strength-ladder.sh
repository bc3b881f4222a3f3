#!/usr/bin/env bash
# The ladder of 大师's strengths: level 9 (高级) against the lowest strength, then each strength
# against the one below it, in c-gomoku-cli, 15 x 15, rule 1 (exactly five), the 26 standard
# openings with both colours. Prints each pairing's score and Elo with its 95 % error bar, and the
# ladder's Elo from level 9 up (level 9 = 0, each step's Elo added to the one below; the error
# bars add up as the square root of the sum of their squares). c-gomoku-cli is an outside tool,
# not part of the repository, and this script is not part of the tests.
#
# usage: bench/strength-ladder.sh [PBRAIN]
#   PBRAIN         pbrain-lumora (default build/tools/pbrain/pbrain-lumora)
#   $STRENGTHS     the strengths, lowest first (default "0 20 40 60 80 100"); "L9" may start the
#                  list in place of the default start at level 9
#   $EXTRA         further pairings "LOWER:UPPER ..." played after the ladder and added to it
#                  as steps off the ladder's rung LOWER (default "80:90", the window's 业余四段;
#                  empty: none)
#   $GAMES         games a pairing (default 104: each opening twice with both colours)
#   $TC            c-gomoku-cli time control, match/turn seconds (default 0/0.2)
#   $NODES         hold both sides to this many nodes a move instead (level 9 ignores it), so
#                  that the load cannot distort the result; $TC then only guards the game
#   $CONCURRENCY   games played at once (default 4; each takes about a core)
#   $C_GOMOKU_CLI  the manager (default /work/opponents/c-gomoku-cli/src/c-gomoku-cli)
#   $OUT           keep the games (sgf) and the manager's output in this folder
# One command re-runs it: bench/strength-ladder.sh (about 10 minutes at 0.2 s with 4 games at
# once; TC=0/1 about 50 minutes with 3 at once). The strengths below 60 take a few milliseconds a
# move, the upper ones shares of the time, so a timed run counts only on a machine whose load
# stays below its cores; NODES= gives a run the load cannot touch.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
# shellcheck source=bench/forfeits.sh
source "$root/bench/forfeits.sh"
brain=${1:-$root/build/tools/pbrain/pbrain-lumora}
cli=${C_GOMOKU_CLI:-/work/opponents/c-gomoku-cli/src/c-gomoku-cli}
strengths=${STRENGTHS:-0 20 40 60 80 100}
games=${GAMES:-104}
tc=${TC:-0/0.2}
concurrency=${CONCURRENCY:-4}
requireExecutables strength-ladder "$cli" "$brain"
cli=$(realpath "$cli")
brain=$(realpath "$brain")

useWorkFolder
writeStandardOpenings "$work/openings.txt"
# c-gomoku-cli names a brain by its file name, which must start with "pbrain-", and takes no
# arguments in its command: a wrapper gives them. Each strength has a seed of its own, so that two
# strengths never draw alike.
wrapper() {
    local name=$1
    shift
    printf '#!/bin/sh\nexec "%s" %s "$@"\n' "$brain" "$*" >"$work/pbrain-$name"
    chmod +x "$work/pbrain-$name"
}
nameOf() { [[ $1 == L9 ]] && echo L9 || echo "s$1"; }
wrapper L9 --level 9 --seed 9
read -ra ladder <<<"$strengths"
[[ ${ladder[0]} == L9 ]] || ladder=(L9 "${ladder[@]}")
for s in "${ladder[@]}"; do
    [[ $s == L9 ]] || wrapper "s$s" --level master --strength "$s" --seed $((s + 11))
done
pairs=()
for ((i = 1; i < ${#ladder[@]}; ++i)); do pairs+=("${ladder[i - 1]}:${ladder[i]}"); done
for pair in ${EXTRA-80:90}; do
    for s in "${pair%%:*}" "${pair#*:}"; do
        [[ $s == L9 || -x $work/pbrain-s$s ]] ||
            wrapper "s$s" --level master --strength "$s" --seed $((s + 11))
    done
    pairs+=("$pair")
done

limit=("tc=$tc")
what="tc $tc"
if [[ -n ${NODES:-} ]]; then
    limit=("tc=0/30" "nodes=$NODES")
    what="$NODES nodes a move"
fi
echo "strength ladder: rule 1, 15x15, $games games a pairing, $what, concurrency $concurrency, load $(cut -d' ' -f1-3 /proc/loadavg)"

# results: "LOWER UPPER WINS LOSSES DRAWS FAULTS", the upper side's games.
results=()
for pair in "${pairs[@]}"; do
    lower=$(nameOf "${pair%%:*}")
    upper=$(nameOf "${pair#*:}")
    dir="$work/$lower-$upper"
    mkdir -p "$dir"
    status=0
    (cd "$dir" && "$cli" -engine "name=$upper" "cmd=$work/pbrain-$upper" \
        -engine "name=$lower" "cmd=$work/pbrain-$lower" \
        -each "${limit[@]}" -rule 1 -boardsize 15 -games "$games" -repeat \
        -concurrency "$concurrency" \
        -openings file="$work/openings.txt" type=offset order=sequential \
        -sgf games.sgf >out.txt 2>err.txt) || status=$?
    score=$(grep -E "^Score of $upper vs $lower" "$dir/out.txt" | tail -1 || true)
    read -r wins losses draws < <(sed -E 's/.*: *([0-9]+) - ([0-9]+) - ([0-9]+).*/\1 \2 \3/' <<<"${score:-: 0 - 0 - 0}")
    faults=$(faultLosers "$dir/out.txt" "$dir/games.sgf" | wc -l)
    [[ $status -ne 0 ]] && echo "$lower-$upper: manager exit $status" >&2
    echo "$upper vs $lower: $wins-$losses-$draws, faults $faults, load $(cut -d' ' -f1-3 /proc/loadavg)"
    results+=("$lower $upper $wins $losses $draws $faults")
done

echo
printf '%s\n' "${results[@]}" >"$work/results.txt"
python3 - "$work/results.txt" <<'EOF'
import math
import sys


def elo(p):
    p = min(max(p, 1e-4), 1 - 1e-4)
    return -400 * math.log10(1 / p - 1)


rungs = {"L9": (0.0, 0.0)}
print(f"{'step':<12} {'W-L-D':>11} {'score':>7} {'Elo':>6} {'+/-':>5}   {'from L9':>8} {'+/-':>5}  faults")
for line in open(sys.argv[1]):
    lower, upper, w, l, d, faults = line.split()
    w, l, d = int(w), int(l), int(d)
    n = w + l + d
    step = f"{lower}->{upper}"
    if n == 0:
        print(f"{step:<12} no games")
        continue
    p = (w + d / 2) / n
    se = math.sqrt((w * (1 - p) ** 2 + l * p**2 + d * (0.5 - p) ** 2) / n / n)
    e = elo(p)
    bar = (elo(p + 1.96 * se) - elo(p - 1.96 * se)) / 2
    base, baseBar = rungs.get(lower, (float("nan"), 0.0))
    total, totalBar = base + e, math.hypot(baseBar, bar)
    rungs.setdefault(upper, (total, totalBar))
    print(f"{step:<12} {f'{w}-{l}-{d}':>11} {100 * p:6.1f}% {e:+6.0f} {bar:5.0f}   {total:+8.0f} {totalBar:5.0f}  {faults}")
EOF
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
