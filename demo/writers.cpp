// Writers of the game's formats from plain descriptions: shape files with
// run-length coded images, the equipment and hex-name files, the two map
// files and the scenario file. Independent of the editor's own writers.
#include "demo/demo.h"

#include <cstdio>
#include <cstring>

namespace demo {

namespace {

// Low byte first, as with the other number writers here: 1000 becomes E8 03. Only the low 16 bits
// are kept, so -1 becomes FF FF.
void put16(std::vector<uint8_t> &out, int value)
{
    out.push_back(uint8_t(value & 0xff));
    out.push_back(uint8_t((value >> 8) & 0xff));
}

void put32(std::vector<uint8_t> &out, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t((uint32_t(value) >> shift) & 0xff));
}

// Overwrites four bytes that are already in the buffer, where put32 appends. The caller must have
// made room up to at + 3; shapeFileBytes uses this to fill in offsets it learns only as the images
// are laid down.
void set32(std::vector<uint8_t> &out, size_t at, int32_t value)
{
    for (int i = 0; i < 4; i++)
        out[at + i] = uint8_t((uint32_t(value) >> (8 * i)) & 0xff);
}

// A name takes exactly 20 bytes: a shorter one is filled up with zeros, a longer one is cut. A
// name of 20 or more characters therefore has no closing zero.
void putName(std::vector<uint8_t> &out, const std::string &name)
{
    for (size_t i = 0; i < 20; i++)
        out.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}

// Codes for one row from column `from` to the last opaque pixel.
void encodeRow(const uint8_t *row, int from, int to, std::vector<uint8_t> &codes)
{
    // The codes are 1, n for n transparent pixels to skip; an even 2 * n and a colour for a run;
    // an odd 2 * n + 1 and n colours for a literal. The row 5 5 5 0 0 7 8 gives 6 5, 1 2, 5 7 8.
    // The closing 0 of the line is left to the caller, and a row with `to` before `from` adds
    // nothing.
    int c = from;
    while (c <= to) {
        if (row[c] == 0) {
            int n = 0;
            // A count must fit one byte, so a longer gap is split: 300 transparent pixels would
            // become skips of 255 and 45.
            while (c + n <= to && row[c + n] == 0 && n < 255)
                n++;
            codes.push_back(1);
            codes.push_back(uint8_t(n));
            c += n;
            continue;
        }
        int same = 1;
        // At most 127, because the length is doubled in the code byte: 2 * 127 = 254, and a full
        // literal gives 255.
        while (c + same <= to && row[c + same] == row[c] && same < 127)
            same++;
        // Two equal pixels are not worth a run of their own and stay in the literal: 7 7 8 is
        // coded as 7 7 7 8, the first 7 being 2 * 3 + 1.
        if (same >= 3) {
            codes.push_back(uint8_t(2 * same));
            codes.push_back(row[c]);
            c += same;
            continue;
        }
        // A literal up to the next transparent pixel or the next run of three.
        int n = 0;
        while (c + n <= to && row[c + n] != 0 && n < 127) {
            // Stopping here lets the next pass of the outer loop code the run: 1 2 9 9 9 becomes 5
            // 1 2, then 6 9.
            if (c + n + 2 <= to && row[c + n] == row[c + n + 1] && row[c + n] == row[c + n + 2])
                break;
            n++;
        }
        if (n == 0)
            n = 1;
        codes.push_back(uint8_t(2 * n + 1));
        for (int i = 0; i < n; i++)
            codes.push_back(row[c + i]);
        c += n;
    }
}

}  // namespace

ShapeImage encodePicture(const Picture &picture)
{
    // The box starts inside out, so the first opaque pixel sets all four sides. Rows are scanned
    // downwards, which is why top is set once and bottom at every opaque pixel. The sides are
    // inclusive.
    int top = -1, bottom = -1, left = 60, right = -1;
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++)
            if (picture.pixels[y][x]) {
                if (top < 0)
                    top = y;
                bottom = y;
                if (x < left)
                    left = x;
                if (x > right)
                    right = x;
            }
    ShapeImage image;
    if (top < 0) {
        // Nothing opaque: one empty line.
        image.boxLeft = image.boxTop = image.boxRight = image.boxBottom = 0;
        image.codes.push_back(0);
        return image;
    }
    image.boxLeft = left;
    image.boxTop = top;
    image.boxRight = right;
    image.boxBottom = bottom;
    for (int y = top; y <= bottom; y++) {
        // Transparent pixels at the end of a row get no code, as the closing 0 ends the line. A
        // blank row inside the box leaves last at left - 1 and yields just that 0, so there is one
        // 0 code for each row from top to bottom.
        int last = right;
        while (last >= left && picture.pixels[y][last] == 0)
            last--;
        // Columns are counted from the left side of the box, not from column 0, so a skip at the
        // start of a row covers only the distance from boxLeft.
        encodeRow(picture.pixels[y], left, last, image.codes);
        image.codes.push_back(0);
    }
    return image;
}

// Layout: a zero, the image count, a table of 8 bytes per image, then the images. With two images
// the table fills bytes 8 to 23 and the first image starts at 24.
std::vector<uint8_t> shapeFileBytes(const std::vector<ShapeImage> &images)
{
    std::vector<uint8_t> out;
    put32(out, 0);
    put32(out, int32_t(images.size()));
    size_t table = out.size();
    out.resize(out.size() + 8 * images.size(), 0);
    for (size_t i = 0; i < images.size(); i++) {
        const ShapeImage &image = images[i];
        // The offset counts from the start of the file and must be taken before the image is
        // appended. The other four bytes of the table entry stay zero.
        set32(out, table + 8 * i, int32_t(out.size()));
        // Eight zero bytes and the four sides of the box make 24 bytes in front of the codes.
        for (int k = 0; k < 4; k++)
            put16(out, 0);
        put32(out, image.boxLeft);
        put32(out, image.boxTop);
        put32(out, image.boxRight);
        put32(out, image.boxBottom);
        out.insert(out.end(), image.codes.begin(), image.codes.end());
    }
    return out;
}

std::vector<uint8_t> equipmentFileBytes(const std::vector<Equipment> &records, int countOverride)
{
    std::vector<uint8_t> out;
    // An override of 0 or more is written in place of the true count, while all records still
    // follow; a negative one means the true count.
    put16(out, countOverride >= 0 ? countOverride : int(records.size()));
    for (const Equipment &e : records) {
        size_t start = out.size();
        putName(out, e.name);
        // Each record is 50 bytes, so record i starts at 2 + 50 * i. The bytes not set below stay
        // zero. The pointer is taken only after this resize, which may move the buffer.
        out.resize(start + 50, 0);
        uint8_t *r = &out[start];
        r[20] = e.unitClass;
        r[21] = e.softAttack;
        r[22] = e.hardAttack;
        r[23] = e.airAttack;
        r[24] = e.navalAttack;
        r[25] = e.groundDefence;
        r[26] = e.airDefence;
        r[27] = e.closeDefence;
        r[29] = e.bomberRole;
        r[31] = e.initiative;
        r[32] = e.range;
        r[33] = e.spotting;
        r[34] = e.layer;
        r[35] = e.movementType;
        r[36] = e.movement;
        r[37] = e.fuel;
        r[38] = e.ammo;
        r[41] = e.cost;
        r[42] = uint8_t(e.iconIndex & 0xff);
        r[43] = uint8_t(e.iconIndex >> 8);
        r[46] = e.availMonth;
        r[47] = e.availYear;
        r[48] = e.endYear;
    }
    return out;
}

// Entry i starts at 2 + 20 * i; 1200 names make 24002 bytes. The override works as in
// equipmentFileBytes.
std::vector<uint8_t> hexNameFileBytes(const std::vector<std::string> &names, int countOverride)
{
    std::vector<uint8_t> out;
    put16(out, countOverride >= 0 ? countOverride : int(names.size()));
    for (const std::string &name : names)
        putName(out, name);
    return out;
}

// Clears every layer, so nothing of an earlier map is kept. A width or height of zero or less
// leaves the layers empty, though both numbers are stored as given.
void Map::resize(int w, int h)
{
    width = w;
    height = h;
    size_t n = size_t(w > 0 && h > 0 ? w * h : 0);
    nameIndex.assign(n, 0);
    tileIndex.assign(n, 0);
    terrainType.assign(n, 0);
    roads.assign(n, 0);
    ownerCountry.assign(n, 0);
    side.assign(n, 0);
}

std::vector<uint8_t> mapSetBytes(const Map &map, int number)
{
    std::vector<uint8_t> out(123, 0);
    // Copies without a closing zero; the zeros that fill the header end each text.
    auto text = [&](size_t at, const char *s) { memcpy(&out[at], s, strlen(s)); };
    out[0] = 0x01;
    text(1, "..\\dat\\tacmap.shp");
    text(21, "..\\dat\\tacmap.tgf");
    text(41, "..\\dat\\map02.stm");
    text(61, "..\\dat\\mapconv.stg");
    text(81, "map02");
    const uint8_t tail[18] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0};
    memcpy(&out[105], tail, sizeof tail);
    char digits[16];
    snprintf(digits, sizeof digits, "%02d", number);
    // The two digits replace the "02" in both "map02" texts: 41 + 10 = 51 and 81 + 3 = 84. Only
    // two characters are taken, so the number should lie in 0 .. 99.
    out[51] = out[84] = uint8_t(digits[0]);
    out[52] = out[85] = uint8_t(digits[1]);
    // The last column and row are stored, not the size: a width of 71 is written as 70, that is 46
    // 00.
    out[101] = uint8_t((map.width - 1) & 0xff);
    out[102] = uint8_t(((map.width - 1) >> 8) & 0xff);
    out[103] = uint8_t((map.height - 1) & 0xff);
    out[104] = uint8_t(((map.height - 1) >> 8) & 0xff);
    // The layers follow one after another, each for the whole map, 7 bytes per hex in all. A 71 x
    // 54 map gives 123 + 7 * 3834 = 26961 bytes. Each layer must hold n entries, as resize leaves
    // them.
    size_t n = size_t(map.width > 0 && map.height > 0 ? map.width * map.height : 0);
    for (size_t i = 0; i < n; i++)
        put16(out, map.nameIndex[i]);
    for (size_t i = 0; i < n; i++)
        out.push_back(map.roads[i]);
    for (size_t i = 0; i < n; i++)
        out.push_back(map.ownerCountry[i]);
    for (size_t i = 0; i < n; i++)
        out.push_back(map.side[i]);
    for (size_t i = 0; i < n; i++)
        put16(out, map.tileIndex[i]);
    return out;
}

// Terrain types alone, without a header or a count: two bytes per hex.
std::vector<uint8_t> mapStmBytes(const Map &map)
{
    std::vector<uint8_t> out;
    for (int16_t value : map.terrainType)
        put16(out, value);
    return out;
}

namespace {

// Fourteen bytes per unit, in this fixed order; entrenchment comes before experience.
void putUnit(std::vector<uint8_t> &out, const Unit &u)
{
    put16(out, u.equipment);
    put16(out, u.transport);
    out.push_back(u.country);
    put16(out, u.auxTransport);
    put16(out, u.x);
    put16(out, u.y);
    out.push_back(u.strength);
    out.push_back(u.entrenchment);
    out.push_back(u.experience);
}

}  // namespace

std::vector<uint8_t> scenarioFileBytes(const Scenario &scenario)
{
    std::vector<uint8_t> out(scenario.header, scenario.header + 117);
    // The counts replace whatever the header held here. Each is one byte, so a group may have at
    // most 255 units. Their order is core, allied, auxiliary, unlike that of the units below.
    out[33] = uint8_t(scenario.core.size());
    out[34] = uint8_t(scenario.allied.size());
    out[35] = uint8_t(scenario.aux.size());
    // Twenty slots of four bytes fill 37 .. 116, the end of the header. The hex (3, 2) becomes 03
    // 00 02 00, an unused slot is all FF, and victory hexes after the twentieth are not written.
    for (int i = 0; i < 20; i++) {
        uint8_t *entry = &out[37 + 4 * i];
        if (size_t(i) < scenario.victory.size()) {
            entry[0] = uint8_t(scenario.victory[i].first & 0xff);
            entry[1] = uint8_t((scenario.victory[i].first >> 8) & 0xff);
            entry[2] = uint8_t(scenario.victory[i].second & 0xff);
            entry[3] = uint8_t((scenario.victory[i].second >> 8) & 0xff);
        } else {
            memset(entry, 0xff, 4);
        }
    }
    // The count includes the closing entry: 25 hexes are written as 26.
    put16(out, int(scenario.deployment.size()) + 1);
    for (auto [x, y] : scenario.deployment) {
        put16(out, x);
        put16(out, y);
    }
    // Four FF bytes, the same as a hex with x and y both -1, close the list.
    put32(out, -1);
    out.insert(out.end(), scenario.resources, scenario.resources + 16);
    // The groups follow without separators, so only the counts in the header tell where one ends.
    for (const auto *group : {&scenario.core, &scenario.aux, &scenario.allied})
        for (const Unit &unit : *group)
            putUnit(out, unit);
    return out;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failing close also counts as failure,
    // since buffered bytes may reach the disk only then.
    return fclose(file) == 0 && ok;
}

bool writeDataSet(const std::string &folder, const DataSet &set)
{
    // All files are built in memory before the first is opened. The folder must already exist, as
    // fopen does not create it.
    const std::pair<const char *, std::vector<uint8_t>> files[] = {
        {"tacmap.shp", shapeFileBytes(set.tiles)},
        {"tacicons.shp", shapeFileBytes(set.unitIcons)},
        {"flags.shp", shapeFileBytes(set.flags)},
        {"thesequp.eqp", equipmentFileBytes(set.equipment)},
        {"Mapnames.str", hexNameFileBytes(set.hexNames)},
        {"Map01.set", mapSetBytes(set.map, 1)},
        {"Map01.stm", mapStmBytes(set.map)},
        {"Game001.scn", scenarioFileBytes(set.scenario)},
    };
    bool ok = true;
    // writeFile stands before && so that one failure does not keep the remaining files from being
    // written.
    for (const auto &[name, bytes] : files)
        ok = writeFile(folder + "/" + name, bytes) && ok;
    return ok;
}

}  // namespace demo
