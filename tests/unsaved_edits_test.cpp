// Unsaved edits on the main screen: which actions leave some and which
// none, the title that follows them, and the question EXIT, Esc, the
// window's close button and LOAD ask once before such edits are lost.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// The stock button follows the pointer while the mouse button is reported
// down: one poll is a press let go at once.
int pollsHeld = 0;
// Counts one held poll down per call and then reports the button up, which is what lets the stock
// button's tracking loop end.
int heldForSomePolls() { return pollsHeld > 0 ? (pollsHeld--, 1) : 0; }

// What the next dialog is to change before it closes; null stands for a dialog that changes
// nothing.
void (*dialogEffect)() = nullptr;
// Takes the place of RunModalDialog, so a button that opens a dialog returns at once instead of
// waiting for input. The effect works on the globals directly.
int runDialog(DIALOG *, int)
{
    if (dialogEffect)
        dialogEffect();
    return 0;
}

// A click on an operation button, let go over it; returns what the button
// told the dialog manager.
int clickButton(int object)
{
    DIALOG &button = MainDialog[object];
    mouse_x = button.x + 3;
    mouse_y = button.y + 3;
    // The press is noted and a round is run before the button gets its message, so the main screen
    // sees the press first and can decide whether it drops an open question.
    NoteMainScreenMouse(MOUSE_FLAG_LEFT_DOWN);
    MainScreenRound();
    pollsHeld = 1;
    int result = OperationButtonProc(MSG_CLICK, &button, 0);
    // A second round after the click lets the title and the unsaved state catch up with what the
    // button did.
    MainScreenRound();
    return result;
}

// What the main screen's loop does with a button's answer: a close is
// asked of the main screen's guard.
bool closes(int buttonResult) { return (buttonResult & D_CLOSE) && MayEndEditor(); }

// A press on the map where no tool is chosen: it changes nothing.
void clickMapWithoutTool()
{
    mouse_x = 300;
    mouse_y = 300;
    NoteMainScreenMouse(MOUSE_FLAG_LEFT_DOWN);
    MainScreenRound();
}

// One edit step: a victory hex toggled, as the VICT tool does.
void editVictoryHex()
{
    // The write has to lie between Begin and End: the step is found by comparing the grid with the
    // copy made at Begin, so a change outside the pair could not be undone.
    BeginEditStep("victory hex");
    // A toggle, so a second call puts the cell back as it was. That still makes two steps in the
    // history, though the map equals the one that was read.
    cellAt(2, 3).isVictory ^= 1;
    EndEditStep();
    MainScreenRound();
}

// Adds one to a single header byte; the cast keeps it in a byte, so 255 would become 0.
void changeTurnsInScen() { ScenarioImage[HeaderTurns] = uint8_t(ScenarioImage[HeaderTurns] + 1); }
void changeScenNumber() { ScenarioNumber = 7; }

const char ExitQuestion[] = "Unsaved edits!\nEXIT or Esc again quits\nwithout saving.\nSAVE keeps the edits.";

// Works on real files: demo data is written to a scratch folder and scenario 1 is read from it, so
// LOAD and SAVE run as they do in the editor. The tests with case tables call SetUp and TearDown
// themselves around every case.
class UnsavedEdits : public ::testing::Test {
protected:
    MemoryScreen display;
    ScratchFolder folder;
    int (*stockMouseB)() = nullptr;

    void SetUp() override
    {
        // Set before anything that looks for recovery copies, so that the state folder lies inside
        // the scratch folder and not in the user's own.
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        ASSERT_TRUE(demo::writeDemoData(folder.path));
        ASSERT_EQ(loadEquipment(), 0);
        stockMouseB = gui_mouse_b;
        gui_mouse_b = heldForSomePolls;
        RunModalDialog = runDialog;
        dialogEffect = nullptr;
        ForgetMainScreenKeys();
        ScenarioNumber = 1;
        clearGrid();
        ASSERT_EQ(loadMap(1), 0);
        ASSERT_EQ(LoadScenario(), 0);
        // Loading is no edit. The history is emptied, and then scenario 1 is noted as the one
        // read, which is the state later edits are measured against.
        ClearEditHistory();
        ScenarioFilesRead(1);
        FindRecoveryCopies();
        MainScreenRound();
        // Comes last, so that a test can tell from "start" that nothing has written to the status
        // box since.
        setStatusText("start");
    }
    void TearDown() override
    {
        EndRecovery();
        DropUnsavedQuestion();
        EndTilePicking();
        // An operation button can stay selected after its click, and a click on a selected one
        // clears it instead of acting, so a flag left over would change what the next test's click
        // does.
        for (int object : {ObjLoadButton, ObjSaveButton, ObjExitButton, ObjStrButton, ObjTilesButton})
            MainDialog[object].flags &= ~D_SELECTED;
        EditMode = ModeNone;
        ClearEditHistory();
        RunModalDialog = RunDialog;
        gui_mouse_b = stockMouseB;
        mouse_x = mouse_y = 0;
        unsetenv("XDG_STATE_HOME");
    }
};

TEST_F(UnsavedEdits, WhatLeavesUnsavedEditsAndWhatNone)
{
    struct Case {
        const char *what;
        // A plain function pointer, so the lambdas below cannot capture anything and work through
        // globals and the helpers above.
        void (*act)();
        bool unsaved;
    };
    // Unsaved means that the state differs from what was last read or saved, not that steps exist:
    // two toggles that cancel out leave two steps and still count as saved.
    const Case cases[] = {
        {"nothing done", [] {}, false},
        {"an edit", [] { editVictoryHex(); }, true},
        {"an edit undone", [] { editVictoryHex(); pressMainScreenKey(KEY_Z, KB_CTRL_FLAG); }, false},
        {"an edit undone and redone",
         [] { editVictoryHex(); pressMainScreenKey(KEY_Z, KB_CTRL_FLAG); pressMainScreenKey(KEY_Y, KB_CTRL_FLAG); }, true},
        {"an edit, then an edit that takes it back", [] { editVictoryHex(); editVictoryHex(); }, false},
        {"an edit saved", [] { editVictoryHex(); clickButton(ObjSaveButton); }, false},
        {"an edit saved, then undone", [] { editVictoryHex(); clickButton(ObjSaveButton); clickButton(ObjSaveButton);
             // The undo brings back the map as it was read, but SAVE has since made the edited map
             // the saved one, so the two differ again.
             pressMainScreenKey(KEY_Z, KB_CTRL_FLAG); }, true},
        {"an edit whose SAVE failed",
         [] { editVictoryHex(); failNextGameFileWrites(1); clickButton(ObjSaveButton); failNextGameFileWrites(0); },
         true},
        {"an edit, then LOAD asked and pressed again",
         [] { editVictoryHex(); clickButton(ObjLoadButton); clickButton(ObjLoadButton); }, false},
        {"an edit, then a LOAD that failed",
         [] { editVictoryHex(); ScenarioNumber = 9; clickButton(ObjLoadButton); clickButton(ObjLoadButton); }, true},
        {"SCEN's Done with a change", [] { dialogEffect = changeTurnsInScen; clickButton(ObjScenButton); }, true},
        {"SCEN's Done without a change", [] { dialogEffect = nullptr; clickButton(ObjScenButton); }, false},
        {"SCEN's Cancel after a change inside", [] {
             // The header byte goes up and comes down again inside the dialog, so it ends where it
             // began and nothing counts as edited.
             dialogEffect = [] { changeTurnsInScen(); ScenarioImage[HeaderTurns]--; };
             clickButton(ObjScenButton); }, false},
        {"\"Scen #\" changed in SCEN", [] { dialogEffect = changeScenNumber; clickButton(ObjScenButton); }, true},
        {"the tile set laid over the map", [] { tileCount = 40; clickButton(ObjTilesButton); }, false},
        {"an edit saved with Ctrl+S", [] { editVictoryHex(); pressMainScreenKey(KEY_S, KB_CTRL_FLAG); }, false},
        {"a new map", [] { MakeNewMap(20, 16); MainScreenRound(); }, true},
        {"a new map undone", [] { MakeNewMap(20, 16); pressMainScreenKey(KEY_Z, KB_CTRL_FLAG); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.act();
        EXPECT_EQ(HasUnsavedEdits(), c.unsaved);
        std::string title = EditorTitle();
        // 21 is the length of the prefix up to the scenario's number. The number itself is left
        // open, as SAVE changes it.
        EXPECT_EQ(title.substr(0, 21), "thessedit - scenario ");
        // The star has to be there exactly when edits are unsaved, so a star too many fails as
        // well as a missing one. The size check keeps substr from starting outside the string.
        EXPECT_EQ(title.size() > 2 && title.substr(title.size() - 2) == " *", c.unsaved) << title;
        TearDown();
    }
}

// A scenario the reader takes but SAVE could not write as it is: 255
// deployment entries with no closing entry are 255 deployment hexes, one
// more than a file holds. Read, it has no unsaved edits; its first edit
// makes some, with the title's mark, a recovery copy and the question.
TEST_F(UnsavedEdits, AScenarioSaveCannotWriteAsReadCountsAsUnsavedFromItsFirstEdit)
{
    std::vector<uint8_t> file = readBytes("Game001.scn");
    const size_t entries = ScenarioHeaderSize + 2;
    size_t resources = entries + 4 * file[HeaderDeploymentCount];
    std::vector<uint8_t> unsavable(file.begin(), file.begin() + ScenarioHeaderSize);
    unsavable.insert(unsavable.end(), {255, 0});
    for (int hex = 0; hex < 255; hex++)
        unsavable.insert(unsavable.end(), {uint8_t(hex % 40), 0, uint8_t(hex / 40), 0});
    unsavable.insert(unsavable.end(), file.begin() + long(resources), file.end());
    ASSERT_TRUE(writeBytes("Game001.scn", unsavable));
    clearGrid();
    ASSERT_EQ(loadMap(1), 0);
    ASSERT_EQ(LoadScenario(), 0);
    ASSERT_EQ(countDeploymentHexes(), 255);
    ClearEditHistory();
    ScenarioFilesRead(1);
    MainScreenRound();
    EXPECT_FALSE(HasUnsavedEdits());
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 1");

    editVictoryHex();
    EXPECT_TRUE(HasUnsavedEdits());
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 1 *");
    flushBackgroundFiles();
    EXPECT_TRUE(fileExists(OwnRecoveryCopy()));
    EXPECT_EQ(pressMainScreenKey(KEY_ESC), RoundBusy);
    EXPECT_STREQ(StatusText, ExitQuestion);
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_FALSE(HasUnsavedEdits());
}

TEST_F(UnsavedEdits, TheTitleNamesWhatWasReadOrSaved)
{
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 1");
    editVictoryHex();
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 1 *");
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 1");
    // Brings the edit back, so that the SAVE has something to write and must also take the star
    // away.
    pressMainScreenKey(KEY_Y, KB_CTRL_FLAG);
    clickButton(ObjSaveButton);
    EXPECT_STREQ(EditorTitle(), "thessedit - scenario 0");  // SAVE writes scenario 0
    // With -1 there is no scenario that was read, and the title has no number to show.
    ScenarioFilesRead(-1);
    MainScreenRound();
    EXPECT_STREQ(EditorTitle(), "thessedit - new scenario");
}

TEST_F(UnsavedEdits, WithoutUnsavedEditsEveryWayOutEndsAtOnce)
{
    EXPECT_TRUE(closes(clickButton(ObjExitButton)));
    EXPECT_EQ(pressMainScreenKey(KEY_ESC), RoundClose);
    NoteCloseButton();
    EXPECT_EQ(MainScreenRound(), RoundClose);
    EXPECT_STREQ(StatusText, "start");
}

// Every way out asks once with unsaved edits; the next EXIT, Esc or close
// ends the editor when nothing else came between, and anything else drops
// the question.
TEST_F(UnsavedEdits, WithUnsavedEditsTheFirstWayOutAsksAndTheNextEnds)
{
    enum Way { Exit, Esc, Close, KeyOfExit, OtherButton, MapPress, Undo, Redo };
    struct Case {
        const char *what;
        std::vector<Way> ways;  // all but the last keep the editor running
    };
    const Case cases[] = {
        {"EXIT, EXIT", {Exit, Exit}},
        {"Esc, Esc", {Esc, Esc}},
        {"EXIT, Esc", {Exit, Esc}},
        {"Esc, the close button", {Esc, Close}},
        {"the close button, EXIT", {Close, Exit}},
        {"Enter on EXIT, Enter on EXIT", {KeyOfExit, KeyOfExit}},
        {"EXIT, a press on the map, EXIT, EXIT", {Exit, MapPress, Exit, Exit}},
        {"Esc, STR, Esc, Esc", {Esc, OtherButton, Esc, Esc}},
        {"Esc, Ctrl+Z and Ctrl+Y, Esc, Esc", {Esc, Undo, Redo, Esc, Esc}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        editVictoryHex();
        int left = int(c.ways.size());
        for (Way way : c.ways) {
            bool ends = false;
            switch (way) {
            case Exit: ends = closes(clickButton(ObjExitButton)); break;
            case KeyOfExit: ends = closes(OperationButtonProc(MSG_KEY, &MainDialog[ObjExitButton], 0)); break;
            case Esc: ends = pressMainScreenKey(KEY_ESC) == RoundClose; break;
            case Close: NoteCloseButton(); ends = MainScreenRound() == RoundClose; break;
            case OtherButton: clickButton(ObjStrButton); clickButton(ObjStrButton); break;
            case MapPress: clickMapWithoutTool(); break;
            case Undo: pressMainScreenKey(KEY_Z, KB_CTRL_FLAG); break;
            case Redo: pressMainScreenKey(KEY_Y, KB_CTRL_FLAG); break;
            }
            bool asking = way == Exit || way == Esc || way == Close || way == KeyOfExit;
            if (--left == 0) {
                EXPECT_TRUE(ends) << "the last way out did not end the editor";
                continue;
            }
            EXPECT_FALSE(ends);
            if (asking) {
                EXPECT_STREQ(StatusText, ExitQuestion);
            }
        }
        EXPECT_TRUE(HasUnsavedEdits());
        TearDown();
    }
}

TEST_F(UnsavedEdits, AQuestionDroppedGivesTheStatusBoxBack)
{
    editVictoryHex();
    setStatusText("Victory hexes: 4");
    pressMainScreenKey(KEY_ESC);
    EXPECT_STREQ(StatusText, ExitQuestion);
    clickMapWithoutTool();
    EXPECT_STREQ(StatusText, "Victory hexes: 4");
    // A press on EXIT itself answers it: it is no other action.
    EXPECT_FALSE(closes(clickButton(ObjExitButton)));
    mouse_x = MainDialog[ObjExitButton].x + 3;
    mouse_y = MainDialog[ObjExitButton].y + 3;
    NoteMainScreenMouse(MOUSE_FLAG_LEFT_DOWN);
    MainScreenRound();
    EXPECT_STREQ(StatusText, ExitQuestion);
    EXPECT_EQ(pressMainScreenKey(KEY_ESC), RoundClose);
}

TEST_F(UnsavedEdits, LoadAsksBeforeItReadsOverUnsavedEdits)
{
    editVictoryHex();
    MapGrid edited = mapGrid;
    clickButton(ObjLoadButton);
    EXPECT_STREQ(StatusText, "Unsaved edits!\nLOAD again reads 1\nwithout saving.\nSAVE keeps the edits.");
    EXPECT_TRUE(sameGrid(mapGrid, edited));
    // Asking must leave the history alone as well, so that the edit can still be undone if the
    // user decides against LOAD.
    EXPECT_EQ(UndoableEditSteps(), 1);
    EXPECT_FALSE(MainDialog[ObjLoadButton].flags & D_SELECTED);  // so the next click reads

    clickButton(ObjLoadButton);
    EXPECT_STREQ(StatusText, "Scenario 1 Loaded\nPick an Operation");
    EXPECT_FALSE(HasUnsavedEdits());
    clickButton(ObjLoadButton);  // clears LOAD

    // A changed "Scen #" alone is kept by LOAD, which reads at once.
    dialogEffect = [] { ScenarioNumber = 9; };
    clickButton(ObjScenButton);
    EXPECT_TRUE(HasUnsavedEdits());
    clickButton(ObjLoadButton);
    // The demo data has no scenario 9, so the failed read proves that this single click went
    // straight to the files instead of asking first.
    EXPECT_NE(std::string(StatusText).find("Scenario 9 not loaded"), std::string::npos) << StatusText;
}

}  // namespace
