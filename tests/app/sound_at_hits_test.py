#!/usr/bin/env python3
"""The game's sound reaches the output at the frames of its hits.

Plays level 1 headless with the built-in player and SDL's disk audio driver,
then reads the audio file it wrote: at every hit of the trace (not within a
few frames of the hit before) the loudness must rise by 6 dB or more within
three frames. The analytics log of the run must hold its level events.

  sound_at_hits_test.py GAME_BINARY TOOLS_FOLDER
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    game, tools = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        audio = os.path.join(tmp, "out.raw")
        trace = os.path.join(tmp, "trace.jsonl")
        data = os.path.join(tmp, "data")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
        run = subprocess.run([game, "--headless", "--no-render", "--autoplay", "--levels", "1", "--seed", "1",
                              "--trace", trace, "--data-dir", data], env=env, capture_output=True, text=True)
        print(run.stdout)
        if run.returncode != 0:
            print(run.stderr)
            return 1
        check = subprocess.run([sys.executable, os.path.join(tools, "sound_check", "sound_at_events.py"), audio, trace,
                                "--check"], capture_output=True, text=True)
        print(check.stdout)
        if check.returncode != 0:
            return 1
        with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as f:
            events = [json.loads(line)["event"] for line in f if '"event"' in line]
        print("analytics:", events)
        if events[:3] != ["app_open", "level_start", "level_end"]:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
