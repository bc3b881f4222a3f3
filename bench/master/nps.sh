#!/usr/bin/env bash
# Nodes per second of the master level beside Rapfi's on the same positions: the 26 standard
# openings (15 x 15, rule 1), each searched to about the same number of nodes by both programs,
# one at a time. Each figure is the nodes the program reports (lumora-master-probe's count,
# Rapfi's "Node" message) over the processor time its process used, so that the load of the
# machine does not enter it (the start of each process is counted too, a small share at a
# million nodes). Rapfi is an outside program, not part of the repository; this script is not
# part of the tests.
#
# usage: bench/master/nps.sh PBRAIN_RAPFI [PROBE]
#   PROBE   lumora-master-probe (default build/bench/master/lumora-master-probe)
#   $NODES  nodes a position (default 1000000)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
rapfi=${1:?"usage: bench/master/nps.sh PBRAIN_RAPFI [PROBE]"}
probe=${2:-$root/build/bench/master/lumora-master-probe}
nodes=${NODES:-1000000}
requireExecutables nps "$rapfi" "$probe"
rapfi=$(realpath "$rapfi")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "nodes per processor second, about $nodes nodes a position, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %12s %12s\n' opening lumora rapfi
lumoraSum=0 rapfiSum=0 count=0
while read -r line; do
    # "x0,y0 x1,y1 x2,y2" as offsets from the centre: black, white, black.
    read -r -a v <<<"${line//,/ }"
    moves=() board=()
    for k in 0 1 2; do
        x=$((7 + v[2 * k])) y=$((7 + v[2 * k + 1]))
        letters=abcdefghijklmnopqrstuvwxyz
        moves+=("${letters:x:1}$((y + 1))")
        # White is to move: its stones are its own (1), black's the opponent's (2).
        board+=("$x,$y,$((k == 1 ? 1 : 2))")
    done
    # The probe prints "... nodes N M ms"; time(1) the processor seconds.
    /usr/bin/time -f '%U %S' -o "$work/time" "$probe" --rule exact --nodes "$nodes" \
        "${moves[@]}" >"$work/probe.txt"
    lumora=$(sed -nE 's/.* nodes ([0-9]+) .*/\1/p' "$work/probe.txt" |
        awk -v t="$(cat "$work/time")" '{ split(t, c, " "); printf "%d", $1 / (c[1] + c[2] + 1e-9) }')
    # Rapfi stops thinking at END: END goes only after its move.
    (
        cd "$work"
        coproc RAPFI { /usr/bin/time -f '%U %S' -o "$work/time" "$rapfi" 2>/dev/null; }
        printf '%s\n' "START 15" "INFO rule 1" "INFO timeout_match 0" "INFO timeout_turn 100000" \
            "INFO max_node $nodes" "BOARD" "${board[@]}" "DONE" >&"${RAPFI[1]}"
        while IFS= read -r -u "${RAPFI[0]}" reply; do
            echo "$reply"
            [[ $reply =~ ^[0-9]+,[0-9]+ ]] && break
        done >"$work/rapfi.txt"
        echo END >&"${RAPFI[1]}"
        wait "$RAPFI_PID" || true
    )
    rapfiNps=$(sed -nE 's/.*Node ([0-9.]+)([KMG]?).*/\1 \2/p' "$work/rapfi.txt" | tail -1 |
        awk -v t="$(cat "$work/time")" '{ split(t, c, " ");
            m = $2 == "K" ? 1e3 : $2 == "M" ? 1e6 : $2 == "G" ? 1e9 : 1;
            printf "%d", $1 * m / (c[1] + c[2] + 1e-9) }')
    printf '%-22s %12s %12s\n' "${moves[*]}" "$lumora" "${rapfiNps:-?}"
    lumoraSum=$((lumoraSum + lumora)) rapfiSum=$((rapfiSum + ${rapfiNps:-0})) count=$((count + 1))
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/bench/openings/std26.txt")
printf '%-22s %12d %12d\n' mean $((lumoraSum / count)) $((rapfiSum / count))
