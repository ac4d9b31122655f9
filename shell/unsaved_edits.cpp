// Unsaved edits: what the files read or written last hold, whether the model
// differs from it, the question EXIT, Esc, the window's close button, LOAD
// and Ctrl+R ask before such edits would be lost, the window's title, which
// names the scenario and marks unsaved edits, and the end the system asks
// for (a signal, the display lost), which keeps them first. What SAVE would
// write now (beyond the format's limits, where the model passes them) is
// compared with what it wrote or would have written right after the last
// read, so an edit undone again, or a dialog cancelled, leaves none, and a
// scenario read that SAVE could not write as it is counts as unsaved from
// its first edit.
#include "shell/shell.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// What the files read or written last hold, as SAVE would write them.
WholeScenario baseline;
bool baselineKnown = false;  // before start-up's read there is nothing to lose
int baselineNumber = 0;      // ScenarioNumber when it was taken
int editedScenario = -1;     // the number the title names, -1 for none

WholeScenario current;       // the model as it was last looked at

// The title and the recovery copy follow the model when the history moved
// or files were read or written, and while a press goes on (a drag, a long
// press) once a second: its edit step is not kept before it ends.
unsigned seenHistoryChanges = 0;
bool followNeeded = true;
using Clock = std::chrono::steady_clock;
const Clock::duration OpenStepFollowInterval = std::chrono::seconds(1);
Clock::time_point lastFollow;
bool unsavedEdits = false;
char title[64] = "";

UnsavedQuestion asked = NoUnsavedQuestion;
char statusBeforeQuestion[TextBufferSize];

std::atomic<unsigned> presses{0};
unsigned seenPresses = 0;
std::atomic<bool> closeButtonPressed{false};

// While the tile set lies over the map its tiles are no edit: the files are
// built from the tiles it covers.
void buildUnderTileSet(WholeScenario &whole)
{
    if (!TilePickBackup.held)
        return BuildWholeScenario(whole);
    enum { MostTiles = sizeof TilePickBackup.tileIndex / sizeof TilePickBackup.tileIndex[0] };
    int16_t laid[MostTiles];
    int count = TilePickBackup.count < 0 ? 0 : TilePickBackup.count > MostTiles ? MostTiles : TilePickBackup.count;
    for (int tile = 0; tile < count; tile++) {
        HexCell &cell = cellAt(TileSetHex(tile).column, TileSetHex(tile).row);
        laid[tile] = cell.tileIndex;
        cell.tileIndex = TilePickBackup.tileIndex[tile];
    }
    BuildWholeScenario(whole);
    for (int tile = 0; tile < count; tile++)
        cellAt(TileSetHex(tile).column, TileSetHex(tile).row).tileIndex = laid[tile];
}

// Whether the model, with ScenarioNumber taken as number, differs from the
// baseline.
bool differsFromBaseline(int number)
{
    if (!baselineKnown)
        return false;
    int shown = ScenarioNumber;
    ScenarioNumber = number;
    buildUnderTileSet(current);
    ScenarioNumber = shown;
    return !SameWholeScenario(current, baseline);
}

void takeBaseline(int number)
{
    buildUnderTileSet(baseline);
    baselineKnown = true;
    baselineNumber = ScenarioNumber;
    editedScenario = number;
    followNeeded = true;
}

const char *questionText(UnsavedQuestion question)
{
    static char text[TextBufferSize];
    if (question == LoadQuestion)
        snprintf(text, sizeof text, "Unsaved edits!\nLOAD again reads %d\nwithout saving.\nSAVE keeps the edits.",
                 ScenarioNumber);
    else if (question == RestoreQuestion)
        snprintf(text, sizeof text, "Unsaved edits!\nCtrl+R again restores\nthe copy over them.\nSAVE keeps the edits.");
    else if (const char *noCopy = RecoveryCopyMissing())
        snprintf(text, sizeof text, "Unsaved edits, no copy:\n%s\nEXIT or Esc again quits\nwithout saving.", noCopy);
    else
        snprintf(text, sizeof text, "Unsaved edits!\nEXIT or Esc again quits\nwithout saving.\nSAVE keeps the edits.");
    return text;
}

void ask(UnsavedQuestion question)
{
    if (asked == NoUnsavedQuestion)
        snprintf(statusBeforeQuestion, sizeof statusBeforeQuestion, "%s", StatusText);
    asked = question;
    setStatusText("%s", questionText(question));
    RedrawStatusBox();
}

// EXIT and Esc ask the same question, and the next press of either (or
// of the window's close button) answers it; LOAD asks its own.
bool mayDiscard(UnsavedQuestion question, bool editsWouldBeLost)
{
    if (!editsWouldBeLost) {
        DropUnsavedQuestion();
        return true;
    }
    if (asked == question) {
        asked = NoUnsavedQuestion;
        return true;
    }
    ask(question);
    return false;
}

// The button whose next press answers the question asked (Ctrl+R's has
// none).
bool pointerOnAskedButton()
{
    if (asked == RestoreQuestion)
        return false;
    const DIALOG &button = MainDialog[asked == LoadQuestion ? ObjLoadButton : ObjExitButton];
    int x = gui_mouse_x(), y = gui_mouse_y();
    return x >= button.x && x < button.x + button.w && y >= button.y && y < button.y + button.h;
}

void followTitle()
{
    char now[sizeof title];
    if (editedScenario < 0)
        snprintf(now, sizeof now, "thessedit - new scenario%s", unsavedEdits ? " *" : "");
    else
        snprintf(now, sizeof now, "thessedit - scenario %d%s", editedScenario, unsavedEdits ? " *" : "");
    if (strcmp(now, title) == 0)
        return;
    snprintf(title, sizeof title, "%s", now);
    set_window_title(title);
}

}  // namespace

void ScenarioFilesRead(int number)
{
    takeBaseline(number);
    NoteScenarioFileOfModel(number >= 0);
}

void ScenarioFilesWritten(int number)
{
    takeBaseline(number);
    NoteScenarioFileOfModel(false);
    RecoveryCopiesSaved();
}

bool HasUnsavedEdits() { return differsFromBaseline(ScenarioNumber); }

// LOAD keeps the number it reads: a changed "Scen #" alone is not lost.
bool MayLoadScenario() { return mayDiscard(LoadQuestion, differsFromBaseline(baselineNumber)); }
bool MayEndEditor() { return mayDiscard(ExitQuestion, HasUnsavedEdits()); }
bool MayRestoreRecoveryCopy() { return mayDiscard(RestoreQuestion, HasUnsavedEdits()); }
UnsavedQuestion AskedUnsavedQuestion() { return asked; }

void DropUnsavedQuestion()
{
    if (asked == NoUnsavedQuestion)
        return;
    if (strcmp(StatusText, questionText(asked)) == 0) {
        setStatusText("%s", statusBeforeQuestion);
        RedrawStatusBox();
    }
    asked = NoUnsavedQuestion;
}

void NoteMainScreenMouse(int flags)
{
    if (flags & (MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_MIDDLE_DOWN))
        presses.fetch_add(1, std::memory_order_relaxed);
}

// The loop must not sleep with the press waiting for the round.
void NoteCloseButton()
{
    closeButtonPressed.store(true);
    NoteInputTaken();
}

bool CloseButtonPressed() { return closeButtonPressed.exchange(false); }

// A press anywhere but on the button that answers the question is another
// action. The press is counted by the mouse hook as it happens, so none is
// missed however short; where the pointer stands when the round sees it
// tells which button it was for.
void NoticeOtherPresses()
{
    unsigned now = presses.load(std::memory_order_relaxed);
    if (now == seenPresses)
        return;
    seenPresses = now;
    if (asked != NoUnsavedQuestion && !pointerOnAskedButton())
        DropUnsavedQuestion();
}

void FollowUnsavedEdits()
{
    NoticeRecoveryCopyFailures();
    unsigned changes = EditHistoryChanges();
    Clock::time_point now = Clock::now();
    bool pressGoesOn = EditStepOpen() && now - lastFollow >= OpenStepFollowInterval;
    if (!followNeeded && changes == seenHistoryChanges && !pressGoesOn)
        return;
    followNeeded = false;
    seenHistoryChanges = changes;
    lastFollow = now;
    unsavedEdits = HasUnsavedEdits();
    RecoveryCopyFollows(unsavedEdits, unsavedEdits ? &current : nullptr, editedScenario);
    followTitle();
}

// The edits go to the copy now, written before the process ends; nothing
// else of a normal end runs (the library's shutdown may wait forever on a
// lost display).
void EndAsTheSystemAsks(int status, const char *what)
{
    unsavedEdits = HasUnsavedEdits();
    RecoveryCopyFollows(unsavedEdits, unsavedEdits ? &current : nullptr, editedScenario);
    KeepRecoveryCopyNow();
    const char *noCopy = unsavedEdits ? RecoveryCopyMissing() : nullptr;
    if (!unsavedEdits)
        printf("The editor ended on %s, with no unsaved edits.\n", what);
    else if (noCopy)
        printf("The editor ended on %s: its unsaved edits could not be kept (%s).\n", what, noCopy);
    else
        printf("The editor ended on %s: its unsaved edits are kept in %s,\n"
               "and the editor started again in this folder offers them (Ctrl+R restores them).\n",
               what, OwnRecoveryCopy());
    fflush(stdout);
    std::_Exit(status);
}

const char *EditorTitle() { return title; }
