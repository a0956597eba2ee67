#!/usr/bin/env python3
"""Checks the include rule of docs/layers.md: every #include "folder/..." of a source folder must name
that folder itself or a folder it may depend on. Prints each include that breaks the rule, with its
file and line, and exits 1 if there is any; exits 0 and prints one line otherwise."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# What each folder may include besides itself, bottom up (docs/layers.md explains the order).
BASE = {"host"}
RULES = {
    "host": set(),
    "config": {"host"},
    "services": {"host"},
    "profile": {"host", "config", "services"},
    "net": {"host", "config", "services", "profile"},
    "switching": {"host", "config", "services", "profile"},
    "audio": {"host", "config", "services", "profile"},
    "fx": {"host", "config", "services"},
    # The battle: its events header and sub-folders, over the platform layers, sound and effects.
    "battle": {"host", "config", "battle/level"},
    "battle/level": {"host", "config", "services", "profile", "audio", "fx", "battle", "battle/combat", "battle/enemies"},
    "battle/combat": {"host", "config", "services", "profile", "audio", "fx", "battle", "battle/level", "battle/enemies"},
    "battle/enemies": {"host", "config", "services", "profile", "audio", "fx", "battle", "battle/level", "battle/combat"},
    "hud": {"host", "config", "services", "profile", "audio", "fx", "battle", "battle/level", "battle/combat",
            "battle/enemies"},
    "menu": {"host", "config", "services", "profile", "net", "audio", "fx"},
    "autoplay": {"host", "config", "services", "profile", "audio", "battle", "battle/level", "battle/combat",
                 "battle/enemies", "hud"},
    "scenes": {"host", "config", "services", "profile", "net", "switching", "audio", "fx", "battle", "battle/level",
               "battle/combat", "battle/enemies", "hud", "menu"},
    "frontend": {"host"},
    "app": {"host", "config", "services", "profile", "net", "switching", "audio", "fx", "battle", "battle/level",
            "battle/combat", "battle/enemies", "hud", "menu", "autoplay", "scenes", "frontend"},
    "server": {"profile"},
}
# Files that must not reach the battle at all, although their folder may: the finish screen shows a
# stage's outcome (a lower record) and returns to the menu through the scene loader.
NO_BATTLE = {"hud/finish_screen_manager.h", "hud/finish_screen_manager.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".cpp")


def folder_of(path: str) -> str | None:
    """The rule folder a repository path belongs to: the longest folder of RULES it lies in."""
    best = None
    for folder in RULES:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main() -> int:
    faults = []
    checked = 0
    for folder in RULES:
        base = ROOT / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in SOURCES or not source.is_file():
                continue
            rel = source.relative_to(ROOT).as_posix()
            if folder_of(rel) != folder:
                continue  # a sub-folder with rules of its own
            checked += 1
            for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                target_folder = folder_of(target)
                if target_folder is None or target_folder == folder:
                    continue
                if target_folder not in RULES[folder]:
                    faults.append(f"{rel}:{number}: {folder}/ may not include {target}")
                elif rel in NO_BATTLE and target_folder.startswith("battle"):
                    faults.append(f"{rel}:{number}: the finish screen may not include {target}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) break the rule of docs/layers.md", file=sys.stderr)
        return 1
    print(f"check-layers: {checked} files keep the include rule of docs/layers.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
