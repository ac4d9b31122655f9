// Unsaved edits: what the files read or written last hold, whether the model
// differs from it, the question EXIT, Esc, the window's close button and
// LOAD ask before such edits would be lost, and the window's title, which
// names the scenario and marks unsaved edits. What SAVE would write now is
// compared with what it wrote (or would have written right after the last
// read), so an edit undone again, or a dialog cancelled, leaves none.
#include "shell/shell.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// What the files read or written last hold, as SAVE would write them.
ScenarioFiles baseline;
bool baselineKnown = false;  // before start-up's read there is nothing to lose
int baselineNumber = 0;      // ScenarioNumber when it was taken
int editedScenario = -1;     // the number the title names, -1 for none

ScenarioFiles current;       // what SAVE would write now, when currentBuilt
bool currentBuilt = false;

// The title and the recovery copy follow the model when the history moved
// or files were read or written.
unsigned seenHistoryChanges = 0;
bool followNeeded = true;
bool unsavedEdits = false;
char title[64] = "";

enum Question { NoQuestion, QuestionExit, QuestionLoad };
Question asked = NoQuestion;
char statusBeforeQuestion[TextBufferSize];

std::atomic<unsigned> presses{0};
unsigned seenPresses = 0;
std::atomic<bool> closeButtonPressed{false};

// While the tile set lies over the map its tiles are no edit: the files are
// built from the tiles it covers.
bool buildFilesUnderTileSet(ScenarioFiles &files)
{
    if (!TilePickBackup.held)
        return BuildScenarioFiles(files);
    enum { MostTiles = sizeof TilePickBackup.tileIndex / sizeof TilePickBackup.tileIndex[0] };
    int16_t laid[MostTiles];
    int count = TilePickBackup.count < 0 ? 0 : TilePickBackup.count > MostTiles ? MostTiles : TilePickBackup.count;
    for (int tile = 0; tile < count; tile++) {
        HexCell &cell = cellAt(TileSetHex(tile).column, TileSetHex(tile).row);
        laid[tile] = cell.tileIndex;
        cell.tileIndex = TilePickBackup.tileIndex[tile];
    }
    bool built = BuildScenarioFiles(files);
    for (int tile = 0; tile < count; tile++)
        cellAt(TileSetHex(tile).column, TileSetHex(tile).row).tileIndex = laid[tile];
    return built;
}

// Whether the model, with ScenarioNumber taken as number, differs from the
// baseline. A model the format cannot hold (SAVE would refuse it) is
// unsaved too.
bool differsFromBaseline(int number)
{
    if (!baselineKnown)
        return false;
    int shown = ScenarioNumber;
    ScenarioNumber = number;
    currentBuilt = buildFilesUnderTileSet(current);
    ScenarioNumber = shown;
    return !currentBuilt || !SameScenarioFiles(current, baseline);
}

void takeBaseline(int number)
{
    baselineKnown = buildFilesUnderTileSet(baseline);
    baselineNumber = ScenarioNumber;
    editedScenario = number;
    followNeeded = true;
}

const char *questionText(Question question)
{
    static char text[TextBufferSize];
    if (question == QuestionLoad)
        snprintf(text, sizeof text, "Unsaved edits!\nLOAD again reads %d\nwithout saving.\nSAVE keeps the edits.",
                 ScenarioNumber);
    else
        snprintf(text, sizeof text, "Unsaved edits!\nEXIT or Esc again quits\nwithout saving.\nSAVE keeps the edits.");
    return text;
}

void ask(Question question)
{
    if (asked == NoQuestion)
        snprintf(statusBeforeQuestion, sizeof statusBeforeQuestion, "%s", StatusText);
    asked = question;
    setStatusText("%s", questionText(question));
    RedrawStatusBox();
}

// EXIT and Esc ask the same question, and the next press of either (or
// of the window's close button) answers it; LOAD asks its own.
bool mayDiscard(Question question, bool editsWouldBeLost)
{
    if (!editsWouldBeLost) {
        DropUnsavedQuestion();
        return true;
    }
    if (asked == question) {
        asked = NoQuestion;
        return true;
    }
    ask(question);
    return false;
}

// The button whose next press answers the question asked.
bool pointerOnAskedButton()
{
    const DIALOG &button = MainDialog[asked == QuestionLoad ? ObjLoadButton : ObjExitButton];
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
}

bool HasUnsavedEdits() { return differsFromBaseline(ScenarioNumber); }

// LOAD keeps the number it reads: a changed "Scen #" alone is not lost.
bool MayLoadScenario() { return mayDiscard(QuestionLoad, differsFromBaseline(baselineNumber)); }
bool MayEndEditor() { return mayDiscard(QuestionExit, HasUnsavedEdits()); }

void DropUnsavedQuestion()
{
    if (asked == NoQuestion)
        return;
    if (strcmp(StatusText, questionText(asked)) == 0) {
        setStatusText("%s", statusBeforeQuestion);
        RedrawStatusBox();
    }
    asked = NoQuestion;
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
    if (asked != NoQuestion && !pointerOnAskedButton())
        DropUnsavedQuestion();
}

void FollowUnsavedEdits()
{
    unsigned changes = EditHistoryChanges();
    if (!followNeeded && changes == seenHistoryChanges)
        return;
    followNeeded = false;
    seenHistoryChanges = changes;
    unsavedEdits = HasUnsavedEdits();
    RecoveryCopyFollows(unsavedEdits, unsavedEdits && currentBuilt ? &current : nullptr, editedScenario);
    followTitle();
}

const char *EditorTitle() { return title; }
