// Hex tools (placeholder).
#include "tools/tools.h"
TerrainBrushTexts TerrainBrush = {"0", "0", "0", "0", "0"};
void VictoryClick() {}
void DeploymentClick() {}
void NeutralClick() {}
void OwnerClick() {}
void TerrainClick() {}
void TilePickClick() {}
void ShowTerrainBrush() {}
