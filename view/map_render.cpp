// Map rendering (placeholder).
#include "view/view.h"
#include <allegro.h>
BITMAP *MapBuffer;
BITMAP *HexHighlight;
ViewPosition ViewOrigin;
void DrawMap() {}
void DrawHexGrid(int) {}
