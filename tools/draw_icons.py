#!/usr/bin/env python3
"""Draws the page's app icons from the program's own look: its screen's
light grey (AAAAAAh) on black, in the screen's font, "YTL" over "TL" and
the line editor's underline cursor after it; one PNG per size.

usage: draw_icons.py FONT.ttf OUTPUT_DIR SIZE...   (writes icon-SIZE.png)
A SIZE written maskable-SIZE writes icon-maskable-SIZE.png: the same drawing
smaller, its ink inside the circle that a mask keeps of any shape.

The outlines are flattened to polygons and filled by the nonzero rule, each
pixel's coverage taken exactly across the row and on SUBROWS lines down it.
"""

import os
import struct
import sys
import zlib

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

BACKGROUND = (0x00, 0x00, 0x00)
FOREGROUND = (0xAA, 0xAA, 0xAA)
ROWS = ["YTL", "TL"]
CELLS = 3  # the widest row, the cursor's cell included
CONTENT = 0.62  # of the icon's side
# For a maskable icon: the ink's farthest corner (the cursor's, 0.80 of the
# content's width from the centre) inside the safe zone, the circle of
# radius 0.4 of the side that every mask keeps.
MASKABLE_CONTENT = 0.48
SUBROWS = 4
CURVE_STEPS = 8
CURSOR_HEIGHT = 1 / 8  # of a cell, at its foot, as the terminal's underline


class Polygons(BasePen):
    """A glyph's contours as point lists, placed by `place` (font units in)."""

    def __init__(self, glyphs, place):
        super().__init__(glyphs)
        self.polygons = []
        self.place = place

    def _moveTo(self, point):
        self.polygons.append([self.place(point)])

    def _lineTo(self, point):
        self.polygons[-1].append(self.place(point))

    def _qCurveToOne(self, control, end):
        start = self._getCurrentPoint()
        for step in range(1, CURVE_STEPS + 1):
            t = step / CURVE_STEPS
            a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
            self._lineTo((a * start[0] + b * control[0] + c * end[0],
                          a * start[1] + b * control[1] + c * end[1]))

    def _curveToOne(self, first, second, end):
        start = self._getCurrentPoint()
        for step in range(1, CURVE_STEPS + 1):
            t = step / CURVE_STEPS
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            self._lineTo(tuple(a * start[i] + b * first[i] + c * second[i] + d * end[i]
                               for i in range(2)))


def coverage(polygons, size):
    """Each pixel's covered fraction, rows of floats."""
    edges = []
    for polygon in polygons:
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    cover = [[0.0] * size for _ in range(size)]
    weight = 1 / SUBROWS
    for row in range(size):
        line = cover[row]
        for sub in range(SUBROWS):
            y = row + (sub + 0.5) / SUBROWS
            crossings = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= y < y1) or (y1 <= y < y0):
                    crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for (x, direction), (x_next, _) in zip(crossings, crossings[1:] + [(0, 0)]):
                winding += direction
                if winding != 0:
                    add_span(line, max(0.0, x), min(float(size), x_next), weight)
    return cover


def add_span(line, left, right, weight):
    if right <= left:
        return
    first, last = int(left), int(right)
    if first == last:
        line[first] += (right - left) * weight
        return
    line[first] += (first + 1 - left) * weight
    for x in range(first + 1, last):
        line[x] += weight
    if last < len(line):
        line[last] += (right - last) * weight


def draw(font, size, content):
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    advance = font["hmtx"][cmap[ord("T")]][0]
    ascent, descent = font["hhea"].ascent, -font["hhea"].descent
    cell_height = ascent + descent
    scale = content * size / (CELLS * advance)
    left = (size - CELLS * advance * scale) / 2
    top = (size - len(ROWS) * cell_height * scale) / 2
    polygons = []
    for row, text in enumerate(ROWS):
        baseline = top + (row * cell_height + ascent) * scale
        for column, character in enumerate(text):
            x = left + column * advance * scale
            pen = Polygons(glyphs, lambda p, x=x, b=baseline: (x + p[0] * scale, b - p[1] * scale))
            glyphs[cmap[ord(character)]].draw(pen)
            polygons += pen.polygons
    # The cursor after the last row, clockwise like the outlines.
    x0 = left + len(ROWS[-1]) * advance * scale
    x1 = x0 + advance * scale
    y1 = top + len(ROWS) * cell_height * scale
    y0 = y1 - cell_height * CURSOR_HEIGHT * scale
    polygons.append([(x0, y1), (x0, y0), (x1, y0), (x1, y1)])
    return coverage(polygons, size)


def png(cover):
    size = len(cover)
    raw = bytearray()
    for line in cover:
        raw.append(0)  # no filter
        for amount in line:
            amount = min(1.0, amount)
            raw += bytes(round(b + (f - b) * amount) for b, f in zip(BACKGROUND, FOREGROUND))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    source, output, *sizes = sys.argv[1:]
    font = TTFont(source)
    for name in sizes:
        maskable = name.startswith("maskable-")
        size = int(name.removeprefix("maskable-"))
        content = MASKABLE_CONTENT if maskable else CONTENT
        with open(os.path.join(output, f"icon-{name}.png"), "wb") as out:
            out.write(png(draw(font, size, content)))


if __name__ == "__main__":
    main()
