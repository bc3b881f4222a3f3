#!/usr/bin/env python3
"""A player's share of points in c-gomoku-cli's SGF collections, by rule and colour, and what
they say of its strength once the first player's advantage is taken out.

Two rules can give one player different shares against the same opponent at the same strength:
the more a rule favours black, the more the weaker side gains from its black games. A simple
model takes that apart: the weaker side's score as black is s(A - D) and as white s(-A - D),
with s the logistic function, A the advantage of black under the rule (and its openings) and D
the opponent's edge in strength, both in the same unit. From the two scores of a rule,

    D = -(logit(black) + logit(white)) / 2,    A = (logit(black) - logit(white)) / 2,

printed with their standard errors (draws count half; D also in Elo, 400 / ln 10 to the unit).
The last line of each rule gives the share that its D would score with the first rule's A: the
share the player would have at that strength were the rules equally balanced.

usage: bench/colour-share.py [--player NAME] [--by-opening] GAMES.sgf...
  --player NAME   the player whose points are counted (default master; PB[]/PW[] names)
  --by-opening    also the player's score with each colour in each opening (its first three
                  stones, in the SGF's coordinates) under each rule: where the rules differ
"""
import argparse
import math
import re
import sys
from collections import defaultdict

ELO_PER_UNIT = 400 / math.log(10)


def games(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError as e:
        sys.exit(f"colour-share: {path}: {e.strerror}")
    for game in text.split("(;")[1:]:
        fields = {}
        for key in ("PB", "PW", "RE", "RU"):
            m = re.search(key + r"\[([^\]]*)\]", game)
            fields[key] = m.group(1) if m else ""
        fields["opening"] = " ".join(re.findall(r";[BW]\[([a-z]{2})\]", game)[:3])
        yield fields


def score_of(result, colour):
    """The points of `colour` ('B' or 'W') for an SGF result."""
    if result.startswith(colour + "+"):
        return 1.0
    if result.startswith(("B+", "W+")):
        return 0.0
    return 0.5  # a draw ("0", "Draw" or empty)


def logit_with_error(points, n):
    # Kept off 0 and 1 so that a colour that never scores still gives a finite value.
    p = min(max(points / n, 0.5 / n), 1 - 0.5 / n)
    return math.log(p / (1 - p)), 1 / (n * p * (1 - p))


def logistic(x):
    return 1 / (1 + math.exp(-x))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--player", default="master")
    parser.add_argument("--by-opening", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    tally = defaultdict(lambda: {"B": [0, 0.0], "W": [0, 0.0]})
    by_opening = defaultdict(lambda: defaultdict(lambda: {"B": [0, 0.0], "W": [0, 0.0]}))
    for path in args.files:
        for g in games(path):
            if args.player == g["PB"]:
                colour = "B"
            elif args.player == g["PW"]:
                colour = "W"
            else:
                continue
            rule, points = g["RU"] or "?", score_of(g["RE"], colour)
            for entry in (tally[rule][colour], by_opening[g["opening"]][rule][colour]):
                entry[0] += 1
                entry[1] += points
    if not tally:
        sys.exit(f"colour-share: no game of {args.player} in the files")

    first_advantage = None
    for rule in sorted(tally):
        t = tally[rule]
        nb, pb = t["B"]
        nw, pw = t["W"]
        n = nb + nw
        print(f"rule {rule}: {pb + pw:g} of {n} ({100 * (pb + pw) / n:.1f} %); "
              f"as black {pb:g} of {nb}, as white {pw:g} of {nw}")
        if nb == 0 or nw == 0:
            print("  (both colours are needed for the model)")
            continue
        lb, vb = logit_with_error(pb, nb)
        lw, vw = logit_with_error(pw, nw)
        edge, advantage = -(lb + lw) / 2, (lb - lw) / 2
        error = math.sqrt(vb + vw) / 2
        print(f"  opponent's edge D = {edge:.2f} ± {error:.2f} "
              f"({ELO_PER_UNIT * edge:.0f} ± {ELO_PER_UNIT * error:.0f} Elo), "
              f"black's advantage A = {advantage:.2f} ± {error:.2f}")
        if first_advantage is None:
            first_advantage = (rule, advantage)
        else:
            base_rule, a = first_advantage
            share = (logistic(a - edge) + logistic(-a - edge)) / 2
            print(f"  with rule {base_rule}'s advantage this edge would score {100 * share:.1f} %")
    if args.by_opening:
        print_by_opening(by_opening, sorted(tally))


def print_by_opening(by_opening, rules):
    """A line an opening: the player's score in its games as black and as white, per rule."""
    black_width, white_width = 16, 9  # the header's and the rows' columns
    print("\nopening " + "".join(f"{'rule ' + r + ' black':>{black_width}}{'white':>{white_width}}"
                                  for r in rules))
    for opening in sorted(by_opening):
        cells = ""
        for rule in rules:
            t = by_opening[opening][rule]
            for colour, width in (("B", black_width), ("W", white_width)):
                n, points = t[colour]
                score = f"{100 * points / n:.1f} %" if n else "-"
                cells += score.rjust(width)
        print(f"{opening:8s}{cells}")


if __name__ == "__main__":
    main()
