// Writers of the game's formats (placeholder).
#include "demo/demo.h"
namespace demo {
ShapeImage encodePicture(const Picture &) { return {}; }
std::vector<uint8_t> shapeFileBytes(const std::vector<ShapeImage> &) { return {}; }
std::vector<uint8_t> equipmentFileBytes(const std::vector<Equipment> &, int) { return {}; }
std::vector<uint8_t> hexNameFileBytes(const std::vector<std::string> &, int) { return {}; }
void Map::resize(int w, int h) { width = w; height = h; }
std::vector<uint8_t> mapSetBytes(const Map &, int) { return {}; }
std::vector<uint8_t> mapStmBytes(const Map &) { return {}; }
std::vector<uint8_t> scenarioFileBytes(const Scenario &) { return {}; }
bool writeFile(const std::string &, const std::vector<uint8_t> &) { return false; }
}
