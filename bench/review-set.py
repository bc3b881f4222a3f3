#!/usr/bin/env python3
"""Builds the set of lost games that bench/review-finds.py reviews: games of pbrain-lumora
(named "master" by the manager) that it lost to an outside engine in c-gomoku-cli, each with
the loser's decisive mistake as /work/shared/lab/decisive-mistakes.py (or any judge printing
its lines) names it.

Two steps, with the judge between them:

  bench/review-set.py lost GAMES.sgf... > lost.sgf
      the games the player named "master" lost, one SGF collection, numbered from 0 in order
  decisive-mistakes.py JUDGE 1000 1 lost.sgf > mistakes.txt
      the judge's lines "GAME MOVE COLOUR CELL before=EVAL after=EVAL"
  bench/review-set.py list lost.sgf mistakes.txt [PREFIX] > bench/review/rapfi-losses.txt
      one line a game whose mistake was named:
      "NAME SIZE RULE MOVE COLOUR CELL MOVES", NAME PREFIX and the game's number, MOVES the stones from black's first as SGF
      cells (column letter, row letter, a = the first), MOVE counted from 1, CELL the move's
      SGF cell.
"""
import re
import sys


def collection(paths):
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for chunk in re.findall(r"\(;.*?\)", text, re.S):
            yield chunk


def field(chunk, name):
    m = re.search(r"\b" + name + r"\[([^\]]*)\]", chunk)
    return m.group(1) if m else ""


def lost(paths):
    for chunk in collection(paths):
        result = field(chunk, "RE")
        loser = {"B+": "PW", "W+": "PB"}.get(result[:2])
        if loser and field(chunk, loser) == "master":
            # Only what a review needs: the comments (the manager's times) go.
            print(re.sub(r"C\[[^\]]*\]", "", chunk).replace("\n", "") + "\n")


def listing(lost_path, mistakes_path, prefix):
    games = list(collection([lost_path]))
    with open(mistakes_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\S+#(\d+) (\d+) ([BW]) ([a-t]{2}) ", line)
            if not m:
                continue
            chunk = games[int(m.group(1))]
            moves = re.findall(r";[BW]\[([a-t]{2})\]", chunk)
            number, colour, cell = int(m.group(2)), m.group(3), m.group(4)
            if number > len(moves) or moves[number - 1] != cell:
                sys.exit("review-set: %s does not match game %s" % (line.strip(), m.group(1)))
            print("%s%s %s %s %d %s %s %s" % (prefix, m.group(1), field(chunk, "SZ") or "15",
                                                field(chunk, "RU") or "1", number, colour, cell,
                                                " ".join(moves)))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "lost":
        lost(sys.argv[2:])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "list":
        listing(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) == 5 else "game-")
    else:
        sys.exit(__doc__)
