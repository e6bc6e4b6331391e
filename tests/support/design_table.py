#!/usr/bin/env python3
"""The main window's design, as the program has it in composer/DesignRectangles.h, for the
tests that look at the real window: each control's rectangle, "left top width height" in
design pixels, by object name.

Run as a program, it prints one "name left top width height" line each. A line of the table
that does not read fails here, rather than as a click or a measurement in the wrong place later.
"""

import pathlib
import re
import sys

DESIGN_TABLE = pathlib.Path(__file__).resolve().parents[2] / "composer" / "DesignRectangles.h"


def read_design():
    """Every rectangle of the table by name, with the ones the table leaves to the text: the
    App ID and the secret's dots from their corner to the window's right edge, as high as their
    captions, and the long text's counter together with its caption (they show and hide
    together)."""
    text = DESIGN_TABLE.read_text()
    rects = {name: tuple(map(int, values)) for name, *values in re.findall(
        r"^inline constexpr DesignRect (\w+)\{(\d+), (\d+), (\d+), (\d+)\};", text, re.M)}
    points = {name: tuple(map(int, values)) for name, *values in re.findall(
        r"^inline constexpr DesignPoint (\w+)\{(\d+), (\d+)\};", text, re.M)}
    entries = len(re.findall(r"^ *inline constexpr Design(?:Rect|Point) ", text, re.M))
    if not rects or len(rects) + len(points) != entries:
        sys.exit(f"design_table: read {len(rects) + len(points)} of {entries} entries "
                 f"in {DESIGN_TABLE}")
    try:
        window_width = rects["FormMain"][2]
        for value, caption in (("Label9", "Label7"), ("Label10", "Label8")):
            left, top = points[value]
            rects[value] = (left, top, window_width - left, rects[caption][3])
        left, top, _, height = rects["Label4"]
        caption_left, _, caption_width, _ = rects["Label5"]
        rects["LongTextCounter"] = (left, top, caption_left + caption_width - left, height)
    except KeyError as missing:
        sys.exit(f"design_table: no {missing} in {DESIGN_TABLE}")
    return rects


def main():
    for name, rect in read_design().items():
        print(name, *rect)


if __name__ == "__main__":
    main()
