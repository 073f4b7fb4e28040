#!/usr/bin/env python3
"""Plays the same playthrough undrawn and drawn every n-th frame or with its
pictures taken, and checks that it is one game: the same levels, visits,
stage saves, restart hashes, table and counts of what was made. Only the
real time, the memory and the number of pictures may differ between the
runs.

    same_game.py PLAYTHROUGH EVERY[,EVERY...] [ARGS...]

EVERY lists the drawing rhythms to compare with the undrawn run (1: every
frame; "pictures": no rhythm, the pictures of every screen taken into a
scratch folder); ARGS go to every run (e.g. --short). Exit code 0 when every
run plays the undrawn one's game and finishes, 1 otherwise, 2 for bad
arguments.
"""
import re
import subprocess
import sys
import tempfile

# What differs from run to run of one game: real seconds, resident memory,
# the pictures taken.
_REAL = re.compile(r"real +[0-9.]+ s")
_STAGE_ROW = re.compile(r"^( *\d+ +\d+ +\d+ +\d+ +\d+ +\d+:\d\d) +[0-9.]+ +\d+ \(\d+\)$")
_TOTAL = re.compile(r"^(game [0-9:]+) +real [0-9.]+ s +peak memory \d+ MB +pictures \d+$")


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


def play(tool, args, shots=""):
    run = subprocess.run([tool, "--shots", shots] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, check=False)
    return run.returncode, run.stdout


def rhythm_name(every):
    return "with its pictures" if every == "pictures" else "drawn every %s frame(s)" % every


_PICTURES = re.compile(r"^game [0-9:]+ .* pictures (\d+)$", re.M)


def play_rhythm(tool, args, every):
    """A run drawn every `every`-th frame, or with its pictures taken."""
    if every != "pictures":
        return play(tool, args + ["--draw-every", every])
    with tempfile.TemporaryDirectory(prefix="same_game_") as shots:
        return play(tool, args, shots)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tool, rhythms, args = argv[1], argv[2].split(","), argv[3:]
    if not all(r == "pictures" or (r.isdigit() and int(r) > 0) for r in rhythms):
        print("same_game.py: EVERY takes whole numbers from 1 up or \"pictures\"", file=sys.stderr)
        return 2
    code, undrawn = play(tool, args)
    want = game_lines(undrawn)
    ok = code == 0
    if not ok:
        print("undrawn run failed (exit %d):\n%s" % (code, undrawn))
    for every in rhythms:
        code, drawn = play_rhythm(tool, args, every)
        got = game_lines(drawn)
        if code != 0:
            ok = False
            print("run %s failed (exit %d)" % (rhythm_name(every), code))
        taken = _PICTURES.search(drawn)
        if every == "pictures" and not (taken and int(taken.group(1)) > 0):
            ok = False
            print("run with its pictures took none")
        if got == want:
            print("%s: the same game (%d lines)" % (rhythm_name(every), len(got)))
            continue
        ok = False
        n = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
        print("%s: another game from line %d" % (rhythm_name(every), n + 1))
        print("  undrawn: %s" % (want[n] if n < len(want) else "(ended)"))
        print("  other:   %s" % (got[n] if n < len(got) else "(ended)"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
