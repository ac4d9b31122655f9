// The modal dialogs opened from the operation buttons and keys: scenario
// settings, the unit picker, the terrain brush, the list of keys, the lists
// of problems and units, and the small forms of number fields (a new map,
// the map's size, save as, go to a hex).
#pragma once
#include <allegro.h>
#include <cstdint>

#include "model/model.h"  // HexPosition

struct MapResize;
struct ReadScenarioFile;

// ---- scenario settings ------------------------------------------------------

enum { ScenarioDialogObjects = 91 };
extern DIALOG ScenarioDialog[ScenarioDialogObjects + 1];
extern bool scenarioDialogAccepted;
int ScenarioDialogProc(int msg, DIALOG *d, int c);
// A country field: a click puts the country chosen in the list into it;
// the country's name stands beside its code.
int CountryEditProc(int msg, DIALOG *d, int c);
// The country list: a click on a name also puts that country into the
// country field that holds the focus.
int ScenarioCountryListProc(int msg, DIALOG *d, int c);
// The date's fields and the "/" labels between them (which let clicks
// through to the fields under them and stay whole when those are edited).
int DateFieldProc(int msg, DIALOG *d, int c);
int SlashLabelProc(int msg, DIALOG *d, int c);
int CancelButtonProc(int msg, DIALOG *d, int c);

// ---- unit picker -----------------------------------------------------------

// Objects 0 to 29 stand as they always have; 30 is the "Recent" radio, the
// first of the class list, which lists the recent units instead of a class.
enum { UnitPickerObjects = 31, PickerRecentRadio = 30 };
extern DIALOG UnitPickerDialog[UnitPickerObjects + 1];
extern int32_t PickerClass;

enum { MaxPickerEntries = 501 };  // every record of the largest equipment file, and "None"
// With "Recent" each unit takes a row for its equipment, one for its
// transport when it has one, and one for its country.
struct PickerEntry {
    int16_t equipment;
    const char *text;
    int8_t recentUnit;  // the unit of RecentUnits the row belongs to, -1 in a class's list
};
struct PickerList {
    PickerEntry entries[MaxPickerEntries];
    int count;
};
extern PickerList UnitPickerList;

// A country's name (countryName, files/files.h) in the usual short form
// where the name is long ("USA", "UK", "Lux.").
const char *shortCountryName(int code);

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

enum { TerrainDialogObjects = 14 };
extern DIALOG TerrainDialog[TerrainDialogObjects + 1];
int TerrainFrameProc(int msg, DIALOG *d, int c);
// The five brush fields: the stock edit field, refusing a typed character
// whose bytes would not fit in the 8-byte brush text, and showing a text
// that fits the field whole, never scrolled to make room for the cursor.
int BrushFieldProc(int msg, DIALOG *d, int c);
// The words beside the Name and Side fields (objects 12 and 13): the hex
// name of the name index, Axis, Allied or Neutral for the side, as the
// terrain tool would paint the texts; drawn again as the fields change.
int BrushWordsProc(int msg, DIALOG *d, int c);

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

// ---- the scenario at a glance: problems and units --------------------------------

// Two lists over the whole screen, each with the whole of its selected entry
// in a text box under it and the list starting on its first entry: the keys
// move in the list wherever the pointer is, Enter, a double click or Go end
// the dialog on the selected entry, Esc or Done without one.

// Problems (F7): every finding of the scenario check in its order and words,
// their count in the title.
struct ProblemEntry {
    int unit;             // the unit's slot, or -1
    HexPosition hex;      // {-1, -1} when it names none
    const char *message;
};
enum ProblemsObject {
    ProblemsFrame, ProblemsTitle, ProblemsList, ProblemsDetail, ProblemsHint, ProblemsGo, ProblemsDone,
    ProblemsDialogObjects,
};
extern DIALOG ProblemsDialog[ProblemsDialogObjects + 1];
// Fills the list from the scenario check of the model and, when file is
// given, of the file's own lists; returns how many findings it made.
int BuildProblemList(const ReadScenarioFile *file);
int ProblemCount();
const ProblemEntry &ProblemAt(int index);
char *ProblemListGetter(int index, int *listSize);
// Readies the dialog on the list built last; returns the object to give
// the focus (the list).
int StartProblemsDialog();
// After the dialog ran: the finding Enter, a double click or Go chose, or -1.
int ChosenProblem(int closedBy);

// Units (F8): every unit of the unit table in slot order, one row each
// (slot, category, layer, equipment, transport, country, strength,
// experience, entrenchment, hex), filtered by the All, Core, Aux and Allied
// radios; the filter stays from one opening to the next.
enum UnitsObject {
    UnitsFrame, UnitsTitle, UnitsHeader, UnitsList, UnitsDetail, UnitsHint, UnitsGo, UnitsPick, UnitsDone,
    FirstFilterRadio,  // All, Core, Aux, Allied
    UnitsDialogObjects = FirstFilterRadio + 4,
};
enum { UnitsOfEveryCategory = -1 };
extern DIALOG UnitsDialog[UnitsDialogObjects + 1];
// Fills the list with the units of a category (UnitsOfEveryCategory: all);
// returns how many.
int BuildUnitList(int filter);
// The slot of a row of the list, or -1.
int UnitListSlot(int row);
char *UnitListGetter(int index, int *listSize);
// Builds the list under the filter in use and readies the dialog on its
// first unit; returns the object to give the focus (the list).
int StartUnitsDialog();
// After the dialog ran: what was asked for the selected unit.
struct UnitChoice {
    enum Action { None, Go, Pick } action;
    int slot;
};
UnitChoice ChosenUnit(int closedBy);

// ---- forms of number fields -------------------------------------------------

// A small modal form over the map: a title, labelled fields, a hint, a
// message line, Done and Cancel. Every field starts with its text and takes
// up to fieldCharacters characters. Done (or Enter in any field) asks check,
// which returns true to close the form, or false after writing what is
// wrong into message, which the form then shows, staying open; Esc and
// Cancel close it without asking. The first field has the focus, with the
// cursor after its text; Tab moves on in the fields' order.
enum { MaxFormFields = 4, MaxFormFieldCharacters = 7, FormMessageSize = 96 };
enum { FormTextSize = (MaxFormFieldCharacters + 1) * 4 };  // any character takes up to 4 bytes

struct NumberForm {
    const char *title;
    const char *hint;  // lines under the fields, or nullptr
    int fieldCount;    // 1 .. MaxFormFields
    int fieldCharacters;
    const char *labels[MaxFormFields];
    char texts[MaxFormFields][FormTextSize];
    bool (*check)(NumberForm &form);
    char message[FormMessageSize];
    bool accepted;  // a Done whose check passed closed the form
};

enum NumberFormObject {
    FormFrame = 0,
    FormTitle = 1,
    FormFirstField = 3,  // field i is object 3 + 2 i, its label the one before
    FormHint = 10,
    FormMessage = 11,
    FormDone = 12,
    FormCancel = 13,
    NumberFormObjects = 14,
};
extern DIALOG NumberFormDialog[NumberFormObjects + 1];

// Lays NumberFormDialog out for the form, which must live while the dialog
// runs, and clears its message and accepted; returns the object to give the
// focus (the first field).
int PrepareNumberForm(NumberForm &form);
// A field's text as a whole number (blanks around it, an optional sign,
// digits and nothing else); false when it is not one.
bool FormNumber(const NumberForm &form, int field, int &value);

int FormTextProc(int msg, DIALOG *d, int c);
int FormDoneProc(int msg, DIALOG *d, int c);
// An exit button that also takes a click whose press came and went before
// the click message arrived.
int ExitButtonProc(int msg, DIALOG *d, int c);

// ---- a new map and the map's size ------------------------------------------

// The two forms with their start values: New map (Width, Height: the map's
// size, 40 x 30 without a map) and Map size (Width, Height, Left, Top: the
// map's size, 0 and 0). Each returns the object to give the focus.
int StartNewMapForm();
int StartMapSizeForm();
// After the form ran: true when Done took its values, which are given back.
bool NewMapFormResult(int &width, int &height);
bool MapSizeFormResult(MapResize &change);

// ---- save under another number ----------------------------------------------

// The form of Save as: Number (0 to 99), starting at number. When
// replacesOtherFiles says a number's files exist and are none the editor
// read or wrote, the first Done on it only says so; a second one takes it.
// Returns the object to give the focus.
int StartSaveAsForm(int number, bool (*replacesOtherFiles)(int number));
// After the form ran: true when Done took a number, which is given back.
bool SaveAsFormResult(int &number);

// ---- go to a hex ----------------------------------------------------------------

// The form of Go to hex: Column and Row, starting at start; Done takes a hex
// of the loaded map only. Returns the object to give the focus.
int StartGoToForm(HexPosition start);
// After the form ran: true when Done took a hex, which is given back.
bool GoToFormResult(HexPosition &hex);
