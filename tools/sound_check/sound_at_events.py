#!/usr/bin/env python3
"""Where the game's audio gets louder, frame by frame, against the trace.

A headless run with SDL's disk audio driver writes its mixed output (raw
signed 16-bit, stereo, 44100 Hz by default) in step with the frames: frame N
of the trace covers samples (N-1)*rate/60 .. N*rate/60 of the file. For every
event of the chosen kind this prints the loudness (RMS, dBFS) of the frames
around it and the first frame, from the event on, whose loudness is at least
RISE dB above the mean of the frames just before it.

  sound_at_events.py AUDIO.raw TRACE.jsonl [--event hit] [--rate 44100]
                     [--channels 2] [--rise 6] [--within 3] [--check]

An event within WITHIN frames of the one before is counted with it. With
--check the script exits 1 unless every other event has such a rise within
WITHIN frames.
"""
import argparse
import array
import json
import math
import sys


def frame_loudness(raw, rate, channels):
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) - len(raw) % 2])
    if sys.byteorder == "big":
        samples.byteswap()
    per_frame = rate * channels / 60.0
    count = int(len(samples) / per_frame)
    out = []
    for f in range(count):
        lo, hi = int(f * per_frame), int((f + 1) * per_frame)
        chunk = samples[lo:hi]
        energy = sum(s * s for s in chunk) / max(1, len(chunk))
        out.append(10 * math.log10(energy / (32768.0 ** 2)) if energy > 0 else -120.0)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("audio")
    parser.add_argument("trace")
    parser.add_argument("--event", default="hit")
    parser.add_argument("--rate", type=int, default=44100)
    parser.add_argument("--channels", type=int, default=2)
    parser.add_argument("--rise", type=float, default=6.0)
    parser.add_argument("--within", type=int, default=3)
    parser.add_argument("--before", type=int, default=4)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    with open(args.audio, "rb") as f:
        loud = frame_loudness(f.read(), args.rate, args.channels)
    events = []
    with open(args.trace, encoding="utf-8") as f:
        for line in f:
            e = json.loads(line)
            if e.get("event") == args.event:
                events.append(e["frame"])
    if not events:
        print(f"no {args.event} events in {args.trace}")
        return 1
    print(f"{len(loud)} frames of audio, {len(events)} {args.event} events")
    print("frame  before_dB  at_dB  max_next_dB  rise_after_frames")
    missed = 0
    lags = []
    joined = 0
    previous = None
    for frame in events:
        # An event right after another one sounds while the first still does:
        # the loudness it is measured against would hold the first one's rise.
        if previous is not None and frame - previous <= args.within + args.before:
            print(f"{frame:5d}  {args.within + args.before} frames or fewer after the event before")
            previous = frame
            joined += 1
            continue
        previous = frame
        i = frame - 1  # index of the event's frame in the audio
        if i >= len(loud):
            print(f"{frame:5d}  beyond the end of the audio")
            missed += 1
            continue
        before = loud[max(0, i - args.before):i] or [-120.0]
        base = 10 * math.log10(sum(10 ** (v / 10) for v in before) / len(before))
        ahead = loud[i:i + args.within + 1]
        lag = next((k for k, v in enumerate(ahead) if v >= base + args.rise), None)
        if lag is None:
            missed += 1
        else:
            lags.append(lag)
        print(f"{frame:5d}  {base:9.1f}  {loud[i]:5.1f}  {max(ahead):11.1f}  {'-' if lag is None else lag}")
    if lags:
        print(f"rise found for {len(lags)} of {len(events) - joined} separate events; lag in frames: "
              f"min {min(lags)} max {max(lags)} mean {sum(lags) / len(lags):.2f}")
    if args.check and missed:
        print(f"{missed} events without a rise of {args.rise} dB within {args.within} frames")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
