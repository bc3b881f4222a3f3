#!/usr/bin/env python3
"""Whether 复盘 finds the decisive mistakes an outside judge names: each game of the list
(bench/review/rapfi-losses.txt, made by bench/review-set.py) is reviewed whole by
`lumora-analyze --review` at the window's setting (its node budget a position, the same marks
on every run), and a game counts as found when the review marks the named move, or one of the
loser's two moves before it, 失误, 错过必胜 or 疑问手: each says the game turned there. The
share of games where one of those moves is marked 失误 itself is printed beside it.

Prints one line a game (its name, the named move, the marks of the loser's three moves, found
or not, the review's seconds) and then the share found and the reviews' total time.

usage: bench/review-finds.py [--threads T] [--jobs N] [--list FILE] [BUILD_DIR]
  BUILD_DIR   where lumora-analyze is built (default build)
  --threads   the review's threads (lumora-analyze --threads; default 1)
  --jobs      games reviewed at once (default 1; the total time is then the sum of each
              review's own time, each slower on a busy machine)
The review time is the wall time of the reviews; the processor time (user and system, all
threads) moves less with the load of the machine.
  --list      the games (default bench/review/rapfi-losses.txt)
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

here = os.path.dirname(os.path.abspath(__file__))
COUNTED = {"失误", "错过必胜", "疑问手"}
RULES = {"0": "freestyle", "1": "exact", "2": "renju", "4": "renju"}


def read_list(path):
    games = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, size, rule, move, colour, cell, *moves = line.split()
            games.append((name, int(size), rule, int(move), colour, cell, moves))
    return games


def review(program, threads, game, folder):
    name, size, rule, number, colour, cell, moves = game
    path = os.path.join(folder, name + ".sgf")
    with open(path, "w", encoding="utf-8") as f:
        f.write("(;GM[4]SZ[%d]RU[%s]" % (size, rule))
        f.write("".join(";%s[%s]" % ("BW"[k % 2], m) for k, m in enumerate(moves)) + ")\n")
    command = [program, "--review", "--rule", RULES.get(rule, "exact")]
    if threads != 1:
        command += ["--threads", str(threads)]
    start = time.monotonic()
    process = subprocess.Popen(command + [path], stdout=subprocess.PIPE, text=True)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        sys.exit("review-finds: %s failed on %s" % (program, name))
    cpu = usage.ru_utime + usage.ru_stime
    marks = {}
    for line in out.splitlines():
        m = re.match(r"move (\d+) \d+ \d+ score -?\d+ best \S+(?: \S+)? mark (\S+)", line)
        if m:
            marks[int(m.group(1))] = m.group(2)
    looked = [n for n in (number - 4, number - 2, number) if n >= 1]
    seen = [marks.get(n, "?") for n in looked]
    found = any(s in COUNTED for s in seen)
    blunder = "失误" in seen
    return name, number, looked, seen, found, blunder, seconds, cpu


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--list", default=os.path.join(here, "review", "rapfi-losses.txt"))
    args = parser.parse_args()
    program = os.path.join(args.build, "tools", "analyze", "lumora-analyze")
    if not os.access(program, os.X_OK):
        sys.exit("review-finds: %s not built" % program)
    games = read_list(args.list)
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda g: review(program, args.threads, g, folder), games))
    found = blunders = 0
    total = processor = 0.0
    for name, number, looked, seen, hit, blunder, seconds, cpu in results:
        found += hit
        blunders += blunder
        total += seconds
        processor += cpu
        print("%-10s move %3d  %s  %-5s %5.1f s (processor %5.1f s)" % (
            name, number, " ".join("%d:%s" % (n, s) for n, s in zip(looked, seen)),
            "found" if hit else "MISS", seconds, cpu))
    n = len(results)
    print("found %d of %d (%.1f %%), 失误 on one of them in %d (%.1f %%); threads %d; "
          "review time %.1f s (%.2f s a game), processor time %.1f s; load %s" % (
              found, n, 100.0 * found / max(n, 1), blunders, 100.0 * blunders / max(n, 1),
              args.threads, total, total / max(n, 1), processor,
              open("/proc/loadavg").read().split()[0]))


if __name__ == "__main__":
    main()
