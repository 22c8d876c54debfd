"""The default game's music, written out as notes (see midi.py for the
notation). Programs are General MIDI numbers counted from 0.

Every piece loops from its end to its start; the jingles (Clear, GameOver,
ExtraLife) are short, to be played once.
"""

# Drum grids, a step per sixteenth. k kick, s snare, r rim, h closed hat,
# p pedal hat, o open hat, c crash, d ride, t tambourine, x shaker,
# l/m/i low/mid/high tom, f timpani.
POP = ["k:x.......x.x.....", "s:....x.......x...", "h:x.x.x.x.x.x.x.x."]
POP_FILL = ["k:x.......x.......", "s:....x...x.xxXxXX", "h:x.x.x.x........."]
LIGHT = ["k:x.......x.......", "r:....x.......x...", "h:x.x.x.x.x.x.x.x.", "t:....x.......x..."]
LIGHT_FILL = ["k:x.......x.......", "r:....x.......x.x.", "m:........x.x.....", "l:............x.x."]
CAVE = ["k:x.........x.....", "r:........x.......", "x:..x...x...x...x.", "l:..............x."]
CAVE_FILL = ["k:x.........x.....", "r:........x.......", "m:........x..x....", "l:............x.xx"]
MARCH = ["k:x.......x.......", "s:x..xx.x.x..xx.x.", "f:x.......x......."]
MARCH_FILL = ["k:x.......x.......", "s:x.x.x.x.xxxxXXXX", "f:x...x...x...x..."]
ROCK = ["k:x.x...x.x.x...x.", "s:....X.......X...", "h:x.x.x.x.x.x.x.x."]
ROCK_FILL = ["k:x.x...x.x.......", "s:....X.......XxXx", "i:........xx......", "m:..........xx....", "l:............xx.."]
DRIVE = ["k:x.x.x.x.x.x.x.x.", "s:....X.......X...", "d:x.x.x.x.x.x.x.x."]
DRIVE_FILL = ["k:x.x.x.x.x.......", "s:....X...xxxxXXXX", "d:x.x.x.x........."]
HALF = ["k:x...............", "s:........X.......", "d:x...x...x...x..."]
WALTZ = ["k:x...........", "r:....x...x...", "h:x.x.x.x.x.x."]
WALTZ_FILL = ["k:x...........", "r:....x...x...", "m:......x.x...", "l:..........x."]
FANFARE = ["k:x.......x.......", "s:....x.......x...", "h:x.x.x.x.x.x.x.x.", "l:..............x."]
FANFARE_FILL = ["k:x.......x.......", "s:....x...xxx.xxxx", "i:........x.......", "l:............x.x."]

PIECES = {
    # The title: a broad trumpet tune over strings.
    "Title": {
        "title": "Tarvik", "tempo": 100, "beats": 4,
        "programs": {"melody": 56, "harmony": 48, "bass": 33},
        "style": {"harmony": "pad", "bass": "alt", "drums": "beat", "fill": "fill"},
        "drums": {"beat": FANFARE, "fill": FANFARE_FILL},
        "sections": {
            "A": {"chords": "C | Am | F | G | C | Am | Dm G | C",
                  "tune": "G4-2 C5-2 E5-3 G5-1 | A5-4 G5-2 E5-2 | F5-2 A5-2 C6-3 A5-1 | G5-6 R-2 |"
                          "E5-2 G5-2 C6-3 B5-1 | A5-2 E5-2 A5-2 C6-2 | D6-2 C6-1 B5-1 A5-2 B5-2 | C6-6 R-2"},
            "B": {"chords": "F | G | Em | Am | Dm | G | Em A | Dm G",
                  "tune": "A5-2 C6-2 A5-2 F5-2 | G5-3 A5-1 B5-2 D6-2 | E6-4 D6-2 B5-2 | C6-4 A5-4 |"
                          "F5-2 A5-2 D6-3 C6-1 | B5-2 G5-2 D5-2 G5-2 | G5-2 E5-2 A5-2 C#6-2 | D6-4 B5-2 G5-2"},
            # A quieter turn through the minor, leading home by G7.
            "C": {"chords": "Am | Em | F | C | Dm | Am | F | G7",
                  "style": {"harmony": "arp", "bass": "half"},
                  "tune": "E5-2 A5-2 C6-4 | B5-2 G5-2 E5-4 | A5-3 G5-1 F5-2 A5-2 | G5-6 R-2 |"
                          "F5-2 A5-2 D6-2 F6-2 | E6-4 C6-2 A5-2 | A5-2 C6-2 F6-2 E6-2 | D6-2 B5-2 G5-2 F5-2"},
        },
        "form": ["A", "B", "C", ("A", {"harmony": "arp"}), ("B", {"harmony": "pulse", "bass": "octave"})],
    },
    # The world map: a clarinet strolling over a picked guitar.
    "Map": {
        "title": "The Road", "tempo": 112, "beats": 4,
        "programs": {"melody": 71, "harmony": 24, "bass": 32},
        "style": {"harmony": "arp", "bass": "alt", "drums": "beat", "fill": "fill"},
        "drums": {"beat": LIGHT, "fill": LIGHT_FILL},
        "sections": {
            "A": {"chords": "F | Dm | Bb | C | F | Dm | Gm C | F",
                  "tune": "C5-2 F5-1 G5-1 A5-2 F5-2 | D5-2 F5-2 A5-4 | Bb5-2 A5-1 G5-1 F5-2 D5-2 | C5-2 E5-2 G5-4 |"
                          "A5-2 C6-1 A5-1 F5-2 A5-2 | F5-2 D5-2 A4-2 D5-2 | G5-2 Bb5-2 C6-1 Bb5-1 G5-1 E5-1 | F5-6 R-2"},
            "B": {"chords": "Bb | C | Am | Dm | Gm | C | F Dm | Gm C",
                  "tune": "D6-3 C6-1 Bb5-2 F5-2 | E5-2 G5-2 C6-4 | C6-2 A5-2 E5-2 A5-2 | F5-4 D5-2 F5-2 |"
                          "Bb5-3 A5-1 G5-2 D5-2 | E5-2 G5-2 Bb5-2 C6-2 | A5-2 F5-2 D5-2 F5-2 | G5-4 E5-2 C5-2"},
            # A turn through the minor, back to the road by C7.
            "C": {"chords": "Dm | Am | Bb | F | Gm | Dm | Gm | C7",
                  "style": {"harmony": "pad"},
                  "tune": "F5-2 A5-2 D6-4 | C6-2 E6-2 C6-2 A5-2 | Bb5-4 D6-2 F6-2 | C6-6 R-2 |"
                          "D6-2 Bb5-2 G5-2 Bb5-2 | A5-2 F5-2 D5-2 F5-2 | G5-2 Bb5-2 D6-2 G5-2 | E5-2 G5-2 Bb5-2 C6-2"},
        },
        "form": ["A", "B", "C", ("A", {"harmony": "stab"}), "B"],
    },
    # World 1, the meadow: a flute over bright guitar, a skipping beat.
    "World1": {
        "title": "Green Meadow", "tempo": 120, "beats": 4,
        "programs": {"melody": 73, "harmony": 25, "bass": 33},
        "style": {"harmony": "arp", "bass": "alt", "drums": "beat", "fill": "fill"},
        "drums": {"beat": POP, "fill": POP_FILL},
        "sections": {
            "A": {"chords": "G | D | Em | C | G | D | C | D",
                  "tune": "D5-2 G5-2 A5-1 B5-1 G5-2 | A5-3 F#5-1 D5-4 | E5-2 G5-2 B5-2 A5-1 G5-1 | E5-3 C5-1 E5-2 G5-2 |"
                          "D5-2 G5-2 B5-2 D6-2 | C6-1 B5-1 A5-2 F#5-2 A5-2 | G5-2 E5-2 C5-2 E5-2 | F#5-2 A5-2 D5-4"},
            "B": {"chords": "C | D | Bm | Em | C | D | G | G",
                  "tune": "E5-1 G5-1 C6-4 B5-2 | A5-3 B5-1 A5-2 F#5-2 | F#5-2 D5-2 B4-2 D5-2 | G5-6 R-2 |"
                          "E5-1 G5-1 C6-2 E6-2 D6-2 | C6-2 A5-2 F#5-2 A5-2 | B5-2 A5-1 G5-1 D5-2 B4-2 | G5-6 R-2"},
            # A cloud over the meadow before the tune comes back.
            "C": {"chords": "Em | C | G | D | Em | C | Am | D7",
                  "style": {"harmony": "pad", "bass": "half"},
                  "tune": "B5-4 G5-2 E5-2 | E6-4 D6-2 C6-2 | B5-3 A5-1 G5-2 D5-2 | F#5-6 R-2 |"
                          "G5-2 B5-2 E6-2 D6-2 | C6-2 E6-2 G6-2 E6-2 | C6-2 A5-2 E5-2 A5-2 | F#5-2 A5-2 C6-2 D6-2"},
        },
        "form": ["A", "B", "C", ("A", {"harmony": "stab", "bass": "octave"}), ("B", {"harmony": "pulse"})],
    },
    # World 2, the caves: a vibraphone in the dark, a slow pad, drips of percussion.
    "World2": {
        "title": "Deep Caves", "tempo": 92, "beats": 4,
        "programs": {"melody": 11, "harmony": 89, "bass": 38},
        "style": {"harmony": "pad", "bass": "half", "drums": "beat", "fill": "fill", "crash": False},
        "drums": {"beat": CAVE, "fill": CAVE_FILL},
        "sections": {
            "A": {"chords": "Dm | Dm | Bb | A | Dm | Gm | Bb | A7",
                  "tune": "D5-3 F5-1 A5-4 | G5-2 F5-2 E5-2 D5-2 | F5-3 D5-1 Bb4-4 | C#5-4 E5-2 A4-2 |"
                          "D5-2 A5-2 D6-4 | C6-2 Bb5-2 A5-2 G5-2 | F5-2 D5-2 F5-2 G5-2 | A5-6 R-2"},
            "B": {"chords": "Gm | Dm | Gm | A | Bb | C | A | A",
                  "tune": "Bb5-4 A5-2 G5-2 | A5-4 F5-4 | G5-2 Bb5-2 D6-2 C6-2 | C#6-6 R-2 |"
                          "D6-2 C6-2 Bb5-2 F5-2 | E5-2 G5-2 C6-2 E6-2 | E6-3 D6-1 C#6-2 A5-2 | E5-4 C#5-2 A4-2"},
        },
        "form": ["A", "B", ("A", {"harmony": "arp", "octave": -12}), "B"],
    },
    # World 3, the castle: a harpsichord over marching strings and timpani.
    "World3": {
        "title": "Castle Walls", "tempo": 116, "beats": 4,
        "programs": {"melody": 6, "harmony": 48, "bass": 43},
        "style": {"harmony": "pulse", "bass": "root", "drums": "beat", "fill": "fill"},
        "drums": {"beat": MARCH, "fill": MARCH_FILL},
        "sections": {
            "A": {"chords": "Cm | G | Cm | Ab | Fm | G | Ab G | Cm",
                  "tune": "C5-2 Eb5-2 G5-2 C6-2 | B5-3 D6-1 B5-2 G5-2 | Eb6-2 D6-1 C6-1 G5-2 Eb5-2 | Ab5-4 C6-2 Ab5-2 |"
                          "F5-2 Ab5-2 C6-2 F6-2 | D6-2 B5-2 G5-2 F5-2 | Eb5-2 C5-2 D5-2 B4-2 | C5-6 R-2"},
            "B": {"chords": "Ab | Bb | Eb | Cm | Fm | G | Cm | G7",
                  "tune": "C6-3 Bb5-1 Ab5-2 Eb5-2 | D5-2 F5-2 Bb5-4 | G5-2 Bb5-2 Eb6-3 D6-1 | C6-4 G5-4 |"
                          "Ab5-2 C6-2 F6-3 Eb6-1 | D6-2 B5-2 G5-4 | Eb6-2 D6-2 C6-2 G5-2 | B5-2 D6-2 F6-2 D6-2"},
            # The great hall: the major for a moment, back to the minor by G.
            "C": {"chords": "Eb | Bb | Cm | Gm | Ab | Eb | Fm | G",
                  "style": {"harmony": "pad"},
                  "tune": "G5-2 Bb5-2 Eb6-4 | D6-2 F6-2 D6-2 Bb5-2 | C6-3 D6-1 Eb6-2 G6-2 | D6-6 R-2 |"
                          "C6-2 Eb6-2 Ab6-2 G6-2 | G6-2 Eb6-2 Bb5-2 G5-2 | Ab5-2 C6-2 F6-2 Eb6-2 | D6-2 B5-2 G5-2 B5-2"},
        },
        "form": ["A", "B", "C", ("A", {"harmony": "pad", "bass": "octave"}), "B"],
    },
    # The mid-boss: a driving lead over brass stabs.
    "Boss": {
        "title": "Keeper", "tempo": 150, "beats": 4,
        "programs": {"melody": 81, "harmony": 61, "bass": 38},
        "style": {"harmony": "stab", "bass": "drive", "drums": "beat", "fill": "fill"},
        "drums": {"beat": ROCK, "fill": ROCK_FILL},
        "sections": {
            "A": {"chords": "Am | Am | F | G | Am | Am | F | E",
                  "tune": "A5-1 A5-1 C6-1 A5-1 E6-2 D6-2 | C6-2 B5-1 A5-1 E5-4 | F5-1 A5-1 C6-2 F6-2 E6-2 | D6-2 B5-2 G5-2 D6-2 |"
                          "A5-1 A5-1 C6-1 A5-1 E6-2 G6-2 | F6-1 E6-1 D6-1 C6-1 B5-2 C6-2 | A5-2 F5-2 C6-2 A5-2 | G#5-4 B5-2 E6-2"},
            "B": {"chords": "Dm | E | Am | C | Dm | E | F | E",
                  "tune": "D6-2 F6-2 A6-2 F6-2 | E6-3 D6-1 B5-4 | C6-2 E6-2 A6-4 | G6-2 E6-2 C6-2 G5-2 |"
                          "F5-2 A5-2 D6-2 F6-2 | E6-2 G#5-2 B5-2 D6-2 | C6-2 A5-2 F5-2 A5-2 | B5-2 G#5-2 E5-4"},
        },
        "form": ["A", "B", ("A", {"octave": -12, "harmony": "pulse"}), ("B", {"bass": "octave"}), "A"],
    },
    # The last boss: a distorted lead, a choir, a bass in octaves; a breath in the middle.
    "FinalBoss": {
        "title": "The Last Keeper", "tempo": 160, "beats": 4,
        "programs": {"melody": 30, "harmony": 52, "bass": 38},
        "style": {"harmony": "pad", "bass": "octave", "drums": "beat", "fill": "fill"},
        "drums": {"beat": DRIVE, "fill": DRIVE_FILL, "half": HALF},
        "sections": {
            "A": {"chords": "Em | C | Am | B | Em | C | D | B",
                  "tune": "E5-1 F#5-1 G5-1 B5-1 E6-2 B5-2 | C6-2 B5-2 G5-2 E5-2 | A5-1 B5-1 C6-1 E6-1 A6-2 G6-2 | F#6-4 D#6-4 |"
                          "G6-2 F#6-2 E6-2 B5-2 | C6-2 E6-2 G6-4 | F#6-2 E6-2 D6-2 A5-2 | B5-4 D#6-2 F#6-2"},
            "B": {"chords": "C | D | Bm | Em | C | D | F | B7",
                  "tune": "E6-4 G6-4 | F#6-3 E6-1 D6-4 | B5-2 D6-2 F#6-2 B6-2 | G6-6 R-2 |"
                          "E6-2 C6-2 G5-2 C6-2 | D6-2 A5-2 F#5-2 A5-2 | F5-2 A5-2 C6-2 F6-2 | D#6-2 F#6-2 A6-2 B6-2"},
            "C": {"chords": "Em | Em | C | C | Am | Am | B | B",
                  "style": {"drums": "half", "bass": "long"},
                  "tune": "E5-8 | G5-4 F#5-4 | E5-8 | G5-4 B5-4 | C6-8 | A5-4 E5-4 | F#5-8 | D#5-8"},
        },
        "form": ["A", "B", "C", "A", "B", ("A", {"harmony": "stab"})],
    },
    # The ending: a flute waltz over a harp.
    "Ending": {
        "title": "Home Again", "tempo": 88, "beats": 3,
        "programs": {"melody": 73, "harmony": 46, "bass": 32},
        "style": {"harmony": "waltz", "bass": "long", "drums": "beat", "fill": "fill", "crash": False},
        "drums": {"beat": WALTZ, "fill": WALTZ_FILL},
        "sections": {
            "A": {"chords": "F | C | Dm | Bb | F | C | Bb | C",
                  "tune": "A5-4 C6-2 | G5-4 E5-2 | F5-2 A5-2 D6-2 | C6-4 Bb5-2 |"
                          "A5-2 F5-2 A5-2 | G5-4 C6-2 | D6-2 C6-2 Bb5-2 | G5-6"},
            "B": {"chords": "Dm | Am | Bb | F | Gm | C | F | F",
                  "tune": "F5-2 A5-2 D6-2 | C6-4 E6-2 | D6-3 C6-1 Bb5-2 | A5-6 |"
                          "Bb5-2 A5-2 G5-2 | E5-2 G5-2 C6-2 | A5-4 G5-2 | F5-6"},
        },
        "form": ["A", "B", ("A", {"harmony": "arp"}), "B"],
    },
    # Jingles.
    "Clear": {
        "title": "Clear", "tempo": 140, "beats": 4,
        "programs": {"melody": 56, "harmony": 61, "bass": 33},
        "style": {"harmony": "pulse", "bass": "root", "drums": "beat", "fill": "fill"},
        "drums": {"beat": FANFARE, "fill": ["k:x...............", "s:x...............", "f:x..............."]},
        "sections": {
            "A": {"chords": "C | F G | C",
                  "tune": "C5-1 E5-1 G5-1 C6-1 E6-2 G6-2 | E6-2 C6-2 D6-2 F6-2 | E6-8"},
        },
        "form": ["A"],
    },
    "GameOver": {
        "title": "Game Over", "tempo": 80, "beats": 4,
        "programs": {"melody": 68, "harmony": 48, "bass": 32},
        "style": {"harmony": "pad", "bass": "half", "drums": "beat", "fill": "fill", "crash": False},
        "drums": {"beat": ["f:x...............", "r:........x......."], "fill": ["f:x.x.x.x.x.x.x.x.", "k:x..............."]},
        "sections": {
            "A": {"chords": "Am | Dm E | Am",
                  "tune": "E5-2 D5-2 C5-2 B4-2 | A4-2 C5-2 B4-2 G#4-2 | A4-8"},
        },
        "form": ["A"],
    },
    "ExtraLife": {
        "title": "Extra Life", "tempo": 150, "beats": 4,
        "programs": {"melody": 80, "harmony": 11, "bass": 38},
        "style": {"harmony": "pulse", "bass": "root", "drums": "beat"},
        "drums": {"beat": ["k:x.......x.......", "t:x.x.x.x.x.x.x.x."]},
        "sections": {
            "A": {"chords": "C", "tune": "C6-1 E6-1 G6-1 C7-1 G6-1 C7-3"},
        },
        "form": ["A"],
    },
}

# Files named for the places that still use them.
ALIASES = {"Stage": "World1"}
