#!/usr/bin/env python3
"""How long pbrain-lumora takes to answer under very short limits, as a manager times it: from
the moment the move request is written to the moment the reply line is read.

Each setting gets a fresh brain process, which plays whole games against another pbrain-lumora
(the master level at 30 ms a move, seeded; --opponent-level 1 for the desktop level), taking
black and white in turn; the first move of each game comes after START and the game's INFO
lines, as a manager sends them, so the first answer of the process is timed with the rest. Some
games begin from a BOARD of a few stones.

  bench/brain-reply-times.py [--brain PBRAIN] [--games 6] [--moves 40] [--seed 1]
                             [--level master] [--opponent-level master] [--setting NAME]...
                             [--verbose]

Settings (the limit each reply is held to in brackets):
  turn1   INFO timeout_turn 1             (2 ms: a turn of 1 ms leaves no time to search)
  turn5   INFO timeout_turn 5             (5 ms)
  turn20  INFO timeout_turn 20            (20 ms)
  left1   INFO timeout_match 100000, INFO time_left 1 before each move    (2 ms)
  left0   the same with time_left 0       (2 ms)
  left-50 the same with time_left -50     (2 ms)

Prints per setting the replies, how many were over the limit, the slowest and the median, and the
time START took; exits with 1 when a reply was over its limit.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from match import Referee, parse_move  # noqa: E402

# name: (INFO lines after START, INFO lines before each move, limit in ms)
SETTINGS = {
    "turn1": (["INFO timeout_turn 1"], [], 2.0),
    "turn5": (["INFO timeout_turn 5"], [], 5.0),
    "turn20": (["INFO timeout_turn 20"], [], 20.0),
    "left1": (["INFO timeout_match 100000"], ["INFO time_left 1"], 2.0),
    "left0": (["INFO timeout_match 100000"], ["INFO time_left 0"], 2.0),
    "left-50": (["INFO timeout_match 100000"], ["INFO time_left -50"], 2.0),
}


class Process:
    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(self, lines):
        """Writes the lines, waits for the reply to the last one; the reply and the time in ms
        from the write to the reply."""
        start = time.perf_counter()
        self.proc.stdin.write("".join(line + "\n" for line in lines))
        self.proc.stdin.flush()
        while True:
            reply = self.proc.stdout.readline()
            if not reply:
                raise RuntimeError("the brain ended before answering " + lines[-1])
            reply = reply.strip()
            if not reply.startswith(("MESSAGE", "DEBUG")):
                return reply, (time.perf_counter() - start) * 1000

    def tell(self, lines):
        """Lines that get no reply."""
        if lines:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()

    def close(self):
        # END only after the last reply, as a manager sends it.
        self.proc.stdin.write("END\n")
        self.proc.stdin.flush()
        self.proc.wait(timeout=10)


def opening(rng):
    """A few stones around the centre, black first, for a game that starts from BOARD."""
    stones = []
    while len(stones) < rng.choice((2, 3, 4)):
        cell = (7 + rng.randint(-2, 2), 7 + rng.randint(-2, 2))
        if cell not in stones:
            stones.append(cell)
    return stones


def board_block(stones, brain_black):
    """The BOARD block of the stones with the brain to move (black when the sides are even)."""
    lines = ["BOARD"]
    for k, (x, y) in enumerate(stones):
        black = k % 2 == 0
        lines.append(f"{x},{y},{1 if black == brain_black else 2}")
    return lines + ["DONE"]


def run_setting(args, name):
    game_info, move_info, limit = SETTINGS[name]
    brain = Process([args.brain, "--level", args.level, "--seed", str(args.seed)])
    times, start_times = [], []
    for game in range(args.games):
        rng = random.Random(args.seed * 1000 + game)
        opponent = Process([args.brain, "--level", args.opponent_level, "--seed",
                            str(args.seed + game)])
        reply, ms = brain.ask(["START 15"])
        assert reply == "OK", reply
        start_times.append(ms)
        brain.tell(game_info)
        assert opponent.ask(["START 15"])[0] == "OK"
        opponent.tell(["INFO timeout_turn 30"])
        referee = Referee(15, "lumora")
        brain_black = game % 2 == 0
        stones = opening(rng) if game % 3 == 2 else []
        # An odd opening leaves white to move: the brain then takes white.
        if stones:
            brain_black = len(stones) % 2 == 0
        for x, y in stones:
            referee.play(x, y)
        brain.tell(move_info)
        if stones:
            reply, ms = brain.ask(board_block(stones, brain_black))
        elif brain_black:
            reply, ms = brain.ask(["BEGIN"])
        else:
            first, _ = opponent.ask(["BEGIN"])
            x, y = parse_move(first)
            referee.play(x, y)
            reply, ms = brain.ask([f"TURN {x},{y}"])
        # The opponent is told the position afresh whenever it is its turn.
        while True:
            times.append(ms)
            if ms > limit and args.verbose:
                print(f"  {name} game {game + 1}, stone {len(referee.moves) + 1}: {reply} after "
                      f"{ms:.2f} ms")
            move = parse_move(reply)
            if move is None or not referee.legal(*move):
                raise RuntimeError(f"{name}: the brain answered {reply!r}")
            if referee.play(*move) is not None or len(referee.moves) >= 2 * args.moves:
                break
            answer, _ = opponent.ask(board_block(referee.moves, not brain_black))
            x, y = parse_move(answer)
            if referee.play(x, y) is not None:
                break
            brain.tell(move_info)
            reply, ms = brain.ask([f"TURN {x},{y}"])
        opponent.close()
    brain.close()
    over = sum(1 for t in times if t > limit)
    print(f"{name:8} {len(times):4} replies, {over:3} over {limit:g} ms, slowest {max(times):6.2f} ms, "
          f"median {statistics.median(times):5.2f} ms; START slowest {max(start_times):6.1f} ms",
          flush=True)
    return over


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--brain", default=os.path.join(root, "build/tools/pbrain/pbrain-lumora"))
    parser.add_argument("--games", type=int, default=6)
    parser.add_argument("--moves", type=int, default=40, help="most moves of each side a game")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--level", default="master")
    parser.add_argument("--opponent-level", default="master")
    parser.add_argument("--setting", action="append", choices=list(SETTINGS))
    parser.add_argument("--verbose", action="store_true", help="name every reply over its limit")
    args = parser.parse_args()
    if not os.access(args.brain, os.X_OK):
        sys.exit(f"brain-reply-times.py: no program {args.brain}")
    late = sum(run_setting(args, name) for name in args.setting or list(SETTINGS))
    sys.exit(1 if late else 0)


if __name__ == "__main__":
    main()
