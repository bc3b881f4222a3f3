#!/usr/bin/env bash
# A sequential probability ratio test of one pbrain-lumora master level against another, node-
# limited so that the load of the machine cannot distort it: c-gomoku-cli, 15 x 15, rule 1,
# the 26 standard openings in random order with both colours, one game at a time (or
# $CONCURRENCY: node limits keep the games alike however many run at once), H0: elo 0
# against H1: elo $ELO1. Stops when the test decides or after $GAMES games. c-gomoku-cli is an
# outside tool; this script is not part of the tests.
#
# usage: bench/sprt.sh NEW_BRAIN OLD_BRAIN [NODES]
#   NODES          node limit per move (default 100000)
#   $C_GOMOKU_CLI  the manager (default /work/opponents/c-gomoku-cli/src/c-gomoku-cli)
#   $GAMES         most games (default 1000)
#   $ELO0 $ELO1    the hypotheses (default 0 and 10)
#   $RULE          c-gomoku-cli's rule number (default 1; 4 is renju)
#   $CONCURRENCY   games played at once (default 1)
#   $NEW_ARGS $OLD_ARGS  extra arguments of each brain (e.g. "--seed 3")
#   $TC            seconds a move: timed games instead of node-limited ones (NODES is then
#                  ignored); the result then depends on the load, so keep the machine quiet
#   $CLOCK         a game clock in c-gomoku-cli's form, MATCH+INCREMENT in seconds (e.g.
#                  20+0.2): timed games under it (NODES and TC are then ignored; as timed as TC)
#   $OPENINGS      an openings file in c-gomoku-cli's offset form in place of the standard
#                  26 (e.g. tools/tune/data/balanced-openings.txt: 500 openings, so that long
#                  node-limited matches do not play the same games again)
#   $OUT           keep the games and the manager's output in this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
# shellcheck source=bench/forfeits.sh
source "$root/bench/forfeits.sh"
new=${1:?"usage: bench/sprt.sh NEW_BRAIN OLD_BRAIN [NODES]"}
old=${2:?"usage: bench/sprt.sh NEW_BRAIN OLD_BRAIN [NODES]"}
nodes=${3:-100000}
cli=${C_GOMOKU_CLI:-/work/opponents/c-gomoku-cli/src/c-gomoku-cli}
requireExecutables sprt "$cli" "$new" "$old"
cli=$(realpath "$cli")
useWorkFolder
if [[ -n ${OPENINGS:-} ]]; then
    cp "$OPENINGS" "$work/openings.txt"
else
    writeStandardOpenings "$work/openings.txt"
fi
printf '#!/bin/sh\nexec "%s" --level master --seed 7 %s "$@"\n' "$(realpath "$new")" \
    "${NEW_ARGS:-}" >"$work/pbrain-new"
printf '#!/bin/sh\nexec "%s" --level master --seed 7 %s "$@"\n' "$(realpath "$old")" \
    "${OLD_ARGS:-}" >"$work/pbrain-old"
chmod +x "$work/pbrain-new" "$work/pbrain-old"

limit=(tc=0/30 nodes="$nodes")
what="$nodes nodes a move"
if [[ -n ${TC:-} ]]; then
    limit=(tc=0/"$TC")
    what="$TC s a move"
fi
if [[ -n ${CLOCK:-} ]]; then
    limit=(tc="$CLOCK")
    what="a game clock of $CLOCK s"
fi
echo "sprt: new $new, old $old, $what, load $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$work"
"$cli" -engine name=new cmd="$work/pbrain-new" -engine name=old cmd="$work/pbrain-old" \
    -each "${limit[@]}" -rule "${RULE:-1}" -boardsize 15 -games "${GAMES:-1000}" \
    -repeat -concurrency "${CONCURRENCY:-1}" \
    -sprt elo0="${ELO0:-0}" elo1="${ELO1:-10}" alpha=0.05 beta=0.05 \
    -openings file="$work/openings.txt" type=offset order=random \
    -sgf games.sgf >out.txt 2>err.txt || true
grep -E '^(Score of|Elo|SPRT|LOS)' out.txt | tail -4
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
# (grep -c fails when it counts none, which is no failure here.)
{ grep -cE 'time forfeit|crash|illegal move' out.txt || true; } |
    sed 's/^/forfeits, crashes, illegal moves: /'
forbidden=$(forbiddenByPlayer out.txt)
echo "forbidden moves by player: ${forbidden:-none}"
