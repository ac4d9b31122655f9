// Unit picker dialog (placeholder).
#include "dialogs/dialogs.h"
DIALOG UnitPickerDialog[UnitPickerObjects + 1];
int32_t PickerClass;
PickerList UnitPickerList;
const char CountryNames[CountryCount][CountryNameSize] = {"None"};
const char *countryName(int code) { return code >= 0 && code < CountryCount ? CountryNames[code] : ""; }
int SetButtonProc(int msg, DIALOG *d, int c) { return d_button_proc(msg, d, c); }
int PickerRadioProc(int msg, DIALOG *d, int c) { return d_radio_proc(msg, d, c); }
int EquipmentListProc(int msg, DIALOG *d, int c) { return d_list_proc(msg, d, c); }
char *EquipmentListGetter(int, int *size) { if (size) *size = 0; return nullptr; }
int SelectedUnitBoxProc(int msg, DIALOG *d, int c) { return d_box_proc(msg, d, c); }
int ChoiceFieldProc(int msg, DIALOG *d, int c) { return d_edit_proc(msg, d, c); }
int CountryListProc(int msg, DIALOG *d, int c) { return d_list_proc(msg, d, c); }
char *CountryListGetter(int, int *size) { if (size) *size = 0; return nullptr; }
void DrawUnitStats(int) {}
