#!/usr/bin/env python3
"""Measures a screenshot of the window against the design.

    check_design_window.py SCREENSHOT WIDTHxHEIGHT FONTS SCALE

The window's client area must be the design's size (composer/DesignRectangles.h) times SCALE,
as must the screenshot. At the design's scale each caption is found as the ink in its control's
rectangle: pixels at least half way from the rectangle's background to its darkest pixel. Its
ink must be as wide and as high as the same text rendered by ImageMagick from Tahoma
(FONTS/tahoma.ttf, FONTS/tahomabd.ttf) at the design's size, give or take the rasterisers'
spacing; a bold caption wider than the regular rendering, a regular one narrower than the bold:
so the caption is Tahoma, bold where bold, and not cut.
"""

import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from design_table import read_design  # noqa: E402 (found beside the other tests' support)

APP_ID = "4f1c-92ab-7d3e"  # written by design_window.sh
SECRET_MASK = "\u2022" * 8
# A check box's caption starts this far right of the box's left edge, past the indicator.
INDICATOR_WIDTH = 15
# A button's caption lies inside its frame.
BUTTON_FRAME = 3


def captions(rects):
    """Each control's caption, where its ink lies (left, top, width, height in design pixels),
    bold, pixel size. Check boxes: right of the box, up to their field. Buttons: inside the
    frame. Labels and values: their rectangles."""

    def check_box(name, field):
        left, top, _, height = rects[name]
        return (left + INDICATOR_WIDTH, top, rects[field][0] - left - INDICATOR_WIDTH, height)

    def button(name):
        left, top, width, height = rects[name]
        return (left + BUTTON_FRAME, top + BUTTON_FRAME,
                width - 2 * BUTTON_FRAME, height - 2 * BUTTON_FRAME)

    return [
        ("Label1", "Notification Text:", rects["Label1"], False, 11),
        ("Label2", "107", rects["Label2"], True, 11),
        ("Label3", "characters left", rects["Label3"], False, 11),
        ("CBLongText", "Long Text", check_box("CBLongText", "EditLongText"), False, 11),
        ("CBOpenURL", "Open URL", check_box("CBOpenURL", "EditOpenURL"), False, 11),
        ("CBOwnIcon", "Own Icon", check_box("CBOwnIcon", "EditOwnIcon"), False, 11),
        ("CBCustomNotificationTitle", "Custom Notification Title",
         check_box("CBCustomNotificationTitle", "EditCustomNotificationTitle"), False, 11),
        ("CBPictureInNotification", "Picture In Notification",
         check_box("CBPictureInNotification", "EditPictureInNotification"), False, 11),
        ("Label7", "Tellwisp AppID:", rects["Label7"], False, 11),
        ("Label9", APP_ID, rects["Label9"], True, 11),
        ("Label8", "Tellwisp Secret:", rects["Label8"], False, 11),
        ("Label10", SECRET_MASK, rects["Label10"], True, 11),
        ("Label11", "www.tellwisp.com", rects["Label11"], False, 9),
        ("Button1", "E-mail", button("Button1"), False, 11),
        ("BtnResetFields", "Reset Fields", button("BtnResetFields"), False, 11),
        ("BtnSendPush", "Send Push", button("BtnSendPush"), True, 11),
    ]


def read_gray(command):
    """Runs an ImageMagick command that writes a PGM to its output; returns (width, height,
    rows of gray levels)."""
    data = subprocess.run(command, check=True, capture_output=True).stdout
    fields = []
    position = 0
    while len(fields) < 4:  # P5, width, height, maximum
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    position += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position:position + width * height]
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def ink_box(rows, left, top, width, height):
    """The bounding box (left, top, width, height) of the ink in a rectangle, or None."""
    area = [row[left:left + width] for row in rows[top:top + height]]
    levels = [level for row in area for level in row]
    background = max(set(levels), key=levels.count)
    darkest = min(levels)
    if background - darkest < 40:
        return None
    threshold = (background + darkest) / 2
    xs, ys = [], []
    for y, row in enumerate(area):
        for x, level in enumerate(row):
            if level < threshold:
                xs.append(x)
                ys.append(y)
    return (left + min(xs), top + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def reference_ink(fonts, text, bold, pixel_size):
    """The ink size of the text in Tahoma at a pixel size, as ImageMagick renders it."""
    font = f"{fonts}/{'tahomabd' if bold else 'tahoma'}.ttf"
    width, height, rows = read_gray([
        "convert", "-background", "white", "-fill", "black", "-font", font,
        "-density", "72", "-pointsize", f"{pixel_size:g}", f"label:{text}",
        "-colorspace", "Gray", "-depth", "8", "pgm:-"])
    box = ink_box(rows, 0, 0, width, height)
    return box[2], box[3]


def main():
    screenshot, size, fonts, scale = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    failures = []
    rects = read_design()
    expected = tuple(round(side * scale) for side in rects["FormMain"][2:])
    client = tuple(int(side) for side in size.split("x"))
    if client != expected:
        failures.append(f"the client area is {client[0]}x{client[1]}, "
                        f"not {expected[0]}x{expected[1]}")
    width, height, rows = read_gray(
        ["convert", screenshot, "-colorspace", "Gray", "-depth", "8", "pgm:-"])
    if (width, height) != expected:
        failures.append(f"the screenshot is {width}x{height}")

    if scale != 1:
        # Wine draws Tahoma at a fractional size with clipped glyphs, which says nothing of
        # Windows: at other scale factors only the client area is measured.
        for failure in failures:
            print(f"check_design_window: {failure}", file=sys.stderr)
        return 1 if failures else 0

    print(f"{'control':27} {'drawn':>7}  {'Tahoma':>7}  {'other weight':>12}")
    for name, text, rect, bold, pixel_size in captions(rects):
        left, top, right, bottom = (round(edge * scale) for edge in
                                    (rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]))
        right, bottom = min(right, width), min(bottom, height)
        box = ink_box(rows, left, top, right - left, bottom - top)
        designed = reference_ink(fonts, text, bold, pixel_size * scale)
        other = reference_ink(fonts, text, not bold, pixel_size * scale)
        if box is None:
            failures.append(f"{name}: no caption drawn")
            continue
        drawn = box[2], box[3]
        print(f"{name:27} {drawn[0]:3}x{drawn[1]:<3}  {designed[0]:3}x{designed[1]:<3}  "
              f"{other[0]:8}x{other[1]:<3}")
        # Wine spaces the letters of a small text a little wider than ImageMagick does; another
        # face differs by more over the captions together.
        weight = "bold" if bold else "regular"
        if text == SECRET_MASK:
            continue  # dots, whose spacing says little of the face
        if not (0.95 * designed[0] - 1 <= drawn[0] <= 1.15 * designed[0] + 1) or \
                abs(drawn[1] - designed[1]) > 1 + round(scale):
            failures.append(f"{name}: the caption's ink is {drawn[0]}x{drawn[1]}, "
                            f"{weight} Tahoma's {designed[0]}x{designed[1]}")
        elif bold and drawn[0] < 1.05 * other[0]:
            failures.append(f"{name}: the caption is not bold")
        elif not bold and drawn[0] > other[0]:
            failures.append(f"{name}: the caption is bold")
    for failure in failures:
        print(f"check_design_window: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
