#!/usr/bin/env python3
"""Plays one default stage headless with its input script and compares the
play at the end of the script with the state kept beside it.

usage: check_play.py [--update] PROGRAM GAME_DIR PLAYS_DIR/STAGE.input [FILE]

The stage is data/stg4/STAGE of a copy of GAME_DIR (the game folder as the
build makes it), or data/stg4/FILE when a file is named: a challenge stage
made from a story stage plays by the story stage's script and must end as
it does. The program runs for as many frames as the script names;
the scripts end a little after the clear, once the stage waits in its clear
state. Only what play decides is compared: the scene and its state, time,
score, lives, variables, the camera, and every character, item and shot
(positions, speeds, statuses, flows). A difference names its first field.
With --update the state is written to STAGE.expected.json instead.

Without --update the attempt is then saved with F1 in its clear state, and the
saved replay, played back, must reach the same clear in the same state (an
attempt that only ever held one direction is too empty to be saved)."""
import glob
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


def run_game(program, folder, frames, target, extra):
    run = subprocess.run([program, "--game-dir", folder, "--headless", "--no-wait", "--frames", str(frames)]
                         + extra + [target], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.exit("%s: the program failed (%d):\n%s" % (os.path.basename(target), run.returncode, run.stdout))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def play(program, folder, script, stage, tmp, save_replay=False):
    """The state at the end of the script; with save_replay, F1 then saves the
    attempt and the path of the replay file is returned beside it."""
    frames = last_frame(script)
    if save_replay:
        keyed = os.path.join(tmp, "keyed.input")
        with open(keyed, "w", encoding="utf-8") as f:
            f.write(open(script, encoding="utf-8").read())
            f.write("%d press f1\n%d release f1\n" % (frames + 1, frames + 3))
        script = keyed
    dump = os.path.join(tmp, "state.json")
    run_game(program, folder, frames + (5 if save_replay else 0), os.path.join(folder, "data", "stg4", stage),
             ["--input", os.path.abspath(script), "--dump-state", "%d:%s" % (frames, dump)])
    if not save_replay:
        return load(dump), None
    replays = glob.glob(os.path.join(folder, "user_data", "rpl4", "*"))
    state = load(dump)
    if not replays and state["replay"]["current"]["directionRuns"] <= 1:
        return state, None  # one direction held throughout: too empty to save
    if len(replays) != 1:
        sys.exit("%s: F1 in the clear state saved %d replays, not one" % (stage, len(replays)))
    return state, replays[0]


def replayed_clear(program, folder, replay, frames, tmp):
    """The state of the first frame of playback that stands in the clear state."""
    step, last = 5, frames + 300
    dumps = [(f, os.path.join(tmp, "replay%d.json" % f)) for f in range(step, last + 1, step)]
    extra = []
    for f, path in dumps:
        extra += ["--dump-state", "%d:%s" % (f, path)]
    run_game(program, folder, last, replay, extra)
    for f, path in dumps:
        dump = load(path)
        if "play" in dump and dump["scene"]["current"] == 4 and dump["scene"]["state"] == 4:
            return dump
    sys.exit("%s: the replay never reached a clear in %d frames" % (os.path.basename(replay), last))


def main():
    args = sys.argv[1:]
    update = args[:1] == ["--update"]
    if update:
        args = args[1:]
    if len(args) not in (3, 4) or (update and len(args) == 4):
        sys.exit(__doc__)
    program, game, script = args[:3]
    stage = args[3] if len(args) == 4 else os.path.splitext(os.path.basename(script))[0]
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "game")
        shutil.copytree(game, folder)
        dump, replay = play(program, folder, script, stage, tmp, save_replay=not update)
        state = play_state(dump)
        replayed = play_state(replayed_clear(program, folder, replay, last_frame(script), tmp)) if replay else None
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
    if replayed is None:
        print("%s plays as kept; its attempt is too empty to save as a replay" % os.path.basename(script))
        return
    found = first_difference(expected, replayed)
    if found:
        sys.exit("%s: its replay reaches a different clear: %s" % (os.path.basename(script), found))
    print("%s plays as kept, and so does its replay" % os.path.basename(script))


if __name__ == "__main__":
    main()
