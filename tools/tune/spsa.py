#!/usr/bin/env python3
"""SPSA tuning of 大师's search constants by games at a fixed node count.

Each iteration perturbs every tuned constant at once by plus or minus its step (the signs drawn
at random), plays one pair of games between the two perturbed sets (one opening, each set with
black once) in c-gomoku-cli, and moves the constants by the pair's result along the signs:

    theta += a_k / c_k * (score of theta+  -  score of theta-) * delta

with the gains of Spall's SPSA as the usual chess tuners schedule them (c_k = c / k^0.101,
a_k = a / (A + k)^0.602, A a tenth of the iterations; each constant's c and learning rate r are
given at the end of the run, c_end and r_end, as in fishtest). Constants are whole numbers: the
perturbed values are rounded and kept within the range pbrain-lumora gives for them.

Iterations run in batches of --batch pairs from the same constants, the batch's updates applied
in order afterwards, the pairs of a batch played --jobs at a time. Every game is node-limited
between fresh brains with fixed seeds, and the signs and openings come from --seed, so a run is
the same on every machine for the same seed, batch and iterations, whatever the number of jobs.

The log (one JSON object an iteration) lets a run go on where it stopped (--resume).

usage: tools/tune/spsa.py --brain PBRAIN --constants FILE --iterations N --out DIR [--openings FILE]
                          [--seed S] [--nodes N] [--batch B] [--jobs J] [--rule R] [--resume]
The constants file: one constant a line, "name c_end r_end [start]" ('#' starts a comment); the start is
the brain's default unless given, and a c_end of 0 holds the constant at its start.
"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

CLI = "/work/opponents/c-gomoku-cli/src/c-gomoku-cli"
ALPHA = 0.602
GAMMA = 0.101


def read_constants(path, defaults):
    tuned = []
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            name = line[0]
            if name not in defaults:
                sys.exit(f"spsa: {name} is not a constant of the brain")
            start, least, most = defaults[name]
            if len(line) > 3:
                start = float(line[3])
            tuned.append({"name": name, "c_end": float(line[1]), "r_end": float(line[2]),
                         "start": float(start), "least": least, "most": most})
    return tuned


def brain_defaults(brain):
    out = subprocess.run([brain, "--list-params"], capture_output=True, text=True, check=True)
    defaults = {}
    for line in out.stdout.splitlines():
        name, value, least, most = line.split()
        defaults[name] = (int(value), int(least), int(most))
    return defaults


def opening(rng):
    """Black on the centre, white next to it, black within two, and one stone more for each side
    within three of the centre: offsets for c-gomoku-cli, black first."""
    stones = [(0, 0)]
    near = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)]
    stones.append(rng.choice(near))
    while len(stones) < 5:
        reach = 2 if len(stones) == 2 else 3
        p = (rng.randint(-reach, reach), rng.randint(-reach, reach))
        if p not in stones:
            stones.append(p)
    return ", ".join(f"{x},{y}" for x, y in stones)


def play_pair(args, k, plus, minus, line):
    work = os.path.join(args.out, "games", str(k))
    os.makedirs(work, exist_ok=True)
    for name, values in (("plus", plus), ("minus", minus)):
        params = " ".join(f"--param {n}={v}" for n, v in values.items())
        path = os.path.join(work, f"pbrain-{name}")
        with open(path, "w") as f:
            f.write(f'#!/bin/sh\nexec "{args.brain}" --level master --seed 7 {params} "$@"\n')
        os.chmod(path, 0o755)
    with open(os.path.join(work, "opening.txt"), "w") as f:
        f.write(line + "\n")
    cmd = [args.cli, "-engine", "name=plus", f"cmd={work}/pbrain-plus",
           "-engine", "name=minus", f"cmd={work}/pbrain-minus",
           "-each", "tc=0/30", f"nodes={args.nodes}", "-rule", str(args.rule),
           "-boardsize", "15", "-games", "2", "-repeat", "-concurrency", "1",
           "-openings", f"file={work}/opening.txt", "type=offset", "order=sequential"]
    out = subprocess.run(cmd, cwd=work, capture_output=True, text=True).stdout
    scores = re.findall(r"Score of plus vs minus: (\d+) - (\d+) - (\d+)", out)
    if not scores:
        raise RuntimeError(f"iteration {k}: no score from c-gomoku-cli:\n{out[-2000:]}")
    wins, losses, draws = map(int, scores[-1])
    if wins + losses + draws != 2:
        raise RuntimeError(f"iteration {k}: {wins + losses + draws} games in place of 2")
    if not args.keep_games:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)
    return wins - losses


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--brain", required=True)
    ap.add_argument("--constants", required=True)
    ap.add_argument("--iterations", type=int, required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--nodes", type=int, default=100000)
    ap.add_argument("--batch", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--rule", type=int, default=1)
    ap.add_argument("--openings", help="openings in c-gomoku-cli's offset form, one a line "
                    "(tools/tune/balanced-openings.py); random ones when left out")
    ap.add_argument("--cli", default=CLI)
    ap.add_argument("--resume", action="store_true")
    ap.add_argument("--keep-games", action="store_true")
    args = ap.parse_args()
    args.brain = os.path.realpath(args.brain)
    args.out = os.path.realpath(args.out)
    os.makedirs(args.out, exist_ok=True)

    tuned = read_constants(args.constants, brain_defaults(args.brain))
    theta = {p["name"]: p["start"] for p in tuned}
    n = args.iterations
    big_a = 0.1 * n
    for p in tuned:
        p["c"] = p["c_end"] * n ** GAMMA
        p["a"] = p["r_end"] * p["c_end"] ** 2 * (big_a + n) ** ALPHA

    log_path = os.path.join(args.out, "spsa.log")
    done = 0
    if args.resume and os.path.exists(log_path):
        with open(log_path) as f:
            for line in f:
                entry = json.loads(line)
                theta = entry["theta"]
                done = entry["k"]
    elif os.path.exists(log_path):
        sys.exit(f"spsa: {log_path} exists (--resume to go on)")
    with open(os.path.join(args.out, "run.json"), "w") as f:
        json.dump({"args": vars(args), "constants": tuned}, f, indent=1)

    book = []
    if args.openings:
        with open(args.openings) as f:
            book = [line.strip() for line in f if line.strip() and not line.startswith("#")]

    def draws(k):
        rng = random.Random(f"{args.seed}:{k}")
        delta = {p["name"]: rng.choice((-1, 1)) for p in tuned}
        return delta, rng.choice(book) if book else opening(rng)

    def clamp(p, v):
        return int(min(max(round(v), p["least"]), p["most"]))

    with open(log_path, "a") as log, ThreadPoolExecutor(args.jobs) as pool:
        k = done
        while k < n:
            batch = list(range(k + 1, min(k + args.batch, n) + 1))
            jobs = []
            for i in batch:
                delta, line = draws(i)
                ck = {p["name"]: p["c"] / i ** GAMMA for p in tuned}
                plus = {p["name"]: clamp(p, theta[p["name"]] + ck[p["name"]] * delta[p["name"]])
                        for p in tuned}
                minus = {p["name"]: clamp(p, theta[p["name"]] - ck[p["name"]] * delta[p["name"]])
                         for p in tuned}
                jobs.append((i, delta, ck, plus, minus, line,
                             pool.submit(play_pair, args, i, plus, minus, line)))
            for i, delta, ck, plus, minus, line, future in jobs:
                result = future.result()
                for p in tuned:
                    name = p["name"]
                    if p["c_end"] == 0:
                        continue
                    ak = p["a"] / (big_a + i) ** ALPHA
                    theta[name] += ak / ck[name] * result * delta[name]
                    theta[name] = min(max(theta[name], p["least"]), p["most"])
                log.write(json.dumps({"k": i, "result": result, "opening": line,
                                      "plus": plus, "minus": minus, "theta": theta}) + "\n")
            log.flush()
            k = batch[-1]
            if k % (args.batch * 10) == 0 or k == n:
                print(f"{k}/{n}: " + ", ".join(f"{nm}={v:.2f}" for nm, v in theta.items()),
                      flush=True)
    print("final: " + " ".join(f"--param {nm}={round(v)}" for nm, v in theta.items()))


if __name__ == "__main__":
    main()
