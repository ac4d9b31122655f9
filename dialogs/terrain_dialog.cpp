// Terrain brush dialog (placeholder).
#include "dialogs/dialogs.h"
DIALOG TerrainDialog[TerrainDialogObjects + 1];
int TerrainFrameProc(int msg, DIALOG *d, int c) { return d_textbox_proc(msg, d, c); }
