// Undo and redo on the main screen: presses on the map window become steps
// that end at the release, the keys undo and redo them, the tile set never
// leaks into the map, the scenario dialog's Done is a step, and LOAD starts
// a fresh history.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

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

int buttonsHeld = 0;
int heldButtons() { return buttonsHeld; }

// The pointer inside hex (column, row), the view at its origin.
void pointAt(int column, int row)
{
    mouse_x = 8 + column * 45 + 20;
    mouse_y = 54 + (column % 2) * 25 + row * 50 + 20;
}

void sendToMap(int msg)
{
    DIALOG &map = MainDialog[ObjMapWindow];
    map.proc(msg, &map, 0);
}

// The dialog manager's messages for a press over these hexes, dragged from
// one to the next, and the release.
void drag(std::initializer_list<HexPosition> hexes, int buttons = 1)
{
    buttonsHeld = buttons;
    mouse_b = buttons;
    for (HexPosition hex : hexes) {
        pointAt(hex.column, hex.row);
        sendToMap(MSG_IDLE);
        sendToMap(MSG_CLICK);
    }
    buttonsHeld = 0;
    mouse_b = 0;
    MainScreenRound();
}

// The keyboard hook's answer to a key typed with these modifiers held while
// the main screen is in front: 0 when it took the key.
int typeKey(int scancode, int shifts, int ascii = 0)
{
    DIALOG *front = active_dialog;
    active_dialog = MainDialog;
    key_shifts = shifts;
    int passed = TakeMainScreenKey(ascii, &scancode);
    key_shifts = 0;
    active_dialog = front;
    return passed;
}

// A key with Ctrl (and these other modifiers) held, taken by the hook and
// acted on in the main screen's next round, when every modifier is up
// again.
void pressKey(int scancode, int shifts)
{
    int ascii = scancode == KEY_Z ? 26 : scancode == KEY_Y ? 25 : 0;
    EXPECT_EQ(typeKey(scancode, shifts, ascii), 0);
    EXPECT_EQ(MainScreenRound(), RoundBusy);
}

DIALOG *dialogToRun = nullptr;
void (*dialogEffect)() = nullptr;
int runDialog(DIALOG *dialog, int)
{
    dialogToRun = dialog;
    if (dialogEffect)
        dialogEffect();
    return 0;
}

class UndoKeys : public ::testing::Test {
protected:
    MemoryScreen display;
    int (*stockMouseB)() = nullptr;
    MapGrid gridBefore;

    void SetUp() override
    {
        stockMouseB = gui_mouse_b;
        gui_mouse_b = heldButtons;
        RunModalDialog = runDialog;
        dialogEffect = nullptr;
        freshMap(20, 20);
        for (int column = 0; column < 20; column++)
            for (int row = 0; row < 20; row++)
                cellAt(column, row).tileIndex = int16_t(500 + column * 20 + row);
        tileCount = 40;
        ViewOrigin = {0, 0};
        MapLayer = LayerGround;
        EditMode = ModeNone;
        TilePickBackup.held = false;
        ClearEditHistory();
        ForgetMainScreenKeys();
        gridBefore = mapGrid;
    }
    void TearDown() override
    {
        EndTilePicking();
        EditMode = ModeNone;
        MainDialog[ObjTilesButton].flags &= ~D_SELECTED;
        ClearEditHistory();
        RunModalDialog = RunDialog;
        gui_mouse_b = stockMouseB;
        mouse_x = mouse_y = mouse_b = 0;
    }
};

TEST_F(UndoKeys, APressIsOneStepUntilItsReleaseAndTheKeysUndoAndRedoIt)
{
    EditMode = ModeVictory;
    drag({{2, 3}, {2, 3}, {3, 3}, {4, 3}});
    drag({{7, 1}});
    const MapGrid afterBoth = mapGrid;
    EXPECT_EQ(UndoableEditSteps(), 2);

    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Undone: victory hex 7, 1");
    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Undone: victory hex 2, 3\nand 2 more hexes");
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Nothing to undo");

    pressKey(KEY_Y, KB_CTRL_FLAG);
    EXPECT_EQ(countVictoryHexes(), 3);
    pressKey(KEY_Z, KB_CTRL_FLAG | KB_SHIFT_FLAG);
    EXPECT_STREQ(StatusText, "Redone: victory hex 7, 1");
    EXPECT_TRUE(sameGrid(mapGrid, afterBoth));
    EXPECT_EQ(EditMode, ModeVictory);  // the mode goes on
}

TEST_F(UndoKeys, OtherKeysAndClicksWithoutAToolAreNoSteps)
{
    EXPECT_EQ(typeKey(KEY_Z, 0, 'z'), 'z');
    EXPECT_EQ(typeKey(KEY_Z, KB_SHIFT_FLAG, 'Z'), 'Z');
    EXPECT_EQ(typeKey(KEY_Z, KB_CTRL_FLAG | KB_ALT_FLAG, 26), 26);
    // In any other dialog the keys are typed as they are.
    int scancode = KEY_Z;
    key_shifts = KB_CTRL_FLAG;
    EXPECT_EQ(TakeMainScreenKey(26, &scancode), 26);
    key_shifts = 0;
    EXPECT_EQ(MainScreenRound(), RoundIdle);
    drag({{2, 3}});  // ModeNone
    EXPECT_EQ(UndoableEditSteps(), 0);
}

TEST_F(UndoKeys, TheTileSetNeverEntersTheHistory)
{
    // A tile pick changes only the brush; undoing it gives the old tile number back.
    snprintf(TerrainBrush.tileText, BrushTextSize, "%s", "9");
    EditMode = ModeTiles;
    MainDialog[ObjTilesButton].flags |= D_SELECTED;
    LayTileSet();
    drag({{5, 2}});
    EXPECT_STREQ(TerrainBrush.tileText, "37");
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(TerrainBrush.tileText, "9");
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));

    // Undo while the tile set lies over the map takes it away first.
    EditMode = ModeTerrain;
    drag({{1, 1}});
    EditMode = ModeTiles;
    LayTileSet();
    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_FALSE(TilePickBackup.held);
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
}

TEST_F(UndoKeys, TheScenarioDialogsDoneIsAStepAndCancelNone)
{
    ScenarioImage[HeaderTurns] = 20;
    dialogEffect = [] { ScenarioImage[HeaderTurns] = 33; };
    DIALOG &scen = MainDialog[ObjScenButton];
    OperationButtonProc(MSG_CLICK, &scen, 0);
    EXPECT_EQ(dialogToRun, ScenarioDialog);
    dialogEffect = nullptr;  // Cancel
    OperationButtonProc(MSG_CLICK, &scen, 0);
    EXPECT_EQ(UndoableEditSteps(), 1);

    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(ScenarioImage[HeaderTurns], 20);
    EXPECT_STREQ(StatusText, "Undone: scenario settings");
}

TEST_F(UndoKeys, LoadStartsAFreshHistoryAndAFailedLoadKeepsIt)
{
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ASSERT_EQ(loadEquipment(), 0);
    EditMode = ModeVictory;
    drag({{2, 3}});
    EditMode = ModeNone;
    DIALOG &load = MainDialog[ObjLoadButton];

    ScenarioNumber = 9;  // no such files
    OperationButtonProc(MSG_CLICK, &load, 0);
    load.flags &= ~D_SELECTED;
    EXPECT_EQ(UndoableEditSteps(), 1);

    ScenarioNumber = 1;
    OperationButtonProc(MSG_CLICK, &load, 0);
    load.flags &= ~D_SELECTED;
    EXPECT_EQ(UndoableEditSteps(), 0);
    pressKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Nothing to undo");
    ScenarioNumber = 0;
}

}  // namespace
