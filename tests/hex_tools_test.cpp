// The hex tools: markers, owners and sides for each button, the counts in
// the status text, the terrain brush's painting and picking with its field
// widths, and the tile picker.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// The values are the bits of Allegro's mouse_b, left 1 and right 2, so both buttons held together
// read as 1 | 2 = 3.
enum { LeftButton = 1, RightButton = 2, BothButtons = 3 };

// The tools take no arguments: they read the hex from HoverHex and the buttons from mouse_b, so
// both are set before the call. The buttons are let go afterwards so that no later call sees them
// still held.
void clickAt(void (*tool)(), int column, int row, int buttons)
{
    HoverHex = {column, row};
    mouse_b = buttons;
    tool();
    mouse_b = 0;
}

// Fills the brush as if typed, without checking the texts, so a test can pass numbers that are too
// large or no numbers at all. snprintf cuts a text at the buffer size and keeps its terminating
// zero.
void setBrush(const char *type, const char *road, const char *tile, const char *name, const char *side)
{
    snprintf(TerrainBrush.typeText, BrushTextSize, "%s", type);
    snprintf(TerrainBrush.roadText, BrushTextSize, "%s", road);
    snprintf(TerrainBrush.tileText, BrushTextSize, "%s", tile);
    snprintf(TerrainBrush.nameText, BrushTextSize, "%s", name);
    snprintf(TerrainBrush.sideText, BrushTextSize, "%s", side);
}

class HexTools : public ::testing::Test {
protected:
    MemoryScreen display;
    // Must stay below display: members are initialised in the order of their declaration, and this
    // one reads display.bitmap.
    BITMAP *screenImage = display.bitmap;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        resetModel();
    }
    // Apart from SetUp, the tests that loop over cases call this before each case, so that what
    // one case painted cannot decide the result of the next.
    void resetModel()
    {
        freshMap(20, 20);
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        ScenarioImage[HeaderCountries] = 8;      // first Axis country
        ScenarioImage[HeaderCountries + 1] = 21;  // first Allied country
        setBrush("0", "0", "0", "0", "0");
        EditMode = ModeNone;
        ViewOrigin = {0, 0};
        mouse_b = 0;
    }
    void TearDown() override
    {
        // The map, the mode and the button flags are globals that outlive a test. A test that
        // stopped halfway may still have the tile set laid over the map, so picking is ended here
        // before the next test starts.
        EndTilePicking();
        EditMode = ModeNone;
        MainDialog[ObjTilesButton].flags &= ~D_SELECTED;
    }
};

TEST_F(HexTools, MarkerToolsSetOnLeftClearOnRightAndRightWinsWithBoth)
{
    enum Field { Victory, Deployment, Side };
    struct Case {
        void (*tool)();
        Field field;
        uint8_t before;
        int buttons;
        uint8_t after;
    };
    // The row from 5 to 1 shows that a left click stores 1 rather than adding or toggling. The
    // rows with both buttons end at 0, so the clear has the last word, and the row with no button
    // leaves the 7 alone.
    const Case cases[] = {
        {VictoryClick, Victory, 0, LeftButton, 1},      {VictoryClick, Victory, 1, RightButton, 0},
        {VictoryClick, Victory, 0, BothButtons, 0},     {VictoryClick, Victory, 5, LeftButton, 1},
        {DeploymentClick, Deployment, 0, LeftButton, 1}, {DeploymentClick, Deployment, 1, RightButton, 0},
        {DeploymentClick, Deployment, 0, BothButtons, 0}, {NeutralClick, Side, 1, LeftButton, 3},
        {NeutralClick, Side, 1, RightButton, 0},         {NeutralClick, Side, 3, RightButton, 0},
        {NeutralClick, Side, 1, BothButtons, 0},         {NeutralClick, Side, 7, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "field " << c.field << " from " << int(c.before) << " buttons "
                                          << c.buttons);
        resetModel();
        HexCell &cell = cellAt(6, 9);
        // A reference to the chosen byte in the cell, so one loop body can prepare and check
        // whichever field the case names.
        uint8_t &field = c.field == Victory ? cell.isVictory : c.field == Deployment ? cell.isDeployment : cell.side;
        field = c.before;
        cell.ownerCountry = 4;
        clickAt(c.tool, 6, 9, c.buttons);
        EXPECT_EQ(int(field), int(c.after));
        EXPECT_EQ(cell.ownerCountry, 4);
    }
}

TEST_F(HexTools, VictoryAndDeploymentCountsAreShownNotEnforced)
{
    // Brings the map to the stated maximum of 20, so the next click is the first one beyond it and
    // must still be stored.
    for (int i = 0; i < 20; i++)
        cellAt(i, 0).isVictory = 1;
    clickAt(VictoryClick, 4, 4, LeftButton);
    EXPECT_EQ(cellAt(4, 4).isVictory, 1);
    EXPECT_STREQ(StatusText, "Editing Victory Hexes \n Now 21 of 20 Max\nLeft Click to add\nRight Click to remove");
    // With both buttons the hex ends up clear, so the count stays at 21.
    clickAt(VictoryClick, 5, 5, BothButtons);
    EXPECT_STREQ(StatusText, "Editing Victory Hexes \n Now 21 of 20 Max\nLeft Click to add\nRight Click to remove");

    cellAt(1, 1).isDeployment = 1;
    clickAt(DeploymentClick, 2, 2, LeftButton);
    EXPECT_STREQ(StatusText,
                 "Editing Deployment Hexes \n Now 2 of 80 Max\nLeft Click to add\nRight Click to remove");
}

TEST_F(HexTools, NeutralAndOwnerToolsLeaveTheStatusText)
{
    snprintf(StatusText, sizeof StatusText, "mode text");
    clickAt(NeutralClick, 1, 1, LeftButton);
    clickAt(OwnerClick, 2, 2, LeftButton);
    EXPECT_STREQ(StatusText, "mode text");
}

TEST_F(HexTools, OwnerToolGivesTheHexToTheFirstCountryOfASide)
{
    struct Case {
        int buttons;
        uint8_t owner;
        uint8_t side;
    };
    // 8 and 21 are the first countries that resetModel put in the scenario header. Both buttons
    // give the Allied result, as the right button does.
    const Case cases[] = {{LeftButton, 8, SideAxis}, {RightButton, 21, SideAllied}, {BothButtons, 21, SideAllied}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        resetModel();
        HexCell &cell = cellAt(3, 7);
        // Starts from a side that neither button gives, so a side left unchanged would fail the
        // check.
        cell.side = SideNeutral;
        cell.isVictory = 1;
        cell.tileIndex = 12;
        clickAt(OwnerClick, 3, 7, c.buttons);
        EXPECT_EQ(cell.ownerCountry, c.owner);
        EXPECT_EQ(cell.side, c.side);
        EXPECT_EQ(cell.isVictory, 1);
        EXPECT_EQ(cell.tileIndex, 12);
    }
}

TEST_F(HexTools, TerrainPaintCutsValuesToTheirFieldsAndTouchesNothingElse)
{
    struct Case {
        const char *type, *road, *tile, *name, *side;
        int16_t terrainType;
        uint8_t roads;
        int16_t tileIndex, nameIndex;
        uint8_t sideValue;
    };
    // Roads and side keep 8 bits, the others 16 with sign: 300 - 256 = 44, 259 - 256 = 3, 70000 -
    // 65536 = 4464, -40000 + 65536 = 25536, and 65535 becomes -1. Text without a leading number
    // counts as 0, and " 7x" gives 7.
    const Case cases[] = {
        {"5", "300", "12", "1199", "1", 5, 44, 12, 1199, 1},
        {"70000", "-1", "-40000", "65535", "259", 4464, 255, 25536, -1, 3},
        {"abc", " 7x", "", "-32768", "+2", 0, 7, 0, -32768, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        resetModel();
        HexCell &cell = cellAt(8, 3);
        // Values other than zero, so that a paint which cleared or overwrote one of these fields
        // would show.
        cell.ownerCountry = 9;
        cell.isVictory = 1;
        cell.isDeployment = 1;
        cell.groundUnit = 4;
        cell.airUnit = 2;
        setBrush(c.type, c.road, c.tile, c.name, c.side);
        snprintf(StatusText, sizeof StatusText, "kept");
        clickAt(TerrainClick, 8, 3, LeftButton);
        EXPECT_EQ(cell.terrainType, c.terrainType);
        EXPECT_EQ(cell.roads, c.roads);
        EXPECT_EQ(cell.tileIndex, c.tileIndex);
        EXPECT_EQ(cell.nameIndex, c.nameIndex);
        EXPECT_EQ(cell.side, c.sideValue);
        EXPECT_EQ(cell.ownerCountry, 9);
        EXPECT_EQ(cell.isVictory, 1);
        EXPECT_EQ(cell.isDeployment, 1);
        EXPECT_EQ(cell.groundUnit, 4);
        EXPECT_EQ(cell.airUnit, 2);
        EXPECT_STREQ(StatusText, "kept");
    }
}

TEST_F(HexTools, TerrainPickWritesDecimalTextAndShowsTheBrush)
{
    // The values sit at the edges of the field types: the lowest 16-bit number, a -1 that must
    // keep its sign, and a side of 200 that must not turn negative.
    HexCell &cell = cellAt(2, 5);
    cell.terrainType = -32768;
    cell.roads = 65;
    cell.tileIndex = 255;
    cell.nameIndex = -1;
    cell.side = 200;
    clickAt(TerrainClick, 2, 5, RightButton);
    EXPECT_STREQ(TerrainBrush.typeText, "-32768");
    EXPECT_STREQ(TerrainBrush.roadText, "65");
    EXPECT_STREQ(TerrainBrush.tileText, "255");
    EXPECT_STREQ(TerrainBrush.nameText, "-1");
    EXPECT_STREQ(TerrainBrush.sideText, "200");
    EXPECT_STREQ(StatusText, "Terrain Edit: Type=-32768\nRoad=65  Tile#=255\nName=-1  Side=200\nLeft-change Right-pick\nBrush size 1: 1 hex");
}

TEST_F(HexTools, TerrainBothButtonsPaintThenReadBackTheStoredValues)
{
    // The brush goes in as 70000 and 300 and comes back as 4464 and 44. That can only happen if
    // the paint comes first and the pick then reads the cell; the other order would bring back the
    // cell's earlier values.
    setBrush("70000", "300", "7", "-2", "3");
    clickAt(TerrainClick, 4, 4, BothButtons);
    EXPECT_EQ(cellAt(4, 4).roads, 44);
    EXPECT_STREQ(TerrainBrush.typeText, "4464");
    EXPECT_STREQ(TerrainBrush.roadText, "44");
    EXPECT_STREQ(TerrainBrush.tileText, "7");
    EXPECT_STREQ(TerrainBrush.nameText, "-2");
    EXPECT_STREQ(TerrainBrush.sideText, "3");
}

TEST_F(HexTools, ShowTerrainBrushNeverReadsPastATextsBuffer)
{
    setBrush("1", "2", "3", "4", "5");
    // Done after setBrush, because this overwrites the terminator that snprintf wrote. The other
    // texts stay terminated and must still appear in full behind the cut one.
    memset(TerrainBrush.typeText, '9', BrushTextSize);  // no terminating zero
    ShowTerrainBrush();
    EXPECT_STREQ(StatusText, "Terrain Edit: Type=9999999\nRoad=2  Tile#=3\nName=4  Side=5\nLeft-change Right-pick\nBrush size 1: 1 hex");
}

class TilePicking : public HexTools {
protected:
    // Gives every hex its own tile number, from 1000 to 2919, well above the numbers of the tiles
    // laid here, so a picked number tells whether it came from the tile set or from the map. The
    // view origin is set before LayTileSet, which moves the view, so that its return can be
    // checked.
    void layTileSet(int tiles)
    {
        tileCount = tiles;
        for (int column = 0; column < 20; column++)
            for (int row = 0; row < 20; row++)
                cellAt(column, row).tileIndex = int16_t(1000 + column * 100 + row);
        ViewOrigin = {4, 3};
        LayTileSet();
        EditMode = ModeTiles;
        MainDialog[ObjTilesButton].flags |= D_SELECTED;
    }
    // Recomputes the numbers layTileSet gave out. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void expectMapBack()
    {
        for (int column = 0; column < 20; column++)
            for (int row = 0; row < 20; row++)
                ASSERT_EQ(cellAt(column, row).tileIndex, 1000 + column * 100 + row) << column << "," << row;
        EXPECT_EQ(ViewOrigin.left, 4);
        EXPECT_EQ(ViewOrigin.top, 3);
        EXPECT_FALSE(TilePickBackup.held);
    }
};

// The tile brings the type of most of its hexes on the map as it is once
// the tile set is gone: not the hex of the set that was clicked, but the
// hexes of the map the set covered.
TEST_F(TilePicking, ClickInsideTheBlockPicksTheTileAndPutsTheMapBack)
{
    layTileSet(100);
    // The block is 16 tiles wide, so column 5 of row 2 shows tile 2 * 16 + 5 = 37.
    EXPECT_EQ(cellAt(5, 2).tileIndex, 37);
    EXPECT_EQ(ViewOrigin.left, 0);
    for (int column : {1, 2}) {
        // Changes the saved map under the block, not the tile set on show: once the map is back,
        // hexes 1,0 and 2,0 carry tile 37 with type 9.
        TilePickBackup.tileIndex[column] = 37;
        cellAt(column, 0).terrainType = 9;
    }
    // Column 17 lies outside the block, so this hex is changed directly. It gives type 5 one hex
    // against two for type 9, and type 9 wins.
    cellAt(17, 5).tileIndex = 37;
    cellAt(17, 5).terrainType = 5;
    clickAt(TilePickClick, 5, 2, RightButton);
    EXPECT_STREQ(TerrainBrush.tileText, "37");
    EXPECT_STREQ(TerrainBrush.typeText, "9");
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_FALSE(MainDialog[ObjTilesButton].flags & D_SELECTED);
    EXPECT_STREQ(StatusText, "Tile 37, type 9, as on 2 hexes\nPick an Operation");
    cellAt(1, 0).tileIndex = 1100;  // as the map had them, for the look below
    cellAt(2, 0).tileIndex = 1200;
    cellAt(17, 5).tileIndex = 2705;
    expectMapBack();
}

TEST_F(TilePicking, ClickOutsideTheBlockPicksTheMapsOwnTile)
{
    layTileSet(256);
    // The 256 tiles fill columns 0 to 15, so column 16 still shows the map: 1000 + 16 * 100 + 0 =
    // 2600.
    clickAt(TilePickClick, 16, 0, LeftButton);
    EXPECT_STREQ(TerrainBrush.tileText, "2600");
    expectMapBack();
    // With 20 tiles the block's second row holds tiles 16 to 19 only.
    layTileSet(20);
    clickAt(TilePickClick, 3, 1, LeftButton);
    EXPECT_STREQ(TerrainBrush.tileText, "19");
    // The pick before this one ended the picking, so the set has to be laid again. Column 5 of row
    // 1 would be tile 21, past the 20 there are, and the map's own 1000 + 500 + 1 = 1501 is
    // picked.
    layTileSet(20);
    clickAt(TilePickClick, 5, 1, LeftButton);
    EXPECT_STREQ(TerrainBrush.tileText, "1501");
    expectMapBack();
}

TEST_F(TilePicking, ClickOffTheMapKeepsTheTileSetAndTheMode)
{
    // Leaves rows 0 to 17 on the map, so the click on row 18 is just past its lower edge.
    mapGrid.height = 18;
    layTileSet(100);
    clickAt(TilePickClick, 3, 18, LeftButton);
    clickAt(TilePickClick, -1, 0, LeftButton);
    EXPECT_EQ(EditMode, ModeTiles);
    EXPECT_TRUE(TilePickBackup.held);
    EXPECT_EQ(cellAt(5, 2).tileIndex, 37);
    // Still the "0" from resetModel, so neither click reached the brush. The click that follows
    // shows that picking goes on working after them.
    EXPECT_STREQ(TerrainBrush.tileText, "0");
    clickAt(TilePickClick, 5, 2, LeftButton);
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_STREQ(TerrainBrush.tileText, "37");
}

}  // namespace
