#!/usr/bin/env python3
"""Every character the game can show: printable ASCII, and every non-ASCII
character in the content (assets/**/*.json) and in the game's sources
(interface strings written in code). The game's font (subset_font.py) is cut
down to these. Run alone, it prints them."""
import json
import os
import sys

FOLDERS = ["assets", "app", "frame", "ui", "stage", "fighters", "progression", "services", "stroke", "input",
           "records"]


def strings_of(node):
    """Every string of a parsed JSON document, member names too."""
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for key, value in node.items():
            yield key
            yield from strings_of(value)
    elif isinstance(node, list):
        for value in node:
            yield from strings_of(value)


def characters(root):
    """The characters, sorted, as one string."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | set("…・、。「」！？（）：　“”‘’")
    for folder in FOLDERS:
        for top, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(top, name), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                if name.endswith(".json"):
                    # Content files write non-ASCII text as \u escapes: read what they say.
                    try:
                        text += "".join(strings_of(json.loads(text)))
                    except ValueError:
                        pass
                chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


if __name__ == "__main__":
    sys.stdout.write(characters(sys.argv[1] if len(sys.argv) > 1 else ".") + "\n")
