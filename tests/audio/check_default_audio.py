#!/usr/bin/env python3
"""Checks the default game's music and sounds as the build made them.

Music (bgm/*.mid): each file a valid Standard MIDI File; the pieces play at
least 60 s before they loop; every file has a tune, chords, a bass line and
drums on channel 10; the piece ends on a bar line with no note still sounding,
so a player that loops at the end of the track goes on in time. Sounds
(wave/*.wav): short, audible, never at full scale, and no two alike.
With the player given, the title is played for five seconds into a WAV file
and the mix must sound without clipping.

usage: check_default_audio.py GAME_DIR [TARVIK]
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

PIECES = ["Title", "Map", "World1", "World2", "World3", "Boss", "FinalBoss", "Ending", "Stage"]
JINGLES = ["Clear", "GameOver", "ExtraLife"]
SOUNDS = ["Jump", "Shot", "EnemyShot", "Sword", "Hit", "Hurt", "Death", "EnemyDeath", "Coin", "Heart", "OneUp",
          "MenuMove", "MenuDecide", "Switch", "Explosion", "Door", "Warp", "Roar", "JumpBlock",
          # the system's sounds
          "Cursor", "Decide", "Cancel", "Buzzer", "Menu", "Save", "Toggle", "HeroDeath", "CharaDeath", "Message",
          "KeyWait", "TimeWarning", "StageClear", "ExtraLife", "Chime"]

failures = []


def fail(what):
    failures.append(what)


def varlen(data, p):
    v = 0
    for _ in range(4):
        b = data[p]
        p += 1
        v = (v << 7) | (b & 0x7F)
        if b < 0x80:
            return v, p
    raise ValueError("variable-length number longer than 4 bytes")


def read_smf(data):
    """Returns (division, [events]) with events (tick, track, kind, fields)."""
    if data[:4] != b"MThd" or struct.unpack(">I", data[4:8])[0] != 6:
        raise ValueError("no 6-byte MThd header")
    fmt, ntracks, division = struct.unpack(">HHH", data[8:14])
    if fmt not in (0, 1) or division & 0x8000:
        raise ValueError(f"format {fmt}, division {division:#x}")
    events = []
    p = 14
    for t in range(ntracks):
        if data[p:p + 4] != b"MTrk":
            raise ValueError(f"track {t}: no MTrk")
        length = struct.unpack(">I", data[p + 4:p + 8])[0]
        q, end = p + 8, p + 8 + length
        tick, running, ended = 0, 0, False
        while q < end:
            delta, q = varlen(data, q)
            tick += delta
            status = data[q]
            if status >= 0x80:
                q += 1
            else:
                status = running
            if status == 0xFF:
                kind = data[q]
                n, q = varlen(data, q + 1)
                events.append((tick, t, "meta", (kind, data[q:q + n])))
                q += n
                if kind == 0x2F:
                    ended = True
                    break
            elif status in (0xF0, 0xF7):
                n, q = varlen(data, q)
                q += n
            elif status >= 0x80:
                running = status
                n = 1 if status & 0xE0 == 0xC0 else 2
                events.append((tick, t, "channel", (status, *data[q:q + n])))
                q += n
            else:
                raise ValueError(f"track {t}: data before any status")
        if not ended or q != end:
            raise ValueError(f"track {t}: does not end with its end-of-track event at its chunk's end")
        p = end
    if p != len(data):
        raise ValueError("bytes after the last track")
    return division, events


def check_music(game):
    for name in PIECES + JINGLES:
        path = os.path.join(game, "bgm", name + ".mid")
        try:
            with open(path, "rb") as f:
                division, events = read_smf(f.read())
        except (OSError, ValueError, IndexError) as e:
            fail(f"{name}.mid: {e}")
            continue
        events.sort(key=lambda e: e[0])
        end = max(e[0] for e in events)
        # Seconds to the end, through the tempo changes.
        tempo, at, secs, beats = 500000, 0, 0.0, 4
        for tick, _, kind, fields in events:
            if kind == "meta" and fields[0] == 0x51:
                secs += (tick - at) * tempo / division / 1e6
                tempo, at = int.from_bytes(fields[1], "big"), tick
            if kind == "meta" and fields[0] == 0x58 and tick == 0:
                beats = fields[1][0] * 4 // (1 << fields[1][1])
        secs += (end - at) * tempo / division / 1e6
        if name in PIECES and secs < 60:
            fail(f"{name}.mid: loops after {secs:.1f} s, under 60 s")
        if end % (beats * division):
            fail(f"{name}.mid: ends at tick {end}, not on a bar line of {beats} beats")
        # Per channel: keys, the most notes sounding at once, notes left on at the end.
        keys, most, sounding = {}, {}, {}
        for tick, _, kind, fields in events:
            if kind != "channel" or fields[0] & 0xE0 != 0x80:
                continue
            ch, key, on = fields[0] & 0x0F, fields[1], fields[0] & 0xF0 == 0x90 and fields[2] > 0
            held = sounding.setdefault(ch, {})
            if on:
                held[key] = held.get(key, 0) + 1
                keys.setdefault(ch, []).append(key)
                most[ch] = max(most.get(ch, 0), sum(held.values()))
            elif held.get(key):
                held[key] -= 1
        left = [ch + 1 for ch, held in sounding.items() if any(held.values())]
        if left:
            fail(f"{name}.mid: notes still sound at the loop point on channels {left}")
        tuned = {ch: sum(k) / len(k) for ch, k in keys.items() if ch != 9}
        roles = {
            "drums on channel 10": 9 in keys,
            "a tune (a channel above middle E on average)": any(m >= 64 for m in tuned.values()),
            "chords (three notes at once on one channel)": any(most[ch] >= 3 for ch in tuned),
            "a bass (a channel below low E on average)": any(m < 52 for m in tuned.values()),
        }
        for role, present in roles.items():
            if not present:
                fail(f"{name}.mid: no {role}")
    with open(os.path.join(game, "bgm", "Stage.mid"), "rb") as a, open(os.path.join(game, "bgm", "World1.mid"), "rb") as b:
        if a.read() != b.read():
            fail("Stage.mid is not the meadow's piece")


def check_sounds(game):
    seen = {}
    for name in SOUNDS:
        path = os.path.join(game, "wave", name + ".wav")
        try:
            with wave.open(path, "rb") as w:
                if w.getsampwidth() != 2:
                    fail(f"{name}.wav: {8 * w.getsampwidth()}-bit")
                    continue
                secs = w.getnframes() / w.getframerate()
                frames = w.readframes(w.getnframes())
        except (OSError, wave.Error, EOFError) as e:
            fail(f"{name}.wav: {e}")
            continue
        samples = struct.unpack(f"<{len(frames) // 2}h", frames)
        peak = max(abs(s) for s in samples) / 32768
        if not 0.03 <= secs <= 1.5:
            fail(f"{name}.wav: {secs:.2f} s long")
        if not 0.1 <= peak <= 0.9:
            fail(f"{name}.wav: peak {peak:.3f} of full scale (wanted 0.1 to 0.9)")
        if abs(samples[-1]) > 100:
            fail(f"{name}.wav: ends on a step of {samples[-1]}")
        if frames in seen:
            fail(f"{name}.wav sounds the same as {seen[frames]}.wav")
        seen[frames] = name


def check_title_mix(game, tarvik):
    """Five seconds of the title (its music and nothing else) mixed to WAV."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "game")
        shutil.copytree(game, copy)
        out = os.path.join(tmp, "title.wav")
        run = subprocess.run([tarvik, "--game-dir", copy, "--headless", "--frames", "300", "--audio-out", out],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            fail(f"the player failed ({run.returncode}): {run.stderr[-500:]}")
            return
        stat = subprocess.run(["sox", out, "-n", "trim", "1", "stat"], capture_output=True, text=True).stderr
        rms = re.search(r"RMS\s+amplitude:\s+([0-9.]+)", stat)
        peak = re.search(r"Maximum amplitude:\s+([0-9.]+)", stat)
        if not rms or not peak:
            fail(f"sox could not measure the title's mix: {stat[-300:]}")
        elif float(rms.group(1)) < 0.02:
            fail(f"the title's music is nearly silent (RMS {rms.group(1)})")
        elif float(peak.group(1)) >= 0.99:
            fail(f"the title's music clips (peak {peak.group(1)})")


def main():
    game = sys.argv[1]
    check_music(game)
    check_sounds(game)
    if len(sys.argv) > 2:
        check_title_mix(game, sys.argv[2])
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
