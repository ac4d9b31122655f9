// Equipment and hex names (placeholder until the readers land).
#include "files/files.h"
EquipmentRecord EquipmentTable[MaxEquipment];
int32_t equipmentCount;
char HexNameTable[MaxHexNames][NameSize + 1];
int loadEquipment() { return 0; }
int loadHexNames() { return 0; }
void parseEquipmentRecord(const uint8_t *, EquipmentRecord &) {}
const EquipmentRecord &equipmentAt(int index) { static EquipmentRecord none; return index >= 0 && index < MaxEquipment ? EquipmentTable[index] : none; }
const char *equipmentName(int index) { return equipmentAt(index).name; }
const char *hexName(int index) { return index >= 0 && index < MaxHexNames ? HexNameTable[index] : ""; }
