#!/usr/bin/env python3
"""Checks the include structure of src/: no file includes from a layer above
its own (nor from a sibling folder of the same layer), and the files of one
folder do not include each other in a circle. Prints each fault; the exit
code is 1 when there is one.

Usage: check_layers.py [SRC_DIR]
"""
import collections
import os
import re
import sys

# Layers, lowest first. A folder not listed takes the layer of its closest
# listed parent folder.
LAYERS = {
    "platform": 0,
    "core": 1,
    "data": 2,
    "flow": 3,
    "render": 3,
    "input": 3,
    "audio": 3,
    "stage": 4,
    "shell/scene": 4,
    "stage/draw": 5,
    "stage/flows": 5,
    "ui": 5,
    "stage/scene": 6,
    "scenes": 7,
    "shell": 8,
}

# Folders whose files may refer to each other in a circle: a scene and the
# manager that holds the scenes know each other.
CIRCLES_ALLOWED = {"shell/scene"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(folder):
    """The listed folder a folder belongs to, and its layer."""
    parts = folder.split("/")
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in LAYERS:
            return key, LAYERS[key]
    return None, None


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    src = os.path.normpath(src)
    faults = []
    # module (folder, file stem) -> modules of the same folder it includes
    modules = collections.defaultdict(set)
    for root, _, files in os.walk(src):
        folder = os.path.relpath(root, src).replace(os.sep, "/")
        for name in files:
            if not name.endswith((".cpp", ".hpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            own_key, own_layer = layer_of(folder)
            if own_key is None:
                faults.append(f"{folder}/{name}: folder {folder} has no layer")
                continue
            stem = os.path.splitext(name)[0]
            for inc in INCLUDE.findall(text):
                inc_folder, inc_name = os.path.split(inc)
                if not inc_folder or not os.path.exists(os.path.join(src, inc)):
                    continue  # not a file of src/
                if inc_folder == folder:
                    inc_stem = os.path.splitext(inc_name)[0]
                    if inc_stem != stem:
                        modules[(folder, stem)].add((folder, inc_stem))
                    continue
                inc_key, inc_layer = layer_of(inc_folder)
                if inc_key is None or own_key == inc_key:
                    continue
                if inc_layer > own_layer:
                    faults.append(f"{folder}/{name}: includes {inc} from a layer above ({inc_key} over {own_key})")
                elif inc_layer == own_layer:
                    faults.append(f"{folder}/{name}: includes {inc} from {inc_key}, a folder of the same layer")

    # Circles among the files of one folder (a file and its header count as one).
    def reaches(start, target, seen):
        for nxt in modules.get(start, ()):
            if nxt == target:
                return True
            if nxt not in seen:
                seen.add(nxt)
                if reaches(nxt, target, seen):
                    return True
        return False

    for module in sorted(modules):
        if module[0] not in CIRCLES_ALLOWED and reaches(module, module, set()):
            faults.append(f"{module[0]}/{module[1]}: part of a circle of includes within {module[0]}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
