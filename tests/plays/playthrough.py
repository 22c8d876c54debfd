#!/usr/bin/env python3
"""Plays the whole default game in a window: the keys of the title and the
world map typed with xdotool, each stage played by its kept input script
(--stage-input) while fast-forward (Tab) is held, screenshots taken with
the screenshot key (F12) of the title, the map, every stage and its
results.

usage: playthrough.py PROGRAM GAME_DIR PLAYS_DIR OUT_DIR

Runs inside an X display (scripts/playthrough.sh starts Xvfb and a window
manager). The game folder is copied to OUT_DIR/game and played there; the
screenshots land in OUT_DIR as NN-what.png. The keys are typed once the
game shows the scene that takes them: the program writes its state every
few frames, and each key is typed again when its effect does not show. At
the end the state the program leaves at its exit must show every stage
cleared and the figure on the last stage."""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache folder beside the kept plays
import whole_game as wg  # noqa: E402

DUMP_EVERY = 10          # frames between two state dumps
MAX_FRAMES = 30000       # the dumps asked for cover this many frames
TIMEOUT = 120.0          # seconds to wait for one scene
KEYS = {"0": "z", "up": "Up", "down": "Down", "left": "Left", "right": "Right"}


class Window:
    def __init__(self, program, game, plays, out):
        self.out = out
        self.game = os.path.join(out, "game")
        self.dumps = os.path.join(out, "dumps")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(self.dumps)
        shutil.copytree(game, self.game)
        # As after the first start, so that no question asks to make data/.
        shutil.copytree(os.path.join(self.game, "default"), os.path.join(self.game, "data"))
        self.shots = 0
        args = [program, "--game-dir", self.game, "--window", "--dump-state", os.path.join(out, "end.json")]
        for stage, _, _ in wg.ROUTE:
            args += ["--stage-input", os.path.join(plays, stage + ".input")]
        for n in range(DUMP_EVERY, MAX_FRAMES, DUMP_EVERY):
            args += ["--dump-state", "%d:%s" % (n, os.path.join(self.dumps, "%06d.json" % n))]
        self.log = open(os.path.join(out, "program.txt"), "w")
        self.program = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        found = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--class", "Tarvik"],
                               stdout=subprocess.PIPE, text=True)
        if found.returncode != 0:
            self.fail("the window did not show")
        self.window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window])

    def fail(self, why):
        if self.program.poll() is None:
            self.program.kill()
        sys.exit("playthrough: %s (see %s)" % (why, self.out))

    def latest(self):
        """The newest state the program wrote: (frame, state)."""
        names = sorted(glob.glob(os.path.join(self.dumps, "*.json")))
        for name in reversed(names[-2:]):
            try:
                with open(name, encoding="utf-8") as f:
                    return int(os.path.basename(name)[:6]), json.load(f)
            except (OSError, ValueError):
                continue
        return 0, None

    def wait(self, wanted, what, after=0):
        """Waits for a state written after frame `after` that shows
        `wanted`; the frame of that state."""
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            if self.program.poll() is not None:
                self.fail("the program ended (%d) waiting for %s" % (self.program.returncode, what))
            frame, state = self.latest()
            if state is not None and frame > after and wanted(state):
                return frame
            time.sleep(0.05)
        self.fail("no %s within %d s" % (what, TIMEOUT))

    def hold(self, name, down=True):
        # The window is gone once Escape closed it: xdotool's complaint then
        # is no fault.
        subprocess.run(["xdotool", "keydown" if down else "keyup", "--window", self.window, name],
                       stderr=subprocess.DEVNULL)

    def key(self, name):
        self.hold(name)
        time.sleep(0.08)
        self.hold(name, False)

    def press(self, key, wanted, what):
        """Types a pad key (again, when it did not show) until the state
        shows `wanted`."""
        for _ in range(3):
            frame, _ = self.latest()
            self.key(KEYS[key])
            try_end = time.monotonic() + 3.0
            while time.monotonic() < try_end:
                now, state = self.latest()
                if state is not None and now > frame and wanted(state):
                    return now
                time.sleep(0.05)
        self.fail("typing %s did not reach %s" % (key, what))

    def screenshot(self, what):
        """The screenshot key; the picture is moved to OUT_DIR/NN-what.png."""
        report = os.path.join(self.game, "Report_Game.txt")
        def taken():
            with open(report, encoding="utf-8", errors="replace") as f:
                return re.findall(r"^screenshot (\S.*\.png)$", f.read(), re.M)
        before = len(taken())
        self.key("F12")
        end = time.monotonic() + 10
        while time.monotonic() < end:
            shots = taken()
            if len(shots) > before:
                self.shots += 1
                shutil.move(os.path.join(self.game, shots[-1]), os.path.join(self.out, "%02d-%s.png" % (self.shots, what)))
                return
            time.sleep(0.05)
        self.fail("no screenshot of " + what)


def cell(x, y):
    return lambda d: d["scene"].get("view", {}).get("mapX") == x and d["scene"]["view"].get("mapY") == y


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    program, game, plays, out = sys.argv[1:]
    w = Window(program, game, plays, os.path.abspath(out))
    w.wait(wg.in_scene(wg.SCENE_TITLE, wg.TITLE_MENU), "title menu")
    w.screenshot("title")
    w.press("0", wg.in_scene(wg.SCENE_TITLE, wg.TITLE_NEW_SLOT), "the story slots")
    w.press("0", lambda d: d["scene"]["current"] != wg.SCENE_TITLE, "the world map")
    x, y = wg.START_CELL
    steps = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}
    for stage, _, route in wg.ROUTE:
        if route:
            w.wait(wg.in_scene(wg.SCENE_MAP, wg.MAP_WALK), "the map before " + stage)
            for key in route:
                x, y = x + steps[key][0], y + steps[key][1]
                w.press(key, cell(x, y), "cell %d, %d" % (x, y))
            w.wait(wg.in_scene(wg.SCENE_MAP, wg.MAP_QUESTION), "the question of " + stage)
            w.press("up", wg.in_scene(wg.SCENE_MAP, wg.MAP_QUESTION, questionRow=0), "yes")
            w.screenshot("map-" + stage)
            w.press("0", lambda d: d["scene"]["current"] == wg.SCENE_STAGE, stage)
        # Fast-forward (Tab held) while the stage plays itself.
        w.hold("Tab")
        w.wait(lambda d: d["scene"]["current"] == wg.SCENE_STAGE and d.get("play", {}).get("playFrames", 0) >= 300,
               "the middle of " + stage)
        w.screenshot("stage-" + stage)
        w.wait(wg.in_scene(wg.SCENE_STAGE, wg.STAGE_CLEAR, resultsShown=1), "the results of " + stage)
        w.hold("Tab", False)
        w.screenshot("results-" + stage)
        w.press("0", lambda d: d["scene"]["current"] == wg.SCENE_MAP, "the map after " + stage)
    w.wait(wg.in_scene(wg.SCENE_MAP, wg.MAP_WALK), "the map after the last stage")
    w.screenshot("map-end")
    w.key("Escape")
    try:
        w.program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        w.fail("the program did not close")
    with open(os.path.join(w.out, "end.json"), encoding="utf-8") as f:
        end = json.load(f)
    cleared = [switch for _, switch, _ in wg.ROUTE if switch in end["progress"]["switchesOn"]]
    at = [end["scene"].get("view", {}).get("mapX"), end["scene"].get("view", {}).get("mapY")]
    if cleared != [switch for _, switch, _ in wg.ROUTE] or at != wg.FINAL_CELL:
        w.fail("the game ended with stages %s cleared and the figure at %s" % (cleared, at))
    shutil.rmtree(w.dumps)  # kept only when something went wrong
    print("playthrough: every stage cleared in a window, %d screenshots in %s" % (w.shots, w.out))


if __name__ == "__main__":
    main()
