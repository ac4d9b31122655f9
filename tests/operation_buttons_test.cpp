// The operation buttons: the state machine of click sequences (a click
// while a button shows selected only ends that operation), each mode's
// status text, the tile set laid over the map and put back, the modal
// dialogs, LOAD with its restore on failure, and SAVE with its reports.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>
#include <sys/stat.h>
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

// SetUp, TearDown and selectedButtons() all walk this list. A button missing from it would keep
// its selection from test to test and never show up in a check.
const int ButtonObjects[] = {ObjUnitButton, ObjTerrButton, ObjVictButton, ObjOwnerButton, ObjLoadButton,
                                ObjSaveButton, ObjExitButton, ObjPlaceButton, ObjExpButton,  ObjStrButton,
                                ObjEntButton,  ObjScenButton, ObjTilesButton, ObjDplyButton, ObjNeutButton};

// The stock button follows the pointer for as many polls as the mouse
// button is reported down; one poll is a press and a release.
int pollsHeld = 0;
// With pollsHeld at 1 the first poll answers 1 and the second answers 0, so a loop that waits for
// the release ends by itself.
int heldForSomePolls() { return pollsHeld > 0 ? (pollsHeld--, 1) : 0; }

// Dialogs the buttons would have run, in order.
std::vector<DIALOG *> dialogsRun;
// Stays -1 until a dialog runs, so a test can tell "no dialog" from a dialog run in some mode.
int modeDuringDialog = -1;
// Stands in for RunModalDialog and returns at once, so no test waits for input. EditMode is copied
// here because only at this moment can a test see whether the mode was set before the dialog
// opened.
int recordDialog(DIALOG *dialog, int)
{
    dialogsRun.push_back(dialog);
    modeDuringDialog = EditMode;
    return 0;
}

// How the mouse button is let go after the press on a button. HeldLong
// keeps it down over the button for many polls.
enum Release { AlreadyUp, OverButton, Elsewhere, HeldLong };

// Sends one press to OperationButtonProc and returns the result of the last message. The release
// is scripted beforehand through pollsHeld and the mouse position, since the procedure polls both
// while it handles the click.
int click(int object, Release release = OverButton)
{
    DIALOG *button = &MainDialog[object];
    // AlreadyUp gives 0 polls, so the button is up from the first look. HeldLong gives 50, enough
    // to still be down after the first message if the procedure does not wait for the release.
    pollsHeld = release == AlreadyUp ? 0 : release == HeldLong ? 50 : 1;
    bool over = release == OverButton || release == HeldLong;
    // Three pixels in from the button's corner counts as over it, and (300, 300) serves as the
    // point off the button. AlreadyUp uses the far point too, so such a click is never released
    // over the button.
    mouse_x = over ? button->x + 3 : 300;
    mouse_y = over ? button->y + 3 : 300;
    int result = OperationButtonProc(MSG_CLICK, button, 0);
    // While the button stays down after the click was handled, the dialog
    // manager sends the click again (after its double-click wait).
    for (int repeats = 0; release == HeldLong && pollsHeld > 0 && result == D_O_K && repeats < 10; repeats++)
        result = OperationButtonProc(MSG_CLICK, button, 0);
    return result;
}

// Lists the selected buttons in the order of ButtonObjects, so tests can compare the result with a
// whole vector and notice an extra selected button as well as a missing one.
std::vector<int> selectedButtons()
{
    std::vector<int> selected;
    for (int object : ButtonObjects)
        if (MainDialog[object].flags & D_SELECTED)
            selected.push_back(object);
    return selected;
}

// Gives each hex of the test maps its own tile, for example 1502 for column 5, row 2. The values
// start at 1000, above the 100 tiles of the set, so a tile left over from the set cannot pass for
// a map tile.
int16_t tileOf(int column, int row) { return int16_t(1000 + column * 100 + row); }

// Replaces the mouse poll and the dialog runner with the scripted versions above and resets the
// global editor state, because MainDialog, EditMode and the map outlive a single test.
class OperationButtons : public ::testing::Test {
protected:
    MemoryScreen display;
    BITMAP *screenImage = display.bitmap;
    int (*stockMouseB)() = nullptr;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        // The stock pointer has to be saved before the next line overwrites it. For the same
        // reason SetUp must not run twice without a TearDown between, or the scripted poll would
        // be saved as the stock one.
        stockMouseB = gui_mouse_b;
        gui_mouse_b = heldForSomePolls;
        RunModalDialog = recordDialog;
        dialogsRun.clear();
        modeDuringDialog = -1;
        for (int object : ButtonObjects)
            MainDialog[object].flags &= ~D_SELECTED;
        EditMode = ModeNone;
        // Drops any tile backup from before, which belongs to another map and must not be laid
        // over the new one.
        TilePickBackup.held = false;
        newMap(20, 20);
        // An origin other than {0, 0} lets the tests see both a view that jumps to the corner and
        // one that is put back.
        ViewOrigin = {4, 3};
        // With rows of 16, 100 tiles fill six rows and the first four columns of the seventh, so
        // the set ends in the middle of a row.
        tileCount = 100;
        ScenarioNumber = 0;
        // A text that no operation writes, so a case expecting "start" proves that the status was
        // left alone.
        setStatusText("start");
    }
    void TearDown() override
    {
        TilePickBackup.held = false;
        EditMode = ModeNone;
        for (int object : ButtonObjects)
            MainDialog[object].flags &= ~D_SELECTED;
        // Hands back the real dialog runner and, below, the saved mouse poll, so the scripted ones
        // do not leak into other tests.
        RunModalDialog = RunDialog;
        gui_mouse_b = stockMouseB;
        mouse_x = mouse_y = 0;
    }
    // Fills only the hexes inside the given size. Tests call it again after SetUp when they need
    // another size, and expectMapTilesBack() then follows the new size by itself.
    static void newMap(int width, int height)
    {
        freshMap(width, height);
        for (int column = 0; column < width; column++)
            for (int row = 0; row < height; row++)
                cellAt(column, row).tileIndex = tileOf(column, row);
    }
    // Holds as long as the map was filled by newMap() and its size has not changed since. The
    // assertion leaves this helper at the first wrong hex, but the calling test goes on.
    static void expectMapTilesBack()
    {
        for (int column = 0; column < mapGrid.width; column++)
            for (int row = 0; row < mapGrid.height; row++)
                ASSERT_EQ(cellAt(column, row).tileIndex, tileOf(column, row)) << column << "," << row;
    }
};

struct Step {
    int object;
    Release release;
};

// Each case runs its clicks from a fresh state and is judged only after the last one: mode,
// selected buttons, status and the result of the last click.
TEST_F(OperationButtons, ClickSequencesEndOrStartOperations)
{
    struct Case {
        const char *what;
        int mapWidth;
        std::vector<Step> steps;
        int mode;
        std::vector<int> selected;
        const char *status;
        int lastResult;
    };
    // This is the text left by a click that ends an operation. "Pick operation", expected after
    // the UNIT and SCEN dialogs, is a different text, so the two paths can be told apart.
    const char *pick = "Pick an Operation";
    const char *entrench = "Left Click  + entrench\nRight Click - entrench";
    const Case cases[] = {
        {"STR then ENT only ends STR", 20, {{ObjStrButton, OverButton}, {ObjEntButton, OverButton}},
         ModeNone, {}, pick, D_O_K},
        {"a further ENT starts its mode", 20,
         {{ObjStrButton, OverButton}, {ObjEntButton, OverButton}, {ObjEntButton, OverButton}},
         ModeEntrench, {ObjEntButton}, entrench, D_O_K},
        {"STR twice ends it", 20, {{ObjStrButton, OverButton}, {ObjStrButton, OverButton}}, ModeNone, {}, pick,
         D_O_K},
        {"released elsewhere: mode on, nothing shown", 20, {{ObjStrButton, Elsewhere}}, ModeStrength, {},
         "Left Click  + strength\nRight Click - strength", D_O_K},
        {"after a hidden mode the next click starts at once", 20,
         {{ObjStrButton, Elsewhere}, {ObjEntButton, OverButton}}, ModeEntrench, {ObjEntButton}, entrench, D_O_K},
        {"EXIT in victory mode only ends it", 20, {{ObjVictButton, OverButton}, {ObjExitButton, OverButton}},
         ModeNone, {}, pick, D_O_K},
        {"EXIT when idle closes the main screen", 20, {{ObjExitButton, OverButton}}, ModeNone, {}, "start",
         D_CLOSE},
        {"EXIT let go elsewhere stays", 20, {{ObjExitButton, Elsewhere}}, ModeNone, {}, "start", D_O_K},
        {"TILES on 15 columns only says why", 15, {{ObjTilesButton, OverButton}}, ModeNone, {ObjTilesButton},
         "Tile set needs a map of\nat least 16 x 16 hexes", D_O_K},
        {"then a click only clears TILES", 15, {{ObjTilesButton, OverButton}, {ObjStrButton, OverButton}},
         ModeNone, {}, pick, D_O_K},
        {"UNIT leaves Pick operation", 20, {{ObjUnitButton, OverButton}}, ModeNone, {}, "Pick operation", D_O_K},
        {"SCEN leaves Pick operation", 20, {{ObjScenButton, OverButton}}, ModeNone, {}, "Pick operation", D_O_K},
        {"UNIT while STR shows only ends STR", 20, {{ObjStrButton, OverButton}, {ObjUnitButton, OverButton}},
         ModeNone, {}, pick, D_O_K},
        {"DPLY and NEUT are told apart", 20, {{ObjNeutButton, OverButton}}, ModeNeutral, {ObjNeutButton},
         "Editing Neutal Hexes \nLeft Click to add\nRight Click to remove\nBrush size 1: 1 hex", D_O_K},
        {"NEUT ends before DPLY starts", 20, {{ObjNeutButton, OverButton}, {ObjDplyButton, OverButton}}, ModeNone,
         {}, pick, D_O_K},
        {"a long press on ENT only ends STR", 20, {{ObjStrButton, OverButton}, {ObjEntButton, HeldLong}},
         ModeNone, {}, pick, D_O_K},
        {"a long press on STR only ends STR", 20, {{ObjStrButton, OverButton}, {ObjStrButton, HeldLong}},
         ModeNone, {}, pick, D_O_K},
        {"a long press on EXIT only ends VICT", 20, {{ObjVictButton, OverButton}, {ObjExitButton, HeldLong}},
         ModeNone, {}, pick, D_O_K},
        {"a long press on UNIT only ends TILES", 20, {{ObjTilesButton, OverButton}, {ObjUnitButton, HeldLong}},
         ModeNone, {}, pick, D_O_K},
        {"a long press on ENT starts it when idle", 20, {{ObjEntButton, HeldLong}}, ModeEntrench, {ObjEntButton},
         entrench, D_O_K},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand between cases. TearDown comes first so that SetUp finds
        // the stock mouse poll to save again; the framework's own TearDown then closes the last
        // case.
        TearDown();
        SetUp();
        // Comes after SetUp, which makes a map 20 columns wide and would undo the 15 columns some
        // cases need.
        newMap(c.mapWidth, 20);
        int result = -1;
        for (const Step &step : c.steps)
            result = click(step.object, step.release);
        EXPECT_EQ(EditMode, c.mode);
        EXPECT_EQ(selectedButtons(), c.selected);
        EXPECT_STREQ(StatusText, c.status);
        EXPECT_EQ(result, c.lastResult);
        // Holds for every case: TILES either never started, as on 15 columns, or was ended by the
        // following click, so no backup may remain.
        EXPECT_FALSE(TilePickBackup.held);
        expectMapTilesBack();
    }
}

TEST_F(OperationButtons, EachModeShowsItsInstructions)
{
    // One deployment hex and two victory hexes give the counts "Now 1 of 80" and "Now 2 of 20" in
    // the texts below.
    cellAt(1, 1).isDeployment = 1;
    cellAt(2, 1).isVictory = 1;
    cellAt(3, 1).isVictory = 1;
    struct Case {
        int object;
        int mode;
        const char *status;
    };
    const Case cases[] = {
        {ObjNeutButton, ModeNeutral, "Editing Neutal Hexes \nLeft Click to add\nRight Click to remove\nBrush size 1: 1 hex"},
        {ObjDplyButton, ModeDeployment,
         "Editing Deployment Hexes \n Now 1 of 80 Max\nLeft Click to add\nRight Click to remove"},
        {ObjVictButton, ModeVictory, "Editing Victory Hexes \n Now 2 of 20 Max\nLeft Click to add\nRight Click to remove"},
        {ObjOwnerButton, ModeOwner, "Editing Hex Owners\nLeft Click for Axis\nRight Click for Allied\nBrush size 1: 1 hex"},
        {ObjEntButton, ModeEntrench, "Left Click  + entrench\nRight Click - entrench"},
        {ObjStrButton, ModeStrength, "Left Click  + strength\nRight Click - strength"},
        {ObjExpButton, ModeExperience, "Left Click  + experience\nRight Click - experience"},
        {ObjTilesButton, ModeTiles, "Tile set in Top Left\nClick the one you want."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        click(c.object, OverButton);
        EXPECT_EQ(EditMode, c.mode);
        EXPECT_EQ(selectedButtons(), std::vector<int>{c.object});
        EXPECT_STREQ(StatusText, c.status);
        // The second click also leaves the editor idle for the next case, whose click would
        // otherwise only end this mode.
        click(c.object, OverButton);
        EXPECT_EQ(EditMode, ModeNone);
        EXPECT_TRUE(selectedButtons().empty());
    }
    EXPECT_TRUE(dialogsRun.empty());
}

// A marking mode whose button was let go elsewhere shows no selected
// button; the click that ends it must still take its outlines off the map.
TEST_F(OperationButtons, OutlinesGoWhenAMarkingModeEndsWithoutItsButtonShown)
{
    // The outlines can only be counted in a real map buffer, so this test makes its own, together
    // with the highlight bitmap.
    MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    HexHighlight = MakeHexHighlight();
    cellAt(5, 4).isVictory = 1;
    cellAt(6, 4).isDeployment = 1;
    cellAt(7, 4).side = SideNeutral;
    // Counts the buffer's pixels of value 4, which the test takes for outlines, so the check does
    // not depend on where they are drawn.
    auto outlinePixels = [] {
        int count = 0;
        for (int y = 0; y < MapBufferHeight; y++)
            for (int x = 0; x < MapBufferWidth; x++)
                count += getpixel(MapBuffer, x, y) == 4;
        return count;
    };
    for (int marking : {ObjVictButton, ObjDplyButton, ObjNeutButton}) {
        // The three followers differ in kind: STR starts a plain mode, TERR a mode that first runs
        // a dialog, and UNIT only runs a dialog and leaves no mode.
        for (int next : {ObjStrButton, ObjTerrButton, ObjUnitButton}) {
            SCOPED_TRACE(std::to_string(marking) + " then " + std::to_string(next));
            click(marking, Elsewhere);
            ASSERT_TRUE(selectedButtons().empty());
            // Without this check the zero below would prove nothing, since it would also hold if
            // no outline had ever been drawn.
            EXPECT_GT(outlinePixels(), 0);
            click(next, OverButton);
            EXPECT_EQ(outlinePixels(), 0);
            click(next, OverButton);  // ends the next operation again
        }
    }
    destroy_bitmap(HexHighlight);
    destroy_bitmap(MapBuffer);
    // The pointers are global, so they are cleared along with the bitmaps; otherwise later tests
    // would find pointers to destroyed ones.
    HexHighlight = MapBuffer = nullptr;
}

TEST_F(OperationButtons, PlaceLoadsTheUnitFromTheChoiceTexts)
{
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, "17");
    // Old values that the click must replace: strength goes from 3 to 10 and experience from 4 to
    // 0.
    CurrentUnit.strength = 3;
    CurrentUnit.experience = 4;
    click(ObjPlaceButton, OverButton);
    // The choice text is global and not reset by the fixture, so it is put back before the checks.
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, "0");
    EXPECT_EQ(EditMode, ModePlaceUnit);
    EXPECT_EQ(CurrentUnit.equipment, 17);
    EXPECT_EQ(CurrentUnit.strength, 10);
    EXPECT_EQ(CurrentUnit.experience, 0);
    // The 43 characters are the first two lines with their line ends, 21 + 22. The rest of the
    // text is checked only for its strength, experience and entrenchment part.
    EXPECT_EQ(strncmp(StatusText, "Left Click  to place\nRight Click to remove\n", 43), 0) << StatusText;
    EXPECT_NE(strstr(StatusText, "(str=10 exp=0 ent=0)"), nullptr);
}

TEST_F(OperationButtons, TerrRunsItsDialogAndEndsSelected)
{
    // The number typed here has to come back as "Tile#=37" in the status text.
    snprintf(TerrainBrush.tileText, BrushTextSize, "37");
    click(ObjTerrButton, AlreadyUp);  // the button came up during the dialog
    snprintf(TerrainBrush.tileText, BrushTextSize, "0");
    ASSERT_EQ(dialogsRun.size(), 1u);
    EXPECT_EQ(dialogsRun[0], TerrainDialog);
    // The mode is already set while the dialog is open, not just after it closes.
    EXPECT_EQ(modeDuringDialog, ModeTerrain);
    EXPECT_EQ(EditMode, ModeTerrain);
    EXPECT_EQ(selectedButtons(), std::vector<int>{ObjTerrButton});
    EXPECT_STREQ(StatusText, "Terrain Edit: Type=0\nRoad=0  Tile#=37\nName=0  Side=0\nLeft-change Right-pick\nBrush size 1: 1 hex");
    click(ObjTerrButton, OverButton);
    EXPECT_EQ(EditMode, ModeNone);
    // Still one dialog: the click on the selected button ended the mode without opening the dialog
    // again.
    EXPECT_EQ(dialogsRun.size(), 1u);
}

TEST_F(OperationButtons, UnitAndScenRunTheirDialogsAndSelectNothing)
{
    UnitSlot slot{};
    slot.equipment = 1;
    // Two core, three allied and one aux unit: three different counts, so header fields swapped
    // with each other would be noticed.
    for (int category : {CategoryAllied, CategoryCore, CategoryAllied, CategoryAux, CategoryCore, CategoryAllied}) {
        slot.category = category;
        appendUnit(slot);
    }
    cellAt(3, 4).isVictory = 1;
    cellAt(3, 4).ownerCountry = 6;
    EXPECT_EQ(click(ObjUnitButton, OverButton), D_O_K);
    // Starts at once, because UNIT has left no button selected that this click would first have to
    // clear.
    EXPECT_EQ(click(ObjScenButton, OverButton), D_O_K);
    ASSERT_EQ(dialogsRun.size(), 2u);
    EXPECT_EQ(dialogsRun[0], UnitPickerDialog);
    EXPECT_EQ(dialogsRun[1], ScenarioDialog);
    EXPECT_TRUE(selectedButtons().empty());
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_STREQ(StatusText, "Pick operation");
    // The dialog sees the counts in the header's order core, allied, aux.
    EXPECT_EQ(ScenarioImage[HeaderCoreUnitCount], 2);
    EXPECT_EQ(ScenarioImage[HeaderAlliedUnitCount], 3);
    EXPECT_EQ(ScenarioImage[HeaderAuxUnitCount], 1);
}

TEST_F(OperationButtons, ScenRebuildsTheVictoryListForItsDialog)
{
    cellAt(3, 4).isVictory = 1;
    cellAt(3, 4).ownerCountry = 6;
    click(ObjScenButton, OverButton);
    EXPECT_EQ(VictoryHexList[0].x, 3);
    EXPECT_EQ(VictoryHexList[0].y, 4);
    EXPECT_EQ(VictoryHexList[0].owner, 6);
    // An x of -1 follows the last victory hex, so the list holds exactly the one marked above.
    EXPECT_EQ(VictoryHexList[1].x, -1);
}

TEST_F(OperationButtons, OtherMessagesGoToTheStockButtonOnly)
{
    DIALOG *strength = &MainDialog[ObjStrButton];
    EXPECT_EQ(OperationButtonProc(MSG_KEY, strength, 0), D_O_K);
    EXPECT_TRUE(strength->flags & D_SELECTED);  // only its look toggles
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_STREQ(StatusText, "start");
    // STR still shows selected here, and a mouse click would only clear it. A key message skips
    // that rule and closes the screen directly.
    EXPECT_EQ(OperationButtonProc(MSG_KEY, &MainDialog[ObjExitButton], 0), D_CLOSE);
}

// The view scrolled to {4, 3} of a 20 x 20 map, the thumbs where the
// arrows left them.
void scrollTheViewAway()
{
    // Limits of 7 columns and 12 rows. The row thumb for top row 3 therefore belongs at 12 - 3 =
    // 9.
    SetScrollLimits(20 - 13, 20 - 8);
    ViewOrigin = {4, 3};
    MainDialog[ObjColumnSlider].d2 = 4;
    MainDialog[ObjRowSlider].d2 = 12 - 3;
}

// The row slider counts from the bottom of its bar.
bool thumbsShow(int left, int top, int maxLeft, int maxTop)
{
    // With a limit of 12, top row 0 puts the row thumb at 12 and top row 3 puts it at 9. The
    // column thumb equals the left column directly.
    return sliderShows(MainDialog[ObjColumnSlider], maxLeft, left) &&
           sliderShows(MainDialog[ObjRowSlider], maxTop, maxTop - top);
}

TEST_F(OperationButtons, TilesLaysTheSetOverTheTopLeftAndAnyClickPutsItBack)
{
    scrollTheViewAway();
    click(ObjTilesButton, OverButton);
    ASSERT_EQ(EditMode, ModeTiles);
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    EXPECT_TRUE(thumbsShow(0, 0, 7, 12));
    for (int column = 0; column < 20; column++)
        for (int row = 0; row < 20; row++) {
            // The set lies row by row, 16 to a row. Column 3 of row 6 gets tile 99, the last one;
            // column 4 would be 100 and keeps the map's own tile, as do the columns from 16 on.
            int tile = row * 16 + column;
            bool inSet = column < 16 && tile < 100;
            ASSERT_EQ(cellAt(column, row).tileIndex, inSet ? tile : tileOf(column, row)) << column << "," << row;
        }
    // The click on STR ends tile picking without starting strength. Tiles, view origin and both
    // thumbs must all return to where they were before TILES.
    click(ObjStrButton, OverButton);
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_TRUE(selectedButtons().empty());
    EXPECT_STREQ(StatusText, "Pick an Operation");
    EXPECT_EQ(ViewOrigin.left, 4);
    EXPECT_EQ(ViewOrigin.top, 3);
    EXPECT_TRUE(thumbsShow(4, 3, 7, 12));
    expectMapTilesBack();
}

TEST_F(OperationButtons, TilesNeedsSixteenColumnsAndSixteenRows)
{
    // Each of the first two sizes falls one short in one direction only, so both limits are tested
    // separately; 16 x 16 is the smallest map that takes the set.
    for (auto [width, height] : {std::pair{15, 20}, {20, 15}, {16, 16}}) {
        newMap(width, height);
        // Let go elsewhere, so no button shows selected and the following click both ends this
        // mode and starts its own.
        click(ObjTilesButton, Elsewhere);
        bool laid = width > 15 && height > 15;
        EXPECT_EQ(EditMode, laid ? ModeTiles : ModeNone) << width << "x" << height;
        // Row 2, column 5 holds tile 2 * 16 + 5 = 37 when the set is laid, and the map's own 1502
        // when it is not.
        EXPECT_EQ(cellAt(5, 2).tileIndex, laid ? 37 : tileOf(5, 2));
        click(ObjStrButton, Elsewhere);  // ends tile picking, starts STR
        expectMapTilesBack();
    }
}

// Writes map and scenario `number` of a 20 x 18 map with one unit.
void writeScenarioFiles(int number, bool set = true, bool stm = true, bool scn = true, int width = 20)
{
    demo::Map map;
    map.resize(width, 18);
    for (int i = 0; i < width * 18; i++) {
        map.tileIndex[i] = int16_t(i % 50);
        map.terrainType[i] = int16_t(i % 7);
    }
    char name[32];
    snprintf(name, sizeof name, "Map%02d.set", number);
    // Each flag leaves out one of the three files, so a test can make the load fail at a chosen
    // file.
    if (set)
        writeBytes(name, demo::mapSetBytes(map, number));
    snprintf(name, sizeof name, "Map%02d.stm", number);
    if (stm)
        writeBytes(name, demo::mapStmBytes(map));
    demo::Scenario scenario;
    scenario.header[HeaderCountries] = 8;
    scenario.victory = {{2, 3}};
    scenario.deployment = {{4, 5}};
    demo::Unit unit;
    unit.equipment = 1;
    unit.x = 6;
    unit.y = 7;
    scenario.core = {unit};
    snprintf(name, sizeof name, "Game%03d.scn", number);
    if (scn)
        writeBytes(name, demo::scenarioFileBytes(scenario));
}

TEST_F(OperationButtons, LoadReadsScenarioNumberAndResetsTheView)
{
    ScratchFolder folder;
    writeScenarioFiles(7);
    ScenarioNumber = 7;
    // The unit in the written scenario has equipment 1, so that record is set to a known blank one
    // before the load.
    EquipmentTable[1] = EquipmentRecord{};
    scrollTheViewAway();
    // With the button already up LOAD stays selected, which the checks below rely on; released
    // over the button it would end unselected, as the last click shows.
    click(ObjLoadButton, AlreadyUp);
    EXPECT_STREQ(StatusText, "Scenario 7 Loaded\nPick an Operation");
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    // LOAD redraws the whole main screen; the thumbs show the new view.
    for (int slider : {ObjColumnSlider, ObjRowSlider})
        MainDialog[slider].proc(MSG_DRAW, &MainDialog[slider], 0);
    // The limits follow the loaded map, 7 columns and 10 rows, no longer the 7 and 12 set before
    // the click.
    EXPECT_TRUE(thumbsShow(0, 0, 20 - 13, 18 - 8));
    EXPECT_EQ(mapGrid.width, 20);
    EXPECT_EQ(mapGrid.height, 18);
    EXPECT_EQ(cellAt(1, 0).tileIndex, 1);
    EXPECT_EQ(cellAt(2, 3).isVictory, 1);
    EXPECT_EQ(cellAt(6, 7).groundUnit, 0);
    EXPECT_EQ(cellAt(19, 19).tileIndex, 0);  // cleared below the new map
    EXPECT_EQ(selectedButtons(), std::vector<int>{ObjLoadButton});
    click(ObjStrButton, OverButton);  // only clears LOAD
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_TRUE(selectedButtons().empty());

    click(ObjLoadButton, OverButton);  // released over: ends unselected
    EXPECT_TRUE(selectedButtons().empty());
}

TEST_F(OperationButtons, FailedLoadPutsEverythingBackAndSaysSo)
{
    struct Case {
        const char *what;
        bool set, stm, scn;
        int width;
    };
    const Case cases[] = {
        {"no map settings file", false, true, true, 20},
        {"no terrain-type file", true, false, true, 20},
        {"no scenario file", true, true, false, 20},
        {"map wider than 71 columns", true, true, true, 72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writeScenarioFiles(7, c.set, c.stm, c.scn, c.width);
        ScenarioNumber = 7;
        // A map of another size and content than the one in the files, so anything the failed load
        // leaves behind shows up in the comparisons.
        newMap(12, 10);
        cellAt(2, 2).isVictory = 1;
        UnitSlot slot{};
        slot.equipment = 3;
        slot.x = 5;
        cellAt(5, 0).groundUnit = int16_t(appendUnit(slot));
        ScenarioImage[HeaderTurns] = 33;
        ResourceBlock[0] = 44;
        VictoryHexList[0] = {2, 2, 9};
        // These are the limits of the 12 x 10 map: 12 - 13 = -1 and 10 - 8 = 2. The negative one
        // must come back as it was, not raised to 0.
        SetScrollLimits(-1, 2);
        MainDialog[ObjColumnSlider].d2 = 0;
        // Top row 1 with a limit of 2 puts the row thumb at 2 - 1 = 1.
        MainDialog[ObjRowSlider].d2 = 1;
        ViewOrigin = {0, 1};
        MapGrid gridBefore = mapGrid;
        UnitTable unitsBefore = unitTable;
        std::vector<uint8_t> imageBefore(ScenarioImage, ScenarioImage + ScenarioImageSize);

        click(ObjLoadButton, AlreadyUp);

        EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
        EXPECT_TRUE(sameUnits(unitTable, unitsBefore));
        EXPECT_EQ(std::vector<uint8_t>(ScenarioImage, ScenarioImage + ScenarioImageSize), imageBefore);
        EXPECT_EQ(ResourceBlock[0], 44);
        EXPECT_EQ(VictoryHexList[0].owner, 9);
        EXPECT_EQ(maxLeft, -1);
        EXPECT_EQ(maxTop, 2);
        EXPECT_EQ(ViewOrigin.left, 0);
        EXPECT_EQ(ViewOrigin.top, 1);
        for (int slider : {ObjColumnSlider, ObjRowSlider})
            MainDialog[slider].proc(MSG_DRAW, &MainDialog[slider], 0);
        EXPECT_TRUE(thumbsShow(0, 1, 1, 2));  // a range below 1 is shown as 1
        std::string status = StatusText;
        EXPECT_EQ(status.find("Loaded"), std::string::npos) << status;
        // A shorter status would make the subtraction in the next line wrap around and substr
        // throw, so the test stops here instead.
        ASSERT_GE(status.size(), strlen("Scenario 7 not loaded"));
        EXPECT_EQ(status.substr(status.size() - strlen("Scenario 7 not loaded")), "Scenario 7 not loaded");
        EXPECT_EQ(selectedButtons(), std::vector<int>{ObjLoadButton});
        // LOAD is still selected, and the next case's click would only clear it instead of
        // loading.
        click(ObjLoadButton, OverButton);  // clears it again
    }
}

std::vector<uint8_t> tilePlaneOf(const std::vector<uint8_t> &setFile, int width, int height)
{
    // The tile plane starts after the header and five bytes per hex, and takes two bytes per hex.
    // For 20 x 20 hexes that is 2000 bytes past the header and 800 bytes long. A shorter file
    // gives an empty vector.
    size_t n = size_t(width) * height, start = SetHeaderSize + 5 * n;
    if (setFile.size() < start + 2 * n)
        return {};
    return std::vector<uint8_t>(setFile.begin() + long(start), setFile.begin() + long(start + 2 * n));
}

TEST_F(OperationButtons, SaveWritesNumberZeroAndReportsSuccess)
{
    ScratchFolder folder;
    // SAVE must ignore this number: the files appear under 0, and none is written as Game007.scn.
    ScenarioNumber = 7;
    click(ObjSaveButton, AlreadyUp);
    EXPECT_STREQ(StatusText, "Scenario 0 Saved\nPick an Operation\n801 problems: F7 lists them");
    EXPECT_FALSE(readBytes("Game000.scn").empty());
    // Two bytes for each of the 400 hexes. The settings file takes seven per hex after its header.
    EXPECT_EQ(readBytes("Map00.stm").size(), 800u);
    EXPECT_EQ(readBytes("Map00.set").size(), size_t(SetHeaderSize) + 7 * 400);
    EXPECT_TRUE(readBytes("Game007.scn").empty());
    EXPECT_EQ(selectedButtons(), std::vector<int>{ObjSaveButton});
    click(ObjSaveButton, OverButton);  // only clears SAVE
    EXPECT_STREQ(StatusText, "Pick an Operation");
}

// Without a map SAVE writes nothing: scenario 0's files stay byte for byte.
TEST_F(OperationButtons, SaveWithoutAMapLeavesScenarioZeroAsItWas)
{
    ScratchFolder folder;
    // The first save creates the files to compare with; the second click clears SAVE so that the
    // click after newMap(0, 0) really tries to save.
    click(ObjSaveButton, AlreadyUp);
    click(ObjSaveButton, OverButton);
    const std::vector<uint8_t> scenario = readBytes("Game000.scn"), stm = readBytes("Map00.stm"),
                               set = readBytes("Map00.set");
    ASSERT_FALSE(scenario.empty());
    newMap(0, 0);
    click(ObjSaveButton, AlreadyUp);
    EXPECT_STREQ(StatusText, "Nothing saved: no map\nLOAD or make one first");
    EXPECT_EQ(readBytes("Game000.scn"), scenario);
    EXPECT_EQ(readBytes("Map00.stm"), stm);
    EXPECT_EQ(readBytes("Map00.set"), set);
}

// A scenario the format cannot hold replaces none of the three files.
TEST_F(OperationButtons, SaveOfAScenarioTheFormatCannotHoldWritesNothing)
{
    ScratchFolder folder;
    UnitSlot slot = {};
    slot.equipment = 1;
    // One unit more than the 255 the format can count. The category stays 0 from the initializer,
    // which counts as core.
    for (int i = 0; i < 256; i++)
        appendUnit(slot);
    click(ObjSaveButton, AlreadyUp);
    EXPECT_STREQ(StatusText, "Nothing saved:\nmore than 255 core units");
    EXPECT_TRUE(readBytes("Game000.scn").empty());
    EXPECT_TRUE(readBytes("Map00.set").empty());
    EXPECT_TRUE(readBytes("Map00.stm").empty());
}

TEST_F(OperationButtons, SaveAfterTilesLetGoElsewhereSavesTheMapAsItWas)
{
    ScratchFolder folder;
    std::vector<uint8_t> tilesBefore;
    for (int row = 0; row < 20; row++)
        for (int column = 0; column < 20; column++) {
            // Low byte first, row by row, as the file is expected to hold them: column 3, row 2 is
            // 1302 and becomes the bytes 0x16, 0x05.
            tilesBefore.push_back(uint8_t(tileOf(column, row) & 0xFF));
            tilesBefore.push_back(uint8_t(tileOf(column, row) >> 8));
        }
    click(ObjTilesButton, Elsewhere);
    // The mode is on and the set lies over the map although no button shows it. That is the
    // dangerous case, because the next click saves at once instead of only ending the mode.
    ASSERT_TRUE(TilePickBackup.held);
    EXPECT_TRUE(selectedButtons().empty());
    click(ObjSaveButton, OverButton);
    EXPECT_FALSE(TilePickBackup.held);
    EXPECT_EQ(EditMode, ModeNone);
    expectMapTilesBack();
    // The map's tiles must be back before the file is written; restoring them after the save would
    // pass the check above but leave the tile set in the file.
    EXPECT_EQ(tilePlaneOf(readBytes("Map00.set"), 20, 20), tilesBefore);
    EXPECT_EQ(ViewOrigin.left, 4);
}

// A failed save names the file it failed on and why, and replaces none of
// the three: the folder holds no game file afterwards.
TEST_F(OperationButtons, FailedSavesAreNamedInTheStatus)
{
    struct Case {
        const char *what;
        // The first goodWritesBefore writes succeed and the next failingWrites fail. With 1 and 2
        // the third write fails, and its status names Map00.set, the last file.
        int failingWrites, goodWritesBefore;
        bool stmIsAFolder;
        const char *status;
    };
    const Case cases[] = {
        {"scenario file", 1, 0, false, "Save of Game000.scn FAILED\nInput/output error\nNothing was replaced"},
        {"the last file", 1, 2, false, "Save of Map00.set FAILED\nInput/output error\nNothing was replaced"},
        {"terrain-type file a folder", 0, 0, true,
         "Save of Map00.stm FAILED\na directory, not a regular file\nNothing was replaced"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (c.stmIsAFolder) {
            mkdir("Map00.stm", 0700);
            // A file inside keeps the folder from being empty, so it cannot simply be removed or
            // replaced by the new file.
            writeBytes("Map00.stm/keep", {1});
        }
        failNextGameFileWrites(c.failingWrites, c.goodWritesBefore);
        click(ObjSaveButton, AlreadyUp);
        // Cancels any failures not used up, so they cannot hit a later save.
        failNextGameFileWrites(0);
        EXPECT_STREQ(StatusText, c.status);
        // Map00.stm is not checked the same way, because in the last case a folder of that name is
        // there on purpose.
        EXPECT_FALSE(fileExists("Game000.scn"));
        EXPECT_FALSE(fileExists("Map00.set"));
        click(ObjSaveButton, AlreadyUp);  // clears SAVE
        // Empties the folder again. In the other cases there is no such file, and the failing call
        // is ignored.
        remove("Map00.stm/keep");
    }
}

}  // namespace
