#!/usr/bin/env bash
# How long 复盘 takes: lumora-analyze --review over a 60-move game at the default setting (a fixed
# number of nodes a position, about 0.3 s each), the way the review window analyses a game. Goal:
# under 25 s on a 2-core machine. Prints the review, then the wall time.
#
#   bench/review-time.sh [BUILD_DIR] [GAME]    (defaults: build, bench/review/game-60.wzq)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
game=${2:-$here/review/game-60.wzq}
program=$build/tools/analyze/lumora-analyze
if [[ ! -x $program ]]; then
  echo "review-time: $program not built (cmake --build $build --target lumora-analyze)" >&2
  exit 2
fi

start=$(date +%s.%N)
review=$("$program" --review "$game")
end=$(date +%s.%N)
printf '%s\n' "$review"
moves=$(grep -c '^move ' <<<"$review" || true)
seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
echo "review of $moves moves: $seconds s (goal: under 25 s)"
awk -v s="$seconds" 'BEGIN { exit !(s < 25) }' || { echo "review-time: over the goal" >&2; exit 1; }
