#!/usr/bin/env python3
"""How soon pbrain-lumora answers YXSTOP, or END, in the middle of a long search: a move request
(BOARD) or an analysis (YXBOARD, YXNBEST 5) with a turn of ten minutes, on 1 and on 4 threads;
YXSTOP or END a while into the search, and the time from then to the brain's move (after an
analysis, the move that ends its INFO lines), and after END to its exit.

  bench/brain-stop-latency.py [--brain PBRAIN] [--runs 5] [--think-ms 500] [--threads 1,4]

Each run starts a fresh brain on one of a few middle-game positions. Prints every run, then the
slowest and the median per way of stopping. The goal is 20 ms at the most.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

POSITIONS = [
    ["7,7,2", "8,8,1", "8,7,2", "6,7,1", "9,6,2", "7,9,1", "6,8,2", "9,9,1"],
    ["7,7,2", "8,8,1", "7,8,2", "7,6,1", "8,6,2", "6,8,1", "9,7,2"],
    ["7,7,1", "7,8,2", "8,8,1", "6,6,2", "9,9,1", "10,10,2", "8,7,1", "8,6,2", "9,7,1", "6,7,2"],
]


def is_move(line):
    parts = line.split(",")
    return len(parts) == 2 and all(p.strip().isdigit() for p in parts)


def run(args, threads, stones, analysis, how):
    brain = subprocess.Popen([args.brain, "--seed", "1", "--threads", str(threads)],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    brain.stdin.write("START 15\n")
    brain.stdin.flush()
    assert brain.stdout.readline().strip() == "OK"
    block = "".join(s + "\n" for s in stones) + "DONE\n"
    request = ("YXBOARD\n" + block + "YXNBEST 5\n") if analysis else ("BOARD\n" + block)
    brain.stdin.write("INFO timeout_turn 600000\n" + request)
    brain.stdin.flush()
    time.sleep(args.think_ms / 1000)
    start = time.perf_counter()
    brain.stdin.write(how + "\n")
    brain.stdin.flush()
    reply = ""
    while True:
        line = brain.stdout.readline()
        if not line:
            break
        if is_move(line.strip()):
            reply = line.strip()
            break
    answered = (time.perf_counter() - start) * 1000
    if how == "END":
        brain.stdout.read()
    else:
        brain.stdin.write("END\n")
        brain.stdin.flush()
        brain.stdout.read()
    brain.stdin.close()
    brain.wait()
    ended = (time.perf_counter() - start) * 1000
    return reply, answered, ended


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--brain", default=os.path.join(root, "build/tools/pbrain/pbrain-lumora"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--think-ms", type=int, default=500)
    parser.add_argument("--threads", default="1,4")
    args = parser.parse_args()
    if not os.access(args.brain, os.X_OK):
        sys.exit(f"brain-stop-latency.py: no program {args.brain}")
    print(f"load {open('/proc/loadavg').read().split()[:3]}")
    slowest = 0.0
    for threads in (int(t) for t in args.threads.split(",")):
        for analysis in (False, True):
            for how in ("YXSTOP", "END"):
                answers = []
                for k in range(args.runs):
                    stones = POSITIONS[k % len(POSITIONS)]
                    reply, answered, ended = run(args, threads, stones, analysis, how)
                    answers.append(answered)
                    what = "YXNBEST 5" if analysis else "BOARD"
                    print(f"{threads} threads {what:9} {how:6}: answer {reply or '(none)':6} "
                          f"after {answered:6.1f} ms" +
                          (f", exit after {ended:6.1f} ms" if how == "END" else ""), flush=True)
                slowest = max(slowest, max(answers))
                print(f"  {threads} threads, {'YXNBEST 5' if analysis else 'BOARD'}, {how}: "
                      f"slowest {max(answers):.1f} ms, median {statistics.median(answers):.1f} ms")
    print(f"slowest answer of all: {slowest:.1f} ms")
    print(f"load {open('/proc/loadavg').read().split()[:3]}")


if __name__ == "__main__":
    main()
