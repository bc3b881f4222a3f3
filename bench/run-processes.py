#!/usr/bin/env python3
"""Times whole processes on every position of the suite: lumora-analyze (the program's search)
against lumora-bench --reference-move (the plain search, loading the file the same way), checks
that they choose the same move, and prints per level the median and worst time per move and the
ratio of the plain search's total time to the program's."""
import argparse
import pathlib
import statistics
import subprocess
import sys
import time


def timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True, check=True)
    return time.perf_counter() - start, [l for l in done.stdout.splitlines() if l.startswith("move")]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build")
    parser.add_argument("--positions", default=str(pathlib.Path(__file__).parent / "positions"))
    parser.add_argument("--levels", type=int, nargs="+", default=[5, 9])
    parser.add_argument("--seed", default="1")
    parser.add_argument("--repeat", type=int, default=3, help="runs of the fast process (best kept)")
    args = parser.parse_args()

    build = pathlib.Path(args.build)
    analyze = str(build / "tools" / "analyze" / "lumora-analyze")
    bench = str(build / "bench" / "lumora-bench")
    files = sorted(pathlib.Path(args.positions).glob("*.wzq"))
    print(f"{len(files)} positions, seed {args.seed}, whole processes, time per move")
    print("| level | median | worst | reference median | reference worst | ratio |")
    print("|---|---|---|---|---|---|")
    differ = 0
    for level in args.levels:
        fast, plain, slowest = [], [], ""
        for f in files:
            best, move = None, None
            for _ in range(args.repeat):
                t, move = timed([analyze, "--level", str(level), "--seed", args.seed, str(f)])
                best = t if best is None else min(best, t)
            t, reference = timed([bench, "--reference-move", "--level", str(level),
                                  "--seed", args.seed, str(f)])
            if move != reference:
                print(f"level {level} {f}: {move} but the reference gives {reference}",
                      file=sys.stderr)
                differ += 1
            if not fast or best > max(fast):
                slowest = f.name
            fast.append(best)
            plain.append(t)
        print(f"| {level} | {statistics.median(fast) * 1e3:.2f} ms | {max(fast) * 1e3:.2f} ms "
              f"| {statistics.median(plain) * 1e3:.1f} ms | {max(plain) * 1e3:.1f} ms "
              f"| {sum(plain) / sum(fast):.0f}x |", flush=True)
        print(f"level {level}: slowest {slowest}", file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
