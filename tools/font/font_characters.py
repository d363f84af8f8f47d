#!/usr/bin/env python3
"""Every character the game can show: printable ASCII, and every non-ASCII
character in the content (assets/**/*.json) and in the game's sources
(interface strings written in code). The game's font (subset_font.py) is cut
down to these. Run alone, it prints them."""
import os
import sys

FOLDERS = ["assets", "app", "frame", "ui", "stage", "fighters", "progression", "services", "stroke", "input",
           "records"]


def characters(root):
    """The characters, sorted, as one string."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | set("…・、。「」！？（）：　“”‘’")
    for folder in FOLDERS:
        for top, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(top, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


if __name__ == "__main__":
    sys.stdout.write(characters(sys.argv[1] if len(sys.argv) > 1 else ".") + "\n")
