// Shape files (placeholder until the readers land).
#include "files/files.h"
char ReaderMessage[TextBufferSize];
BITMAP *TileBitmaps[MaxTiles];
int tileCount;
BITMAP *UnitIconBitmaps[MaxUnitIcons];
int unitIconCount;
BITMAP *FlagBitmaps[MaxFlags];
int flagCount;
int loadTiles() { return 0; }
int loadUnitIcons() { return 0; }
int loadFlags() { return 0; }
bool readShapeHeader(FILE *, int32_t, ShapeHeader &) { return false; }
void decodeShape(BITMAP *, FILE *, int32_t, const ShapeHeader &) {}
