// Scenario file (placeholder until the readers land).
#include "files/files.h"
uint8_t ScenarioImage[ScenarioImageSize];
uint8_t ResourceBlock[ResourceBlockSize];
VictoryHex VictoryHexList[MaxVictoryHexes];
int LoadScenario() { return 40; }
int SaveScenario(int) { return 1; }
void RebuildVictoryHexList() {}
void WriteUnitRecord(uint8_t *, const UnitSlot &) {}
