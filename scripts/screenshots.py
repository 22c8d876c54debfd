#!/usr/bin/env python3
"""Takes the default game's screenshots for the documentation from its kept
whole-game play, so that they always show the game as it plays:

    scripts/screenshots.py [BUILD_DIR] [OUT_DIR]

(defaults: build, docs/screenshots). The game is played headless from the
title by tests/plays/WholeGame.input; each picture is taken a fixed number of
frames into a part of that script (its "# stage NAME FIRST-LAST" lines)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# (file, stage part or None for the whole script, frames after its first
# frame; a negative count is taken before it).
SHOTS = [
    ("title.png", None, 15),
    ("map.png", "Second", -12),
    ("meadow.png", "Meadow", 420),
    ("caves.png", "Cave", 300),
    ("castle.png", "Gate", 420),
    ("guardian.png", "Boss", 200),
    ("night-king.png", "Throne", 260),
    ("ending.png", "Ending", 330),
]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "screenshots")
    script = os.path.join(ROOT, "tests", "plays", "WholeGame.input")
    parts = {}
    last = 0
    for line in open(script, encoding="utf-8"):
        m = re.match(r"# stage (\S+) (\d+)-(\d+)$", line.strip())
        if m:
            parts[m.group(1)] = int(m.group(2))
        words = line.split("#", 1)[0].split()
        if words:
            last = max(last, int(words[0].split("-")[-1]))
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "game")
        shutil.copytree(os.path.join(build, "default", "game"), game)
        args = [os.path.join(build, "src", "tarvik"), "--game-dir", game, "--headless", "--no-wait",
                "--frames", str(last), "--input", script]
        for name, part, offset in SHOTS:
            frame = (parts[part] if part else 1) + offset
            args += ["--screenshot", "%d:%s" % (frame, os.path.join(out, name))]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    print("screenshots written to %s" % out)


if __name__ == "__main__":
    main()
