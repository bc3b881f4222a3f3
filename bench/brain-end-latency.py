#!/usr/bin/env python3
"""How soon pbrain-lumora ends when the manager sends END while it thinks, or closes its input:
a move request with a turn of ten minutes, END (or the end of the input) a while into the
search, and the time from then to the brain's answer and to its exit.

  bench/brain-end-latency.py [--brain PBRAIN] [--runs 5] [--think-ms 300] [--level master]

Each run starts a fresh brain; the positions are the empty board's answer to 7,7 and a middle
game from a BOARD block. Prints every run, then the slowest and the median per way of ending.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

POSITIONS = {
    "turn": ["TURN 7,7"],
    "board": ["BOARD", "7,7,2", "8,8,1", "8,7,2", "6,7,1", "9,6,2", "7,9,1", "6,8,2", "9,9,1",
              "DONE"],
}


def run(args, position, how):
    brain = subprocess.Popen([args.brain, "--level", args.level, "--seed", "1"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    brain.stdin.write("START 15\n")
    brain.stdin.flush()
    assert brain.stdout.readline().strip() == "OK"
    brain.stdin.write("INFO timeout_turn 600000\n" + "".join(l + "\n" for l in POSITIONS[position]))
    brain.stdin.flush()
    time.sleep(args.think_ms / 1000)
    start = time.perf_counter()
    if how == "END":
        brain.stdin.write("END\n")
        brain.stdin.flush()
    brain.stdin.close()
    reply = brain.stdout.readline().strip()
    answered = (time.perf_counter() - start) * 1000
    brain.stdout.read()
    brain.wait()
    ended = (time.perf_counter() - start) * 1000
    return reply, answered, ended


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--brain", default=os.path.join(root, "build/tools/pbrain/pbrain-lumora"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--think-ms", type=int, default=300)
    parser.add_argument("--level", default="master")
    args = parser.parse_args()
    if not os.access(args.brain, os.X_OK):
        sys.exit(f"brain-end-latency.py: no program {args.brain}")
    for how in ("END", "end of input"):
        exits = []
        for k in range(args.runs):
            position = list(POSITIONS)[k % len(POSITIONS)]
            reply, answered, ended = run(args, position, how)
            exits.append(ended)
            print(f"{how:12} {position:5}: answer {reply or '(none)':6} after {answered:7.1f} ms, "
                  f"exit after {ended:7.1f} ms", flush=True)
        print(f"{how}: exit slowest {max(exits):.1f} ms, median {statistics.median(exits):.1f} ms")


if __name__ == "__main__":
    main()
