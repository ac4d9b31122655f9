// Ctrl+N and Ctrl+M on the main screen: their forms start with the map's
// values and the focus in the first field, Done keeps them open on a value
// that cannot be taken and says why, a valid Done makes the new map or the
// resize as one step that undo takes back whole (size, scroll limits, view,
// units, markers), Cancel changes nothing, and what was made saves and
// loads again to the same map.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <functional>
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

// What the stand-in for the dialog loop does with the form it is given.
std::function<int(DIALOG *, int)> formUser;
// Reset by SetUp, so a count of 0 proves that a key opened no form and 2 that two keys each opened
// one.
int formsRun = 0;
// Takes the place of RunModalDialog. The test's formUser works on the form as a user would and
// returns the index of the object that closed it, or -1 for Esc. With no formUser set the form
// ends as if Esc had been pressed.
int runForm(DIALOG *dialog, int focus)
{
    formsRun++;
    EXPECT_EQ(dialog, NumberFormDialog);
    return formUser ? formUser(dialog, focus) : -1;
}

// A field takes two entries of the form, so the texts lie two apart: field 2 is at FormFirstField
// + 4.
char *fieldText(int field) { return static_cast<char *>(NumberFormDialog[FormFirstField + 2 * field].dp); }

// Writes straight into the field buffers, past the edit fields' own key handling, so a test can
// enter texts such as "2x" or "". Fields beyond the end of the list keep the text they had.
void typeInto(const std::vector<std::string> &texts)
{
    for (size_t field = 0; field < texts.size(); field++)
        snprintf(fieldText(int(field)), FormTextSize, "%s", texts[field].c_str());
}

// Done pressed (Enter in a field presses it too): true when it closed the form.
bool pressDone()
{
    DIALOG &done = NumberFormDialog[FormDone];
    // D_CLOSE in the result is what would end a running dialog. Here the bit is just read, so the
    // same form can be filled in and pressed again after a refusal.
    return (done.proc(MSG_KEY, &done, 0) & D_CLOSE) != 0;
}

std::string formMessage() { return static_cast<const char *>(NumberFormDialog[FormMessage].dp); }

// Plays Ctrl plus a key on the main screen: the key is handed over with MainDialog active and Ctrl
// held, both are put back, and then one round of the main screen runs. Callers look at the result
// after both calls.
void pressKey(int scancode)
{
    DIALOG *front = active_dialog;
    active_dialog = MainDialog;
    key_shifts = KB_CTRL_FLAG;
    int scan = scancode;
    EXPECT_EQ(TakeMainScreenKey(0, &scan), 0);
    key_shifts = 0;
    active_dialog = front;
    EXPECT_EQ(MainScreenRound(), RoundBusy);
}

// A copy by value of what undo and redo must restore. StatusText and the number of undo steps are
// not in it, so tests check those separately.
struct EditorState {
    MapGrid grid;
    UnitTable units;
    int maxLeft, maxTop;
    ViewPosition view;
    // The members maxLeft and maxTop hide the globals of the same name here, hence the :: before
    // them.
    static EditorState now() { return {mapGrid, unitTable, ::maxLeft, ::maxTop, ViewOrigin}; }
};

void expectState(const EditorState &expected)
{
    EXPECT_TRUE(sameGrid(mapGrid, expected.grid));
    EXPECT_TRUE(sameUnits(unitTable, expected.units));
    EXPECT_EQ(maxLeft, expected.maxLeft);
    EXPECT_EQ(maxTop, expected.maxTop);
    EXPECT_EQ(ViewOrigin.left, expected.view.left);
    EXPECT_EQ(ViewOrigin.top, expected.view.top);
}

// The unit and its hex must refer to each other: the slot holds the position, the hex the index
// that appendUnit returned. Units are numbered in the order of the calls.
void placeGroundUnit(int column, int row, int equipment)
{
    UnitSlot slot = {};
    slot.equipment = int16_t(equipment);
    slot.x = int16_t(column);
    slot.y = int16_t(row);
    slot.strength = 10;
    cellAt(column, row).groundUnit = int16_t(appendUnit(slot));
}

class MapSizeKeys : public ::testing::Test {
protected:
    MemoryScreen display;

    void SetUp() override
    {
        RunModalDialog = runForm;
        formUser = nullptr;
        formsRun = 0;
        freshMap(20, 20);
        // Gives each hex its own number, so a moved hex can be recognised: column 0, row 1 has
        // tile 1, column 1, row 0 has tile 20.
        for (int column = 0; column < 20; column++)
            for (int row = 0; row < 20; row++)
                cellAt(column, row).tileIndex = int16_t(column * 20 + row);
        cellAt(1, 1).isVictory = 1;
        cellAt(19, 2).isDeployment = 1;
        // The second of the three units stands in the far corner. A resize that cuts it off must
        // close the gap, which moves the third from slot 2 to slot 1.
        placeGroundUnit(0, 5, 3);
        placeGroundUnit(19, 19, 4);
        placeGroundUnit(6, 6, 5);
        SetScrollLimitsOfMap();
        ViewOrigin = {6, 9};
        snprintf(TerrainBrush.typeText, BrushTextSize, "%s", "2");
        snprintf(TerrainBrush.tileText, BrushTextSize, "%s", "31");
        EditMode = ModeNone;
        // Cleared after the map is built, so that UndoableEditSteps counts from 0 in each test.
        ClearEditHistory();
        ForgetMainScreenKeys();
    }
    void TearDown() override
    {
        ClearEditHistory();
        RunModalDialog = RunDialog;
        formUser = nullptr;
        snprintf(TerrainBrush.typeText, BrushTextSize, "%s", "0");
        snprintf(TerrainBrush.tileText, BrushTextSize, "%s", "0");
    }
};

TEST_F(MapSizeKeys, NewMapStaysOpenOnBadSizesAndItsDoneIsOneStep)
{
    const EditorState before = EditorState::now();
    formUser = [](DIALOG *dialog, int focus) {
        EXPECT_EQ(focus, FormFirstField);
        EXPECT_STREQ(static_cast<const char *>(dialog[FormTitle].dp), "New map");
        EXPECT_STREQ(fieldText(0), "20");
        EXPECT_STREQ(fieldText(1), "20");
        EXPECT_TRUE(dialog[FormFirstField + 4].flags & D_HIDDEN);  // two fields only
        struct Bad {
            std::vector<std::string> texts;
            const char *message;
        };
        // Just the first entry needs its type named; the list's type is deduced from it. The
        // values lie just outside 1 to 71 and 1 to 54, or are no whole number.
        for (const Bad &bad : {Bad{{"0", "20"}, "Width: a number from 1 to 71"},
                               {{"72", "20"}, "Width: a number from 1 to 71"},
                               {{"", "20"}, "Width: a number from 1 to 71"},
                               {{"2x", "20"}, "Width: a number from 1 to 71"},
                               {{"30", "55"}, "Height: a number from 1 to 54"},
                               {{"30", "-1"}, "Height: a number from 1 to 54"}}) {
            typeInto(bad.texts);
            EXPECT_FALSE(pressDone()) << bad.texts[0] << " x " << bad.texts[1];
            EXPECT_EQ(formMessage(), bad.message);
            EXPECT_EQ(mapGrid.width, 20);  // nothing changes until a valid Done
        }
        // Spaces before or after a number are accepted, and the message of the last refusal is
        // gone after a valid Done.
        typeInto({" 30", "20 "});
        EXPECT_TRUE(pressDone());
        EXPECT_EQ(formMessage(), "");
        return FormDone;
    };
    pressKey(KEY_N);
    ASSERT_EQ(formsRun, 1);
    EXPECT_EQ(mapGrid.width, 30);
    EXPECT_EQ(mapGrid.height, 20);
    EXPECT_EQ(unitTable.unitCount, 0);
    EXPECT_EQ(countVictoryHexes() + countDeploymentHexes(), 0);
    EXPECT_EQ(maxLeft, 30 - 13);
    EXPECT_EQ(maxTop, 20 - 8);
    // The old view at 6, 9 would still fit the new limits 17 and 12; a new map starts at the
    // origin all the same.
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    EXPECT_TRUE(sameCell(cellAt(29, 19), BrushPaintedHex()));
    EXPECT_EQ(cellAt(29, 19).terrainType, 2);
    EXPECT_EQ(cellAt(29, 19).tileIndex, 31);
    EXPECT_STREQ(StatusText, "New map 30 x 20");
    // The six refused presses of Done add no steps of their own.
    EXPECT_EQ(UndoableEditSteps(), 1);
    const EditorState made = EditorState::now();

    pressKey(KEY_Z);
    expectState(before);
    EXPECT_STREQ(StatusText, "Undone: new map");
    pressKey(KEY_Y);
    expectState(made);
}

TEST_F(MapSizeKeys, MapSizeRefusesOddLeftAndLosingTheMapThenMovesEverythingAsOneStep)
{
    const EditorState before = EditorState::now();
    formUser = [](DIALOG *dialog, int) {
        EXPECT_STREQ(static_cast<const char *>(dialog[FormTitle].dp), "Map size");
        EXPECT_STREQ(fieldText(0), "20");
        EXPECT_STREQ(fieldText(1), "20");
        EXPECT_STREQ(fieldText(2), "0");
        EXPECT_STREQ(fieldText(3), "0");
        struct Bad {
            std::vector<std::string> texts;
            const char *message;
        };
        // Both signs of an odd Left are tried. Left -20 is even but sends old columns 0 to 19 to
        // -20 to -1; Top 5 puts old row 0 on row 5 of a map whose rows end at 4.
        for (const Bad &bad : {Bad{{"22", "20", "1", "0"}, "Left must be even: odd\ncolumns lie half a hex lower"},
                               {{"22", "20", "-3", "0"}, "Left must be even: odd\ncolumns lie half a hex lower"},
                               {{"22", "20", "-20", "0"}, "Left and Top would remove\nthe whole map"},
                               {{"22", "5", "0", "5"}, "Left and Top would remove\nthe whole map"},
                               {{"22", "20", "x", "0"}, "Left must be a number"},
                               {{"22", "20", "0", ""}, "Top must be a number"},
                               {{"99", "20", "0", "0"}, "Width: a number from 1 to 71"}}) {
            typeInto(bad.texts);
            EXPECT_FALSE(pressDone()) << bad.message;
            EXPECT_EQ(formMessage(), bad.message);
            EXPECT_EQ(mapGrid.width, 20);
        }
        // Two columns more at the left, the top row cut, the rest at the right and bottom.
        typeInto({"18", "22", "2", "-1"});
        EXPECT_TRUE(pressDone());
        return FormDone;
    };
    pressKey(KEY_M);
    EXPECT_EQ(mapGrid.width, 18);
    EXPECT_EQ(mapGrid.height, 22);
    EXPECT_EQ(cellAt(2, 0).tileIndex, 1);  // old hex 0, 1
    // The victory hex was at 1, 1: two columns right and one row up.
    EXPECT_EQ(cellAt(3, 0).isVictory, 1);
    EXPECT_TRUE(sameCell(cellAt(0, 0), BrushPaintedHex()));
    // Column 17, row 21 would be old hex 15, 22, below the old last row 19, so it is new.
    EXPECT_TRUE(sameCell(cellAt(17, 21), BrushPaintedHex()));
    // The unit at 19, 19 and the deployment hex at 19, 2 fell off the right edge.
    ASSERT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(cellAt(2, 4).groundUnit, 0);
    EXPECT_EQ(unitAt(0).x, 2);
    EXPECT_EQ(unitAt(0).y, 4);
    // Old slot 2 at 6, 6, now slot 1: the hex's reference has to follow the closed-up table.
    EXPECT_EQ(cellAt(8, 5).groundUnit, 1);
    EXPECT_EQ(unitAt(1).equipment, 5);
    EXPECT_EQ(countDeploymentHexes(), 0);
    EXPECT_STREQ(StatusText, "Map 20 x 20 -> 18 x 22\nLeft +2, Top -1\n1 unit lost\n1 deployment hex lost");
    // The view moves with the hexes it showed, as far as the new size lets it.
    EXPECT_EQ(ViewOrigin.left, 6);
    EXPECT_EQ(ViewOrigin.top, 8);
    // Left would be 6 + 2 = 8, but the limit is now 5. The view stops at 6, the limit rounded up
    // to an even column. Top 9 - 1 = 8 is within its limit of 14.
    EXPECT_EQ(maxLeft, 18 - 13);
    const EditorState resized = EditorState::now();

    pressKey(KEY_Z);
    expectState(before);
    pressKey(KEY_Y);
    expectState(resized);
    // Redo brings the one step back rather than adding another.
    EXPECT_EQ(UndoableEditSteps(), 1);
}

TEST_F(MapSizeKeys, CancelOrEscChangesNothingAndIsNoStep)
{
    const EditorState before = EditorState::now();
    snprintf(StatusText, sizeof StatusText, "%s", "Pick an Operation");
    formUser = [](DIALOG *dialog, int) {
        // These sizes are valid, so it is the way the form closes that keeps the map unchanged.
        typeInto({"5", "5"});
        DIALOG &cancel = dialog[FormCancel];
        EXPECT_TRUE(cancel.proc(MSG_KEY, &cancel, 0) & D_CLOSE);
        return FormCancel;
    };
    pressKey(KEY_N);
    formUser = [](DIALOG *, int) {
        typeInto({"5", "5", "0", "0"});
        return -1;  // Esc
    };
    pressKey(KEY_M);
    // The checks inside formUser run just when a form opens; without this count the test would
    // pass if neither key did anything.
    EXPECT_EQ(formsRun, 2);
    expectState(before);
    EXPECT_EQ(UndoableEditSteps(), 0);
    EXPECT_STREQ(StatusText, "Pick an Operation");
}

TEST_F(MapSizeKeys, WithoutAMapNewMapStartsAtFortyByThirtyAndMapSizeSaysWhy)
{
    freshMap(0, 0);
    pressKey(KEY_M);
    // The key is answered with a message alone, since there are no hexes a resize could keep.
    EXPECT_EQ(formsRun, 0);
    EXPECT_STREQ(StatusText, "No map to resize:\nCtrl+N makes a new one");
    formUser = [](DIALOG *, int) {
        EXPECT_STREQ(fieldText(0), "40");
        EXPECT_STREQ(fieldText(1), "30");
        EXPECT_TRUE(pressDone());
        return FormDone;
    };
    pressKey(KEY_N);
    EXPECT_EQ(mapGrid.width, 40);
    EXPECT_EQ(mapGrid.height, 30);
}

TEST_F(MapSizeKeys, AMadeAndResizedMapSavesAndLoadsToTheSameMap)
{
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ASSERT_EQ(loadEquipment(), 0);
    formUser = [](DIALOG *, int) {
        typeInto({"20", "16"});
        EXPECT_TRUE(pressDone());
        return FormDone;
    };
    pressKey(KEY_N);
    cellAt(3, 4).isVictory = 1;
    cellAt(5, 5).isDeployment = 1;
    placeGroundUnit(4, 7, 18);
    formUser = [](DIALOG *, int) {
        typeInto({"22", "19", "2", "0"});
        EXPECT_TRUE(pressDone());
        return FormDone;
    };
    pressKey(KEY_M);
    // Column 4 plus the two columns added at the left.
    EXPECT_EQ(unitAt(0).x, 6);
    // Copies, because loading overwrites the globals they are compared with.
    const MapGrid made = mapGrid;
    const UnitTable units = unitTable;

    DIALOG &save = MainDialog[ObjSaveButton];
    OperationButtonProc(MSG_CLICK, &save, 0);
    // No dialog is running to release the button, so its selected flag is cleared by hand before
    // the next click.
    save.flags &= ~D_SELECTED;
    ASSERT_STREQ(StatusText, "Scenario 0 Saved\nPick an Operation\n839 problems: F7 lists them");
    std::vector<uint8_t> set = readBytes("Map00.set"), stm = readBytes("Map00.stm"), scn = readBytes("Game000.scn");
    // Seven bytes a hex after 123 others: 123 + 7 * 418 = 3049.
    ASSERT_EQ(set.size(), 123u + 7u * 22u * 19u);
    // The file holds the last column and row, not the counts: 21 for 22 columns, 18 for 19 rows.
    EXPECT_EQ(set[101], 21);
    EXPECT_EQ(set[103], 18);

    ScenarioNumber = 0;
    // Emptied first, so that a load which left the grid alone could not pass the comparison.
    clearGrid();
    ASSERT_EQ(loadMap(0), 0);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_TRUE(sameGrid(mapGrid, made));
    EXPECT_TRUE(sameUnits(unitTable, units));
    // Saving what was loaded must give the same three files byte for byte, which also covers data
    // the two comparisons above do not look at.
    OperationButtonProc(MSG_CLICK, &save, 0);
    save.flags &= ~D_SELECTED;
    EXPECT_EQ(readBytes("Map00.set"), set);
    EXPECT_EQ(readBytes("Map00.stm"), stm);
    EXPECT_EQ(readBytes("Game000.scn"), scn);
}

}  // namespace
