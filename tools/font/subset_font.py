#!/usr/bin/env python3
"""Writes the game's font: the CJK font cut down to the characters the game
can show (font_characters.py: printable ASCII and every non-ASCII character
of the content and of the interface strings in code), about 30 KB instead of
5 MB. The program and the browser page both ship this file.

  tools/font/subset_font.py ROOT OUT.ttf [SOURCE_FONT [FACE]]

Keeps OUT.ttf.characters beside the font and cuts the font again only when
the characters (or the source font) changed, so running it on every build is
cheap. Needs Debian's fonttools (python3-fonttools) and the source font
(fonts-wqy-microhei), both in scripts/setup."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from font_characters import characters  # noqa: E402

DEFAULT_SOURCE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    root, out = sys.argv[1], sys.argv[2]
    source = sys.argv[3] if len(sys.argv) > 3 else DEFAULT_SOURCE
    face = sys.argv[4] if len(sys.argv) > 4 else "0"
    text = characters(root)
    options = [f"--font-number={face}", "--layout-features=*"]
    stamp = f"{source} {' '.join(options)}\n{text}\n"
    record = out + ".characters"
    if os.path.exists(out) and os.path.exists(record):
        with open(record, encoding="utf-8") as f:
            if f.read() == stamp:
                return
    from fontTools import subset  # only when the font must be cut again

    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    chars_file = out + ".text"
    with open(chars_file, "w", encoding="utf-8") as f:
        f.write(text)
    # Written beside the old font and renamed over it: an interrupted build never leaves half a font.
    partial = out + ".partial"
    subset.main([source, *options, f"--text-file={chars_file}", f"--output-file={partial}"])
    os.replace(partial, out)
    os.remove(chars_file)
    with open(record, "w", encoding="utf-8") as f:
        f.write(stamp)
    print(f"subset_font: {out} ({len(text)} characters, {os.path.getsize(out)} bytes)")


if __name__ == "__main__":
    main()
