"""Turns the pieces of music.py into Standard MIDI Files.

A piece is a list of sections played in order (its form). Each section holds
its chords, one symbol per bar (two when a bar holds two, split by a space),
and its tune, the bars split by "|" and each note written NAME-LENGTH:
"E5-2" is the E above middle C for two eighths, "R-2" two eighths of rest.
The harmony, the bass and the drums follow the chords in the style the piece
or the section names. The file ends exactly at the end of its last bar, so a
player that loops at the end of the track starts the piece again on the beat.
"""
import struct

DIVISION = 480          # ticks per quarter note
EIGHTH = DIVISION // 2

MELODY, HARMONY, BASS, DRUMS = 0, 1, 2, 9   # channels; 9 is the GM drum channel

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

CHORD_SHAPES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "dim": (0, 3, 6), "aug": (0, 4, 8), "sus4": (0, 5, 7),
    "5": (0, 7), "add9": (0, 4, 7, 14), "m6": (0, 3, 7, 9),
}

# GM percussion keys.
KICK, SNARE, RIM, CLOSED_HAT, PEDAL_HAT, OPEN_HAT = 36, 38, 37, 42, 44, 46
CRASH, RIDE, TAMBOURINE, SHAKER, LOW_TOM, MID_TOM, HIGH_TOM, TIMPANI = 49, 51, 54, 70, 45, 47, 50, 41
DRUM_KEYS = {"k": KICK, "s": SNARE, "r": RIM, "h": CLOSED_HAT, "p": PEDAL_HAT, "o": OPEN_HAT,
             "c": CRASH, "d": RIDE, "t": TAMBOURINE, "x": SHAKER, "l": LOW_TOM, "m": MID_TOM,
             "i": HIGH_TOM, "f": TIMPANI}


def pitch(name):
    """'C4' is middle C (60); sharps with '#', flats with 'b'."""
    n = NOTE_NAMES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def parse_chord(symbol):
    """'F#m7' -> (root pitch class, intervals)."""
    root = NOTE_NAMES[symbol[0]]
    quality = symbol[1:]
    if quality[:1] in ("#", "b"):
        root += 1 if quality[0] == "#" else -1
        quality = quality[1:]
    return root % 12, CHORD_SHAPES[quality]


def parse_tune(text, bar_eighths):
    """Returns [(start eighth, length in eighths, pitch or None)], checking that
    every bar is full."""
    notes = []
    at = 0.0
    for number, bar in enumerate(text.split("|")):
        start = at
        for token in bar.split():
            name, length = token.rsplit("-", 1)
            length = float(length)
            notes.append((at, length, None if name == "R" else pitch(name)))
            at += length
        if abs(at - start - bar_eighths) > 1e-9:
            raise ValueError(f"bar {number + 1} of '{text[:30]}...' holds {at - start} eighths, not {bar_eighths}")
    return notes


def parse_chords(text):
    """'C Am | F G' style: one list of symbols per bar."""
    return [bar.split() for bar in text.split("|")]


class Track:
    def __init__(self, name):
        self.name = name
        self.events = []   # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, channel, tick, length, key, velocity):
        key = max(0, min(127, key))
        self.add(tick, (0x90 | channel, key, velocity))
        self.add(tick + length, (0x80 | channel, key, 0), order=0)   # offs before ons at one tick

    def chunk(self, end):
        data = bytearray(varlen(0) + b"\xff\x03" + varlen(len(self.name)) + self.name.encode())
        now = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            if tick > end:
                raise ValueError(f"{self.name}: event at {tick} after the end {end}")
            data += varlen(tick - now) + ev
            now = tick
        data += varlen(end - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    return bytes(reversed(out))


def voice(root, shape, low=53):
    """The chord's tones, each put in the octave from `low` up."""
    return sorted(low + (root + i - low) % 12 + (12 if i >= 12 else 0) for i in shape)


# Harmony styles: how a bar's chord is sounded, as (start eighth, length,
# which tones) over one chord's span of eighths.
def harmony_notes(style, span):
    if style == "pad":
        return [(0, span, "all")]
    if style == "stab":      # short chords off the beat
        return [(e, 0.8, "all") for e in range(1, int(span), 2)]
    if style == "pulse":     # a chord on every beat
        return [(e, 1.6, "all") for e in range(0, int(span), 2)]
    if style == "arp":       # broken chord in eighths, up and down
        return [(e, 1, ("arp", e)) for e in range(int(span))]
    if style == "waltz":     # rest on one, chord on two and three
        return [(e, 1.8, "all") for e in range(2, int(span), 2)]
    raise ValueError(style)


def bass_notes(style, span):
    """(start eighth, length, offset in the chord: 'root', 'fifth', 'octave')."""
    beats = int(span) // 2
    if style == "root":
        return [(e * 2, 1.8, "root") for e in range(beats)]
    if style == "half":
        return [(e * 4, 3.6, "root" if e % 2 == 0 else "fifth") for e in range((beats + 1) // 2)]
    if style == "alt":       # root and fifth on the beats
        return [(e * 2, 1.8, "root" if e % 2 == 0 else "fifth") for e in range(beats)]
    if style == "octave":    # eighths leaping the octave
        return [(e, 0.9, "root" if e % 2 == 0 else "octave") for e in range(int(span))]
    if style == "drive":     # even eighths on the root
        return [(e, 0.9, "root") for e in range(int(span))]
    if style == "long":
        return [(0, span, "root")]
    raise ValueError(style)


def drum_bar(track, pattern, bar_start, bar_eighths, velocity):
    """pattern: one line per drum, 'k:x...x...' with a step per sixteenth;
    'X' accents a step."""
    steps = bar_eighths * 2
    for line in pattern:
        key, grid = line.split(":")
        if len(grid) != steps:
            raise ValueError(f"drum line '{line}' has {len(grid)} steps, not {steps}")
        for i, mark in enumerate(grid):
            if mark in "xX":
                v = min(127, velocity + (25 if mark == "X" else 0))
                track.note(DRUMS, bar_start + i * EIGHTH // 2, EIGHTH // 2, DRUM_KEYS[key], v)


def build(piece):
    """The piece's SMF bytes: format 1, a tempo track and one per role."""
    bar = piece["beats"] * 2              # eighths per bar
    conductor = Track(piece["title"])
    conductor.add(0, b"\xff\x51\x03" + (60_000_000 // piece["tempo"]).to_bytes(3, "big"))
    conductor.add(0, bytes([0xFF, 0x58, 4, piece["beats"], 2, 24, 8]))
    tracks = {role: Track(role.capitalize()) for role in ("melody", "harmony", "bass", "drums")}
    setup = {"melody": (MELODY, 100), "harmony": (HARMONY, 72), "bass": (BASS, 104), "drums": (DRUMS, 96)}
    for role, (channel, volume) in setup.items():
        t = tracks[role]
        if channel != DRUMS:
            t.add(0, (0xC0 | channel, piece["programs"][role]), order=0)
        t.add(0, (0xB0 | channel, 7, volume), order=0)
        t.add(0, (0xB0 | channel, 10, 64), order=0)
        t.add(0, (0xB0 | channel, 91, 40), order=0)    # a little reverb
    at = 0   # in eighths
    for entry in piece["form"]:
        name, changes = (entry, {}) if isinstance(entry, str) else entry
        section = dict(piece["sections"][name])
        style = {**piece["style"], **section.get("style", {}), **changes}
        tune = parse_tune(section["tune"], bar)
        chords = parse_chords(section["chords"])
        bars = len(chords)
        if max(s + l for s, l, _ in tune) > bars * bar + 1e-9:
            raise ValueError(f"section {name}: the tune is longer than its {bars} bars of chords")
        # The tune, moved by the form's octave.
        for start, length, key in tune:
            if key is not None:
                tracks["melody"].note(MELODY, (at + start) * EIGHTH, length * EIGHTH - 12, key + style.get("octave", 0),
                                      style.get("melody_velocity", 96))
        for b, symbols in enumerate(chords):
            span = bar / len(symbols)
            for c, symbol in enumerate(symbols):
                root, shape = parse_chord(symbol)
                begin = at + b * bar + c * span
                tones = voice(root, shape)
                for start, length, which in harmony_notes(style["harmony"], span):
                    keys = tones if which == "all" else [(tones + [t + 12 for t in tones])[which[1] % (2 * len(tones))]]
                    for key in keys:
                        tracks["harmony"].note(HARMONY, (begin + start) * EIGHTH, length * EIGHTH - 8, key, 64)
                low = 36 + (root - 36) % 12
                for start, length, which in bass_notes(style["bass"], span):
                    key = low + {"root": 0, "fifth": 7, "octave": 12}[which]
                    tracks["bass"].note(BASS, (begin + start) * EIGHTH, length * EIGHTH - 8, key, 100)
            last = b == bars - 1
            pattern = piece["drums"][style.get("fill") if last and style.get("fill") else style["drums"]]
            drum_bar(tracks["drums"], pattern, (at + b * bar) * EIGHTH, bar, 80)
            if b == 0 and style.get("crash", True):
                tracks["drums"].note(DRUMS, (at + b * bar) * EIGHTH, EIGHTH, CRASH, 90)
        at += bars * bar
    end = at * EIGHTH
    chunks = [conductor.chunk(end)] + [tracks[r].chunk(end) for r in ("melody", "harmony", "bass", "drums")]
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), DIVISION)
    return head + b"".join(chunks)

