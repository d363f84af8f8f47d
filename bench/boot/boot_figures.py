#!/usr/bin/env python3
"""Boot to the first drawn frame, beside its floor, in one run.

Runs the empty window (the floor) and the game to its first drawn frame
(`--frames 1 --screenshot`) in turns, A B A B ..., each under /usr/bin/time -v,
and prints the medians of wall time and peak memory (maximum resident set)
and the game's ratio to the floor. A third line gives the peak memory while
drawing: the game in a window for a few seconds of play.

  bench/boot/boot_figures.py [--build build] [--program PATH] [--runs 9] [--play-frames 600]

--program times another build of the game against the same floor. Every run
of the game starts from an empty data folder except for the programs the
driver keeps (ShaderCache/), which the first run writes, as a player's second
start finds them.

Uses SDL_VIDEODRIVER=offscreen unless the environment names another driver.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile


def timed(cmd, env):
    """Wall seconds and peak resident MiB of one run of cmd."""
    out = subprocess.run(["/usr/bin/time", "-v"] + cmd, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"boot_figures: {' '.join(cmd)} failed ({out.returncode}):\n{out.stderr[-2000:]}")
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", out.stderr)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr)
    hours, minutes, seconds = wall.groups()
    return (int(hours or 0) * 3600 + int(minutes) * 60 + float(seconds), int(rss.group(1)) / 1024.0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--program", help="the game to time (default: BUILD/app/drawfight)")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--play-frames", type=int, default=600)
    args = parser.parse_args()
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    floor = [os.path.join(args.build, "bench/boot/empty_window")]
    program = args.program or os.path.join(args.build, "app/drawfight")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        game = [program, "--frames", "1", "--screenshot", os.path.join(tmp, "first.png"), "--data-dir", data]
        play = [program, "--frames", str(args.play_frames), "--autoplay", "--seed", "1", "--data-dir",
                os.path.join(tmp, "play")]
        subprocess.run(game, env=env, capture_output=True)  # the first start keeps the driver's programs
        floors, games, plays = [], [], []
        for _ in range(args.runs):
            shutil.rmtree(os.path.join(data, "SaveData"), ignore_errors=True)
            floors.append(timed(floor, env))
            games.append(timed(game, env))
        for _ in range(max(1, args.runs // 3)):
            plays.append(timed(play, env))

    def median(runs, i):
        return statistics.median(r[i] for r in runs)

    print(f"{'':28} {'wall s':>8} {'peak MiB':>9}   (medians of {args.runs})")
    print(f"{'empty window (floor)':28} {median(floors, 0):8.3f} {median(floors, 1):9.1f}")
    print(f"{'first drawn frame':28} {median(games, 0):8.3f} {median(games, 1):9.1f}   "
          f"{median(games, 0) / median(floors, 0):.2f}x the floor")
    print(f"{f'drawing {args.play_frames} frames':28} {median(plays, 0):8.3f} {median(plays, 1):9.1f}")


if __name__ == "__main__":
    main()
