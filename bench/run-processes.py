#!/usr/bin/env python3
"""Times whole processes on every position of the suite with hyperfine: lumora-analyze (the
program's search) against lumora-bench --reference-move (the plain search, loading the file the
same way). Checks that both choose the same move, and prints per level the median and the worst
time per move (each position's median over its runs) and the ratio of the plain search's total
time over the suite to the program's."""
import argparse
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile


def move(command):
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return [line for line in out.splitlines() if line.startswith("move")]


def hyperfine(commands, runs):
    with tempfile.TemporaryDirectory() as tmp:
        report = pathlib.Path(tmp) / "times.json"
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "1", "--runs", str(runs),
                        "--export-json", str(report)] + [" ".join(c) for c in commands],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        results = json.loads(report.read_text())["results"]
    return [statistics.median(r["times"]) for r in results]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build")
    parser.add_argument("--positions", default=str(pathlib.Path(__file__).parent / "positions"))
    parser.add_argument("--levels", type=int, nargs="+", default=[5, 9])
    parser.add_argument("--seed", default="1")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program process")
    parser.add_argument("--reference-runs", type=int, default=2)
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
        fast_commands = [[analyze, "--level", str(level), "--seed", args.seed, str(f)]
                         for f in files]
        plain_commands = [[bench, "--reference-move", "--level", str(level), "--seed", args.seed,
                           str(f)] for f in files]
        for f, fast, plain in zip(files, fast_commands, plain_commands):
            if move(fast) != move(plain):
                print(f"level {level} {f}: the program and the reference disagree", file=sys.stderr)
                differ += 1
        fast = hyperfine(fast_commands, args.runs)
        plain = hyperfine(plain_commands, args.reference_runs)
        slowest = files[fast.index(max(fast))].name
        print(f"| {level} | {statistics.median(fast) * 1e3:.2f} ms | {max(fast) * 1e3:.2f} ms "
              f"| {statistics.median(plain) * 1e3:.1f} ms | {max(plain) * 1e3:.1f} ms "
              f"| {sum(plain) / sum(fast):.0f}x |", flush=True)
        print(f"level {level}: slowest {slowest}; totals: program {sum(fast):.2f} s, "
              f"reference {sum(plain):.2f} s", file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
