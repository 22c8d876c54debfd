#!/usr/bin/env python3
"""Lists what of the kit the default game uses: command kinds, flow triggers,
condition kinds, shot formations, effects and scene features, each with the
stages that use it, and what it leaves unused.

usage: features.py SOURCE_DIR GAME_JSON_DIR [--check]

GAME_JSON_DIR holds the game's data as the JSON of tarvik-data, as the build
writes and keeps it: stages/*.stg4_000.json and WorldMap.dat.json there,
the rest from SOURCE_DIR/default/data. The names of the command kinds,
triggers and condition kinds are read from the player's own tables in
SOURCE_DIR/src/flow, so the list follows the player.

With --check the game must go on using every feature that makes it what it
is (REQUIRED below); a missing one is named and the exit code is 1."""
import glob
import json
import os
import re
import sys

# The six formations in their order: "直進A", "直進B", "拡散", "落雷", "爆発", "包囲".
FORMATIONS = ["row across", "stack", "fan", "from the screen edge", "burst", "ring"]

# What the default game shows of the kit; the check fails when one is lost.
REQUIRED = {
    "commands": ["ショット", "ソード", "ブロック召喚", "キャラ召喚", "アイテム召喚", "メッセージ", "ピクチャーの表示",
                 "画面エフェクトの実行", "画面の色を変更", "エフェクトの実行", "キャラエフェクトの実行", "背景の変更",
                 "コードの実行", "ワープ", "ステージクリア", "ゲームウエイト", "ループ", "アレンジ"],
    "formations": FORMATIONS,
    "scene": ["world map branch", "world map gate", "story saves", "story retry", "challenge rankings",
              "variable take-over", "block characters", "auto-scroll", "time limit", "layered backgrounds",
              "sight overlay", "pulsing colours", "portraits"],
}


def table(path, pattern):
    with open(path, encoding="utf-8") as f:
        return [m for m in re.findall(pattern, f.read()) if m]


def vocabulary(source):
    kinds = os.path.join(source, "src", "flow", "CmdKinds.cpp")
    names = os.path.join(source, "src", "flow", "FlowNames.cpp")
    text = open(names, encoding="utf-8").read()

    def array(name):
        body = re.search(name + r"[^=]*=\s*\{(.*?)\};", text, re.S).group(1)
        return [n for n in re.findall(r'"([^"]*)"', body) if n]
    commands = table(kinds, r'\{"([^"]*)", \d+\}') + table(kinds, r'return "(フローの変更)"')
    return {"commands": commands, "triggers": array("kTriggerNames"), "conditions": array("kCondKindNames")}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Uses:
    def __init__(self):
        self.seen = {}

    def add(self, group, name, where):
        self.seen.setdefault(group, {}).setdefault(name, set()).add(where)


def walk_flows(obj, stage, uses):
    """Every flow, command and condition inside a stage record."""
    if isinstance(obj, dict):
        if "nTrigger" in obj and "cmds" in obj:
            uses.add("triggers", obj["nTrigger"], stage)
        if "nKind" in obj and "nUseTime" in obj:
            uses.add("commands", obj["nKind"], stage)
            shot = obj.get("shot")
            if obj["nKind"] == "ショット" and shot is not None:
                uses.add("formations", FORMATIONS[shot.get("nFormation", 0)], stage)
        if "kind" in obj and "compare" in obj:
            uses.add("conditions", obj["kind"], stage)
        for value in obj.values():
            walk_flows(value, stage, uses)
    elif isinstance(obj, list):
        for value in obj:
            walk_flows(value, stage, uses)


def stage_features(name, st, uses):
    s = st["settings"]
    walk_flows(st, name, uses)
    charas = st["charas"] + st.get("charaPalette", [])[1:]
    if s.get("autoScrollX") or s.get("autoScrollY"):
        uses.add("scene", "auto-scroll", name)
    if s.get("timeLimitOn"):
        uses.add("scene", "time limit", name)
    if sum(1 for b in st.get("backgrounds", []) if b.get("layerOn")) >= 2:
        uses.add("scene", "layered backgrounds", name)
    if any(c.get("blockChara") for c in charas):
        uses.add("scene", "block characters", name)
    if any(c.get("sightMode") for c in charas):
        uses.add("scene", "sight overlay", name)
    if any(c.get("colourAnim") for c in charas):
        uses.add("scene", "pulsing colours", name)
    if any(c.get("deathEffect") for c in charas):
        uses.add("effects", "death effects", name)
    if s.get("applyCarried") or s.get("carryOn"):
        uses.add("scene", "carried hero values", name)


def game_features(data, map_json, uses):
    system = load(os.path.join(data, "System.dat.json"))["record"]
    if system.get("storySaves"):
        uses.add("scene", "story saves", "System")
    if system.get("storyRetry"):
        uses.add("scene", "story retry", "System")
    if system.get("storyTakeOver"):
        uses.add("scene", "variable take-over", "System")
    if system["rankings"][1]["on"] and system.get("challengeStages", 0) >= 5:
        uses.add("scene", "challenge rankings", "System")
    world = load(map_json)["record"]
    cells = {}
    for point in world["points"]:
        for e in point["entries"]:
            if e["kind"] == 0:
                cells[(point["x"], point["y"])] = e["stage"]
            if e["kind"] == 1 and e["condSwitch"] > 0:
                uses.add("scene", "world map gate", "WorldMap")
    # A branch: a stage with two open neighbours leading to different stages.
    width, pitch = world["width"], world["pitch"]
    open_ = {(x, y) for y in range(world["height"]) for x in range(width)
             if not world["terrains"][world["tiles"][x + y * pitch]]["blocked"]}
    for (x, y) in cells:
        ways = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)) if (x + dx, y + dy) in open_]
        if len(ways) >= 3:
            uses.add("scene", "world map branch", "WorldMap")
    pictures = load(os.path.join(data, "database", "Picture.dat.json"))["records"]
    if len(pictures) > 2:
        uses.add("scene", "portraits", "Picture")


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 2:
        sys.exit(__doc__)
    source, built = args
    uses = Uses()
    for path in sorted(glob.glob(os.path.join(built, "stages", "*.stg4_000.json"))):
        name = os.path.basename(path).split(".")[0]
        stage_features(name, load(path)["stage"], uses)
    game_features(os.path.join(source, "default", "data"), os.path.join(built, "WorldMap.dat.json"), uses)
    known = vocabulary(source)
    known["formations"] = FORMATIONS
    for group in ["commands", "triggers", "conditions", "formations", "effects", "scene"]:
        seen = uses.seen.get(group, {})
        print("%s used (%d):" % (group, len(seen)))
        for name in sorted(seen):
            print("  %s: %s" % (name, ", ".join(sorted(seen[name]))))
        unused = [n for n in known.get(group, []) if n not in seen]
        if unused:
            print("%s unused (%d): %s" % (group, len(unused), ", ".join(unused)))
    if check:
        missing = ["%s %s" % (g, n) for g, names in REQUIRED.items() for n in names
                   if n not in uses.seen.get(g, {})]
        if missing:
            sys.exit("the default game no longer uses: " + "; ".join(missing))
        print("the default game uses every feature it is meant to show")


if __name__ == "__main__":
    main()
