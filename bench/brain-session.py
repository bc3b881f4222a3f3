#!/usr/bin/env python3
"""Plays a session of Gomocup commands to a brain the way a manager does: a command that gets an
answer waits for it before the next line goes, so END, and the end of the input, come only after
the last answer. (A brain stops thinking at END: piped all at once, a session would get every move
from a search stopped at once.)

  COMMANDS | bench/brain-session.py PROGRAM [ARGUMENT...]

Writes everything the brain writes to standard output and exits with the brain's status. INFO,
END, blank lines and the lines of a BOARD or SWAP2BOARD block up to its DONE get no answer; every
other command gets one line (after any MESSAGE or DEBUG lines).
"""

import subprocess
import sys

SILENT = ("INFO", "END")
BLOCKS = ("BOARD", "SWAP2BOARD")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    brain = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             text=True, bufsize=1)
    in_block = False
    for line in sys.stdin:
        brain.stdin.write(line)
        brain.stdin.flush()
        words = line.split()
        word = words[0] if words else ""
        if in_block:
            in_block = word != "DONE"
            if in_block:
                continue
        elif word in BLOCKS and len(words) == 1:
            in_block = True
            continue
        elif not word or word in SILENT:
            if word == "END":
                break
            continue
        while True:
            reply = brain.stdout.readline()
            if not reply:
                sys.exit(f"brain-session.py: the brain ended before answering {line.strip()}")
            sys.stdout.write(reply)
            if not reply.startswith(("MESSAGE", "DEBUG")):
                break
    brain.stdin.close()
    sys.stdout.write(brain.stdout.read())
    sys.exit(brain.wait())


if __name__ == "__main__":
    main()
