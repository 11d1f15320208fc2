#!/usr/bin/env python3
"""Measures a recording of the game's sound (ballrace --record-audio FILE.wav): the peak, and
per second the loudness (RMS and peak, in dBFS) with the sounds that started in that second,
read from the .cues.tsv list beside the recording.

    tools/sound_report.py round.wav"""

import argparse
import array
import collections
import csv
import math
import pathlib
import signal
import sys
import wave


def db(level):
    return 20.0 * math.log10(level) if level > 0 else float("-inf")


def main():
    # Piped into head, it stops quietly.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("wav", type=pathlib.Path, help="a 16-bit WAV recording of the game")
    args = parser.parse_args()

    with wave.open(str(args.wav), "rb") as recording:
        if recording.getsampwidth() != 2:
            sys.exit(f"error: {args.wav}: expected 16-bit samples")
        rate = recording.getframerate()
        channels = recording.getnchannels()
        samples = array.array("h", recording.readframes(recording.getnframes()))
    levels = [abs(s) / 32768.0 for s in samples[::channels]]

    cues = collections.defaultdict(collections.Counter)
    sheet = args.wav.with_suffix(".cues.tsv")
    if sheet.exists():
        with open(sheet, newline="") as listed:
            for row in csv.DictReader(listed, delimiter="\t"):
                cues[int(float(row["seconds"]))][row["clip"]] += 1

    peak = max(levels, default=0.0)
    print(f"{args.wav}: {len(levels) / rate:.1f} s, peak {peak:.3f} ({db(peak):.1f} dBFS), "
          f"{sum(1 for l in levels if l >= 32767 / 32768)} samples at full scale")
    print(f"{'second':>6}  {'rms dBFS':>8}  {'peak dBFS':>9}  sounds started")
    for second in range(math.ceil(len(levels) / rate)):
        part = levels[second * rate:(second + 1) * rate]
        rms = math.sqrt(sum(l * l for l in part) / len(part))
        started = ", ".join(f"{name} x{count}" if count > 1 else name
                            for name, count in sorted(cues[second].items()))
        print(f"{second:>6}  {db(rms):>8.1f}  {db(max(part)):>9.1f}  {started}")


if __name__ == "__main__":
    main()
