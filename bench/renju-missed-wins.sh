#!/usr/bin/env bash
# Whether the master level as white lets a forced win go in renju games, in particular a win by
# forcing black onto a forbidden point: reviews every game of a bench/renju-match.sh run in which
# a master plays white (lumora-analyze --review --rule renju) and counts white's moves marked
# 错过必胜 (missed forced win), the three opening stones left out.
#
# usage: bench/renju-missed-wins.sh MATCH_OUT_DIR [LUMORA_ANALYZE]
#   MATCH_OUT_DIR   the $OUT folder of bench/renju-match.sh (its */games.sgf are read)
#   $REVIEW_MS      time of the review for each position (default 100)
#   $CONFIRM_MS     time of the second look at each move the review marks (default 2000): the
#                   position after the move is searched again, and when black, to move there,
#                   is shown lost, white kept its win by another way than the review's, and the
#                   move is not counted (listed as "kept the win")
set -euo pipefail

# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"
out=${1:?"usage: bench/renju-missed-wins.sh MATCH_OUT_DIR [LUMORA_ANALYZE]"}
analyze=${2:-build/tools/analyze/lumora-analyze}
ms=${REVIEW_MS:-100}
confirm_ms=${CONFIRM_MS:-2000}
requireExecutables renju-missed-wins "$analyze"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

games=0 missed=0
for sgf in "$out"/*/games.sgf; do
    [[ -f $sgf ]] || continue
    match=$(basename "$(dirname "$sgf")")
    # One file for each game of the collection, named MATCH-N.sgf.
    awk -v dir="$work" -v match_name="$match" '
        /^\(;/ { n++; file = sprintf("%s/%s-%03d.sgf", dir, match_name, n) }
        n { print > file }' "$sgf"
done
for game in "$work"/*.sgf; do
    [[ -f $game ]] || continue
    grep -qE 'PW\[master2?\]' "$game" || continue
    # Only renju games (a RAPFI_SHARE run also leaves rule 1 games in the folder).
    grep -qF 'RU[4]' "$game" || continue
    games=$((games + 1))
    # White's moves have even numbers; the first three stones are the opening's.
    found=$("$analyze" --review --rule renju --time "$ms" "$game" |
        awk '$1 == "move" && $2 > 3 && $2 % 2 == 0 && $NF == "错过必胜" { print "  move " $2 " " $3 " " $4 }')
    [[ -n $found ]] || continue
    while read -r _ number column row; do
        # The game up to and with the move; black to move there. A score beyond the forced
        # bound (29000 of 30000) against black: white still wins.
        prefix="$work/prefix.sgf"
        { printf '(;FF[4]GM[4]SZ[15]RU[4]'; grep -oE ';[BW]\[[a-o]{2}\]' "$game" |
            head -n "$number" | tr -d '\n'; printf ')\n'; } >"$prefix"
        score=$("$analyze" --level master --rule renju --time "$confirm_ms" --trace "$prefix" |
            awk '$1 == "search" { score = $5 } END { print score + 0 }')
        if ((score <= -29000)); then
            echo "$(basename "$game"): move $number $column $row kept the win (black lost after it)"
        else
            echo "$(basename "$game"): white missed a forced win"
            echo "  move $number $column $row"
            missed=$((missed + 1))
        fi
    done <<<"$found"
done
echo "games with master as white: $games; white's missed forced wins: $missed"
