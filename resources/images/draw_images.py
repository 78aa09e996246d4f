#!/usr/bin/env python3
"""Draws the module's pictures: the default signature stamps and the two icons.

ImageMagick's convert rasterises each drawing (shapes and text in the DejaVu and IPAex Gothic
fonts); this script writes the Windows bitmap files itself, so that their format is exactly
what the module reads: a 14-byte file header, a 40-byte information header, rows bottom-up,
each padded to four bytes. The stamps are 24-bit pictures on white paper; the icons are 32-bit
with an alpha byte, their transparent parts already coloured like a dialog's background for
readers that ignore alpha.

The stamps belong in the tool folder, as Security/us/stamp01.bmp and Security/jp/stamp01.bmp of
the host's installation; the icons are compiled into the module (resources/CMakeLists.txt).

Run from anywhere: python3 resources/images/draw_images.py (needs the Debian packages
imagemagick, fonts-dejavu-core, fonts-dejavu-extra and fonts-ipaexfont-gothic). It rewrites the
.bmp files beside it; the output is the same on every run.
"""

import struct
import subprocess
from pathlib import Path

HERE = Path(__file__).resolve().parent
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_ITALIC = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"
GOTHIC = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"

NAVY = "#1d3a6e"
VERMILION = "#c8161d"
DIALOG_FACE = (0xF0, 0xF0, 0xF0)


def rasterise(width, height, background, steps):
    """RGBA bytes, rows top-down, of a drawing made by convert's options in steps."""
    command = ["convert", "-size", f"{width}x{height}", f"xc:{background}", "-density", "72"]
    for step in steps:
        command += step
    command += ["-depth", "8", "rgba:-"]
    pixels = subprocess.run(command, check=True, capture_output=True).stdout
    assert len(pixels) == width * height * 4, "unexpected raster size"
    return pixels


def bitmap_file(width, height, rows, bits):
    """A Windows bitmap file; rows holds the pixel rows bottom-up, already padded."""
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(image), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return header + info + image


def stamp_bitmap(width, height, rgba):
    """24 bits per pixel, on white."""
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            row += bytes(round((c * a + 255 * (255 - a)) / 255) for c in (b, g, r))
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return bitmap_file(width, height, rows, 24)


def icon_bitmap(size, rgba):
    """32 bits per pixel with alpha; colours composed over the dialog face."""
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            face = DIALOG_FACE[::-1]
            row += bytes(round((c * a + f * (255 - a)) / 255) for c, f in zip((b, g, r), face))
            row.append(a)
        rows.append(bytes(row))
    return bitmap_file(size, size, rows, 32)


def draw(primitive, fill="none", stroke="none", width=1):
    return ["-fill", fill, "-stroke", stroke, "-strokewidth", str(width), "-draw",
            f"stroke-linecap round stroke-linejoin round {primitive}"]


def text(words, font, size, x, y, fill):
    """Text with its top-left corner at x, y."""
    return ["-stroke", "none", "-fill", fill, "-font", font, "-pointsize", str(size),
            "-gravity", "NorthWest", "-annotate", f"+{x}+{y}", words]


def seal_glyph(glyph, dx, dy):
    """A heavy glyph of the red seal, centred dx, dy from the seal's centre."""
    return ["-stroke", VERMILION, "-strokewidth", "1.2", "-fill", VERMILION, "-font", GOTHIC,
            "-pointsize", "31", "-gravity", "Center", "-annotate", f"{dx:+d}{dy:+d}", glyph,
            "-gravity", "NorthWest"]


def us_stamp():
    """A framed seal: a rosette with a tick, "DIGITALLY SIGNED" and the module's name."""
    w, h = 240, 100
    steps = [
        draw("roundrectangle 2,2 237,97 12,12", stroke=NAVY, width=3),
        draw("roundrectangle 8,8 231,91 8,8", stroke=NAVY, width=1),
        draw("circle 50,50 50,16", stroke=NAVY, width=2),
        draw("circle 50,50 50,22", stroke=NAVY, width=1),
        draw("circle 50,50 50,26", fill=NAVY),
        draw("polyline 38,51 47,60 63,41", stroke="white", width=5),
        text("DIGITALLY", SANS_BOLD, 21, 92, 20, NAVY),
        text("SIGNED", SANS_BOLD, 21, 92, 44, NAVY),
        draw("line 93,71 218,71", stroke=NAVY, width=1),
        text("ZYL Digital Signature", SERIF_ITALIC, 11, 93, 74, NAVY),
    ]
    return stamp_bitmap(w, h, rasterise(w, h, "white", steps))


def jp_stamp():
    """A round red seal reading 電子署名, right column first, as seals are read."""
    size = 120
    steps = [
        draw("circle 60,60 60,3", stroke=VERMILION, width=5),
        draw("circle 60,60 60,10", stroke=VERMILION, width=1.5),
        draw("line 60,14 60,106", stroke=VERMILION, width=1.5),
        seal_glyph("電", 20, -18),
        seal_glyph("子", 20, 18),
        seal_glyph("署", -20, -18),
        seal_glyph("名", -20, 18),
    ]
    return stamp_bitmap(size, size, rasterise(size, size, "white", steps))


def window_icon():
    """Icon 128: a blue rosette with a tick and two ribbon tails."""
    steps = [
        draw("polygon 10,18 7,31 12,28 16,31 17,20", fill=VERMILION),
        draw("polygon 22,18 25,31 20,28 16,31 15,20", fill=VERMILION),
        draw("circle 16,13 16,1", fill=NAVY),
        draw("circle 16,13 16,3.5", stroke="white", width=1),
        draw("polyline 11,13.5 14.5,17 21,9.5", stroke="white", width=2.5),
    ]
    return icon_bitmap(32, rasterise(32, 32, "none", steps))


def picture_icon():
    """Icon 132: a certificate page with text lines, a signature stroke and a red seal."""
    steps = [
        draw("polygon 5,1 21,1 27,7 27,31 5,31", fill="white", stroke="#5a6470", width=1),
        draw("polygon 21,1 21,7 27,7", fill="#d8dde4", stroke="#5a6470", width=1),
        draw("line 9,8 18,8", stroke=NAVY, width=1.5),
        draw("line 9,12 23,12", stroke="#8a939e", width=1),
        draw("line 9,15 23,15", stroke="#8a939e", width=1),
        draw("line 9,18 18,18", stroke="#8a939e", width=1),
        draw("path 'M 8,26 C 10,19 12,28 14,24 S 16,21 18,25'", stroke=NAVY, width=1.2),
        draw("polygon 20,24 18,31 21,29 23,31", fill=VERMILION),
        draw("polygon 26,24 28,31 25,29 23,31", fill=VERMILION),
        draw("circle 23,23 23,18", fill=VERMILION),
        draw("circle 23,23 23,20", stroke="#f5c2c4", width=0.8),
    ]
    return icon_bitmap(32, rasterise(32, 32, "none", steps))


def main():
    pictures = {
        "us/stamp01.bmp": us_stamp,
        "jp/stamp01.bmp": jp_stamp,
        "icon128.bmp": window_icon,
        "icon132.bmp": picture_icon,
    }
    for name, make in pictures.items():
        path = HERE / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(make())
        print(path)


if __name__ == "__main__":
    main()
