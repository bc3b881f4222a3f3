#!/usr/bin/env python3
"""Writes openings for tuning games that neither side wins at once: random openings of five
stones about the centre (black on it, white next to it, black within two cells, then one stone
more each within three), each judged by a strong brain (Rapfi, an outside program) for a short
think, and kept when the brain's value for the side to move (white) stays within --margin.
With the first player's large advantage under exact five, most games from the standard
openings are won by whoever has black, so a pair of games (one with each colour) says little;
from balanced openings more pairs are decided either way.

usage: tools/tune/balanced-openings.py --judge PBRAIN --count N --out FILE
                                       [--seed S] [--ms T] [--margin V]
The output is c-gomoku-cli's offset form, one opening a line ("0,0, 1,0, ..."), black first.
"""
import argparse
import random
import re
import subprocess


def opening(rng):
    stones = [(0, 0)]
    near = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)]
    stones.append(rng.choice(near))
    while len(stones) < 5:
        reach = 2 if len(stones) == 2 else 3
        p = (rng.randint(-reach, reach), rng.randint(-reach, reach))
        if p not in stones:
            stones.append(p)
    return stones


def judge(brain, stones, ms):
    """The brain's value of the position for the side to move, or None for a forced result."""
    p = subprocess.Popen([brain], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    text = (f"START 15\nINFO timeout_turn {ms}\nINFO timeout_match 100000000\n"
            f"INFO time_left 100000000\nINFO rule 1\nBOARD\n")
    mover = len(stones) % 2  # 1: white to move
    for k, (x, y) in enumerate(stones):
        own = k % 2 == mover
        text += f"{7 + x},{7 + y},{1 if own else 2}\n"
    p.stdin.write(text + "DONE\n")
    p.stdin.flush()
    value = None
    while True:
        line = p.stdout.readline()
        if not line:
            break
        m = re.search(r"Eval (\S+)", line)
        if m:
            value = m.group(1)
        if line[:1].isdigit():
            break
    # END only after the brain's answer.
    p.stdin.write("END\n")
    p.stdin.flush()
    p.wait()
    if value is None or "M" in value:
        return None
    return int(value)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--judge", required=True)
    ap.add_argument("--count", type=int, required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--ms", type=int, default=150)
    ap.add_argument("--margin", type=int, default=60)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    kept, seen, tried = [], set(), 0
    while len(kept) < args.count:
        stones = opening(rng)
        key = tuple(stones)
        if key in seen:
            continue
        seen.add(key)
        tried += 1
        value = judge(args.judge, stones, args.ms)
        if value is not None and abs(value) <= args.margin:
            kept.append(", ".join(f"{x},{y}" for x, y in stones))
    with open(args.out, "w") as f:
        f.write("\n".join(kept) + "\n")
    print(f"{len(kept)} openings kept of {tried}")


if __name__ == "__main__":
    main()
