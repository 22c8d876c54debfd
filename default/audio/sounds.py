"""The default game's sound effects, synthesised: short notes of simple
waveforms and noise bursts, put after each other (seq) or over each other
(mix). The output is the same on every run."""
import math
import struct
import wave

RATE = 22050
PEAK = 0.85          # the loudest sample of any effect, of full scale
FADE = 0.004         # seconds of fade at the end, so no effect ends in a click


def note(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def tone(key, dur, shape="sine", vol=0.5, attack=0.004, decay=None, slide=0.0, vibrato=0.0):
    """One note of MIDI key `key`: a waveform with a short attack and an
    exponential decay; `slide` bends the pitch by that many semitones over
    the note, `vibrato` wobbles it by that many semitones six times a second."""
    n = int(RATE * dur)
    decay = decay if decay is not None else dur / 3
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        bend = slide * t / dur + vibrato * math.sin(2 * math.pi * 6 * t)
        phase += note(key + bend) / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif shape == "pulse":          # a thin 1:4 pulse
            v = 0.6 if p < 0.25 else -0.6
        elif shape == "saw":
            v = 2 * p - 1
        else:
            v = 4 * abs(p - 0.5) - 1    # triangle
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(v * env * vol)
    return out


def noise(dur, vol=0.5, decay=0.05, seed=1, hold=1):
    """A decaying burst from a fixed linear congruential generator; `hold`
    keeps each value for that many samples, which lowers the hiss to a rumble."""
    n = int(RATE * dur)
    out = []
    x = seed
    v = 0.0
    for i in range(n):
        if i % hold == 0:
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
    out = [0.0] * max(len(p) for p in parts)
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def silence(dur):
    return [0.0] * int(RATE * dur)


def notes(keys, dur, shape, vol, decay=None):
    return seq(*[tone(k, dur, shape, vol, decay=decay if decay is not None else dur) for k in keys])


SOUNDS = {
    # The system's sounds (the menus, messages and the stage's own events).
    "Cursor": lambda: tone(84, 0.05, "square", 0.25, decay=0.02),
    "Decide": lambda: seq(tone(76, 0.06, "square", 0.3, decay=0.04), tone(83, 0.12, "square", 0.3, decay=0.05)),
    "Cancel": lambda: seq(tone(72, 0.06, "square", 0.3, decay=0.04), tone(65, 0.12, "square", 0.3, decay=0.05)),
    "Buzzer": lambda: tone(43, 0.25, "square", 0.35, decay=0.2),
    "Menu": lambda: notes((72, 76, 79), 0.05, "triangle", 0.5, decay=0.04),
    "Save": lambda: notes((79, 84, 88, 91), 0.09, "sine", 0.5, decay=0.08),
    "Toggle": lambda: seq(tone(88, 0.04, "square", 0.25, decay=0.02), tone(81, 0.05, "square", 0.25, decay=0.02)),
    "Hit": lambda: mix(noise(0.12, 0.5, 0.03, seed=7), tone(40, 0.12, "square", 0.3, decay=0.04, slide=-12)),
    "HeroDeath": lambda: tone(72, 0.9, "square", 0.3, decay=0.5, slide=-30),
    "CharaDeath": lambda: mix(noise(0.3, 0.4, 0.1, seed=3), tone(60, 0.3, "triangle", 0.4, decay=0.1, slide=-24)),
    "JumpBlock": lambda: tone(60, 0.15, "square", 0.3, decay=0.08, slide=12),
    "Message": lambda: seq(tone(81, 0.08, "sine", 0.4, decay=0.06), tone(88, 0.16, "sine", 0.4, decay=0.08)),
    "KeyWait": lambda: tone(93, 0.06, "sine", 0.35, decay=0.03),
    "TimeWarning": lambda: seq(tone(81, 0.1, "square", 0.3, decay=0.1), silence(0.05), tone(81, 0.1, "square", 0.3, decay=0.1)),
    "StageClear": lambda: seq(*[tone(n, d, "square", 0.3, decay=d) for n, d in ((72, 0.12), (76, 0.12), (79, 0.12), (84, 0.5))]),
    "ExtraLife": lambda: notes((76, 79, 88, 84, 86, 91), 0.07, "triangle", 0.5, decay=0.06),
    "Chime": lambda: mix(tone(84, 0.6, "sine", 0.3, decay=0.25), tone(91, 0.6, "sine", 0.2, decay=0.2)),
    # The sounds of the default stages.
    "Jump": lambda: tone(62, 0.16, "pulse", 0.3, decay=0.1, slide=10),
    "Shot": lambda: tone(84, 0.07, "square", 0.2, decay=0.05, slide=-7),
    "EnemyShot": lambda: mix(tone(67, 0.14, "saw", 0.25, decay=0.07, slide=-9), noise(0.05, 0.15, 0.02, seed=13)),
    "Sword": lambda: mix(noise(0.12, 0.3, 0.05, seed=11), tone(79, 0.1, "triangle", 0.25, decay=0.06, slide=-12)),
    "Hurt": lambda: seq(tone(70, 0.06, "square", 0.3, decay=0.05), tone(63, 0.14, "square", 0.3, decay=0.07, vibrato=0.8)),
    "Death": lambda: seq(notes((72, 67, 64), 0.12, "triangle", 0.45),
                         tone(60, 0.7, "triangle", 0.45, decay=0.35, slide=-12, vibrato=0.5)),
    "EnemyDeath": lambda: mix(noise(0.35, 0.35, 0.12, seed=17, hold=3), tone(55, 0.35, "square", 0.25, decay=0.12, slide=19)),
    "Coin": lambda: seq(tone(88, 0.05, "square", 0.25, decay=0.04), tone(93, 0.18, "square", 0.25, decay=0.12)),
    "Heart": lambda: seq(tone(79, 0.08, "sine", 0.45, decay=0.08), tone(86, 0.08, "sine", 0.45, decay=0.08),
                         tone(91, 0.25, "sine", 0.45, decay=0.12, vibrato=0.3)),
    "OneUp": lambda: notes((79, 83, 86, 91, 95), 0.06, "pulse", 0.3, decay=0.07),
    "MenuMove": lambda: tone(79, 0.04, "triangle", 0.45, decay=0.02),
    "MenuDecide": lambda: mix(notes((84, 91), 0.07, "triangle", 0.45), tone(96, 0.14, "sine", 0.2, decay=0.08)),
    "Switch": lambda: seq(noise(0.015, 0.4, 0.005, seed=19), silence(0.03), tone(74, 0.06, "square", 0.25, decay=0.03)),
    "Explosion": lambda: mix(noise(0.8, 0.6, 0.25, seed=23, hold=6), noise(0.2, 0.35, 0.05, seed=29),
                             tone(36, 0.8, "sine", 0.4, decay=0.3, slide=-10)),
    "Door": lambda: mix(noise(0.5, 0.3, 0.3, seed=5), tone(36, 0.5, "triangle", 0.5, decay=0.3, slide=5)),
    "Warp": lambda: tone(60, 0.3, "sine", 0.4, decay=0.2, slide=24),
    "Roar": lambda: mix(noise(0.6, 0.35, 0.35, seed=9), tone(38, 0.6, "square", 0.3, decay=0.4, slide=-5)),
}


def finish(samples):
    """Scaled down to PEAK when louder, and faded out over the last FADE s."""
    top = max(abs(v) for v in samples)
    scale = PEAK / top if top > PEAK else 1.0
    fade = int(RATE * FADE)
    n = len(samples)
    return [v * scale * min(1.0, (n - i) / fade) for i, v in enumerate(samples)]


def write_wave(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in finish(samples)))
