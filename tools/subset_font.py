#!/usr/bin/env python3
"""Subsets DejaVu Sans Mono to the glyphs of code page 857 as a WOFF2 font.

usage: subset_font.py SOURCE.ttf OUTPUT.woff2

The result is renamed "Lira Mono": the font's licence forbids the names
"Bitstream" and "Vera" on a modified copy.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Lira Mono"

# Bytes 01h-1Fh and 7Fh as the PC shows them.
LOW_GRAPHICS = [
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
    0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,
    0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,
    0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x2302,
]


def code_page_857():
    points = set(range(0x20, 0x7F)) | set(LOW_GRAPHICS)
    for byte in range(0x80, 0x100):
        try:
            points.add(ord(bytes([byte]).decode("cp857")))
        except UnicodeDecodeError:
            pass  # the code page leaves this byte unassigned
    return sorted(points)


def rename(font):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 18):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(FAMILY + " Subset", 3, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName("LiraMono", 6, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (2, 17):
            names.setName("Book", record.nameID, record.platformID, record.platEncID, record.langID)
    for record in names.names:
        text = record.toUnicode()
        if "Bitstream" in text or "Vera" in text:
            if record.nameID in (0, 7, 13, 14):
                continue  # copyright, trademark and licence notices stay
            names.removeNames(nameID=record.nameID)


def main(source, output):
    points = code_page_857()
    font = TTFont(source)
    cmap = font.getBestCmap()
    missing = [p for p in points if p not in cmap]
    if missing:
        sys.exit("glyphs missing from the font: " + " ".join("U+%04X" % p for p in missing))
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    rename(font)
    font.flavor = "woff2"
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
