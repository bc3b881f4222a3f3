#!/bin/sh
# How long pbrain-lumora takes to answer SWAP2BOARD on an empty board, where a manager at a fast
# swap2 time control waits for the opening stones within the turn limit: each answer timed on
# its own, through pipes, the brain started once.
#
#   bench/swap2-timing.sh [PBRAIN] [TURN_MS] [ANSWERS]
#
# Defaults: build/tools/pbrain/pbrain-lumora, a turn limit of 100 ms, 20 answers. Prints every
# answer's time, then the slowest and the median, and fails when an answer is late (slower than
# the turn limit).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
brain=${1:-$root/build/tools/pbrain/pbrain-lumora}
turn=${2:-100}
answers=${3:-20}
[ -x "$brain" ] || { echo "swap2-timing.sh: no program $brain" >&2; exit 2; }

python3 - "$brain" "$turn" "$answers" <<'PY'
import subprocess, sys, time

brain, turn, answers = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
p = subprocess.Popen([brain, "--seed", "1"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     text=True, bufsize=1)

def ask(lines):
    start = time.perf_counter()
    p.stdin.write("".join(line + "\n" for line in lines))
    p.stdin.flush()
    reply = p.stdout.readline().strip()
    return reply, (time.perf_counter() - start) * 1000

ask([f"INFO timeout_turn {turn}", "START 15"])
ask(["BEGIN"])  # the first move, which makes the search table
ask(["START 15"])
times = []
for k in range(answers):
    reply, ms = ask(["SWAP2BOARD", "DONE"])
    times.append(ms)
    print(f"answer {k + 1}: {reply}  {ms:.1f} ms")
p.stdin.write("END\n")
p.stdin.flush()
p.wait()
times.sort()
print(f"slowest {times[-1]:.1f} ms, median {times[len(times) // 2]:.1f} ms, turn limit {turn} ms")
sys.exit(1 if times[-1] > turn else 0)
PY
