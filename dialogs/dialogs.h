// The modal dialogs opened from the operation buttons and keys: scenario
// settings, the unit picker, the terrain brush, and the list of keys.
#pragma once
#include <allegro.h>
#include <cstdint>

// ---- scenario settings ------------------------------------------------------

enum { ScenarioDialogObjects = 91 };
extern DIALOG ScenarioDialog[ScenarioDialogObjects + 1];
extern bool scenarioDialogAccepted;
int ScenarioDialogProc(int msg, DIALOG *d, int c);
int CountryEditProc(int msg, DIALOG *d, int c);
int CancelButtonProc(int msg, DIALOG *d, int c);

// ---- unit picker -----------------------------------------------------------

enum { UnitPickerObjects = 30, CountryCount = 25, CountryNameSize = 16 };
extern DIALOG UnitPickerDialog[UnitPickerObjects + 1];
extern int32_t PickerClass;

enum { MaxPickerEntries = 501 };  // every record of the largest equipment file, and "None"
struct PickerEntry {
    int16_t equipment;
    const char *text;
};
struct PickerList {
    PickerEntry entries[MaxPickerEntries];
    int count;
};
extern PickerList UnitPickerList;

extern const char CountryNames[CountryCount][CountryNameSize];
// Name of a country code, or "" outside 0 .. 24.
const char *countryName(int code);

int SetButtonProc(int msg, DIALOG *d, int c);
int PickerRadioProc(int msg, DIALOG *d, int c);
int EquipmentListProc(int msg, DIALOG *d, int c);
char *EquipmentListGetter(int index, int *listSize);
int SelectedUnitBoxProc(int msg, DIALOG *d, int c);
int ChoiceFieldProc(int msg, DIALOG *d, int c);
int CountryListProc(int msg, DIALOG *d, int c);
char *CountryListGetter(int index, int *listSize);
void DrawUnitStats(int equipment);

// ---- terrain brush ----------------------------------------------------------

enum { TerrainDialogObjects = 12 };
extern DIALOG TerrainDialog[TerrainDialogObjects + 1];
int TerrainFrameProc(int msg, DIALOG *d, int c);
// The five brush fields: the stock edit field, refusing a typed character
// whose bytes would not fit in the 8-byte brush text, and showing a text
// that fits the field whole, never scrolled to make room for the cursor.
int BrushFieldProc(int msg, DIALOG *d, int c);

// ---- keys ---------------------------------------------------------------------

// One row of a keys table: the keys (or buttons and modifiers) and what they
// do.
struct KeyHelp {
    const char *keys;
    const char *action;
};

enum { KeysDialogObjects = 4, KeysTextObject = 2 };
extern DIALOG KeysDialog[KeysDialogObjects + 1];
// The rows the keys dialog shows (copied into its text, in this order).
void SetKeysDialogRows(const KeyHelp *rows, int count);
