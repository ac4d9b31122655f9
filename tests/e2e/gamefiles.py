#!/usr/bin/env python3
# The game's files as the end-to-end tests see them, written here from the
# formats alone and apart from the editor's own code: shape files, the
# equipment file, the two map files and the scenario file, read into plain
# Python values; the bytes a save must produce from them; and the picture
# the map window must show at a point of a hex.
import os
import struct
import sys

SET_HEADER_SIZE = 123


def _u16(data, offset):
    return struct.unpack_from('<H', data, offset)[0] if offset + 2 <= len(data) else 0


def _s16(data, offset):
    return struct.unpack_from('<h', data, offset)[0] if offset + 2 <= len(data) else 0


def _byte(data, offset):
    return data[offset] if offset < len(data) else 0


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def shapes(path):
    """Every image of a shape file as 50 rows of 60 colour indexes (0 clear)."""
    data = read(path)
    count = struct.unpack_from('<i', data, 4)[0]
    images = []
    for i in range(count):
        offset = struct.unpack_from('<i', data, 8 + 8 * i)[0]
        left, top, _right, bottom = struct.unpack_from('<4i', data, offset + 8)
        images.append(_decode(data, offset + 24, left, top, bottom))
    return images


def _decode(data, p, left, top, bottom):
    image = [[0] * 60 for _ in range(50)]
    row, last = (top, bottom) if top >= 0 else (0, bottom - top)
    start = max(left, 0)
    column = start

    def put(colour):
        nonlocal column
        if column < 60 and row < 50:
            image[row][column] = colour or 255
        column += 1

    while True:
        code = _byte(data, p) if p < len(data) else 0
        p += 1
        if code == 0:
            row, column = row + 1, start
        elif code == 1:
            column += _byte(data, p)
            p += 1
        elif code % 2 == 0:
            colour = _byte(data, p)
            p += 1
            for _ in range(code // 2):
                put(colour)
        else:
            for _ in range(code // 2):
                put(_byte(data, p))
                p += 1
        if row > last:
            return image


def equipment(path):
    """Per record: name, class, layer byte, icon index."""
    data = read(path)
    records = []
    for i in range(_u16(data, 0)):
        base = 2 + 50 * i
        name = data[base:base + 20].split(b'\0')[0].decode('latin-1')
        records.append({'name': name, 'unitClass': data[base + 20], 'layer': data[base + 34],
                        'icon': _u16(data, base + 42)})
    return records


class Map:
    PLANES = ('nameIndex', 'roads', 'ownerCountry', 'side', 'tileIndex')

    def __init__(self, set_path, stm_path):
        data = read(set_path)
        self.width, self.height = _u16(data, 101) + 1, _u16(data, 103) + 1
        n = self.width * self.height
        self.nameIndex = [_s16(data, 123 + 2 * i) for i in range(n)]
        self.roads = [_byte(data, 123 + 2 * n + i) for i in range(n)]
        self.ownerCountry = [_byte(data, 123 + 3 * n + i) for i in range(n)]
        self.side = [_byte(data, 123 + 4 * n + i) for i in range(n)]
        self.tileIndex = [_s16(data, 123 + 5 * n + 2 * i) for i in range(n)]
        stm = read(stm_path)
        self.terrainType = [_s16(stm, 2 * i) for i in range(n)]

    def at(self, column, row):
        return row * self.width + column

    def set_bytes(self, scenario_number):
        """The .set file a save writes: the game's header template with this
        map's size and the first two digits of the scenario number, then the
        five planes."""
        digits = ('%02d' % scenario_number)[:2].encode()
        header = bytearray(SET_HEADER_SIZE)
        header[0] = 1
        for offset, text in ((1, b'..\\dat\\tacmap.shp'), (21, b'..\\dat\\tacmap.tgf'),
                             (41, b'..\\dat\\map' + digits + b'.stm'), (61, b'..\\dat\\mapconv.stg'),
                             (81, b'map' + digits)):
            header[offset:offset + len(text)] = text
        header[101] = (self.width - 1) % 256
        header[103] = (self.height - 1) % 256
        header[105:123] = bytes([0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0])
        out = bytearray(header)
        for v in self.nameIndex:
            out += struct.pack('<h', v)
        out += bytes(self.roads) + bytes(self.ownerCountry) + bytes(self.side)
        for v in self.tileIndex:
            out += struct.pack('<h', v)
        return bytes(out)

    def stm_bytes(self):
        return b''.join(struct.pack('<h', v) for v in self.terrainType)


UNIT_FIELDS = ('equipment', 'transport', 'country', 'auxTransport', 'x', 'y', 'strength', 'entrenchment',
               'experience')
UNIT_FORMAT = '<hhBhhhBBB'


class Scenario:
    def __init__(self, path, game_map, records):
        data = read(path)
        self.header = bytearray(data[:117])
        d = data[117]
        counts = ((0, data[33]), (1, data[35]), (2, data[34]))  # core, aux, allied
        offset = 135 + 4 * d
        self.units = []
        for category, count in counts:
            for _ in range(count):
                values = struct.unpack_from(UNIT_FORMAT, data, offset)
                unit = dict(zip(UNIT_FIELDS, values))
                unit['category'] = category
                self.units.append(unit)
                offset += 14
        self.resources = data[119 + 4 * d:135 + 4 * d]
        self.victory = set()
        for i in range(20):
            x, y = data[37 + 4 * i], data[39 + 4 * i]
            if x > 70:
                break
            self.victory.add((x, y))
        self.deployment = set()
        for j in range(d):
            x, y = data[119 + 4 * j], data[121 + 4 * j]
            if x < game_map.width and y < game_map.height:
                self.deployment.add((x, y))
        self.map = game_map
        self.records = records

    def is_air(self, unit):
        return self.records[unit['equipment']]['layer'] != 0

    def unit_at(self, column, row, air):
        """Index of the unit a hex shows on a layer (the last one placed there)."""
        found = None
        for i, unit in enumerate(self.units):
            if (unit['x'], unit['y']) == (column, row) and self.is_air(unit) == air:
                found = i
        return found

    def file_bytes(self):
        """The scenario file a save writes from this model."""
        out = bytearray(self.header)
        core = [u for u in self.units if u['category'] == 0]
        aux = [u for u in self.units if u['category'] == 1]
        allied = [u for u in self.units if u['category'] == 2]
        out[33], out[34], out[35] = len(core) % 256, len(allied) % 256, len(aux) % 256
        listed = sorted(self.victory)[:20]  # column by column, then row
        for i in range(20):
            x, y = listed[i] if i < len(listed) else (-1, -1)
            out[37 + 4 * i:41 + 4 * i] = struct.pack('<hh', x, y)
        deployment = sorted(self.deployment, key=lambda h: (h[1], h[0]))  # row by row
        out += bytes([(len(deployment) + 1) % 256, 0])
        for x, y in deployment:
            out += bytes([x % 256, 0, y % 256, 0])
        out += b'\xff\xff\xff\xff' + bytes(self.resources)
        for unit in core + aux + allied:
            out += struct.pack(UNIT_FORMAT, *(unit[f] for f in UNIT_FIELDS))
        return bytes(out)


class Pictures:
    def __init__(self, folder):
        self.tiles = shapes(folder + '/tacmap.shp')
        self.icons = shapes(folder + '/tacicons.shp')
        self.flags = shapes(folder + '/flags.shp')


def hex_box(column, row, left, top):
    """Screen position of a hex's 60 x 50 box with the view at (left, top)."""
    x = (column - left) * 45
    y = 54 + (row - top) * 50 + (25 if column % 2 else 0)
    return x, y


def shown_at(pictures, scenario, column, row, dx, dy, air):
    """The colour the map window shows at point (dx, dy) of a hex's box, for
    a point inside the hexagon and clear of the neighbours' boxes: the tile,
    then the unit of the shown layer, then the owner's flag."""
    game_map = scenario.map
    i = game_map.at(column, row)
    colour = pictures.tiles[game_map.tileIndex[i]][dy][dx]
    unit = scenario.unit_at(column, row, air)
    if unit is not None:
        icon = scenario.records[scenario.units[unit]['equipment']]['icon']
        colour = pictures.icons[icon][dy][dx] or colour
    owner = game_map.ownerCountry[i]
    if owner:
        flag = owner + 23 if (column, row) in scenario.victory else owner - 1
        colour = pictures.flags[flag][dy][dx] or colour
    return colour


def expect_saved(folder, scenario, game_map, scenario_number):
    """Compares the three files of a SAVE with the bytes the models give;
    prints what differs and returns True when all three match."""
    ok = True
    for name, expected in (('Game000.scn', scenario.file_bytes()),
                           ('Map00.set', game_map.set_bytes(scenario_number)),
                           ('Map00.stm', game_map.stm_bytes())):
        actual = read(folder + '/' + name)
        if actual == expected:
            print('ok: %s holds the edits' % name)
            continue
        ok = False
        common = min(len(actual), len(expected))
        first = next((i for i in range(common) if actual[i] != expected[i]), common)
        print('%s: %d bytes, expected %d; first difference at byte %d: %s instead of %s' %
              (name, len(actual), len(expected), first, actual[first:first + 8].hex(),
               expected[first:first + 8].hex()))
    return ok


# Interior points of a hex's box that no grid line and no neighbouring box
# reaches.
SAMPLE_POINTS = ((30, 25), (20, 12), (40, 12), (20, 38), (40, 38), (30, 5), (30, 45), (25, 30), (35, 20))


def check_view(folder, number, capture_path, left, top, air):
    """Compares the map window of a capture with the map, scenario and
    pictures of a data folder; returns the list of mismatches."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import xwdpixels
    game_map = Map('%s/Map%02d.set' % (folder, number), '%s/Map%02d.stm' % (folder, number))
    records = equipment(folder + '/thesequp.eqp')
    scenario = Scenario('%s/Game%03d.scn' % (folder, number), game_map, records)
    pictures = Pictures(folder)
    capture = xwdpixels.Capture(capture_path)
    problems = []
    for column in range(left, min(left + 12, game_map.width)):
        for row in range(top, min(top + 8, game_map.height)):
            bx, by = hex_box(column, row, left, top)
            for dx, dy in SAMPLE_POINTS:
                expected = shown_at(pictures, scenario, column, row, dx, dy, air)
                if not capture.shows(bx + dx, by + dy, expected):
                    problems.append('hex %d,%d point %d,%d (screen %d,%d): index %d, expected %d' %
                                    (column, row, dx, dy, bx + dx, by + dy, capture.index(bx + dx, by + dy),
                                     expected))
    return problems


def main(argv):
    if len(argv) == 8 and argv[1] == 'view':
        folder, number, capture_path = argv[2], int(argv[3]), argv[4]
        left, top, air = int(argv[5]), int(argv[6]), argv[7] == 'air'
        problems = check_view(folder, number, capture_path, left, top, air)
        for line in problems[:10]:
            print(line)
        if problems:
            print('%d mismatching points' % len(problems))
        return 1 if problems else 0
    print('usage: gamefiles.py view FOLDER NUMBER CAPTURE LEFT TOP ground|air')
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
