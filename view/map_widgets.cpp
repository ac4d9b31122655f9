// Map widgets (placeholder).
#include "view/view.h"
#include <allegro.h>
HexPosition HoverHex;
int maxLeft, maxTop;
void SetScrollLimits(int l, int t) { maxLeft = l; maxTop = t; }
bool HoverHexOnMap() { return false; }
void UpdateHover(int, int) {}
void RedrawMapWindow() {}
void RedrawStatusBox() {}
void RedrawHoverBox() {}
void RedrawMainScreen() {}
int MapViewProc(int msg, DIALOG *d, int c) { return d_bitmap_proc(msg, d, c); }
int ScrollArrowProc(int msg, DIALOG *d, int c) { return d_bitmap_proc(msg, d, c); }
int ColumnSliderProc(int msg, DIALOG *d, int c) { return d_slider_proc(msg, d, c); }
int RowSliderProc(int msg, DIALOG *d, int c) { return d_slider_proc(msg, d, c); }
int LayerRadioProc(int msg, DIALOG *d, int c) { return d_radio_proc(msg, d, c); }
int HoverBoxProc(int msg, DIALOG *d, int c) { return d_textbox_proc(msg, d, c); }
int StatusBoxProc(int msg, DIALOG *d, int c) { return d_textbox_proc(msg, d, c); }
