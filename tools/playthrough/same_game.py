#!/usr/bin/env python3
"""Plays the same playthrough undrawn and drawn every n-th frame and checks
that it is one game: the same levels, visits, stage saves, restart hashes,
table and counts of what was made. Only the real time and the memory may
differ between the runs.

    same_game.py PLAYTHROUGH EVERY[,EVERY...] [ARGS...]

EVERY lists the drawing rhythms to compare with the undrawn run (1: every
frame); ARGS go to every run (e.g. --short). Exit code 0 when every run
plays the undrawn one's game and finishes, 1 otherwise, 2 for bad arguments.
"""
import re
import subprocess
import sys

# What differs from run to run of one game: real seconds, resident memory.
_REAL = re.compile(r"real +[0-9.]+ s")
_STAGE_ROW = re.compile(r"^( *\d+ +\d+ +\d+ +\d+ +\d+ +\d+:\d\d) +[0-9.]+ +\d+ \(\d+\)$")
_TOTAL = re.compile(r"^(game [0-9:]+) +real [0-9.]+ s +peak memory \d+ MB")


def game_lines(output):
    """The lines of a run's output that say what game was played."""
    lines = []
    for line in output.splitlines():
        if line.startswith("the per-user folder"):
            continue
        line = _STAGE_ROW.sub(r"\1", line)
        line = _TOTAL.sub(r"\1", line)
        line = _REAL.sub("real", line)
        lines.append(line.rstrip())
    return lines


def play(tool, args):
    run = subprocess.run([tool, "--shots", ""] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, check=False)
    return run.returncode, run.stdout


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tool, rhythms, args = argv[1], argv[2].split(","), argv[3:]
    if not all(r.isdigit() and int(r) > 0 for r in rhythms):
        print("same_game.py: EVERY takes whole numbers from 1 up", file=sys.stderr)
        return 2
    code, undrawn = play(tool, args)
    want = game_lines(undrawn)
    ok = code == 0
    if not ok:
        print("undrawn run failed (exit %d):\n%s" % (code, undrawn))
    for every in rhythms:
        code, drawn = play(tool, args + ["--draw-every", every])
        got = game_lines(drawn)
        if code != 0:
            ok = False
            print("run drawn every %s frame(s) failed (exit %d)" % (every, code))
        if got == want:
            print("drawn every %s frame(s): the same game (%d lines)" % (every, len(got)))
            continue
        ok = False
        n = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
        print("drawn every %s frame(s): another game from line %d" % (every, n + 1))
        print("  undrawn: %s" % (want[n] if n < len(want) else "(ended)"))
        print("  drawn:   %s" % (got[n] if n < len(got) else "(ended)"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
