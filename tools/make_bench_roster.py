#!/usr/bin/env python3
"""Writes bench/content/roster.json, the benchmarks' roster of 1,000 balls: run it from the
repository's root. Each ball is named by its index and coloured round the colour wheel."""

import colorsys
import json
import pathlib

BALLS = 1000

balls = []
for index in range(BALLS):
    red, green, blue = colorsys.hsv_to_rgb((index * 0.618034) % 1.0, 0.7, 0.9)
    color = "#{:02X}{:02X}{:02X}".format(round(red * 255), round(green * 255), round(blue * 255))
    balls.append({"ballIndex": index, "ballName": "Ball {}".format(index), "color": color,
                  "outOfGame": False})

lines = ",\n".join("    " + json.dumps(ball) for ball in balls)
text = '{\n  "ballDataCollection": [\n' + lines + "\n  ]\n}\n"
pathlib.Path("bench/content/roster.json").write_text(text)
