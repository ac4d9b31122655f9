#!/usr/bin/env python3
# Reads screen captures in the X Window Dump format (as written by xwd) and
# answers questions about their pixels, in terms of the editor's palette
# indexes as the X11 driver shows them. No imaging library is needed.
#
#   xwdpixels.py index FILE X Y              palette index at (X, Y), or -1
#   xwdpixels.py rgb FILE X Y                the pixel as RRGGBB
#   xwdpixels.py is FILE X Y INDEX           exit 0 when (X, Y) shows INDEX
#   xwdpixels.py count FILE X0 Y0 X1 Y1 INDEX   pixels of INDEX in the box
#   xwdpixels.py all FILE X0 Y0 X1 Y1 INDEX  exit 0 when the whole box is INDEX
#   xwdpixels.py differ FILE1 FILE2 X0 Y0 X1 Y1   number of differing pixels
#   xwdpixels.py colours FILE X0 Y0 X1 Y1    palette indexes present, with counts
#   xwdpixels.py enlarged SMALL LARGE FACTOR [CX CY]   pixels of LARGE's top-left
#       640*FACTOR x 480*FACTOR that differ from SMALL's pixel (x / FACTOR,
#       y / FACTOR); with CX CY, the corner of SMALL from (CX, CY) on (where
#       the pointer rests) is left out
#   xwdpixels.py window SMALL LARGE X Y [CX CY]   pixels of the 640 x 480
#       window at (X, Y) of LARGE that differ from SMALL's (a window in the
#       middle of a larger screen), the corner from (CX, CY) on left out
#   xwdpixels.py png FILE PICTURE X Y W H    pixels of the W x H box at (X, Y)
#       that differ from the indexed PNG PICTURE's from its corner on (index
#       149, the map's background, where the picture ends)
# Boxes include both corners.
import struct
import sys
import zlib

# The editor's palette, components 0..63 as rrggbb, sixteen entries a line.
PALETTE_ROWS = [
    # 0
    "000000 002431 002a00 002a2a 2a0000 2a002a 2a1500 2a2a2a 151515 15153f 153f15 153f3f 3f1515 3f153f 3f3f15 3f3f3f",
    # 16
    "130000 1a0000 210000 290100 300200 370400 3f0000 3f1404 3f2009 3f2b0e 3f3413 3f3c18 3c3f1e 3f3f3f 373a37 303430",
    # 32
    "292f29 222a22 1d251d 172017 121b12 0e160e 0a110a 3f3f3f 38393c 35363a 323439 2f3138 2d2f37 2a2d36 282b34 252833",
    # 48
    "222632 202431 1e222f 1c202e 1a1e2d 181d2c 161b2b 3f3f3f 393b3b 343636 2f3232 2a2e2e 252a2a 212626 1d2222 181e1e",
    # 64
    "151a1a 111616 0d1212 0a0e0e 070a0a 030606 010202 3f3c23 3d3921 3b361f 39341e 38311d 362f1b 342c1a 332a19 2e3009",
    # 80
    "3e3c29 3b3a28 383827 353525 313224 2e2f23 2b2c21 272920 24261e 21231c 37361e 33331d 30301d 2c2c1c 28291b 25261a",
    # 96
    "222319 1f2017 1c1d16 30301d 0c0906 0d0a07 0f0b08 110d09 120e0a 14100a 16110c 17130d 19140e 1b160f 2f200b 38003f",
    # 112
    "3f3f0f 3f153f 1b160f 1c1710 3f153f 3f153f 221d14 3f3f15 002a00 15153f 00002a 21231c 272920 07373f 323439 39342a",
    # 128
    "0e0000 140000 190000 1f0100 240200 290300 2f0000 2f0f03 2f1807 2f200b 2f270e 2f2d12 2d2f17 2f2f2f 292c29 242724",
    # 144
    "1f231f 1a201a 161c16 111811 0e140e 0b110b 080d08 2f2f2f 2a2b2d 28292c 26272b 23252a 222329 202229 1e2027 1c1e26",
    # 160
    "1a1d26 181b25 171a23 151823 141722 121621 111420 2f2f2f 2b2c2c 272929 232626 202323 1c2020 191d1d 161a1a 121717",
    # 176
    "101414 0d1111 0a0e0e 080b0b 050808 020505 010202 2f2d1a 2e2b19 2c2917 2b2717 2a2516 292314 272114 262013 232407",
    # 192
    "2f2d1f 2c2c1e 2a2a1d 28281c 25261b 23231a 202119 1d1f18 1b1d17 191a15 292917 262616 242416 212115 1e1f14 1c1d14",
    # 208
    "1a1a13 171811 151611 242416 241f15 262116 282317 3f153f 3f153f 2e291c 302b1d 322d1f 342f20 363122 231607 3f153f",
    # 224
    "2f2f1c 3f153f 3f153f 393524 3b3726 3d3928 3f3b2a 2f2f10 002000 10102f 000020 191a15 1d1f18 11292f 26272b 2b2720",
    # 240
    "21231c 272920 3f0808 0a312d 0a2a31 0a1f31 0a1431 0b0a31 160a31 210a31 2c0a31 310a2b 310a20 310a15 310a0a 000000",]


def palette_rgb():
    """Each entry as the X11 driver shows it: component v becomes (v << 2) | (v >> 4)."""
    colours = []
    for row in PALETTE_ROWS:
        for entry in row.split():
            components = [int(entry[i:i + 2], 16) for i in (0, 2, 4)]
            colours.append(tuple((v << 2) | (v >> 4) for v in components))
    assert len(colours) == 256
    return colours


PALETTE = palette_rgb()
# The first index of each shown colour (some entries repeat a colour).
INDEX_OF = {}
for _i, _c in enumerate(PALETTE):
    INDEX_OF.setdefault(_c, _i)


class Capture:
    def __init__(self, path):
        with open(path, 'rb') as f:
            data = f.read()
        # The header is a run of 32-bit fields; xwd writes them most
        # significant byte first, but accept the other order too.
        order = '>'
        if struct.unpack_from('>I', data, 4)[0] != 7:
            order = '<'
        fields = struct.unpack_from(order + '25I', data, 0)
        (header_size, version, _format, depth, width, height, _xoffset, byte_order, _unit, _bit_order,
         _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb,
         _entries, ncolours) = fields[:20]
        if version != 7:
            raise SystemExit('%s: not an XWD file' % path)
        if bits_per_pixel not in (24, 32) or depth < 24:
            raise SystemExit('%s: expected a 24-bit TrueColor capture, found depth %d' % (path, depth))
        self.width, self.height = width, height
        self.bytes_per_line = bytes_per_line
        self.pixel_bytes = bits_per_pixel // 8
        self.little = byte_order == 0
        self.masks = (red_mask, green_mask, blue_mask)
        self.offset = header_size + 12 * ncolours
        self.data = data

    def rgb(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise SystemExit('pixel (%d, %d) is outside the %dx%d capture' % (x, y, self.width, self.height))
        start = self.offset + y * self.bytes_per_line + x * self.pixel_bytes
        raw = self.data[start:start + self.pixel_bytes]
        value = int.from_bytes(raw, 'little' if self.little else 'big')
        result = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            result.append((value & mask) >> shift)
        return tuple(result)

    def row_bytes(self, y, x0, count):
        start = self.offset + y * self.bytes_per_line + x0 * self.pixel_bytes
        return self.data[start:start + count * self.pixel_bytes]

    def index(self, x, y):
        return INDEX_OF.get(self.rgb(x, y), -1)

    def shows(self, x, y, index):
        return self.rgb(x, y) == PALETTE[index]

    def box(self, x0, y0, x1, y1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                yield x, y


def png_indexes(path):
    """The rows of palette indexes of an 8-bit indexed PNG, as thessedit-render writes it."""
    with open(path, 'rb') as f:
        data = f.read()
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack_from('>I4s', data, position)
        chunks.setdefault(kind, []).append(data[position + 8:position + 8 + length])
        position += 12 + length
    width, height, depth, colour_type = struct.unpack_from('>IIBB', chunks[b'IHDR'][0], 0)
    if depth != 8 or colour_type != 3:
        raise SystemExit('%s: not an 8-bit indexed PNG' % path)
    raw = zlib.decompress(b''.join(chunks[b'IDAT']))
    rows, previous = [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = previous[x], (previous[x - 1] if x else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def png_differences(capture, path, left, top, width, height):
    png_width, png_height, rows = png_indexes(path)
    return sum(1 for y in range(height) for x in range(width)
               if capture.rgb(left + x, top + y) !=
               PALETTE[rows[y][x] if x < png_width and y < png_height else 149])


def enlarged_differences(small, large, factor, corner_x=640, corner_y=480, left=0, top=0):
    """Compares row by row: each small row with every pixel repeated factor
    times must equal each of factor rows of the large capture's window,
    whose top-left corner is at (left, top)."""
    width, height, size = 640, 480, small.pixel_bytes
    if large.width < left + width * factor or large.height < top + height * factor:
        raise SystemExit('the captures do not hold a 640 x 480 window enlarged %d times' % factor)
    if large.pixel_bytes != size:
        # Screens of other pixel formats: pixel by pixel.
        return sum(1 for y in range(height) for x in range(width * factor)
                   if not (y >= corner_y and x // factor >= corner_x) and
                   small.rgb(x // factor, y) != large.rgb(left + x, top + y * factor))
    differences = 0
    for y in range(height):
        row = small.row_bytes(y, 0, width)
        expected = b''.join(row[x * size:(x + 1) * size] * factor for x in range(width))
        for copy in range(factor):
            got = large.row_bytes(top + y * factor + copy, left, width * factor)
            if got == expected:
                continue
            for x in range(width * factor):
                if y >= corner_y and x // factor >= corner_x:
                    continue
                if got[x * size:(x + 1) * size] != expected[x * size:(x + 1) * size]:
                    differences += 1
    return differences


def main(argv):
    if len(argv) < 3:
        raise SystemExit('usage: xwdpixels.py COMMAND FILE ... (the commands are listed at the head of this file)')
    command, path = argv[1], argv[2]
    numbers = [int(a) for a in argv[3:] if command not in ('differ', 'enlarged', 'window', 'png')]
    if command == 'index':
        print(Capture(path).index(*numbers[:2]))
    elif command == 'rgb':
        print('%02x%02x%02x' % Capture(path).rgb(*numbers[:2]))
    elif command == 'is':
        capture = Capture(path)
        x, y, index = numbers[:3]
        if not capture.shows(x, y, index):
            print('(%d, %d) shows %02x%02x%02x (index %d), not index %d' %
                  ((x, y) + capture.rgb(x, y) + (capture.index(x, y), index)))
            return 1
    elif command == 'count':
        capture = Capture(path)
        x0, y0, x1, y1, index = numbers[:5]
        print(sum(1 for x, y in capture.box(x0, y0, x1, y1) if capture.shows(x, y, index)))
    elif command == 'all':
        capture = Capture(path)
        x0, y0, x1, y1, index = numbers[:5]
        for x, y in capture.box(x0, y0, x1, y1):
            if not capture.shows(x, y, index):
                print('(%d, %d) shows index %d, not %d' % (x, y, capture.index(x, y), index))
                return 1
    elif command == 'differ':
        first, second = Capture(path), Capture(argv[3])
        x0, y0, x1, y1 = [int(a) for a in argv[4:8]]
        print(sum(1 for x, y in first.box(x0, y0, x1, y1) if first.rgb(x, y) != second.rgb(x, y)))
    elif command == 'colours':
        capture = Capture(path)
        counts = {}
        for x, y in capture.box(*numbers[:4]):
            counts[capture.index(x, y)] = counts.get(capture.index(x, y), 0) + 1
        for index in sorted(counts):
            print(index, counts[index])
    elif command == 'enlarged':
        print(enlarged_differences(Capture(path), Capture(argv[3]), *[int(a) for a in argv[4:7]]))
    elif command == 'png':
        print(png_differences(Capture(path), argv[3], *[int(a) for a in argv[4:8]]))
    elif command == 'window':
        left, top, corner_x, corner_y = ([int(a) for a in argv[4:8]] + [640, 480])[:4]
        print(enlarged_differences(Capture(path), Capture(argv[3]), 1, corner_x, corner_y, left, top))
    else:
        raise SystemExit('unknown command %s' % command)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
