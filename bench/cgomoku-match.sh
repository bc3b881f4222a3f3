#!/usr/bin/env bash
# Plays short matches of pbrain-lumora in c-gomoku-cli, the command-line tournament manager:
#   15 x 15, rule 1 (exactly five): the master level against desktop level 9;
#   20 x 20, rule 0 (five or more): the master level against itself (two seeds).
# Fails on any forfeit (time, crash), illegal move, ERROR or UNKNOWN reply, or a game that did
# not finish. c-gomoku-cli is an outside tool and is not part of the repository.
#
# usage: bench/cgomoku-match.sh [C_GOMOKU_CLI [PBRAIN]]
#   C_GOMOKU_CLI  path of the c-gomoku-cli binary (or $C_GOMOKU_CLI)
#   PBRAIN        path of pbrain-lumora (or $PBRAIN; default build/tools/pbrain/pbrain-lumora)
#   $GAMES        games per match, both colours of each opening (default 4)
#   $TC           c-gomoku-cli time control, match/turn seconds (default 60/1)
set -euo pipefail

cli=${1:-${C_GOMOKU_CLI:-}}
brain=${2:-${PBRAIN:-build/tools/pbrain/pbrain-lumora}}
games=${GAMES:-4}
tc=${TC:-60/1}
if [[ -z $cli || ! -x $cli ]]; then
    echo "cgomoku-match: give the c-gomoku-cli binary as the first argument or in C_GOMOKU_CLI" >&2
    exit 2
fi
if [[ ! -x $brain ]]; then
    echo "cgomoku-match: no pbrain-lumora at $brain" >&2
    exit 2
fi
cli=$(realpath "$cli")
brain=$(realpath "$brain")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Three-stone openings as offsets from the centre; each is played with both colours.
cat >"$work/openings.txt" <<'OPENINGS'
0,0, 1,0, 1,1
0,0, 1,1, -1,1
0,0, 2,0, 0,2
0,0, 1,-1, 2,0
OPENINGS

failed=0
skipped=""

# match NAME SIZE RULE ENGINE_A ENGINE_B
match() {
    local name=$1 size=$2 rule=$3 a=$4 b=$5
    local dir="$work/$name"
    mkdir -p "$dir"
    echo "== $name: ${size}x${size}, rule $rule, $games games, tc $tc"
    local status=0
    (cd "$dir" && "$cli" -engine name=A "cmd=$a" -engine name=B "cmd=$b" -each "tc=$tc" \
        -rule "$rule" -boardsize "$size" -games "$games" -repeat -debug -fatalerror \
        -openings file="$work/openings.txt" type=offset order=sequential \
        -sgf games.sgf >out.txt 2>err.txt) || status=$?
    grep -E '^\[[0-9]+\] (Load engine|Finished game)|^Score of' "$dir/out.txt" || true
    local finished
    finished=$(grep -c 'Finished game' "$dir/out.txt" || true)
    local problems
    problems=$(grep -hE 'illegal move|time forfeit|opponent crash|forbidden|output error|output unknown| timeout|crashed|exited' \
        "$dir/out.txt" "$dir/err.txt" || true)
    if [[ $status -ne 0 || $finished -ne $games || -n $problems ]]; then
        echo "FAILED $name: exit status $status, $finished of $games games finished"
        [[ -n $problems ]] && echo "$problems" | head -20
        tail -5 "$dir/err.txt" || true
        failed=1
    else
        echo "ok $name"
    fi
}

if echo END | "$brain" --level master >/dev/null 2>&1; then
    match fifteen-rule1 15 1 "$brain --level master --seed 1" "$brain --level 9 --seed 2"
    match twenty-rule0 20 0 "$brain --level master --seed 3" "$brain --level master --seed 4"
else
    # A build without the strong engine: the desktop levels play 15 x 15 only.
    match fifteen-rule1 15 1 "$brain --level 9 --seed 1" "$brain --level 5 --seed 2"
    skipped=" (20x20 skipped: this build has no master level)"
fi

if [[ $failed -ne 0 ]]; then
    echo "cgomoku-match: FAILED"
    exit 1
fi
echo "cgomoku-match: passed$skipped"
