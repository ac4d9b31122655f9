// Writers of the game's file formats from plain descriptions. They make the
// project's own demo data set and the test fixtures, and are written apart
// from the editor's readers and writers so that a test of the one is not a
// test of itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// One image of a shape file: the box and the run-length coded pixel bytes.
struct ShapeImage {
    int32_t boxLeft = 0;
    int32_t boxTop = 0;
    int32_t boxRight = 59;
    int32_t boxBottom = 49;
    std::vector<uint8_t> codes;
};

// A 60 x 50 picture, row by row; 0 is transparent.
struct Picture {
    uint8_t pixels[50][60] = {};
};

// Encodes a picture with skips, runs and literals (a colour 0 inside a run
// or literal is impossible, so transparent pixels become skips).
ShapeImage encodePicture(const Picture &picture);

// The whole file: count at 4, offsets at 8 + 8 i, images behind them.
std::vector<uint8_t> shapeFileBytes(const std::vector<ShapeImage> &images);

struct Equipment {
    std::string name;  // at most 20 bytes are written
    uint8_t unitClass = 0;
    uint8_t softAttack = 0, hardAttack = 0, airAttack = 0, navalAttack = 0;
    uint8_t groundDefence = 0, airDefence = 0, closeDefence = 0;
    uint8_t bomberRole = 0, initiative = 0, range = 0, spotting = 0;
    uint8_t layer = 0, movementType = 0, movement = 0, fuel = 0, ammo = 0, cost = 0;
    uint16_t iconIndex = 0;
    uint8_t availMonth = 1, availYear = 39, endYear = 45;
};

// Count (16-bit) then 50-byte records. countOverride >= 0 writes that count
// instead of the number of records.
std::vector<uint8_t> equipmentFileBytes(const std::vector<Equipment> &records, int countOverride = -1);
std::vector<uint8_t> hexNameFileBytes(const std::vector<std::string> &names, int countOverride = -1);

// A map as the files hold it: per hex, row by row (index row * width + column).
struct Map {
    int width = 0;
    int height = 0;
    std::vector<int16_t> nameIndex, tileIndex, terrainType;
    std::vector<uint8_t> roads, ownerCountry, side;
    void resize(int w, int h);  // every plane to w * h zeros
    int at(int column, int row) const { return row * width + column; }
};

// .set: the 123-byte header (the game's template with this map's size and
// the digits of number), then the five planes. .stm: the terrain types.
std::vector<uint8_t> mapSetBytes(const Map &map, int number);
std::vector<uint8_t> mapStmBytes(const Map &map);

struct Unit {
    int16_t equipment = 0, transport = 0;
    uint8_t country = 0;
    int16_t auxTransport = 0, x = 0, y = 0;
    uint8_t strength = 10, entrenchment = 0, experience = 0;
};

struct Scenario {
    uint8_t header[117] = {};  // countries, settings; the counts and victory list are filled in
    std::vector<std::pair<int, int>> victory;     // at most 20 are written
    std::vector<std::pair<int, int>> deployment;  // the closing entry is added
    uint8_t resources[16] = {};
    std::vector<Unit> core, aux, allied;
};

// The file as the game keeps it: header with counts (33 core, 34 allied,
// 35 aux) and victory entries (FF FF FF FF when empty), deployment count
// including the closing entry, entries, closing entry, resources, records
// core, aux, allied.
std::vector<uint8_t> scenarioFileBytes(const Scenario &scenario);

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes);

// Everything a data set describes: the editor's files with map and
// scenario number 1.
struct DataSet {
    std::vector<ShapeImage> tiles, unitIcons, flags;
    std::vector<Equipment> equipment;
    std::vector<std::string> hexNames;
    Map map;
    Scenario scenario;
};

// Writes every file of the set into folder under the names the editor looks
// for; false when one could not be written.
bool writeDataSet(const std::string &folder, const DataSet &set);

// The demo data set of the project: every file the editor reads, with map
// and scenario 1, written into folder (which must exist).
bool writeDemoData(const std::string &folder);

// The largest data set the formats allow the editor to hold (256 tiles, 300
// icons, 48 flags, 500 equipment records, 1200 names, a 71 x 54 map and a
// 4999-byte scenario with 340 units), with map and scenario 1; for measuring.
bool writeLargestData(const std::string &folder);

}  // namespace demo
