#!/usr/bin/env python3
"""Makes the default game's sound effects (wave/*.wav, from sounds.py) and
its music (bgm/*.mid, from the notes of music.py). Standard library only; the
output is the same on every run.

usage: make_audio.py GAME_DIR
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing of the build lands in the source tree
import midi  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402


def main():
    game = sys.argv[1]
    os.makedirs(os.path.join(game, "wave"), exist_ok=True)
    os.makedirs(os.path.join(game, "bgm"), exist_ok=True)
    for name, make in sounds.SOUNDS.items():
        sounds.write_wave(os.path.join(game, "wave", name + ".wav"), make())
    files = {name: name for name in music.PIECES}
    files.update(music.ALIASES)
    for name, piece in files.items():
        with open(os.path.join(game, "bgm", name + ".mid"), "wb") as f:
            f.write(midi.build(music.PIECES[piece]))


if __name__ == "__main__":
    main()
