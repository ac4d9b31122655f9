#!/usr/bin/env python3
"""The editor's icon: three hexes of a map in the editor's own hex shape and
colours (sea, open ground, sand), the open ground outlined as a marked hex
is and carrying a unit's counter. Drawn from its shapes at every size, each
pixel covered exactly across and at eight heights, so small sizes stay
clean. Writes thessedit-SIZE.png for each size asked for and, with --ico,
thessedit.ico holding them (for the Windows programs' resources).

  python3 icon.py OUT_FOLDER [--ico] SIZE...
"""
import os
import struct
import sys
import zlib


def screen(r, g, b):
    """A palette entry's 6-bit components as the screen shows them."""
    return tuple((v << 2) | (v >> 4) for v in (r, g, b))


# Entries of the editor's palette (shell/main_screen.cpp).
SEA = screen(26, 30, 45)        # 52
GROUND = screen(18, 27, 18)     # 36
SAND = screen(63, 60, 35)       # 71
EDGE = screen(12, 9, 6)         # 100
MARKED = screen(42, 0, 0)       # 4, the marked hexes' outline
COUNTER = screen(62, 60, 41)    # 80
SYMBOL = screen(12, 9, 6)       # 100

# The editor's hex, 60 x 50, flat at top and bottom; columns stand 45
# apart and odd columns half a hex lower.
HEX = [(0, 24.5), (15, 0), (45, 0), (60, 24.5), (45, 49), (15, 49)]


def hex_at(left, top, inset=0.0):
    """The hex with its box at (left, top), shrunk by inset all round."""
    cx, cy = left + 30, top + 24.5
    sx, sy = (30 - inset) / 30, (24.5 - inset) / 24.5
    return [(cx + (x - 30) * sx, cy + (y - 24.5) * sy) for x, y in HEX]


def box(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


def bar(x0, y0, x1, y1, width):
    """A straight stroke from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def shapes():
    """The picture as convex polygons with their colours, back to front, in
    a frame of 106 x 100: the left column's hex between the right column's
    two."""
    layers = []
    for (left, top), fill in (((0.5, 25.5), SEA), ((45.5, 0.5), GROUND), ((45.5, 50.5), SAND)):
        layers.append((hex_at(left, top), EDGE))
        layers.append((hex_at(left, top, 2.2), fill))
    layers.append((hex_at(45.5, 0.5, 2.2), MARKED))
    layers.append((hex_at(45.5, 0.5, 6.0), GROUND))
    # The counter: a unit's box with the crossed lines of infantry.
    left, top, right, bottom = 60.5, 12.5, 90.5, 36.5
    layers.append((box(left, top, right, bottom), SYMBOL))
    layers.append((box(left + 2.5, top + 2.5, right - 2.5, bottom - 2.5), COUNTER))
    layers.append((bar(left + 4, top + 4, right - 4, bottom - 4, 2.4), SYMBOL))
    layers.append((bar(left + 4, bottom - 4, right - 4, top + 4, 2.4), SYMBOL))
    return layers


FRAME_W, FRAME_H = 106.0, 100.0
SUBROWS = 8


def span(polygon, y):
    """Where a horizontal line crosses a convex polygon: (x0, x1) or None."""
    xs = []
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        if (ay <= y < by) or (by <= y < ay):
            xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
    return (min(xs), max(xs)) if len(xs) >= 2 else None


def draw(size):
    """The icon at size x size as rows of RGBA bytes."""
    scale = size / FRAME_W
    offset_y = (size - FRAME_H * scale) / 2
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied
    for polygon, colour in shapes():
        scaled = [(x * scale, y * scale + offset_y) for x, y in polygon]
        top = max(0, int(min(y for _, y in scaled)))
        bottom = min(size, int(max(y for _, y in scaled)) + 1)
        for row in range(top, bottom):
            cover = [0.0] * size
            for sub in range(SUBROWS):
                crossing = span(scaled, row + (sub + 0.5) / SUBROWS)
                if not crossing:
                    continue
                x0, x1 = max(0.0, crossing[0]), min(float(size), crossing[1])
                for column in range(int(x0), min(size, int(x1) + 1)):
                    covered = min(x1, column + 1) - max(x0, column)
                    if covered > 0:
                        cover[column] += covered / SUBROWS
            for column, alpha in enumerate(cover):
                if alpha <= 0:
                    continue
                alpha = min(alpha, 1.0)
                pixel = pixels[row * size + column]
                for i in range(3):
                    pixel[i] = colour[i] / 255 * alpha + pixel[i] * (1 - alpha)
                pixel[3] = alpha + pixel[3] * (1 - alpha)
    rows = []
    for row in range(size):
        line = bytearray()
        for r, g, b, a in pixels[row * size:(row + 1) * size]:
            line += bytes([round(r / a * 255), round(g / a * 255), round(b / a * 255)]) if a > 0 else bytes(3)
            line.append(round(a * 255))
        rows.append(bytes(line))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """An icon file of PNG images, as Windows takes them."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, picture in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(picture), offset + len(data))
        data += picture
    return header + entries + data


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: icon.py OUT_FOLDER [--ico] SIZE...")
    folder, rest = arguments[0], arguments[1:]
    with_ico = "--ico" in rest
    sizes = [int(a) for a in rest if a != "--ico"]
    os.makedirs(folder, exist_ok=True)
    images = []
    for size in sizes:
        picture = png(size, draw(size))
        images.append((size, picture))
        with open(os.path.join(folder, "thessedit-%d.png" % size), "wb") as out:
            out.write(picture)
    if with_ico:
        with open(os.path.join(folder, "thessedit.ico"), "wb") as out:
            out.write(ico(images))


if __name__ == "__main__":
    main(sys.argv[1:])
