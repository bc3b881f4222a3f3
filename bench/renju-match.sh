#!/usr/bin/env bash
# Renju (Gomocup rule 4) matches of pbrain-lumora's master level in c-gomoku-cli, which judges
# black's forbidden moves itself (a forbidden move loses, "Black play forbidden move - ..."):
#   self    the master level against itself, rule 4, every standard opening with both colours;
#   rapfi4  the master level against Rapfi, rule 4, the same;
#   and, with RAPFI_SHARE=1, the share of points against Rapfi at 0.2 s a move under rule 1 and
#   under rule 4 (share1, share4).
# Prints each match's score, its forbidden moves and time forfeits by player, and any protocol
# error; fails when the master level played a forbidden move or lost on time, or a game went
# wrong. c-gomoku-cli and Rapfi are outside tools, not part of the repository.
#
# usage: bench/renju-match.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]
#   $ROUNDS       rounds of the 52 games (26 openings, both colours) per match (default 2)
#   $GAMES        games per round in place of 52 (a quick look)
#   $TC           time control of the self and rapfi4 matches, match/turn seconds (default 0/0.1)
#   $CONCURRENCY  games played at once (default 1; each takes a core while it thinks)
#   $RAPFI_SHARE  1: also the rule 1 / rule 4 matches against Rapfi at 0/0.2 (one round each)
#   $MATCHES      the matches to play, by name (default "self rapfi4"; RAPFI_SHARE adds the
#                 other two)
#   $SHARE_ROUNDS rounds of share1 and share4 (default 1)
#   $OUT          folder for the logs and SGF files (default: a temporary one, removed)
set -euo pipefail

cli=${1:?"usage: bench/renju-match.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]"}
rapfi=${2:?"usage: bench/renju-match.sh C_GOMOKU_CLI PBRAIN_RAPFI [PBRAIN]"}
brain=${3:-build/tools/pbrain/pbrain-lumora}
rounds=${ROUNDS:-2}
games=${GAMES:-52}
tc=${TC:-0/0.1}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
# shellcheck source=bench/forfeits.sh
source "$root/bench/forfeits.sh"
requireExecutables renju-match "$cli" "$rapfi" "$brain"
cli=$(realpath "$cli")
rapfi=$(realpath "$rapfi")
brain=$(realpath "$brain")

useWorkFolder
writeStandardOpenings "$work/openings.txt"
failed=0

# match NAME RULE TC ROUNDS ENGINE_A_NAME ENGINE_A ENGINE_B_NAME ENGINE_B
match() {
    local name=$1 rule=$2 tc=$3 rounds=$4 an=$5 a=$6 bn=$7 b=$8
    local dir="$work/$name"
    mkdir -p "$dir"
    echo "== $name: 15x15, rule $rule, $rounds x $games games, tc $tc"
    local start=$SECONDS status=0
    (cd "$dir" && "$cli" -engine "name=$an" "cmd=$a" -engine "name=$bn" "cmd=$b" \
        -each "tc=$tc" -rule "$rule" -boardsize 15 -games "$games" -rounds "$rounds" -repeat \
        -concurrency "${CONCURRENCY:-1}" -openings file="$work/openings.txt" type=offset order=sequential \
        -sgf games.sgf >out.txt 2>err.txt) || status=$?
    grep -E '^Score of' "$dir/out.txt" | tail -1 || true
    local finished forbidden problems
    finished=$(grep -c 'Finished game' "$dir/out.txt" || true)
    echo "finished games: $finished in $((SECONDS - start)) s"
    forbidden=$(forbiddenByPlayer "$dir/out.txt")
    echo "forbidden moves by player: ${forbidden:-none}"
    # Rapfi answers some commands with "Unknown command", which c-gomoku-cli reports as its
    # output error: that is Rapfi's, not a fault of the game.
    # Who lost on time, by crash or by an illegal move (bench/forfeits.sh: a failed start is
    # put down to the engine that failed, not to the side to move).
    local forfeits
    forfeits=$(faultLosers "$dir/out.txt" "$dir/games.sgf" | sort | uniq -c || true)
    echo "time forfeits and crashes by player: ${forfeits:-none}"
    problems=$(grep -hE 'illegal move|crash|output error|output unknown|exited' \
        "$dir/out.txt" "$dir/err.txt" | grep -v 'engine rapfi output error' || true)
    if grep -qE ' (master|master2)$' <<<"$forfeits"; then
        problems+=$'\n'"the master level lost on time"
    fi
    if [[ -n $problems ]]; then
        echo "problems:"
        echo "$problems" | head -10
    fi
    if [[ $status -ne 0 || $finished -ne $((games * rounds)) || -n $problems ]] ||
        grep 'forbidden move' "$dir/out.txt" | grep -qE '\((master|master2) vs'; then
        echo "FAILED $name"
        failed=1
    else
        echo "ok $name"
    fi
}

master="$brain --level master"
matches=${MATCHES:-self rapfi4}
if [[ ${RAPFI_SHARE:-0} == 1 ]]; then matches+=" share1 share4"; fi
for name in $matches; do
    case $name in
    self) match self 4 "$tc" "$rounds" master "$master --seed 1" master2 "$master --seed 2" ;;
    rapfi4) match rapfi4 4 "$tc" "$rounds" master "$master --seed 3" rapfi "$rapfi" ;;
    share1) match share1 1 0/0.2 "${SHARE_ROUNDS:-1}" master "$master --seed 5" rapfi "$rapfi" ;;
    share4) match share4 4 0/0.2 "${SHARE_ROUNDS:-1}" master "$master --seed 5" rapfi "$rapfi" ;;
    *)
        echo "renju-match: no match named $name (self, rapfi4, share1, share4)" >&2
        exit 2
        ;;
    esac
done

if [[ $failed -ne 0 ]]; then
    echo "renju-match: FAILED"
    exit 1
fi
echo "renju-match: ok"
