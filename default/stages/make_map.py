#!/usr/bin/env python3
"""Writes the default project's world map as the JSON of tarvik-data
(WorldMap.dat.json) to the path given as the only argument.

The map is drawn as rows of text, one character per cell; the stages and
the gates are points placed on it. The figure always stands in the middle
of the screen, so the land goes on at least ten cells beyond every path."""
import json
import sys

# Terrain kinds: character, blocked, map-chip picture, name.
TERRAINS = [
    (".", 0, 0, "Meadow"),
    ("^", 1, 1, "Mountains"),
    ("=", 0, 2, "Road"),
    ("~", 1, 3, "Lake"),
    ("%", 1, 8, "Cave rock"),
    ("H", 1, 14, "Castle wall"),
]

# World 1 (the meadow) on the left, world 2 (the caves) in the middle and
# world 3 (the castle) on the right.
ROWS = [
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^~~~~~^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^~~~~~~~^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^~~~~~^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^...^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^...^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^...^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^.=.^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^=^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^=^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^....^=^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^.==========^^^^=%%%%%=========HHHHHHHHHHHHHHHH",
    "^^^^^^^^^....^^^^^^^^^^^=%%%%%=HHHHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%=%%%%%=HHHHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%=======HHHHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^~~~~~^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^~~~~~~~^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^~~~~~^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
    "^^^^^^^^^^^^^^^^^^^^^^^%%%%%%%%%%HHHHHHHHHHHHHHHHHHHHHH",
]
START = (10, 15)
# The road from the Crystal Hollow (20, 15) to the Dark Tunnel (24, 15).
ROAD_GAPS = [(20, 15), (21, 15), (22, 15), (23, 15)]

# Stages: (x, y, stage number, file, caption). A stage shows once the stage
# before it is cleared; its number is the switch its clear sets.
STAGES = [
    (10, 15, 1, "Meadow", "1-1 Green Path"),
    (14, 15, 2, "Second", "1-2 Windy Meadow"),
    (14, 11, 3, "Sky", "1-3 Sky Road"),
    (20, 15, 4, "Castle", "2-1 Crystal Hollow"),
    (24, 15, 5, "Cave", "2-2 Dark Tunnel"),
    (24, 18, 6, "Boss", "2-3 Guardian's Den"),
    (30, 18, 7, "Gate", "3-1 Castle Gate"),
    (30, 15, 8, "Tower", "3-2 Clock Tower"),
    (34, 15, 9, "Throne", "3-3 Night King's Throne"),
    (38, 15, 10, "Ending", "Sunrise"),
]
# Which stage's clear shows each stage: the branch at the Windy Meadow
# leads up to the Sky Road, whose clear opens the rock gate to the east.
SHOWN_AFTER = {1: 0, 2: 1, 3: 2, 4: 3, 5: 4, 6: 5, 7: 6, 8: 7, 9: 8, 10: 9}
# Gates: (x, y, switch that turns the wall into a road, name).
GATES = [(17, 15, 3, "Rock gate")]


def entry(kind, stage=0, switch=0, caption="", file=""):
    return {"kind": kind, "iconRow": 1 if kind else 0, "stage": stage, "manual": 0, "reentry": 1, "unused": 0,
            "condSwitch": switch, "condVariable": 0, "condValue": 0, "condCompare": 0, "requiredScore": 0,
            "startEnabled": 0, "start1": 0, "start2": 0, "caption": caption, "stageFile": file}


def world_map():
    rows = [list(r) for r in ROWS]
    for x, y in ROAD_GAPS:
        rows[y][x] = "="
    width, height = len(rows[0]), len(rows)
    shift = (width - 1).bit_length()
    pitch = 1 << shift
    kinds = {t[0]: i for i, t in enumerate(TERRAINS)}
    tiles = []
    for row in rows:
        assert len(row) == width, "every row of the map is as wide as the first"
        tiles += [kinds[c] for c in row] + [0] * (pitch - width)
    points = []
    for x, y, number, file, caption in STAGES:
        points.append({"x": x, "y": y, "name": caption,
                       "entries": [entry(0, number, SHOWN_AFTER[number], caption, "data\\stg4\\%s.stg4" % file)]})
    for x, y, switch, name in GATES:
        points.append({"x": x, "y": y, "name": name, "entries": [entry(1, switch=switch), entry(2)]})
    return {"kind": "WorldMap", "version": 828, "record": {
        "width": width, "height": height, "pitch": pitch, "pitchShift": shift, "startX": START[0],
        "startY": START[1], "backColour": 0, "backPicture": 0, "text1": "", "backPictureFile": "",
        "terrains": [{"unused": 0, "blocked": b, "picture": p, "name": n, "text2": ""} for _, b, p, n in TERRAINS],
        "tiles": tiles, "points": points, "points2": []}}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        json.dump(world_map(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
