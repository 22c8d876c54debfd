#!/usr/bin/env python3
"""Makes the default project's sounds (wave/*.wav) and its music
(bgm/*.mid). Standard library only; the output is the same on every run.

usage: make_audio.py GAME_DIR
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(freq, dur, shape="sine", vol=0.5, attack=0.005, decay=None, slide=0.0):
    """One note: a waveform with a short attack and an exponential decay;
    `slide` bends the pitch by that many semitones over the note."""
    n = int(RATE * dur)
    decay = decay if decay is not None else dur / 3
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (slide * t / dur / 12)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        else:
            v = 4 * abs(p - 0.5) - 1  # triangle
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(v * env * vol)
    return out


def noise(dur, vol=0.5, decay=0.05, seed=1):
    """A decaying burst from a fixed linear congruential generator."""
    n = int(RATE * dur)
    out = []
    x = seed
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        v = (x / 0x3FFFFFFF) - 1.0
        out.append(v * vol * math.exp(-(i / RATE) / decay))
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def silence(dur):
    return [0.0] * int(RATE * dur)


def note(n):
    return 440.0 * 2 ** ((n - 69) / 12)


SOUNDS = {
    "Cursor": lambda: tone(note(84), 0.05, "square", 0.25, decay=0.02),
    "Decide": lambda: seq(tone(note(76), 0.06, "square", 0.3, decay=0.04), tone(note(83), 0.12, "square", 0.3, decay=0.05)),
    "Cancel": lambda: seq(tone(note(72), 0.06, "square", 0.3, decay=0.04), tone(note(65), 0.12, "square", 0.3, decay=0.05)),
    "Buzzer": lambda: tone(note(43), 0.25, "square", 0.35, decay=0.2),
    "Menu": lambda: seq(*[tone(note(n), 0.05, "triangle", 0.5, decay=0.04) for n in (72, 76, 79)]),
    "Save": lambda: seq(*[tone(note(n), 0.09, "sine", 0.5, decay=0.08) for n in (79, 84, 88, 91)]),
    "Toggle": lambda: seq(tone(note(88), 0.04, "square", 0.25, decay=0.02), tone(note(81), 0.05, "square", 0.25, decay=0.02)),
    "Hit": lambda: mix(noise(0.12, 0.5, 0.03, seed=7), tone(note(40), 0.12, "square", 0.3, decay=0.04, slide=-12)),
    "HeroDeath": lambda: tone(note(72), 0.9, "square", 0.3, decay=0.5, slide=-30),
    "CharaDeath": lambda: mix(noise(0.3, 0.4, 0.1, seed=3), tone(note(60), 0.3, "triangle", 0.4, decay=0.1, slide=-24)),
    "JumpBlock": lambda: tone(note(60), 0.15, "square", 0.3, decay=0.08, slide=12),
    "Message": lambda: seq(tone(note(81), 0.08, "sine", 0.4, decay=0.06), tone(note(88), 0.16, "sine", 0.4, decay=0.08)),
    "KeyWait": lambda: tone(note(93), 0.06, "sine", 0.35, decay=0.03),
    "TimeWarning": lambda: seq(tone(note(81), 0.1, "square", 0.3, decay=0.1), silence(0.05), tone(note(81), 0.1, "square", 0.3, decay=0.1)),
    "StageClear": lambda: seq(*[tone(note(n), d, "square", 0.3, decay=d) for n, d in ((72, 0.12), (76, 0.12), (79, 0.12), (84, 0.5))]),
    "ExtraLife": lambda: seq(*[tone(note(n), 0.07, "triangle", 0.5, decay=0.06) for n in (76, 79, 88, 84, 86, 91)]),
    "Chime": lambda: mix(tone(note(84), 0.6, "sine", 0.3, decay=0.25), tone(note(91), 0.6, "sine", 0.2, decay=0.2)),
    # Sounds of the default stages.
    "Shot": lambda: tone(note(84), 0.07, "square", 0.2, decay=0.05, slide=-7),
    "Sword": lambda: mix(noise(0.12, 0.3, 0.05, seed=11), tone(note(79), 0.1, "triangle", 0.25, decay=0.06, slide=-12)),
    "Coin": lambda: seq(tone(note(88), 0.05, "square", 0.25, decay=0.04), tone(note(93), 0.18, "square", 0.25, decay=0.12)),
    "Door": lambda: mix(noise(0.5, 0.3, 0.3, seed=5), tone(note(36), 0.5, "triangle", 0.5, decay=0.3, slide=5)),
    "Warp": lambda: tone(note(60), 0.3, "sine", 0.4, decay=0.2, slide=24),
    "Roar": lambda: mix(noise(0.6, 0.35, 0.35, seed=9), tone(note(38), 0.6, "square", 0.3, decay=0.4, slide=-5)),
}


def write_wave(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, bytes) in any order; written sorted with deltas."""
    data = b""
    now = 0
    for tick, ev in sorted(events, key=lambda e: e[0]):
        data += varlen(tick - now) + ev
        now = tick
    data += varlen(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def song(chords, phrase, tempo_us, melody_program, bass_program, pad_program):
    """A loop of bars: a melody that walks the chord tones, bass, pad and a
    soft beat. chords: one (root, third, fifth) per bar."""
    div = 96
    bar = div * 4
    tempo = [(0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")), (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    melody = [(0, bytes([0xC0, melody_program]))]
    bass = [(0, bytes([0xC1, bass_program]))]
    pad = [(0, bytes([0xC2, pad_program])), (0, b"\xb2\x07\x50")]  # softer
    drums = []
    for b, (r, t, f) in enumerate(chords):
        start = b * bar
        tones = [r + 12, t + 12, f + 12, r + 24]
        for i, step in enumerate(phrase):
            at = start + i * div // 2
            if step < 0:
                continue
            n = tones[(step + b) % 4]
            melody += [(at, bytes([0x90, n, 92])), (at + div // 2 - 4, bytes([0x80, n, 0]))]
        for i in range(4):
            at = start + i * div
            n = r - 12 if i % 2 == 0 else f - 12
            bass += [(at, bytes([0x91, n, 100])), (at + div - 8, bytes([0x81, n, 0]))]
            drums += [(at, bytes([0x99, 36 if i % 2 == 0 else 38, 70])), (at + 10, bytes([0x89, 36 if i % 2 == 0 else 38, 0]))]
            drums += [(at + div // 2, bytes([0x99, 42, 50])), (at + div // 2 + 10, bytes([0x89, 42, 0]))]
        for n in (r, t, f):
            pad += [(start, bytes([0x92, n, 60])), (start + bar - 4, bytes([0x82, n, 0]))]
    tracks = [tempo, melody, bass, pad, drums]
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), div)
    return head + b"".join(track(t) for t in tracks)


SONGS = {
    # A light sixteen-bar piece for the title: vibraphone, finger bass, warm pad.
    "Title": lambda: song([(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)] * 4,
                          [0, 2, 4, 2, 1, 2, 0, -1], 500000, 0x0B, 0x21, 0x59),
    # The stages: brighter and quicker, marimba over a picked bass.
    "Stage": lambda: song([(62, 66, 69), (59, 62, 66), (55, 59, 62), (57, 61, 64)] * 4,
                          [0, 1, 2, 3, 2, 1, 2, -1], 400000, 0x0C, 0x22, 0x58),
    # The keeper's room: minor and driving.
    "Boss": lambda: song([(57, 60, 64), (53, 57, 60), (55, 58, 62), (52, 56, 59)] * 4,
                         [0, 0, 2, 0, 3, 0, 2, 1], 330000, 0x1D, 0x26, 0x5A),
}


def main():
    game = sys.argv[1]
    os.makedirs(os.path.join(game, "wave"), exist_ok=True)
    os.makedirs(os.path.join(game, "bgm"), exist_ok=True)
    for name, make in SOUNDS.items():
        write_wave(os.path.join(game, "wave", name + ".wav"), make())
    for name, make in SONGS.items():
        with open(os.path.join(game, "bgm", name + ".mid"), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
