#!/usr/bin/env python3
"""Plays one default stage headless with its input script and compares the
play at the end of the script with the state kept beside it.

usage: check_play.py [--update] PROGRAM GAME_DIR PLAYS_DIR/STAGE.input

The stage is data/stg4/STAGE of a copy of GAME_DIR (the game folder as the
build makes it). The program runs for as many frames as the script names;
the scripts end a little after the clear, once the stage waits in its clear
state. Only what play decides is compared: the scene and its state, time,
score, lives, variables, the camera, and every character, item and shot
(positions, speeds, statuses, flows). A difference names its first field.
With --update the state is written to STAGE.expected.json instead."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def last_frame(script):
    """The last frame an input script names (lines "N" or "N-M" first)."""
    frames = 0
    for line in open(script, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if words:
            frames = max(frames, int(words[0].split("-")[-1]))
    return frames


def chara(c):
    return {
        "id": c["id"], "hero": c["hero"], "body": c["body"], "speed": c["speed"], "inertia": c["inertia"],
        "facesRight": c["facesRight"], "hp": c["hp"], "sp": c["sp"], "variables": c["variables"],
        "present": c["present"], "active": c["active"], "dying": c["dying"], "removed": c["removed"],
        "flows": [{"id": f["id"], "running": f["running"], "starts": f["starts"], "command": f["command"],
                   "ticksRun": f["ticksRun"]} for f in c["flowState"]["flows"]],
    }


def play_state(dump):
    p = dump["play"]
    return {
        "scene": {"current": dump["scene"]["current"], "state": dump["scene"]["state"]},
        "time": {"playFrames": p["playFrames"], "clearTime": p["clearTime"], "timeLeft": p["timeLeft"],
                 "timeUp": p["timeUp"]},
        "score": p["score"],
        "lives": p["lives"],
        "endRequest": p["endRequest"],
        "variables": {"stage": p["stageVariables"], "common": p["commonVariables"]},
        "camera": [p["cameraX"]["position"], p["cameraY"]["position"]],
        "backgroundsOn": p["backgroundsOn"],
        "characters": [chara(c) for c in p["characters"]],
        "items": [{"id": i["id"], "present": i["present"], "box": i["box"]} for i in p["items"]],
        "shots": [{"owner": s["owner"], "kind": s["kind"], "box": s["box"], "speed": s["speed"]} for s in p["shots"]],
    }


def first_difference(expected, actual, path="state"):
    if isinstance(expected, dict) and isinstance(actual, dict):
        for key in expected:
            if key not in actual:
                return "%s.%s: expected %s, missing" % (path, key, json.dumps(expected[key]))
            found = first_difference(expected[key], actual[key], "%s.%s" % (path, key))
            if found:
                return found
        for key in actual:
            if key not in expected:
                return "%s.%s: not expected, found %s" % (path, key, json.dumps(actual[key]))
        return None
    if isinstance(expected, list) and isinstance(actual, list):
        for i, (e, a) in enumerate(zip(expected, actual)):
            found = first_difference(e, a, "%s[%d]" % (path, i))
            if found:
                return found
        if len(expected) != len(actual):
            return "%s: expected %d entries, found %d" % (path, len(expected), len(actual))
        return None
    if expected != actual or type(expected) is not type(actual):
        return "%s: expected %s, found %s" % (path, json.dumps(expected), json.dumps(actual))
    return None


def play(program, game, script):
    stage = os.path.splitext(os.path.basename(script))[0]
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "game")
        shutil.copytree(game, folder)
        dump = os.path.join(tmp, "state.json")
        run = subprocess.run([program, "--game-dir", folder, "--headless", "--no-wait",
                              "--frames", str(last_frame(script)), "--input", os.path.abspath(script),
                              "--dump-state", dump, os.path.join(folder, "data", "stg4", stage)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.exists(dump):
            sys.exit("%s: the program failed (%d):\n%s" % (stage, run.returncode, run.stdout))
        with open(dump, encoding="utf-8") as f:
            return json.load(f)


def main():
    args = sys.argv[1:]
    update = args[:1] == ["--update"]
    if update:
        args = args[1:]
    if len(args) != 3:
        sys.exit(__doc__)
    program, game, script = args
    state = play_state(play(program, game, script))
    kept = os.path.splitext(script)[0] + ".expected.json"
    if update:
        with open(kept, "w", encoding="utf-8") as f:
            json.dump(state, f, indent=1, sort_keys=True)
            f.write("\n")
        print("%s: %s, state %d, score %d, play frames %d" % (
            os.path.basename(kept), "cleared" if state["scene"]["state"] == 4 else "NOT CLEARED",
            state["scene"]["state"], state["score"], state["time"]["playFrames"]))
        return
    with open(kept, encoding="utf-8") as f:
        expected = json.load(f)
    found = first_difference(expected, state)
    if found:
        sys.exit("%s differs from the kept play: %s" % (os.path.basename(script), found))
    print("%s plays as kept" % os.path.basename(script))


if __name__ == "__main__":
    main()
