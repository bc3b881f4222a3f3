#!/usr/bin/env python3
"""Whether pbrain-lumora's YXNBEST answers as the analysis boards need it: positions taken from the
games of c-gomoku-cli's SGF collections (after 4, 10 and 18 stones of each game), each set up with
YXBOARD and asked for YXNBEST N within a turn; its lines (`MESSAGE (k) value | depth | x,y …`,
which every board logs) must name N distinct empty cells, in the order of their values among the
lines of one depth, and the move that ends the answer must be the first of them.

  bench/brain-nbest.py [--brain PBRAIN] [--lines 5] [--turn-ms 300] [--threads 1] [--games 20]
                       GAMES.sgf...

Prints the positions that fail, then how many passed; also how many answers had their lines
in the order of value across depths too (a stop or the end of the turn can leave the last lines
one depth shallower, with values the deeper lines need not stay below).
"""

import argparse
import os
import re
import subprocess
import sys

COLUMNS = "abcdefghijklmnopqrstuvwxyz"


def positions(paths, games, stops=(4, 10, 18)):
    found = []
    for path in paths:
        text = open(path, encoding="utf-8", errors="replace").read()
        for chunk in text.split("(;")[1:]:
            size = int((re.search(r"SZ\[(\d+)\]", chunk) or [None, "15"])[1])
            moves = [(COLUMNS.index(m[0]), COLUMNS.index(m[1]))
                     for m in re.findall(r";[BW]\[([a-z]{2})\]", chunk)]
            for n in stops:
                if n < len(moves):
                    found.append((size, moves[:n]))
            if len(found) >= games * len(stops):
                return found
    return found


def score(text):
    # A forced result: "+M5" a win in five plies, "+M*" one whose distance the search does not
    # know (ranked below every known distance).
    if text[:2] in ("+M", "-M"):
        plies = 1000 if text[2:] == "*" else int(text[2:])
        return 100000 - plies if text[0] == "+" else -100000 + plies
    return int(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--brain", default=os.path.join(root, "build/tools/pbrain/pbrain-lumora"))
    parser.add_argument("--lines", type=int, default=5)
    parser.add_argument("--turn-ms", type=int, default=300)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("sgf", nargs="+")
    args = parser.parse_args()
    if not os.access(args.brain, os.X_OK):
        sys.exit(f"brain-nbest.py: no program {args.brain}")

    cases = positions(args.sgf, args.games)
    brain = subprocess.Popen([args.brain, "--seed", "1"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True, bufsize=1)
    passed = ordered = 0
    # A whole session, each answer read before the next position is sent, as a manager would.
    out = brain.stdout
    lines_of = []
    for (size, moves) in cases:
        head = [f"START {size}", "YXBOARD"]
        head += [f"{x},{y},{1 if (len(moves) - k) % 2 == 0 else 2}"
                 for k, (x, y) in enumerate(moves)]
        brain.stdin.write("\n".join(["INFO rule 1", f"INFO timeout_turn {args.turn_ms}",
                                     f"INFO thread_num {args.threads}"] + head +
                                    ["DONE", f"YXNBEST {args.lines}"]) + "\n")
        brain.stdin.flush()
        assert out.readline().strip() == "OK"
        block = []
        while True:
            line = out.readline().strip()
            if not line:
                sys.exit("brain-nbest.py: the brain ended")
            if line.startswith("INFO ") or line.startswith("MESSAGE"):
                block.append(line)
                continue
            answer = line
            break
        lines_of.append((moves, block, answer))
    brain.stdin.write("END\n")
    brain.stdin.close()
    brain.wait()

    for moves, block, answer in lines_of:
        taken = set(moves)
        got = []
        for line in block:
            found = re.match(r"MESSAGE \((\d+)\) (\S+) \| (\d+) \| (\d+),(\d+)", line)
            if found:
                got.append(((int(found[4]), int(found[5])), int(found[3]), score(found[2])))
        faults = []
        cells = [g[0] for g in got]
        if len(cells) != args.lines:
            faults.append(f"{len(cells)} lines")
        if len(set(cells)) != len(cells):
            faults.append("a move twice")
        if any(c in taken for c in cells):
            faults.append("a taken cell")
        for d in {g[1] for g in got}:
            values = [g[2] for g in got if g[1] == d]
            if values != sorted(values, reverse=True):
                faults.append(f"depth {d} out of order")
        if cells and answer != f"{cells[0][0]},{cells[0][1]}":
            faults.append(f"answer {answer} is not the first line")
        if faults:
            print(f"after {len(moves)} stones {moves}: {', '.join(faults)}")
        else:
            passed += 1
        values = [g[2] for g in got]
        ordered += values == sorted(values, reverse=True)
    print(f"{passed} of {len(lines_of)} positions: {args.lines} distinct empty cells, in the "
          f"order of value within a depth, the answer first")
    print(f"{ordered} of {len(lines_of)} in the order of value across depths too")
    return 0 if passed == len(lines_of) else 1


if __name__ == "__main__":
    sys.exit(main())
