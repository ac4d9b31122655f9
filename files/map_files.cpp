// Map files (placeholder until the readers land).
#include "files/files.h"
uint8_t SetHeaderTemplate[SetHeaderSize];
int loadMap(int) { return 20; }
int saveMapSet(int) { return 1; }
int saveMapStm(int) { return 1; }
