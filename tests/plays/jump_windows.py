#!/usr/bin/env python3
"""Plays every jump the first two stages ask for from every start frame of
its window and checks that each one clears.

usage: jump_windows.py PROGRAM GAME_DIR PLAYS_DIR

A jump is named by the stage, the frame its press starts in the stage's kept
input script (PLAYS_DIR/STAGE.input) and its window: the first and last frame
from which the press must clear, at least 12 frames of walking. For each
start frame the kept script is played with that press moved there, and,
`AFTER` frames later, the hero must be alive and standing past the column
the jump clears."""
import os
import shutil
import subprocess
import sys
import tempfile
import json

sys.dont_write_bytecode = True  # no cache folder beside the kept plays
import check_play  # noqa: E402

MIN_WINDOW = 12
AFTER = 90
# (stage, frame of the press in the kept script, window first, window last,
# column the hero must stand beyond), one line per jump.
JUMPS = [
    ("Meadow", 168, 157, 168, 10),   # onto the step
    ("Meadow", 296, 292, 303, 16),   # out of the dip
    ("Meadow", 536, 525, 536, 32),   # the first spike gap
    ("Meadow", 698, 687, 698, 42),   # the second spike gap
    ("Second", 520, 518, 529, 32),   # the spike gap after the acorn thrower
]


def expand(script):
    """The script as one (directions, buttons) pair per frame."""
    frames = []
    for line in open(script, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        span = [int(n) for n in words[0].split("-")]
        first, last = span[0], span[-1]
        while len(frames) < last:
            frames.append(["-", set()])
        for n in range(first, last + 1):
            frames[n - 1] = [words[1], set() if words[2] == "-" else set(words[2].split("+"))]
    return frames


def written(frames):
    lines = []
    for n, (dirs, buttons) in enumerate(frames, 1):
        lines.append("%d %s %s" % (n, dirs, "+".join(sorted(buttons)) or "-"))
    return "\n".join(lines) + "\n"


def moved_press(frames, press, start):
    """The frames with the jump press that begins at `press` begun at `start`."""
    out = [[d, set(b)] for d, b in frames]
    held = 0
    while press - 1 + held < len(out) and "0" in out[press - 1 + held][1]:
        out[press - 1 + held][1].discard("0")
        held += 1
    if not held:
        sys.exit("no jump press starts at frame %d" % press)
    for n in range(start, start + held):
        out[n - 1][1].add("0")
    return out


def hero_after(program, game, stage, frames, last, tmp):
    folder = os.path.join(tmp, "game")
    if not os.path.isdir(folder):
        shutil.copytree(game, folder)
    script = os.path.join(tmp, "jump.input")
    with open(script, "w", encoding="utf-8") as f:
        f.write(written(frames[:last]))
    dump = os.path.join(tmp, "state.json")
    subprocess.run([program, "--game-dir", folder, "--headless", "--no-wait", "--frames", str(last), "--input",
                    script, "--dump-state", "%d:%s" % (last, dump), os.path.join(folder, "data", "stg4", stage)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump, encoding="utf-8") as f:
        play = json.load(f)["play"]
    return next(c for c in play["characters"] if c["hero"])


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, game, plays = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for stage, press, first, last, column in JUMPS:
            if last - first + 1 < MIN_WINDOW:
                failures.append("%s: the jump at %d has a window of %d frames" % (stage, press, last - first + 1))
            frames = expand(os.path.join(plays, stage + ".input"))
            edge = (column + 10) * 32
            for start in range(first, last + 1):
                hero = hero_after(program, game, stage, moved_press(frames, press, start), start + AFTER, tmp)
                if hero["dying"] or hero["body"][0] < edge:
                    failures.append("%s: a jump pressed at frame %d (kept at %d) fails: hero at %.2f, %s" % (
                        stage, start, press, hero["body"][0], "dying" if hero["dying"] else "short of %d" % edge))
            print("%s: the jump kept at frame %d clears from every frame %d-%d" % (stage, press, first, last))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
