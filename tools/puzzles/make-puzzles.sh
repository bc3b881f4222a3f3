#!/usr/bin/env bash
# Makes the puzzles shipped with Lumora (game/puzzles/puzzles.txt) with lumora-puzzles: 大师's games
# against itself under each rule (seeded, a fixed number of nodes a move) and its games against
# Rapfi kept in tools/puzzles/games/, each judged where a puzzle may lie (lumora-puzzles find),
# then a set of at most PER_GRADE puzzles of each rule, kind and grade chosen from all of them
# (lumora-puzzles choose), leaving out the positions of tools/puzzles/rejected.txt. Every search
# is bounded by nodes: the same build makes the same set.
#
# rejected.txt holds the puzzles whose answers did not hold when the set was played out against
# 大师 (bench/puzzles/playout.sh), or, as a second opinion, after which Rapfi found the attacker a
# mate: after a change to the judge or the games, play the new set out, add what fails there,
# and choose again (OUT keeps the runs of find, so that choose alone can be run again).
#
# usage: tools/puzzles/make-puzzles.sh [LUMORA_PUZZLES [OUTPUT]]
#   LUMORA_PUZZLES  the program (default build/tools/puzzles/lumora-puzzles)
#   OUTPUT          the puzzle file to write (default game/puzzles/puzzles.txt)
#   $JOBS           runs of find at once, niced (default 8)
#   $PER_GRADE      puzzles of each rule, kind and grade at most (default 8)
#   $OUT            folder for each run's puzzles and reasons (default: a temporary one)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$(realpath "${1:-$root/build/tools/puzzles/lumora-puzzles}")
output=${2:-$root/game/puzzles/puzzles.txt}
jobs=${JOBS:-8}
perGrade=${PER_GRADE:-8}
games=$root/tools/puzzles/games
if [[ ! -x $tool ]]; then
    echo "make-puzzles: $tool is not an executable program" >&2
    exit 2
fi
if [[ -n ${OUT:-} ]]; then
    work=$(realpath -m "$OUT")
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

# The runs of find, one a line: a name, then its options. Self-play at 300 nodes a move blunders
# often, at 3000 less; the games against Rapfi are long and hard. Rapfi plays no Lumora rule:
# its exact-five games serve Lumora's rule too, judged again under it. Exact five has seeds of
# its own: from the same seeds its games would be Lumora's, which differ only where a six does.
parts=4
runs() {
    local rule k seed
    for rule in lumora exact freestyle renju; do
        seed=$([[ $rule == exact ]] && echo 200000 || echo 0)
        for ((k = 0; k < parts; k++)); do
            echo "self300-$rule-$k --rule $rule --self-play 200 --first-seed $((seed + 1)) --nodes 300 --part $k --parts $parts"
            echo "self3000-$rule-$k --rule $rule --self-play 200 --first-seed $((seed + 100001)) --nodes 3000 --part $k --parts $parts"
        done
    done
    for ((k = 0; k < 4; k++)); do
        echo "rapfi-lumora-$k --rule lumora --games $games/rapfi-exact.txt --part $k --parts 4"
        echo "rapfi-exact-$k --rule exact --games $games/rapfi-exact.txt --part $k --parts 4"
        echo "rapfi-freestyle-$k --rule freestyle --games $games/rapfi-freestyle.txt --part $k --parts 4"
        echo "rapfi-renju-$k --rule renju --games $games/rapfi-renju.txt --part $k --parts 4"
    done
}

start=$SECONDS
export tool work
runs | xargs -P "$jobs" -L 1 bash -c \
    'name=$0; nice "$tool" find "$@" >"$work/$name.txt" 2>"$work/$name.err"'
found=()
while read -r name _; do found+=("$work/$name.txt"); done < <(runs)
# The positions whose answers the playing-out bench (bench/puzzles/playout.sh) refuted.
"$tool" choose --per-grade "$perGrade" --exclude "$root/tools/puzzles/rejected.txt" "${found[@]}" \
    >"$work/chosen.txt"
{
    head -n 1 "$work/chosen.txt"
    echo "# 习题 shipped with Lumora, one a line (game/puzzles/puzzle.h): made by"
    echo "# tools/puzzles/make-puzzles.sh (lumora-puzzles find and choose, at most $perGrade"
    echo "# puzzles of each rule, kind and grade); not to be edited by hand."
    tail -n +2 "$work/chosen.txt"
} >"$output"
echo "make-puzzles: $(cat "${found[@]}" | grep -vc -e '^#' -e '^lumora-puzzles') puzzles found," \
    "$(($(wc -l <"$work/chosen.txt") - 1)) chosen, in $((SECONDS - start)) s"
