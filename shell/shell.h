// The editor shell: start-up, the main screen and its palette and bitmaps,
// and the operation buttons that switch edit modes, load, save and exit.
#pragma once
#include <allegro.h>

#include "view/view.h"  // MainDialog and its object numbers

extern PALETTE EditorPalette;
extern BITMAP *CursorSprite;
extern BITMAP *ArrowBitmaps[4];  // left, right, up, down

// Start-up and the main screen's run; returns the process exit status.
int RunEditor(int argc, char **argv);

// Start-up's steps 1 to 6: the five readers in their order, then, when a
// scenario number is given (text as on the command line; nullptr for none),
// its map and scenario. Returns 0 or the status the process ends with; the
// readers and the map step have printed their messages.
int ReadDataFiles(const char *scenarioArgument);

// The bitmaps start-up makes (each creates and draws its bitmap).
BITMAP *MakeCursorSprite();
BITMAP *MakeArrowBitmap(int direction);  // 0 left, 1 right, 2 up, 3 down
BITMAP *MakeHexHighlight();

// Scenario number from the first argument: decimal, leading digits count,
// anything else 0.
int ScenarioNumberFromArgument(const char *argument);

// Operation buttons.
int OperationButtonProc(int msg, DIALOG *d, int c);

// The main screen's background (object 0): the stock clear, and the keys of
// undo (Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z); it also ends the edit step
// of a click or drag once the mouse buttons are up.
int BackgroundProc(int msg, DIALOG *d, int c);
// What those keys do: the step undone or redone, shown on the map and in the
// status box at once.
void UndoLastEdit();
void RedoLastEdit();
// The keyboard's character hook (keyboard_ucallback), installed at start-up:
// it turns Ctrl+Shift+Z into Ctrl+Y as the key is pressed.
int TellRedoKeyApart(int key, int *scancode);

// How UNIT, SCEN and TERR run their modal dialogs: RunDialog
// (platform/platform.h) unless a test puts its own runner here.
extern int (*RunModalDialog)(DIALOG *dialog, int focusObject);
// How start-up runs the main screen: RunDialog unless a program that
// measures the editor against another loop puts its own runner here.
extern int (*RunMainDialog)(DIALOG *dialog, int focusObject);
