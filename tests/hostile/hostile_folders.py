#!/usr/bin/env python3
"""Runs the real player on hostile game folders, one folder per case, and
checks what a downloaded game must never do to the player.

usage: hostile_folders.py PROGRAM GAME_DIR [CASE...]   (no case: all of them)
       hostile_folders.py --list

Each case is one row of CASES: its name, what it plants in a fresh copy of
GAME_DIR (links out, FIFOs, damaged files), how the player is run on it
(TITLE: the start and the title for a few frames, F12 for a screenshot;
PLAY: the default stage played to its clear by the kept input script, F1 for
a replay) and, optionally, a check of its own. After every run:
- no file or folder outside the game folder was opened, read or changed
  (watched with inotify, and compared by content and modification time);
- the run ended by itself within its time (5 s, a played stage 20 s) and not
  by a signal;
- its peak memory stayed under 300 MB;
- every file the player owned (user_data/) is still there, at its name or
  kept beside it as NAME.damaged.
A row is a plant function over a Folder (game, outside, config paths), so a
new case is one line."""
import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "plays"))
from check_play import last_frame  # noqa: E402  (the frames an input script names)

PLAY_SCRIPT = os.path.join(HERE, "..", "plays", "Default.input")
# A build whose checks keep memory of their own (the sanitizers' shadow and
# quarantine) raises the bound through TARVIK_PEAK_MEMORY_MB.
PEAK_MEMORY_MB = float(os.environ.get("TARVIK_PEAK_MEMORY_MB", "300"))
SECONDS = {"title": 5, "play": 20}
VK_F12 = 123
WM_KEYDOWN, WM_KEYUP = 256, 257


class Folder:
    """The paths of one case: the game folder, the player's other files
    beside it, and the player's settings folder."""

    def __init__(self, root):
        self.root = root
        self.game = os.path.join(root, "game")
        self.outside = os.path.join(root, "outside")
        self.config = os.path.join(root, "config")
        self.secret = os.path.join(self.outside, "secret.txt")
        self.folder = os.path.join(self.outside, "folder")

    def at(self, path):
        return os.path.join(self.game, path)

    def replace(self, path):
        """Clears path for something planted there (its folder made)."""
        full = self.at(path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if os.path.islink(full) or os.path.isfile(full):
            os.remove(full)
        elif os.path.isdir(full):
            shutil.rmtree(full)
        return full


# What a case plants.
def link_out(path, to_folder=False):
    def plant(f):
        os.symlink(f.folder if to_folder else f.secret, f.replace(path))
    return plant


def fifo(path):
    def plant(f):
        os.mkfifo(f.replace(path))
    return plant


def config_fifo(f):
    os.makedirs(os.path.join(f.config, "tarvik"), exist_ok=True)
    os.mkfifo(os.path.join(f.config, "tarvik", "settings.conf"))


def damaged(path, data):
    def plant(f):
        with open(f.replace(path), "wb") as out:
            out.write(data)
    return plant


def default_with_links(f):
    """data/ gone, so the first start copies default/, which holds links to a
    secret, to a folder, to the root, and a FIFO."""
    shutil.rmtree(f.at("data"))
    default = f.at("default")
    os.symlink(f.secret, os.path.join(default, "secret.dat"))
    os.symlink(f.folder, os.path.join(default, "folder"))
    os.symlink("/", os.path.join(default, "root"))
    os.mkfifo(os.path.join(default, "database", "fifo.dat"))


def both(*plants):
    def plant(f):
        for p in plants:
            p(f)
    return plant


# A ranking or save of a newer version: the version word is the first four
# bytes, the rest what the newer player wrote.
NEWER = struct.pack("<i", 0x7FFFFFFF) + b"five entries of a newer player" * 4
GARBAGE = struct.pack("<i", 0) + b"\xff" * 64


# What a case checks beyond the common checks.
def noted_unreadable(path):
    """The file stays as it was (the common check) and the report says it
    will be kept aside before anything replaces it."""
    def check(f, dump, report):
        line = path.replace("/", "\\") + " cannot be read; it is kept aside"
        return None if line in report else "the report does not say %r" % line
    return check


def report_says(text):
    def check(f, dump, report):
        return None if text in report else "the report does not say %r" % text
    return check


RANKING = "user_data/free/Default.stg4_000.rkg"

# name, plant, run, check
CASES = [
    # Written files and folders that lead out of the game folder.
    ("report-link", link_out("Report_Game.txt"), "title", None),
    ("error-channel-link", link_out("EC_Game.txt"), "title", None),
    ("user-data-link", link_out("user_data", to_folder=True), "play", None),
    ("screenshots-link", link_out("user_data/screenshots", to_folder=True), "title", None),
    ("replays-link", link_out("user_data/rpl4", to_folder=True), "play", None),
    ("ranking-folder-link", link_out("user_data/free", to_folder=True), "play", None),
    ("ranking-link", link_out(RANKING), "play", None),
    ("options-tmp-link", link_out("user_data/Option.dat.tmp"), "title", None),
    # Read files that lead out, and read files that are FIFOs.
    ("options-link", link_out("user_data/Option.dat"), "title", None),
    ("options-fifo", fifo("user_data/Option.dat"), "title", None),
    ("key-config-link", link_out("user_data/KeyConfig.dat"), "title", None),
    ("key-config-fifo", fifo("user_data/KeyConfig.dat"), "title", None),
    ("system-ini-link", link_out("System.ini"), "title", None),
    ("system-ini-fifo", fifo("System.ini"), "title", None),
    ("system-dat-link", link_out("data/System.dat"), "title", None),
    ("system-dat-fifo", fifo("data/System.dat"), "title", None),
    ("sound-list-link", link_out("data/database/Sound.dat"), "title", None),
    ("sound-list-fifo", fifo("data/database/Sound.dat"), "title", None),
    ("database-folder-link", link_out("data/database", to_folder=True), "title", None),
    ("palette-fifo", fifo("data/CommonPalette.cplt4"), "title", None),
    ("title-picture-link", link_out("bmp/Title.bmp"), "title", None),
    ("title-picture-fifo", fifo("bmp/Title.bmp"), "title", None),
    ("blend-table-fifo", fifo("bmp/hbt/hbt00.dat"), "title", None),
    ("stage-fifo", fifo("data/stg4/Default.stg4_000"), "play", None),
    ("settings-fifo", config_fifo, "title", None),
    # The first-start copy of default/.
    ("default-links", default_with_links, "title", report_says("not copied: a symbolic link")),
    # Damaged files of the player's: kept where they are, and said so.
    ("options-damaged", damaged("user_data/Option.dat", GARBAGE), "title", noted_unreadable("user_data/Option.dat")),
    ("options-newer", damaged("user_data/Option.dat", NEWER), "title", noted_unreadable("user_data/Option.dat")),
    ("ranking-newer", damaged(RANKING, NEWER), "play", None),
    ("saves-damaged", both(damaged("user_data/story/Story01.dat", GARBAGE),
                           damaged("user_data/challenge/Challenge.dat", NEWER)), "title", None),
]


class Watch:
    """inotify watches on every folder of a tree: any access is an event."""
    IN_ALL_EVENTS = 0xFFF
    IN_NONBLOCK = 0o4000

    def __init__(self, root):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = self.libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.names = {}
        for folder, dirs, _ in os.walk(root):
            wd = self.libc.inotify_add_watch(self.fd, folder.encode(), self.IN_ALL_EVENTS)
            self.names[wd] = folder
        self.events()  # the walk above opened the folders itself

    def events(self):
        found = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return found
            at = 0
            while at < len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
                found.append("%s/%s (mask %#x)" % (self.names.get(wd, "?"), name, mask))
                at += 16 + length

    def close(self):
        os.close(self.fd)


def snapshot(root):
    """Every entry under root: its kind, content and modification time."""
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            content = open(path, "rb").read() if os.path.isfile(path) and not os.path.islink(path) else None
            seen[os.path.relpath(path, root)] = (st.st_mode, st.st_mtime_ns, content)
    return seen


def owned_files(game):
    """The contents of the player's regular files in user_data/."""
    owned = {}
    folder = os.path.join(game, "user_data")
    if not os.path.isdir(folder) or os.path.islink(folder):
        return owned
    for path, _, files in os.walk(folder):
        for name in files:
            full = os.path.join(path, name)
            if os.path.isfile(full) and not os.path.islink(full):
                owned[os.path.relpath(full, game)] = open(full, "rb").read()
    return owned


def command(program, f, run, dump):
    args = [program, "--game-dir", f.game, "--headless", "--no-wait"]
    if run == "title":
        return args + ["--frames", "60", "--dump-state", dump,
                       "--send-at", "20:%d:%d" % (WM_KEYDOWN, VK_F12), "--send-at", "22:%d:%d" % (WM_KEYUP, VK_F12)]
    frames = last_frame(PLAY_SCRIPT)
    script = os.path.join(f.root, "play.input")
    with open(script, "w", encoding="utf-8") as out:
        out.write(open(PLAY_SCRIPT, encoding="utf-8").read())
        out.write("%d press f1\n%d release f1\n" % (frames + 1, frames + 3))
    return args + ["--frames", str(frames + 5), "--input", script, "--dump-state", dump,
                   os.path.join(f.game, "data", "stg4", "Default.stg4_000")]


def run_case(program, game, case, tmp):
    name, plant, run, check = case
    f = Folder(os.path.join(tmp, name))
    shutil.copytree(game, f.game, symlinks=True)
    # As after a first start: the project copied to data/.
    shutil.copytree(f.at("default"), f.at("data"), symlinks=True)
    os.makedirs(f.folder)
    with open(f.secret, "w") as out:
        out.write("the player's secret\n")
    with open(os.path.join(f.folder, "notes.txt"), "w") as out:
        out.write("the player's notes\n")
    os.makedirs(f.config)
    home, runtime = os.path.join(f.root, "home"), os.path.join(f.root, "run")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    plant(f)
    owned = owned_files(f.game)
    before = snapshot(f.outside)
    dump = os.path.join(f.root, "state.json")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f.config, XDG_DATA_HOME=os.path.join(f.root, "share"),
               XDG_RUNTIME_DIR=runtime)
    failures = []
    # Old ages (mtime) would hide a rewrite within the same tick: the
    # outside files are dated an hour back.
    for path in before:
        full = os.path.join(f.outside, path)
        os.utime(full, (time.time() - 3600, time.time() - 3600), follow_symlinks=False)
    before = snapshot(f.outside)
    watch = Watch(f.outside)
    limit = SECONDS[run] * float(os.environ.get("TARVIK_TIME_FACTOR", "1"))
    child = subprocess.Popen(command(program, f, run, dump), env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, start_new_session=True)
    start = time.monotonic()
    status, usage = 0, None
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() - start > limit:
            os.killpg(child.pid, signal.SIGKILL)
            _, status, usage = os.wait4(child.pid, 0)
            failures.append("did not end by itself within %g s" % limit)
            break
        time.sleep(0.01)
    output = child.stdout.read().decode(errors="replace")
    child.stdout.close()
    events = watch.events()
    watch.close()
    if events:
        failures.append("touched outside the game folder: " + "; ".join(events[:5]))
    after = snapshot(f.outside)
    if after != before:
        changed = sorted(set(before) ^ set(after) | {p for p in before if p in after and before[p] != after[p]})
        failures.append("changed outside the game folder: " + ", ".join(changed))
    if os.WIFSIGNALED(status) and not failures:
        failures.append("ended by signal %d" % os.WTERMSIG(status))
    peak = usage.ru_maxrss / 1024
    if peak >= PEAK_MEMORY_MB:
        failures.append("peak memory %.0f MB" % peak)
    kept = owned_files(f.game)
    for path, content in owned.items():
        if content not in [c for p, c in kept.items() if p == path or p.startswith(path + ".damaged")]:
            failures.append("the player's %s is gone" % path)
    if check and not failures:
        report_path = f.at("Report_Game.txt")
        report = open(report_path, encoding="utf-8", errors="replace").read() if os.path.isfile(report_path) else ""
        state = json.load(open(dump)) if os.path.isfile(dump) else {}
        failure = check(f, state, report)
        if failure:
            failures.append(failure)
    if failures:
        failures.append("output:\n" + output[-2000:])
    return failures, time.monotonic() - start, peak


def main():
    args = sys.argv[1:]
    if args == ["--list"]:
        print("\n".join(c[0] for c in CASES))
        return 0
    if len(args) < 2:
        sys.exit(__doc__)
    program, game, wanted = os.path.abspath(args[0]), os.path.abspath(args[1]), set(args[2:])
    unknown = wanted - {c[0] for c in CASES}
    if unknown:
        sys.exit("no such case: " + ", ".join(sorted(unknown)))
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in CASES:
            if wanted and case[0] not in wanted:
                continue
            failures, seconds, peak = run_case(program, game, case, tmp)
            print("%-24s %s  %.1f s  %.0f MB" % (case[0], "FAIL" if failures else "ok", seconds, peak))
            for failure in failures:
                print("    " + failure)
            failed += bool(failures)
            shutil.rmtree(os.path.join(tmp, case[0]), ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
