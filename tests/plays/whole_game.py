#!/usr/bin/env python3
"""The whole default game in one input script: the title's "new game", the
world map, every stage in the map's order played by its kept input script,
the results left with button 0 and the figure walked to the next stage, and
after the ending the map menu's way back to the title.

usage: whole_game.py make PROGRAM GAME_DIR PLAYS_DIR
       whole_game.py check PROGRAM GAME_DIR PLAYS_DIR/WholeGame.input

make joins the kept stage scripts (PLAYS_DIR/STAGE.input) into
PLAYS_DIR/WholeGame.input. It plays the script written so far headless to
find where each scene is ready for the next key, so the stage scripts start
on the exact frame their stage starts and hold the same pads they hold when
the stage is played alone.

check plays WholeGame.input from the title and checks the end: every stage
cleared in the story record, the gears of the Clock Tower kept in the game
variables up to the end, the figure kept on the ending's cell of the world
map, and the title's menu shown again. The play at the end of each stage's part is
the one kept for the stage played alone (STAGE.expected.json), but for the
lives: a stage played alone has endless lives. The comment lines
"# stage STAGE FIRST-LAST" name the parts. The game is played a second
time with the menu keys alone as its script and each stage played by its
own script through --stage-input, and must end the same."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder beside the kept plays
import check_play  # noqa: E402

SCENE_TITLE, SCENE_MAP, SCENE_STAGE = 0, 1, 4
TITLE_MENU, TITLE_NEW_SLOT = 1, 2
MAP_WALK, MAP_QUESTION = 1, 2
STAGE_CLEAR = 4
# Frames between two keys of the menus and the map (a key is held one frame).
GAP = 10

# The stages in the order the map offers them: the stage file, its number
# (the story switch its clear sets), and the steps from the cell of the stage
# before (the first stage starts on the map's start cell).
ROUTE = [
    ("Meadow", 1, []),
    ("Second", 2, ["right"] * 4),
    ("Sky", 3, ["up"] * 4),
    ("Castle", 4, ["down"] * 4 + ["right"] * 6),
    ("Cave", 5, ["right"] * 4),
    ("Boss", 6, ["down"] * 3),
    ("Gate", 7, ["right"] * 6),
    ("Tower", 8, ["up"] * 3),
    ("Throne", 9, ["right"] * 4),
    ("Ending", 10, ["right"] * 4),
]
START_CELL = (10, 15)
FINAL_CELL = [38, 15]
# The game variable that counts the Clock Tower's gears, taken over to the
# ending, and the gears the kept play picks up.
GEARS_VARIABLE, GEARS = 1, 3
# After the ending the map menu leads back to the title: its fourth item,
# then "yes", the row above the one offered.
SCENE_MAP_MENU, MAP_MENU_CHOICE, MAP_MENU_TITLE = 2, 1, 5
TO_TITLE = ["down"] * 3 + ["0"]


def script_lines(path):
    """The lines of an input script without comments and blank lines."""
    lines = []
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            lines.append(line)
    return lines


def last_frame(lines):
    return max([int(line.split()[0].split("-")[-1]) for line in lines] or [0])


def shifted(lines, offset):
    """Script lines moved `offset` frames later."""
    out = []
    for line in lines:
        frames, rest = line.split(None, 1)
        moved = "-".join(str(int(f) + offset) for f in frames.split("-"))
        out.append("%s %s" % (moved, rest))
    return out


class Game:
    """Plays scripts headless on a fresh copy of the game folder each time."""

    def __init__(self, program, game):
        self.program = program
        self.game = game

    def play(self, lines, frames, dump_frames, extra=()):
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, "game")
            shutil.copytree(self.game, folder)
            script = os.path.join(tmp, "script.input")
            with open(script, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            args = [self.program, "--game-dir", folder, "--headless", "--no-wait", "--frames", str(frames),
                    "--input", script]
            for n in dump_frames:
                args += ["--dump-state", "%d:%s" % (n, os.path.join(tmp, "state%d.json" % n))]
            args += list(extra)
            run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                sys.exit("the program failed (%d):\n%s" % (run.returncode, run.stdout))
            dumps = {}
            for n in dump_frames:
                path = os.path.join(tmp, "state%d.json" % n)
                if os.path.exists(path):
                    with open(path, encoding="utf-8") as f:
                        dumps[n] = json.load(f)
            return dumps

    def first(self, lines, start, span, wanted, what, step=1):
        """The first frame from `start` (every `step` frames, `span` frames
        at most) whose dump shows what `wanted` looks for."""
        frames = list(range(start, start + span, step))
        dumps = self.play(lines, frames[-1], frames)
        for n in frames:
            if n in dumps and wanted(dumps[n]):
                return n
        sys.exit("not reached within frames %d-%d: %s" % (start, frames[-1], what))


def in_scene(scene, state=None, **view):
    def wanted(d):
        s = d["scene"]
        if s["current"] != scene or "state" not in s:
            return False
        if state is not None and s["state"] != state:
            return False
        return all(s["view"].get(k) == v for k, v in view.items())
    return wanted


def press(frame, key):
    button = len(key) == 1 and key.isdigit()
    return "%d %s" % (frame, "- " + key if button else key + " -")


def make(program, game, plays):
    g = Game(program, game)
    lines = ["# The default game from the title through the ending back to the title,",
             "# made by tests/plays/whole_game.py from the stage scripts beside it."]
    # "new game" on the title, then the first free story slot.
    menu = g.first(lines, 1, 300, in_scene(SCENE_TITLE, TITLE_MENU), "the title menu")
    lines.append(press(menu + GAP, "0"))
    slots = g.first(lines, menu + GAP, 60, in_scene(SCENE_TITLE, TITLE_NEW_SLOT), "the story slots")
    lines.append(press(slots + GAP, "0"))
    at = slots + GAP
    for number, (stage, switch, steps) in enumerate(ROUTE):
        if steps:
            walk = g.first(lines, at, 300, in_scene(SCENE_MAP, MAP_WALK), "the map after " + ROUTE[number - 1][0])
            at = walk + GAP
            for key in steps:
                lines.append(press(at, key))
                at += GAP
            # The stage not yet cleared asks whether to start it: "yes" is
            # the row above the one offered.
            ask = g.first(lines, at - GAP, 60, in_scene(SCENE_MAP, MAP_QUESTION), "the question of " + stage)
            lines.append(press(ask + GAP, "up"))
            lines.append(press(ask + 2 * GAP, "0"))
            at = ask + 2 * GAP
        # The stage script's frame 1 is the stage scene's first frame.
        begin = g.first(lines, at, 200, in_scene(SCENE_STAGE), "the start of " + stage)
        kept = script_lines(os.path.join(plays, stage + ".input"))
        end = begin - 1 + last_frame(kept)
        lines.append("# stage %s %d-%d" % (stage, begin, end))
        lines += shifted(kept, begin - 1)
        clear = g.first(lines, end, 600, in_scene(SCENE_STAGE, STAGE_CLEAR, resultsShown=1),
                        "the results of " + stage, step=5)
        lines.append(press(clear + GAP, "0"))
        at = clear + GAP
    final = g.first(lines, at, 300, in_scene(SCENE_MAP, MAP_WALK), "the map after the last stage")
    lines.append("# back to the title through the map menu")
    lines.append(press(final + GAP, "1"))
    menu = g.first(lines, final + GAP, 120, in_scene(SCENE_MAP_MENU, MAP_MENU_CHOICE), "the map menu")
    at = menu + GAP
    for key in TO_TITLE:
        lines.append(press(at, key))
        at += GAP
    ask = g.first(lines, at - GAP, 60, in_scene(SCENE_MAP_MENU, MAP_MENU_TITLE), "the question of the map menu")
    lines.append(press(ask + GAP, "up"))
    lines.append(press(ask + 2 * GAP, "0"))
    title = g.first(lines, ask + 2 * GAP, 200, in_scene(SCENE_TITLE, TITLE_MENU), "the title after the ending")
    lines.append("%d - -" % (title + GAP))
    path = os.path.join(plays, "WholeGame.input")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("WholeGame.input: %d frames" % (title + GAP))


def stage_parts(script):
    """(stage, first frame, last frame) of each part "# stage STAGE
    FIRST-LAST" names."""
    parts = []
    for line in open(script, encoding="utf-8"):
        m = re.match(r"# stage (\S+) (\d+)-(\d+)$", line.strip())
        if m:
            parts.append((m.group(1), int(m.group(2)), int(m.group(3))))
    return parts


def menu_lines(lines, parts):
    """The lines outside the stage parts: the title's and the map's keys."""
    def in_part(line):
        first = int(line.split()[0].split("-")[0])
        return any(begin <= first <= end for _, begin, end in parts)
    return [line for line in lines if not in_part(line)]


def compared(dump):
    """What two ways of playing the game must agree on: the scene, the story
    record and the play."""
    return [dump["scene"], dump["progress"], check_play.play_state(dump) if "play" in dump else None]


def check(program, game, script):
    lines = script_lines(script)
    frames = last_frame(lines)
    parts = stage_parts(script)
    g = Game(program, game)
    dump_frames = [end for _, _, end in parts] + [frames]
    dumps = g.play(lines, frames, dump_frames)
    if frames not in dumps:
        sys.exit("WholeGame.input: no state at frame %d" % frames)
    # The same game with the menu keys alone as the script and each stage
    # played by its own script from the stage's first frame (--stage-input).
    plays = os.path.dirname(script)
    stage_inputs = []
    for stage, _, _ in parts:
        stage_inputs += ["--stage-input", os.path.join(plays, stage + ".input")]
    by_stage = g.play(menu_lines(lines, parts), frames, dump_frames, stage_inputs)
    problems = []
    for n in dump_frames:
        if n not in by_stage or compared(by_stage[n]) != compared(dumps[n]):
            problems.append("with --stage-input the game differs at frame %d" % n)
            break
    if [part[0] for part in parts] != [stage for stage, _, _ in ROUTE]:
        problems.append("the parts name the stages %s" % [part[0] for part in parts])
    for stage, _, end in parts:
        with open(os.path.join(os.path.dirname(script), stage + ".expected.json"), encoding="utf-8") as f:
            expected = json.load(f)
        found = check_play.play_state(dumps[end]) if end in dumps else {}
        # The story takes the game variables over from stage to stage; a
        # stage played alone starts them at 0 (they are checked at the end).
        for state in (expected, found):
            state.pop("lives", None)
            state.get("variables", {}).pop("common", None)
        difference = check_play.first_difference(expected, found)
        if difference:
            problems.append("%s at frame %d differs from its kept play: %s" % (stage, end, difference))
    scene, progress = dumps[frames]["scene"], dumps[frames]["progress"]
    gears = progress["variables"].get(str(GEARS_VARIABLE), 0)
    if gears != GEARS:
        problems.append("the story kept %d gears from the Clock Tower, not %d" % (gears, GEARS))
    cleared = [switch for _, switch, _ in ROUTE if switch in progress["switchesOn"]]
    if cleared != [switch for _, switch, _ in ROUTE]:
        problems.append("stages cleared %s, switches on %s" % (cleared, progress["switchesOn"]))
    if scene["current"] != SCENE_TITLE or scene.get("state") != TITLE_MENU:
        problems.append("scene %s state %s, not the title's menu" % (scene["current"], scene.get("state")))
    if progress["map"] != FINAL_CELL:
        problems.append("the figure at %s, not %s" % (progress["map"], FINAL_CELL))
    if problems:
        sys.exit("WholeGame.input at frame %d: %s" % (frames, "; ".join(problems)))
    print("WholeGame.input plays from the title through the ending back to the title in %d frames" % frames)


def main():
    args = sys.argv[1:]
    if len(args) == 4 and args[0] == "make":
        make(*args[1:])
    elif len(args) == 4 and args[0] == "check":
        check(*args[1:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
