// The largest data set the formats allow the editor to hold: 256 tiles, 300
// unit icons, 48 flags, 500 equipment records, 1200 hex names, a 71 x 54 map
// and a scenario of 4999 bytes. The pictures are busy (few runs, many
// literals and skips) so that the shape files are as long as 60 x 50 images
// make them. Used to measure start-up, drawing, saving and idle cost at
// their worst; the art is plain and made for that alone.
#include "demo/demo.h"

#include <cstdio>

namespace demo {
namespace {

enum {
    TileCount = 256,
    IconCount = 300,
    FlagCount = 48,
    EquipmentCount = 500,
    NameCount = 1200,
    MapWidth = 71,
    MapHeight = 54,
    // 117 header + 2 count + 4 per deployment entry and the closing entry
    // + 16 resources + 14 per unit: 139 + 4 * 25 + 14 * 340 = 4999 bytes.
    CoreUnits = 150,
    AuxUnits = 90,
    AlliedUnits = 100,
    DeploymentHexes = 25,
    VictoryHexes = 20,
};

unsigned mix(unsigned a, unsigned b, unsigned c)
{
    unsigned h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A colour other than 0 (transparent) from a hash.
uint8_t colourOf(unsigned h) { return uint8_t(1 + h % 254); }

bool insideHexagon(int x, int y)
{
    double left = y <= 24 ? 15.0 - 15.0 * y / 24.0 : 15.0 * (y - 24) / 25.0;
    double right = y <= 24 ? 45.0 + 14.0 * y / 24.0 : 59.0 - 14.0 * (y - 24) / 25.0;
    return x >= left - 0.001 && x <= right + 0.001;
}

// A hexagon of noise: nearly every pixel a literal.
Picture tilePicture(int index)
{
    Picture p;
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++)
            if (insideHexagon(x, y))
                p.pixels[y][x] = colourOf(mix(unsigned(x), unsigned(y), unsigned(index)));
    return p;
}

// Noise with holes: literals broken by skips, over most of the box.
Picture iconPicture(int index)
{
    Picture p;
    for (int y = 4; y < 46; y++)
        for (int x = 6; x < 54; x++) {
            unsigned h = mix(unsigned(x), unsigned(y), unsigned(index) + 1000u);
            if (h % 5 != 0)
                p.pixels[y][x] = colourOf(h >> 8);
        }
    return p;
}

// Stripes of runs with a noisy border, as flags are.
Picture flagPicture(int index)
{
    Picture p;
    for (int y = 10; y < 40; y++)
        for (int x = 15; x < 45; x++) {
            bool border = y < 12 || y > 37 || x < 17 || x > 42;
            unsigned h = mix(unsigned(x), unsigned(y), unsigned(index) + 2000u);
            p.pixels[y][x] = border ? colourOf(h) : colourOf(unsigned(index * 7 + (y - 10) / 6));
        }
    return p;
}

std::vector<ShapeImage> images(int count, Picture (*draw)(int))
{
    std::vector<ShapeImage> out;
    for (int i = 0; i < count; i++)
        out.push_back(encodePicture(draw(i)));
    return out;
}

// Classes in turn (18 of them), the air classes (fighter, both bombers, air
// transport) on layer 1, icons spread over all 300.
int classOfRecord(int index) { return index % 18; }

bool isAirRecord(int index)
{
    int unitClass = classOfRecord(index);
    return (unitClass >= 8 && unitClass <= 10) || unitClass == 16;
}

// Land transports are class 15.
int landTransport(int n) { return 15 + 18 * (n % 20); }

std::vector<Equipment> equipmentRecords()
{
    std::vector<Equipment> records;
    for (int i = 0; i < EquipmentCount; i++) {
        Equipment e;
        char name[32];
        snprintf(name, sizeof name, "Equipment %03d Mk%d", i, i % 9);
        e.name = name;
        e.unitClass = uint8_t(classOfRecord(i));
        e.layer = isAirRecord(i) ? 1 : 0;
        e.softAttack = uint8_t(i % 20);
        e.hardAttack = uint8_t(i % 17);
        e.airAttack = uint8_t(i % 13);
        e.groundDefence = uint8_t(i % 15);
        e.movement = uint8_t(3 + i % 7);
        e.cost = uint8_t(i % 250);
        e.iconIndex = uint16_t(i % IconCount);
        e.availMonth = uint8_t(1 + i % 12);
        e.availYear = uint8_t(39 + i % 7);
        e.endYear = 45;
        records.push_back(e);
    }
    return records;
}

std::vector<std::string> hexNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < NameCount; i++) {
        char name[32];
        snprintf(name, sizeof name, "Place Number %04d", i);
        names.push_back(name);
    }
    return names;
}

// Every hex has a tile and a name, every second an owner, some are neutral.
Map buildMap()
{
    Map map;
    map.resize(MapWidth, MapHeight);
    for (int r = 0; r < MapHeight; r++)
        for (int c = 0; c < MapWidth; c++) {
            int i = map.at(c, r);
            map.tileIndex[i] = int16_t((c * 7 + r * 3) % TileCount);
            map.nameIndex[i] = int16_t((c * MapHeight + r) % NameCount);
            map.terrainType[i] = int16_t((c + r) % 12);
            map.roads[i] = uint8_t(mix(unsigned(c), unsigned(r), 7u) & 0xff);
            map.ownerCountry[i] = (c + r) % 2 ? uint8_t(1 + (c + r) % 24) : 0;
            map.side[i] = (c * r) % 13 == 0 ? 3 : uint8_t((c + r) % 2);
        }
    return map;
}

// Every unit on a hex of its own, spread over the whole map.
Scenario buildScenario()
{
    Scenario s;
    uint8_t *h = s.header;
    h[0] = 1;     // first Axis country
    h[1] = 6;     // first Allied country
    h[12] = 1;    // Axis icons point "-->"
    h[18] = 255;  // most core, auxiliary and allied units
    h[19] = 255;
    h[20] = 255;
    h[21] = 20;   // turns
    h[22] = 1;    // 1 June 41
    h[23] = 6;
    h[24] = 41;
    h[25] = 1;    // one turn a day
    h[26] = 1;
    s.resources[0] = 0xE8;  // 1000 prestige for the Axis
    s.resources[1] = 0x03;
    for (int i = 0; i < VictoryHexes; i++)
        s.victory.push_back({3 + 3 * i, 2 + (5 * i) % 50});
    for (int i = 0; i < DeploymentHexes; i++)
        s.deployment.push_back({10 + i % 5, 20 + i / 5});

    int placed = 0;
    auto unit = [&placed]() {
        Unit u;
        int equipment = 1 + (placed * 37) % (EquipmentCount - 1);
        bool air = isAirRecord(equipment);
        int hex = placed * 11;  // 340 units * 11 stay below 71 * 54 hexes
        u.equipment = int16_t(equipment);
        u.transport = int16_t(!air && placed % 3 == 0 ? landTransport(placed) : 0);
        u.country = uint8_t(1 + placed % 24);
        u.x = int16_t(hex % MapWidth);
        u.y = int16_t(hex / MapWidth);
        u.strength = uint8_t(1 + placed % 15);
        u.experience = uint8_t(placed % 5);
        u.entrenchment = air ? 0 : uint8_t(placed % 9);
        placed++;
        return u;
    };
    for (int i = 0; i < CoreUnits; i++)
        s.core.push_back(unit());
    for (int i = 0; i < AuxUnits; i++)
        s.aux.push_back(unit());
    for (int i = 0; i < AlliedUnits; i++)
        s.allied.push_back(unit());
    return s;
}

}  // namespace

bool writeLargestData(const std::string &folder)
{
    return writeDataSet(folder, {images(TileCount, tilePicture), images(IconCount, iconPicture),
                                 images(FlagCount, flagPicture), equipmentRecords(), hexNames(), buildMap(),
                                 buildScenario()});
}

}  // namespace demo
