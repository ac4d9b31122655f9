// The editor shell: start-up, the main screen and its palette and bitmaps,
// and the operation buttons that switch edit modes, load, save and exit.
#pragma once
#include <allegro.h>

#include "dialogs/dialogs.h"    // KeyHelp
#include "platform/platform.h"  // RoundResult
#include "view/view.h"          // MainDialog and its object numbers

struct WholeScenario;

extern PALETTE EditorPalette;
extern BITMAP *CursorSprite;
extern BITMAP *ArrowBitmaps[4];  // left, right, up, down

// The release's version ("1.0.0"), as CMakeLists.txt's project() names it:
// what the editor's and the tools' --version print. (The status box's
// greeting at start-up is a text of its own and names no release.)
extern const char ThessVersion[];

// Start-up and the main screen's run; returns the process exit status.
int RunEditor(int argc, char **argv);

// Start-up's steps 1 to 6: the five readers in their order, then, when a
// scenario number is given (text as on the command line; nullptr for none),
// its map and scenario. Returns 0 or the status the process ends with; the
// readers and the map step have printed their messages.
int ReadDataFiles(const char *scenarioArgument);
// Step 6 for a number: its map, then its scenario, with start-up's messages,
// into a grid and unit table as start-up finds them (empty).
int ReadMapAndScenario(int number);

// The bitmaps start-up makes (each creates and draws its bitmap).
BITMAP *MakeCursorSprite();
BITMAP *MakeArrowBitmap(int direction);  // 0 left, 1 right, 2 up, 3 down
BITMAP *MakeHexHighlight();

// Scenario number from the first argument: decimal, leading digits count,
// anything else 0.
int ScenarioNumberFromArgument(const char *argument);

// What the command line asks for: the editor on a scenario number (digits
// alone; without one an empty map) in a window or on the whole display, or
// only the usage (--help), the version (--version), or the usage for an
// argument that is neither a number nor an option. THESSEDIT_FULLSCREEN=1
// in the environment asks for the whole display too.
struct EditorArguments {
    enum Action { Run, Help, Version, Wrong } action;
    const char *scenario;       // nullptr: no number given
    bool fullscreen;
    const char *wrongArgument;  // with Wrong
};
EditorArguments ParseEditorArguments(int argc, char **argv);

// Operation buttons.
int OperationButtonProc(int msg, DIALOG *d, int c);

// What SAVE does, under any number: the scenario file and both map files,
// the result in the status box (redrawn). Without a map nothing is written.
// True when all three files were written; then the edits count as saved.
bool SaveScenarioAs(int number);

// Save as (Ctrl+Shift+S): the form asks for the number, 0 to 99 ("Scen #"
// to start with), and twice before it replaces files of that number that
// this run neither read nor wrote; a number taken becomes the scenario's
// number ("Scen #", the digits in the map header) and the three files are
// saved under it as SAVE saves them.
void SaveAsFromForm();
enum { ScenarioNumbersOfForms = 100 };
// The files of that number were read at start-up or by LOAD, or written.
void NoteScenarioFilesOfThisRun(int number);
// Whether saving under number would replace files this run did not read or
// write.
bool WouldReplaceOtherFiles(int number);

// Everything LOAD or a restore of the recovery copy may change, kept before
// the read and put back when it fails.
void KeepModelBeforeRead();
void PutModelBackAfterRead();

// ---- unsaved edits -----------------------------------------------------------

// What the files read or written last hold. Start-up and LOAD call
// ScenarioFilesRead once they have read a scenario (number -1: start-up
// read none), every save path calls ScenarioFilesWritten once all three
// files are written; from then on the model as it is has no unsaved edits,
// and the title names that number.
void ScenarioFilesRead(int number);
void ScenarioFilesWritten(int number);
// Whether the model differs from what those files hold: what SAVE would
// write now is compared with it, so undoing back to it leaves none. Before
// start-up's read there are none.
bool HasUnsavedEdits();

// The question before unsaved edits are lost. MayEndEditor is the one
// guard of the main screen's end: EXIT, Esc (whatever modifiers), the
// window's close button and any other way the dialog manager would close
// it ask it. LOAD asks MayLoadScenario (which does not count a changed
// scenario number, since LOAD keeps it), Ctrl+R MayRestoreRecoveryCopy.
// True when they may go on, because nothing would be lost or because the
// same question was asked just before with nothing else done since;
// otherwise the status box asks, and the answer is false.
bool MayEndEditor();
bool MayLoadScenario();
bool MayRestoreRecoveryCopy();
enum UnsavedQuestion { NoUnsavedQuestion, ExitQuestion, LoadQuestion, RestoreQuestion };
UnsavedQuestion AskedUnsavedQuestion();
// Any other action: the question asked is off, and the status box shows
// what it showed before it.
void DropUnsavedQuestion();
// The mouse hook (mouse_callback): counts the presses of the buttons.
void NoteMainScreenMouse(int flags);
// The window's close button (set_close_button_callback), and whether it
// was pressed since the last look.
void NoteCloseButton();
bool CloseButtonPressed();
// The round's part: a press seen since the last round that was not on the
// button which answers the question drops it.
void NoticeOtherPresses();
// The round's part too: when the model may have changed (the edit history
// moved, files were read or written, and once a second while a press goes
// on), the title and the recovery copy follow it.
void FollowUnsavedEdits();
// The end the system asks for (platform's endWhenAsked): the recovery copy
// is written at once, a line on the console says where, and the process
// ends with status, the copy left to be offered at the next start.
[[noreturn]] void EndAsTheSystemAsks(int status, const char *what);
// "thessedit - scenario 12", with " *" while there are unsaved edits.
const char *EditorTitle();

// ---- the scenario at a glance ---------------------------------------------------

// F7: the problems the scenario check finds in the model, in a list whose Go
// centres the view on the finding's hex (its unit's layer shown); without
// any, only "No problems found" in the status box. F8: the units in a list
// whose Go does the same for a unit and whose Pick makes it the unit to
// place, in PLACE.
void ShowProblemsFromDialog();
void ShowUnitsFromDialog();
// The scenario file was just read (true) or the model written (false): the
// check looks at the lists of the file as read until a save replaces it.
void NoteScenarioFileOfModel(bool read);
// How many problems F7 would list now.
int CountScenarioProblems();
// After a save: "3 problems: F7 lists them" on a line of its own in the
// status box, when there are any.
void AddProblemCountToStatus();

// ---- the recovery copy --------------------------------------------------------

// Start-up, once the data files are read: finds the recovery copies that
// editors which are gone left for this folder, and offers the newest on the
// console and in the status box (saying how many more wait).
void FindRecoveryCopies();
// While there are unsaved edits the copy holds the model; without, it is
// removed. A copy on offer that the user went on without (a new edit step
// since it was offered) is kept aside. With no state folder, the first
// unsaved edit says so in the status box.
void RecoveryCopyFollows(bool unsavedEdits, const WholeScenario *whole, int editedScenario);
// The round's part: a write of the copy that failed is said in the status
// box as soon as it is known, with the system's reason.
void NoticeRecoveryCopyFailures();
// Why unsaved edits have no copy now (no state folder, the last write
// failed), or nullptr when they have one.
const char *RecoveryCopyMissing();
// LOAD: the copy on offer is kept aside.
void KeepRecoveryCopiesAside();
// Ctrl+R: the copy whose turn it is replaces the model, as one edit step
// (over unsaved edits of this run the first press only asks), and the next
// one is offered.
void RestoreRecoveryCopy();
// A save: the copies restored whose restore it saved are removed.
void RecoveryCopiesSaved();
// What is waiting to be written goes to disk now.
void KeepRecoveryCopyNow();
// The editor ends normally: its copy goes, and the writing thread ends.
void EndRecovery();
// Where this editor keeps its copy (tests).
const char *OwnRecoveryCopy();

// The keys of the main screen. TakeMainScreenKey is the keyboard's
// character hook (keyboard_ucallback), installed at start-up: while the main
// screen is the dialog in front it takes the keys the main screen acts on
// out of the key buffer, with the modifiers held as they are pressed, and
// queues them for the main screen's round (when the queue is full, they are
// dropped); every other key, and every key while another dialog runs, goes
// on as typed.
int TakeMainScreenKey(int key, int *scancode);
// The keyboard's low-level hook (keyboard_lowlevel_callback), installed at
// start-up: every press and release (scancode | 0x80), so that a key the
// keyboard repeats while it is held down is told from a new press. The
// repeats of a key that asks a question about unsaved edits (Esc, Ctrl+R)
// are dropped, and so are those of keys no binding takes.
void NoteMainScreenKeyboard(int scancode);
// The mouse hook (mouse_callback), installed at start-up: wheel notches
// while the main screen is in front are queued the same way.
void TakeMainScreenWheel(int flags);
// Drops the queued keys (tests).
void ForgetMainScreenKeys();
// What the main screen does before each update of the dialog manager: the
// queued keys, and the end of the edit step of a click or drag once the
// mouse buttons are up.
RoundResult MainScreenRound();
// The keys table: every key, button and modifier the main screen takes, in
// the words of README's keys table (F1 shows it).
extern const KeyHelp MainScreenKeyHelp[];
extern const int MainScreenKeyHelpCount;
// What the undo and redo keys do: the step undone or redone, shown on the
// map and in the status box at once.
void UndoLastEdit();
void RedoLastEdit();
// What Ctrl+N and Ctrl+M do: the New map or Map size form, and on its Done
// the new map or the resize, shown at once.
void NewMapFromForm();
void MapSizeFromForm();
// What Ctrl+G does: the Go to hex form, and on its Done the view centred on
// the hex, outlined.
void GoToHexFromForm();

// How UNIT, SCEN, TERR and the forms of the keys run their modal dialogs: RunDialog
// (platform/platform.h) unless a test puts its own runner here.
extern int (*RunModalDialog)(DIALOG *dialog, int focusObject);
// How start-up runs the main screen: RunDialog unless a program that
// measures the editor against another loop puts its own runner here.
extern int (*RunMainDialog)(DIALOG *dialog, int focusObject);
