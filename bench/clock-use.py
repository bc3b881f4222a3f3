#!/usr/bin/env python3
"""How each player used its game clock in c-gomoku-cli's SGF collections: for every player, the
games it played, the clock it used (mean and most), its longest move, what its clock showed
when a decided game ended (the mean share left and how many games it ended with less than half
of it left), and the games it lost on time (a result whose text says so).

The clock is the match time and the increment of `-each tc=MATCH+INC` (c-gomoku-cli adds the
increment before each of a player's moves); each move's time is the manager's own comment
("C[57ms]"), the opening's stones have none.

usage: bench/clock-use.py --match SECONDS [--increment SECONDS] [--per-game] GAMES.sgf...
"""
import argparse
import re
import sys
from collections import defaultdict


def games(paths):
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for chunk in text.split("(;")[1:]:
            yield chunk


def field(chunk, name):
    m = re.search(r"\b" + name + r"\[([^\]]*)\]", chunk)
    return m.group(1) if m else ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--match", type=float, required=True, help="match time in seconds")
    parser.add_argument("--increment", type=float, default=0.0, help="increment in seconds")
    parser.add_argument("--per-game", action="store_true", help="one line per game as well")
    parser.add_argument("sgf", nargs="+")
    args = parser.parse_args()
    match_ms = args.match * 1000
    inc_ms = args.increment * 1000

    stats = defaultdict(lambda: {"games": 0, "used": [], "longest": 0, "left": [],
                                 "under_half": 0, "decided": 0, "time_losses": 0})
    for chunk in games(args.sgf):
        names = {"B": field(chunk, "PB"), "W": field(chunk, "PW")}
        result = field(chunk, "RE")
        reason = field(chunk, "TE")
        used = {"B": 0, "W": 0}
        moves = {"B": 0, "W": 0}
        longest = {"B": 0, "W": 0}
        for colour, ms in re.findall(r";([BW])\[[a-z]*\]C\[(\d+)ms\]", chunk):
            used[colour] += int(ms)
            moves[colour] += 1
            longest[colour] = max(longest[colour], int(ms))
        decided = result.startswith("B+") or result.startswith("W+")
        lost_on_time = "time" in reason.lower() or "timeout" in reason.lower()
        line = []
        for colour in "BW":
            s = stats[names[colour]]
            s["games"] += 1
            s["used"].append(used[colour])
            s["longest"] = max(s["longest"], longest[colour])
            clock = match_ms + inc_ms * moves[colour]
            left = clock - used[colour]
            if decided:
                s["decided"] += 1
                s["left"].append(left / clock if clock else 0)
                if left < clock / 2:
                    s["under_half"] += 1
            loser = "W" if result.startswith("B+") else "B" if result.startswith("W+") else ""
            if lost_on_time and loser == colour:
                s["time_losses"] += 1
            line.append(f"{names[colour]} {used[colour]} ms in {moves[colour]} moves")
        if args.per_game:
            print(f"{field(chunk, 'GN'):>4} {result:4} {'; '.join(line)}")

    print("player          games  mean used  most used  longest move  left at the end (decided)"
          "  under half left  time losses")
    for name, s in sorted(stats.items()):
        mean_used = sum(s["used"]) / len(s["used"]) if s["used"] else 0
        most_used = max(s["used"]) if s["used"] else 0
        mean_left = 100 * sum(s["left"]) / len(s["left"]) if s["left"] else 0
        print(f"{name:15} {s['games']:5} {mean_used / 1000:8.1f} s {most_used / 1000:8.1f} s "
              f"{s['longest'] / 1000:9.2f} s   {mean_left:6.1f} % of {s['decided']:3} games"
              f"   {s['under_half']:5} of {s['decided']:<5} {s['time_losses']:5}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
