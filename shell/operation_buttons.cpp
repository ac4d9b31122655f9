// Operation buttons (placeholder).
#include "shell/shell.h"
TilePickSave TilePickBackup;
int OperationButtonProc(int msg, DIALOG *d, int c) { return d_button_proc(msg, d, c); }
void ShowPickOperation() {}
void LayTileSet() {}
void EndTilePicking() {}
