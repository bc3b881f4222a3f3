#!/bin/sh
# Records what the computer players answer on fixed inputs, so that a change meant to keep
# behaviour can be checked byte for byte: record before, record after, compare.
#
#   bench/compare-outputs.sh BUILD_DIR OUT_DIR [--deep]
#   diff -r BEFORE_DIR AFTER_DIR
#
# Recorded: 大师's fixed-depth answers (depths 4 and 5; 7 as well with --deep, which takes
# minutes) on every bench position with its line and search figures, the timing left out; the
# classic levels 1, 5 and 9 with seeds 1 and 2; the behaviour signature and 大师's bench
# signature (its nodes under every rule); a node-bounded in-process match of 大师 against level
# 9; and scripted pbrain-lumora sessions with fixed seeds (the master level only where its
# answer does not depend on the clock), each command waiting for its answer as a manager's does
# (bench/brain-session.py).
set -eu

build=$1
out=$2
deep=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
analyze=$build/tools/analyze/lumora-analyze
brain=$build/tools/pbrain/pbrain-lumora
mkdir -p "$out"
cd "$root"

depths="4 5"
[ "$deep" = "--deep" ] && depths="4 5 7"
for depth in $depths; do
    "$analyze" --level master --depth "$depth" --candidates --trace bench/positions/*.wzq |
        sed 's/ ms [0-9]*//' >"$out/master-d$depth.txt"
done

for level in 1 5 9; do
    for seed in 1 2; do
        "$analyze" --level "$level" --seed "$seed" --candidates --trace bench/positions/*.wzq \
            >"$out/level$level-seed$seed.txt"
    done
done

"$build/bench/lumora-bench-signature" bench/positions >"$out/signature.txt"
"$build/bench/master/lumora-master-signature" bench/positions >"$out/master-signature.txt" 2>/dev/null

"$build/bench/master/lumora-master-match" --nodes 40000 --games 10 --verbose |
    grep -v '^slowest move' >"$out/master-match-nodes.txt"

# A game the brain plays from the opening, a BOARD block, a takeback and refused input.
session() {
    printf 'START 15\nBEGIN\nTURN 7,8\nTURN 8,8\nTURN 6,6\nTURN 9,9\nTURN 20,3\nTURN 7,7\n'
    printf 'BOARD\n7,7,2\n8,8,1\n7,8,2\n6,9,1\n7,9,2\nDONE\nTAKEBACK 7,8\nTURN 7,6\n'
    printf 'INFO rule 0\nSTART 15\nTURN 5,5\nTURN 6,6\nTURN 7,7\nTURN 4,4\n'
    printf 'INFO rule 1\nRESTART\nBEGIN\nTURN 0,0\nTURN 14,14\nTURN 0,14\n'
    printf 'START 20\nBEGIN\nABOUT\nEND\n'
}
for level in 1 5 9; do
    for seed in 1 2; do
        session | bench/brain-session.py "$brain" --level "$level" --seed "$seed" \
            >"$out/brain-L$level-seed$seed.txt"
    done
done

# The master level where no clock decides: sizes, rules, ABOUT, the swap2 opening stones (by
# evaluation only), a five to complete and a four to block.
master_session() {
    printf 'START 20\nABOUT\nINFO rule 4\nBEGIN\nINFO rule 0\nSTART 14\nBEGIN\nSTART 15\n'
    printf 'SWAP2BOARD\nDONE\nSTART 20\nSWAP2BOARD\nDONE\n'
    printf 'START 15\nBOARD\n3,3,1\n0,0,2\n4,3,1\n0,2,2\n5,3,1\n0,4,2\n6,3,1\n14,9,2\nDONE\n'
    printf 'BOARD\n3,3,2\n0,0,1\n4,3,2\n0,2,1\n5,3,2\n14,14,1\n6,3,2\nDONE\n'
    printf 'INFO rule 1\nBOARD\n1,1,2\n2,2,2\n3,3,2\n4,4,2\n9,9,1\n10,9,1\n11,9,1\n12,9,1\nDONE\n'
    printf 'END\n'
}
for seed in 1 2 3; do
    master_session | bench/brain-session.py "$brain" --seed "$seed" >"$out/brain-master-seed$seed.txt"
done
