#!/usr/bin/env python3
"""A match between two Gomoku brains over the pbrain (Gomocup) protocol.

Every opening of the openings file is played twice, each brain taking each colour once. The
referee keeps the board under the chosen rule; a brain that plays an illegal move, answers too
late or dies loses the game (forfeit).

  bench/match.py --brain1 "build/tools/pbrain/pbrain-lumora --level master" \\
                 --brain2 "build/tools/pbrain/pbrain-lumora --level 9" \\
                 [--openings bench/openings/std26.txt] [--rule lumora|exact|freestyle]
                 [--size 15] [--ms 200] [--grace 300] [--games N] [--only 13,24]
                 [--verbose]

Openings: one a line, stones as "dx,dy" offsets from the centre in the order played, black
first. Scores: a win counts 1, a draw 1/2.
"""

import argparse
import os
import queue
import shlex
import subprocess
import sys
import threading
import time

# Gomocup "INFO rule" values; Lumora's own rule is what the brain plays when no rule is sent.
RULE_INFO = {"lumora": None, "exact": 1, "freestyle": 0}
DIRECTIONS = ((1, 0), (0, 1), (1, 1), (1, -1))


def read_openings(path):
    openings = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            stones = []
            for word in line.split():
                dx, dy = word.split(",")
                stones.append((int(dx), int(dy)))
            openings.append(stones)
    return openings


class Referee:
    """The board and the rule: who has won after each stone."""

    def __init__(self, size, rule):
        self.size = size
        self.rule = rule
        self.cells = {}
        self.moves = []

    def legal(self, x, y):
        return 0 <= x < self.size and 0 <= y < self.size and (x, y) not in self.cells

    def side_to_move(self):
        return 1 if len(self.moves) % 2 == 0 else 2

    def play(self, x, y):
        """Places a stone for the side to move; returns None (game goes on), 1 or 2 (winner)
        or 0 (draw)."""
        side = self.side_to_move()
        self.cells[(x, y)] = side
        self.moves.append((x, y))
        five = six = False
        for dx, dy in DIRECTIONS:
            run = 1
            for sign in (1, -1):
                k = 1
                while self.cells.get((x + sign * k * dx, y + sign * k * dy)) == side:
                    run += 1
                    k += 1
            if run == 5 or (run > 5 and self.rule == "freestyle"):
                five = True
            if run > 5 and self.rule == "lumora":
                six = True
        full = len(self.moves) == self.size * self.size
        if self.rule == "lumora" and full:
            return 0  # the stone that fills the board draws
        if six:
            return 3 - side
        if five:
            return side
        return 0 if full else None


class Brain:
    """One brain process; lines from it arrive through a reader thread."""

    def __init__(self, command, name):
        self.name = name
        self.proc = subprocess.Popen(
            shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.seen = 0  # stones of the game this brain has been told about
        self.slowest = 0.0

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)  # end of output

    def send(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def answer(self, timeout):
        """The next line that is not MESSAGE/DEBUG, or None on timeout or exit."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                return None
            if line.startswith(("MESSAGE", "DEBUG")) or not line:
                continue
            return line

    def close(self):
        self.send("END")
        try:
            self.proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def parse_move(line):
    try:
        x, y = line.split(",")
        return int(x), int(y)
    except (ValueError, AttributeError):
        return None


def play_game(args, opening, black_cmd, white_cmd, names, log):
    """Returns (result, reason): result 1 black wins, 2 white wins, 0 draw."""
    referee = Referee(args.size, args.rule)
    centre = args.size // 2
    brains = {1: Brain(black_cmd, names[0]), 2: Brain(white_cmd, names[1])}
    try:
        for side, brain in brains.items():
            if not brain.send(f"START {args.size}") or brain.answer(args.start_timeout) != "OK":
                return 3 - side, f"{brain.name} did not start"
            brain.send(f"INFO timeout_turn {args.ms}")
            brain.send("INFO timeout_match 0")
            if RULE_INFO[args.rule] is not None:
                brain.send(f"INFO rule {RULE_INFO[args.rule]}")
        for dx, dy in opening:
            result = referee.play(centre + dx, centre + dy)
            if result is not None:
                return result, "the opening decided it"
        while True:
            side = referee.side_to_move()
            brain = brains[side]
            if brain.seen == 0:
                brain.send("BOARD")
                for k, (x, y) in enumerate(referee.moves):
                    owner = 1 if (k % 2 == 0) == (side == 1) else 2
                    brain.send(f"{x},{y},{owner}")
                sent = brain.send("DONE")
            else:
                x, y = referee.moves[-1]
                sent = brain.send(f"TURN {x},{y}")
            start = time.monotonic()
            line = brain.answer((args.ms + args.grace) / 1000.0) if sent else None
            took = time.monotonic() - start
            brain.slowest = max(brain.slowest, took)
            if line is None:
                dead = brain.proc.poll() is not None
                return 3 - side, f"{brain.name} {'crashed' if dead else 'timed out'}"
            move = parse_move(line)
            if move is None or not referee.legal(*move):
                return 3 - side, f"{brain.name} played an illegal move: {line!r}"
            if took * 1000 > args.ms + args.grace:
                return 3 - side, f"{brain.name} took {took * 1000:.0f} ms"
            brain.seen = len(referee.moves) + 1
            result = referee.play(*move)
            if log:
                log(f"    {brain.name}: {move[0]},{move[1]} ({took * 1000:.0f} ms)")
            if result is not None:
                return result, "five" if result else "draw"
    finally:
        for brain in brains.values():
            brain.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--brain1", required=True, help="command line of the first brain")
    parser.add_argument("--brain2", required=True, help="command line of the second brain")
    parser.add_argument("--name1", default="brain1")
    parser.add_argument("--name2", default="brain2")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--openings", default=os.path.join(here, "openings", "std26.txt"))
    parser.add_argument("--rule", choices=sorted(RULE_INFO), default="lumora")
    parser.add_argument("--size", type=int, default=15)
    parser.add_argument("--ms", type=int, default=200, help="time a move, in ms")
    parser.add_argument("--grace", type=int, default=300,
                        help="extra ms allowed for a move before a forfeit (process start, pipes)")
    parser.add_argument("--start-timeout", type=float, default=10.0)
    parser.add_argument("--games", type=int, default=0, help="stop after N games (0: all)")
    parser.add_argument("--only", default="",
                        help="play only these games, numbered as in a full match: 13,24")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    openings = read_openings(args.openings)
    if not openings:
        sys.exit(f"no openings in {args.openings}")
    total = args.games or 2 * len(openings)
    chosen = [int(g) - 1 for g in args.only.split(",") if g.strip()]
    if chosen:
        total = len(chosen)
    points = {args.name1: 0.0, args.name2: 0.0}
    tally = {args.name1: [0, 0, 0], args.name2: [0, 0, 0]}  # wins, losses, draws
    forfeits = {args.name1: 0, args.name2: 0}
    log = print if args.verbose else None
    for g in chosen or range(total):
        opening = openings[(g // 2) % len(openings)]
        # In each pair of games the first brain takes white (the side to move after three
        # stones), then black.
        if g % 2 == 0:
            black, white = (args.brain2, args.name2), (args.brain1, args.name1)
        else:
            black, white = (args.brain1, args.name1), (args.brain2, args.name2)
        result, reason = play_game(args, opening, black[0], white[0], (black[1], white[1]), log)
        if "timed out" in reason or "crashed" in reason or "illegal" in reason \
                or "took" in reason or "did not start" in reason:
            forfeits[(black if result == 2 else white)[1]] += 1
        if result == 0:
            points[black[1]] += 0.5
            points[white[1]] += 0.5
            tally[black[1]][2] += 1
            tally[white[1]][2] += 1
            text = "draw"
        else:
            winner = black[1] if result == 1 else white[1]
            loser = white[1] if result == 1 else black[1]
            points[winner] += 1
            tally[winner][0] += 1
            tally[loser][1] += 1
            text = f"{winner} wins"
        print(f"game {g + 1:3d} opening {g // 2 + 1:2d} black {black[1]}, white {white[1]}: "
              f"{text} ({reason})", flush=True)
    for name in (args.name1, args.name2):
        w, l, d = tally[name]
        print(f"{name}: {points[name]:.1f} / {total} points ({100 * points[name] / total:.1f} %), "
              f"{w} wins, {l} losses, {d} draws, {forfeits[name]} forfeits")


if __name__ == "__main__":
    main()
