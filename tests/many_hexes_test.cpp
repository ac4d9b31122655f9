// Many hexes at once: the neighbour and distance rules, brush shapes at
// both column parities and the map's edges, the fill's regions, fills and
// brushes through real presses with their modifiers, the selection and its
// outline, and copy, cut, paste and delete with units on both layers.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

enum { LeftButton = 1, RightButton = 2 };
enum { Ctrl = KB_CTRL_FLAG, Shift = KB_SHIFT_FLAG };

int buttonsHeld = 0;
int heldButtons() { return buttonsHeld; }

// The pointer inside hex (column, row) on the current view.
void pointAt(int column, int row)
{
    mouse_x = 8 + (column - ViewOrigin.left) * 45 + 20;
    mouse_y = 54 + (column % 2) * 25 + (row - ViewOrigin.top) * 50 + 20;
}

// A press over these hexes with these modifiers held at its start, dragged
// from one to the next, and the release, as the dialog manager and the main
// screen's round see them.
void press(std::initializer_list<HexPosition> hexes, int buttons = LeftButton, int shifts = 0)
{
    DIALOG &map = MainDialog[ObjMapWindow];
    buttonsHeld = mouse_b = buttons;
    key_shifts = shifts;
    for (HexPosition hex : hexes) {
        pointAt(hex.column, hex.row);
        map.proc(MSG_IDLE, &map, 0);
        map.proc(MSG_CLICK, &map, 0);
        key_shifts = 0;  // let go at once: the press keeps what it began with
    }
    buttonsHeld = mouse_b = 0;
    MainScreenRound();
}

// A key typed on the main screen and the round that acts on it.
RoundResult key(int scancode, int shifts = 0)
{
    DIALOG *front = active_dialog;
    active_dialog = MainDialog;
    key_shifts = shifts;
    int passed = TakeMainScreenKey(1, &scancode);
    key_shifts = 0;
    active_dialog = front;
    EXPECT_EQ(passed, 0) << "the main screen did not take the key";
    return MainScreenRound();
}

std::string status() { return StatusText; }

// Maps drawn as text, one string a row, one letter a hex: the letter is the
// hex's tile; upper case marks what a test expects (a region, a brush).
void drawTiles(const std::vector<std::string> &rows)
{
    freshMap(int(rows[0].size()), int(rows.size()));
    for (int row = 0; row < int(rows.size()); row++)
        for (int column = 0; column < int(rows[row].size()); column++)
            cellAt(column, row).tileIndex = int16_t(tolower(rows[row][column]));
}

std::vector<std::string> marked(const HexPosition *hexes, int count, int width, int height)
{
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (int i = 0; i < count; i++)
        rows[hexes[i].row][hexes[i].column] = '#';
    return rows;
}

std::vector<std::string> upperCase(const std::vector<std::string> &rows)
{
    std::vector<std::string> shape;
    for (const std::string &row : rows) {
        std::string line;
        for (char c : row)
            line += isupper(static_cast<unsigned char>(c)) ? '#' : '.';
        shape.push_back(line);
    }
    return shape;
}

UnitSlot unitOf(int equipment, int x, int y, int category)
{
    UnitSlot slot{};
    slot.equipment = int16_t(equipment);
    slot.transport = int16_t(equipment + 100);
    slot.country = uint8_t(equipment % 25);
    slot.auxTransport = int16_t(equipment + 200);
    slot.x = int16_t(x);
    slot.y = int16_t(y);
    slot.strength = uint8_t(equipment % 15 + 1);
    slot.entrenchment = 3;
    slot.experience = 2;
    slot.category = category;
    return slot;
}

// A unit on a layer: its equipment's record says that layer, as the files
// would.
int addUnit(int equipment, int x, int y, bool air, int category = CategoryCore)
{
    EquipmentTable[equipment].layer = air ? 1 : 0;
    int index = appendUnit(unitOf(equipment, x, y, category));
    (air ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit) = int16_t(index);
    return index;
}

class ManyHexes : public ::testing::Test {
protected:
    MemoryScreen display;
    int (*stockMouseB)() = nullptr;

    void SetUp() override
    {
        stockMouseB = gui_mouse_b;
        gui_mouse_b = heldButtons;
        freshMap(12, 10);
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        ScenarioImage[HeaderCountries] = 8;       // first Axis country
        ScenarioImage[HeaderCountries + 1] = 21;  // first Allied country
        for (char *text : {TerrainBrush.typeText, TerrainBrush.roadText, TerrainBrush.tileText,
                           TerrainBrush.nameText, TerrainBrush.sideText})
            snprintf(text, BrushTextSize, "0");
        ViewOrigin = {0, 0};
        MapLayer = LayerGround;
        EditMode = ModeNone;
        BrushSize = 1;
        Selection.active = false;
        ClearEditHistory();
        ForgetMainScreenKeys();
    }
    void TearDown() override
    {
        EditMode = ModeNone;
        BrushSize = 1;
        Selection.active = false;
        ClearEditHistory();
        gui_mouse_b = stockMouseB;
        mouse_x = mouse_y = mouse_b = key_shifts = 0;
    }
};

// ---- neighbours, brushes, regions -----------------------------------------------

TEST(HexGeometry, NeighboursDependOnTheColumnsParityAndAreTheHexesAtDistanceOne)
{
    // Odd columns stand half a hex lower: beside an even column lie the row
    // above and its own, beside an odd one its own and the row below.
    const HexPosition even[HexDirections] = {{3, 4}, {4, 4}, {5, 4}, {5, 5}, {4, 6}, {3, 5}};
    const HexPosition odd[HexDirections] = {{4, 5}, {5, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}};
    for (int d = 0; d < HexDirections; d++) {
        EXPECT_EQ(hexNeighbour({4, 5}, d).column, even[d].column);
        EXPECT_EQ(hexNeighbour({4, 5}, d).row, even[d].row);
        EXPECT_EQ(hexNeighbour({5, 5}, d).column, odd[d].column);
        EXPECT_EQ(hexNeighbour({5, 5}, d).row, odd[d].row);
    }
    // Off the map too (a brush reaching over the edge), both ways round.
    for (HexPosition centre : {HexPosition{-1, 0}, HexPosition{0, 0}, HexPosition{7, -3}, HexPosition{70, 53}}) {
        int atOne = 0;
        for (int c = centre.column - 3; c <= centre.column + 3; c++)
            for (int r = centre.row - 3; r <= centre.row + 3; r++)
                atOne += hexDistance(centre, {c, r}) == 1;
        EXPECT_EQ(atOne, 6);
        for (int d = 0; d < HexDirections; d++) {
            HexPosition n = hexNeighbour(centre, d);
            EXPECT_EQ(hexDistance(centre, n), 1);
            EXPECT_EQ(hexDistance(n, centre), 1);
            EXPECT_EQ(hexDistance(centre, hexNeighbour(n, (d + 3) % HexDirections)), 0) << "back again";
        }
    }
}

TEST(HexGeometry, BrushShapesAtBothParitiesAndTheMapsEdges)
{
    struct Case {
        const char *name;
        HexPosition centre;
        int size;
        std::vector<std::string> shape;
    };
    const Case cases[] = {
        {"size 1", {4, 3}, 1, {"..........", "..........", "..........", "....#.....", "..........",
                               "..........", "..........", ".........."}},
        {"size 2, even column", {4, 3}, 2, {"..........", "..........", "...###....", "...###....", "....#.....",
                                            "..........", "..........", ".........."}},
        {"size 2, odd column", {5, 3}, 2, {"..........", "..........", ".....#....", "....###...", "....###...",
                                           "..........", "..........", ".........."}},
        {"size 3, even column", {4, 3}, 3, {"..........", "...###....", "..#####...", "..#####...", "..#####...",
                                            "....#.....", "..........", ".........."}},
        {"size 3, odd column", {5, 3}, 3, {"..........", ".....#....", "...#####..", "...#####..", "...#####..",
                                           "....###...", "..........", ".........."}},
        {"size 2 in the top-left corner", {0, 0}, 2, {"##........", "#.........", "..........", "..........",
                                                      "..........", "..........", "..........", ".........."}},
        {"size 3 in the top-left corner", {0, 0}, 3, {"###.......", "###.......", "#.........", "..........",
                                                      "..........", "..........", "..........", ".........."}},
        {"size 3 in the bottom-right corner (odd)", {9, 7}, 3, {"..........", "..........", "..........",
                                                                "..........", "..........", ".........#",
                                                                ".......###", ".......###"}},
        {"size 2 on the bottom row, even", {6, 7}, 2, {"..........", "..........", "..........", "..........",
                                                       "..........", "..........", ".....###..", ".....###.."}},
    };
    freshMap(10, 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HexPosition hexes[MaxBrushHexes];
        int count = BrushHexes(c.centre, c.size, hexes);
        EXPECT_EQ(marked(hexes, count, 10, 8), c.shape);
        EXPECT_EQ(hexes[0].column, c.centre.column);
        EXPECT_EQ(hexes[0].row, c.centre.row);
    }
    HexPosition whole[MaxBrushHexes];
    EXPECT_EQ(BrushHexes({4, 3}, 3, whole), 19);
    EXPECT_EQ(BrushHexes({5, 3}, 2, whole), 7);
}

TEST(HexGeometry, TheRegionOfAFillIsTheConnectedHexesThatLookAlike)
{
    struct Case {
        const char *name;
        HexPosition start;
        std::vector<std::string> map;  // the region in upper case
    };
    const Case cases[] = {
        {"bounded by other tiles", {3, 2}, {"aaaaaaa", "abbbbba", "abAAAba", "abAAAba", "abbbbba", "aaaaaaa"}},
        {"touching the map's edges", {0, 0}, {"AAAAAAA", "AbbbbbA", "AbaaabA", "AbaaabA", "AbbbbbA", "AAAAAAA"}},
        {"one hex", {3, 3}, {"aaaaaaa", "abbbbba", "abbbbba", "abbAbba", "abbbbba", "aaaaaaa"}},
        // From an odd column the hexes beside it reach down, from an even one up.
        {"a chain down from an odd column", {1, 0}, {"AAbbb", "bbAAb", "bbbbA"}},
        {"the same chain from an even column", {1, 0}, {"bAAbbb", "bbbaab", "bbbbba"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drawTiles(c.map);
        static HexPosition region[MapHexCapacity];
        int count = ConnectedRegion(c.start, SameTerrainLook, region);
        EXPECT_EQ(marked(region, count, mapGrid.width, mapGrid.height), upperCase(c.map));
        EXPECT_EQ(region[0].column, c.start.column);
    }
    HexPosition none[1];
    EXPECT_EQ(ConnectedRegion({7, 0}, SameTerrainLook, none), 0) << "off the map";
}

TEST(HexGeometry, EachToolsFillTellsHexesApartByItsOwnFields)
{
    HexCell a{}, b{};
    a.tileIndex = b.tileIndex = 4;
    a.terrainType = b.terrainType = 2;
    a.ownerCountry = b.ownerCountry = 8;
    a.side = b.side = 1;
    b.roads = 9;        // roads, names and markers count for none
    b.nameIndex = 300;
    b.isVictory = 1;
    EXPECT_TRUE(SameTerrainLook(a, b) && SameOwnerLook(a, b) && SameSideLook(a, b));
    b.terrainType = 3;
    EXPECT_FALSE(SameTerrainLook(a, b));
    EXPECT_TRUE(SameOwnerLook(a, b));
    b.ownerCountry = 9;
    EXPECT_FALSE(SameOwnerLook(a, b));
    EXPECT_TRUE(SameSideLook(a, b));
    b.ownerCountry = 8;
    b.side = 0;
    EXPECT_FALSE(SameOwnerLook(a, b) || SameSideLook(a, b));
}

// ---- fills and brushes through presses -------------------------------------------------

TEST_F(ManyHexes, ShiftClickFillsTheRegionWithTheClicksEffectAsOneStep)
{
    drawTiles({"aaaaaaa", "abbbbba", "abaaaba", "abaaaba", "abbbbba", "aaaaaaa"});
    const MapGrid before = mapGrid;
    EditMode = ModeTerrain;
    snprintf(TerrainBrush.tileText, BrushTextSize, "7");
    snprintf(TerrainBrush.nameText, BrushTextSize, "300");
    press({{3, 3}, {0, 0}}, LeftButton, Shift);  // the drag on to the outer ring fills nothing more
    for (int column = 0; column < 7; column++)
        for (int row = 0; row < 6; row++) {
            bool inside = column >= 2 && column <= 4 && row >= 2 && row <= 3;
            EXPECT_EQ(cellAt(column, row).tileIndex, inside ? 7 : before.cells[column][row].tileIndex);
            EXPECT_EQ(cellAt(column, row).nameIndex, inside ? 300 : 0);
        }
    EXPECT_EQ(status(), "Filled 6 hexes\nBrush size 1: 1 hex");
    EXPECT_EQ(UndoableEditSteps(), 1);
    key(KEY_Z, Ctrl);
    EXPECT_TRUE(sameGrid(mapGrid, before));
    EXPECT_EQ(status(), "Undone: terrain fill\n3, 3");

    // The same fill again changes six hexes; once more it changes none and
    // is no step.
    press({{3, 3}}, LeftButton, Shift);
    press({{3, 3}}, LeftButton, Shift);
    EXPECT_EQ(status(), "Filled 0 hexes\nBrush size 1: 1 hex");
    EXPECT_EQ(UndoableEditSteps(), 1);
}

TEST_F(ManyHexes, OwnerAndNeutralFillsAndShiftRightInTheTerrainModeStaysAPick)
{
    drawTiles({"aaaaa", "aaaaa", "aaaaa"});
    for (int column = 0; column < 5; column++)
        cellAt(column, 1).side = SideNeutral;  // a line across the map splits the sides
    cellAt(4, 2).ownerCountry = 3;

    EditMode = ModeOwner;
    press({{0, 2}}, RightButton, Shift);  // Allied: the bottom row but the owned hex
    EXPECT_EQ(cellAt(0, 2).ownerCountry, 21);
    EXPECT_EQ(cellAt(3, 2).side, SideAllied);
    EXPECT_EQ(cellAt(4, 2).ownerCountry, 3);
    EXPECT_EQ(cellAt(2, 0).ownerCountry, 0);
    EXPECT_EQ(status(), "Filled 4 hexes\nBrush size 1: 1 hex");

    EditMode = ModeNeutral;
    press({{2, 1}}, RightButton, Shift);  // the neutral line becomes Axis
    for (int column = 0; column < 5; column++)
        EXPECT_EQ(cellAt(column, 1).side, SideAxis);
    EXPECT_EQ(cellAt(0, 2).side, SideAllied);
    press({{0, 0}}, LeftButton, Shift);  // top and middle rows are Axis now, and connected
    EXPECT_EQ(cellAt(4, 1).side, SideNeutral);
    EXPECT_EQ(cellAt(4, 2).side, SideNeutral) << "the owned hex was Axis too";
    EXPECT_EQ(cellAt(3, 2).side, SideAllied);
    EXPECT_EQ(status(), "Filled 11 hexes\nBrush size 1: 1 hex");

    const MapGrid before = mapGrid;
    EditMode = ModeTerrain;
    cellAt(2, 2).tileIndex = 44;
    press({{2, 2}}, RightButton, Shift);
    EXPECT_STREQ(TerrainBrush.tileText, "44");
    EXPECT_EQ(cellAt(1, 2).tileIndex, before.cells[1][2].tileIndex);
    EXPECT_EQ(status().rfind("Terrain Edit: ", 0), 0u);

    // In the other modes Shift changes nothing: the victory tool marks one hex.
    EditMode = ModeVictory;
    press({{1, 0}}, LeftButton, Shift);
    EXPECT_EQ(countVictoryHexes(), 1);
}

TEST_F(ManyHexes, BrushSizeKeysWorkInTheBrushModesAndTheBrushReachesEveryHexOfADrag)
{
    EditMode = ModeVictory;
    key(KEY_3);
    EXPECT_EQ(BrushSize, 1) << "no brush in the victory mode";
    EXPECT_EQ(key(KEY_2), RoundBusy);

    EditMode = ModeOwner;
    key(KEY_3);
    EXPECT_EQ(status(), "Editing Hex Owners\nLeft Click for Axis\nRight Click for Allied\nBrush size 3: 19 hexes");
    key(KEY_2);
    EXPECT_EQ(status(), "Editing Hex Owners\nLeft Click for Axis\nRight Click for Allied\nBrush size 2: 7 hexes");
    press({{0, 0}, {6, 4}});
    int owned = 0;
    for (int column = 0; column < 12; column++)
        for (int row = 0; row < 10; row++)
            owned += cellAt(column, row).ownerCountry == 8;
    EXPECT_EQ(owned, 3 + 7) << "the corner's brush is cut to the map";
    EXPECT_EQ(cellAt(7, 4).ownerCountry, 8) << "beside an even column: its own row and the one above";
    EXPECT_EQ(cellAt(7, 5).ownerCountry, 0);
    EXPECT_EQ(UndoableEditSteps(), 1);

    EditMode = ModeTerrain;
    key(KEY_1);
    EXPECT_EQ(status(), "Terrain Edit: Type=0\nRoad=0  Tile#=0\nName=0  Side=0\nLeft-change Right-pick\nBrush size 1: 1 hex");
    key(KEY_3);
    snprintf(TerrainBrush.tileText, BrushTextSize, "5");
    press({{5, 5}});
    int painted = 0;
    for (int column = 0; column < 12; column++)
        for (int row = 0; row < 10; row++)
            painted += cellAt(column, row).tileIndex == 5;
    EXPECT_EQ(painted, 19);

    EditMode = ModeVictory;  // the size lasts, the victory tool marks one hex
    press({{2, 2}});
    EXPECT_EQ(countVictoryHexes(), 1);
    EXPECT_EQ(BrushSize, 3);
}

// ---- the selection -----------------------------------------------------------------

bool selectionIs(int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    const HexRange &s = Selection.hexes;
    return Selection.active && s.firstColumn == firstColumn && s.lastColumn == lastColumn &&
           s.firstRow == firstRow && s.lastRow == lastRow;
}

TEST_F(ManyHexes, CtrlDragSelectsWithoutTheToolAndAPlainClickOrEscLetsItGo)
{
    EditMode = ModeVictory;
    press({{4, 3}, {3, 2}, {2, 1}}, LeftButton, Ctrl);
    EXPECT_TRUE(selectionIs(2, 4, 1, 3));
    EXPECT_EQ(countVictoryHexes(), 0) << "the tool does not run";
    EXPECT_EQ(status(), "Selected 3 x 3 hexes\nCtrl+C copy  Ctrl+X cut\nDelete removes units\nCtrl+V pastes a copy");
    press({{7, 7}}, LeftButton, Ctrl);
    EXPECT_TRUE(selectionIs(7, 7, 7, 7));
    press({{1, 1}}, RightButton, Ctrl);  // Ctrl with the right button does nothing at all
    EXPECT_TRUE(selectionIs(7, 7, 7, 7));
    EXPECT_EQ(countVictoryHexes(), 0);

    EXPECT_EQ(key(KEY_ESC), RoundBusy) << "Esc clears the selection";
    EXPECT_FALSE(Selection.active);
    EXPECT_EQ(status(), "Editing Victory Hexes \n Now 0 of 20 Max\nLeft Click to add\nRight Click to remove")
        << "the status box goes back to the mode";
    EXPECT_EQ(key(KEY_ESC), RoundClose) << "and without one ends the editor";

    press({{1, 1}, {5, 5}}, LeftButton, Ctrl);
    press({{6, 6}});
    EXPECT_FALSE(Selection.active);
    EXPECT_EQ(countVictoryHexes(), 1) << "the plain click marks as always";
    EXPECT_EQ(UndoableEditSteps(), 1) << "selections are no steps";
}

TEST_F(ManyHexes, TheSelectionIsOutlinedOverTheMapAndScrollsWithIt)
{
    freshMap(30, 20);
    set_color_depth(8);
    BITMAP *buffer = MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    const int Outline = 14;
    auto pixel = [](int x, int y) { return getpixel(MapBuffer, x, y); };
    SelectHexes({2, 2}, {3, 3});
    DrawMap();
    // Hex (2, 2)'s box has its corner at (90, 100), hex (3, 3)'s at (135, 175).
    EXPECT_EQ(pixel(120, 100), Outline) << "top edge";
    EXPECT_EQ(pixel(120, 101), Outline) << "two pixels thick";
    EXPECT_EQ(pixel(165, 225), Outline) << "bottom edge of (3, 3)";
    EXPECT_EQ(pixel(90, 124), Outline) << "left corner";
    EXPECT_EQ(pixel(91, 124), Outline);
    EXPECT_NE(pixel(120, 150), Outline) << "between two selected hexes";
    EXPECT_NE(pixel(120, 125), Outline) << "inside";
    EXPECT_NE(pixel(210, 125), Outline) << "beside";
    ViewOrigin = {2, 1};
    DrawMap();
    EXPECT_EQ(pixel(30, 50), Outline);
    EXPECT_NE(pixel(120, 100), Outline);
    ClearSelection();
    EXPECT_NE(pixel(30, 50), Outline);
    MapBuffer = nullptr;
    destroy_bitmap(buffer);
}

// ---- copy, cut, paste, delete ----------------------------------------------------

// A selection of 3 x 2 hexes at 2..4, 2..3 with a unit on both layers of
// (3, 2), a ground unit on (4, 3), units before and after them in the table
// elsewhere, and every field of the hexes set.
class CopyAndPaste : public ManyHexes {
protected:
    void SetUp() override
    {
        ManyHexes::SetUp();
        for (int column = 0; column < 12; column++)
            for (int row = 0; row < 10; row++) {
                HexCell &cell = cellAt(column, row);
                cell.terrainType = int16_t(column + 1);
                cell.roads = uint8_t(row * 16 + column);
                cell.tileIndex = int16_t(100 + column * 10 + row);
                cell.nameIndex = int16_t(500 + column * 10 + row);
                cell.side = uint8_t(column % 2);
                cell.ownerCountry = uint8_t(column + row);
            }
        cellAt(2, 2).isVictory = 1;
        cellAt(3, 3).isDeployment = 1;
        cellAt(4, 2).side = SideNeutral;
        addUnit(10, 0, 0, false);                  // 0, outside
        addUnit(11, 3, 2, false);                  // 1
        addUnit(12, 3, 2, true, CategoryAllied);   // 2
        addUnit(13, 4, 3, false, CategoryAux);     // 3
        addUnit(14, 9, 9, true);                   // 4, outside
        taken = mapGrid;
        takenUnits = unitTable;
        press({{2, 2}, {4, 3}}, LeftButton, Ctrl);
    }
    MapGrid taken;
    UnitTable takenUnits;

    // Hex (column, row) holds what hex (fromColumn, fromRow) held when the
    // copy was taken, every field but the unit references.
    void expectCopiedCell(int column, int row, int fromColumn, int fromRow)
    {
        HexCell now = cellAt(column, row), was = taken.cells[fromColumn][fromRow];
        now.airUnit = now.groundUnit = was.airUnit = was.groundUnit = -1;
        EXPECT_TRUE(sameCell(now, was)) << column << "," << row << " from " << fromColumn << "," << fromRow;
    }
    // The unit of that slot is a copy of the one in slot original, now on (x, y).
    void expectCopiedUnit(int slot, int original, int x, int y)
    {
        UnitSlot expected = takenUnits.slots[original];
        expected.x = int16_t(x);
        expected.y = int16_t(y);
        EXPECT_TRUE(sameSlot(unitTable.slots[slot], expected)) << "slot " << slot;
    }
};

TEST_F(CopyAndPaste, PasteRepeatsEveryFieldWithNewUnitSlotsAndReplacesWhatWasThere)
{
    addUnit(15, 7, 5, true);   // 5: on a hex the paste covers
    addUnit(16, 11, 0, false); // 6: after it, renumbered
    EXPECT_EQ(key(KEY_C, Ctrl), RoundBusy);
    EXPECT_EQ(status(), "Copied 3 x 2 hexes\nand 3 units");

    ASSERT_TRUE(PasteCopyAt({6, 4}));
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 2; row++)
            expectCopiedCell(6 + column, 4 + row, 2 + column, 2 + row);
    EXPECT_EQ(unitTable.unitCount, 7 - 1 + 3);
    EXPECT_EQ(cellAt(11, 0).groundUnit, 5) << "the unit after the replaced one moved down";
    EXPECT_TRUE(sameSlot(unitTable.slots[5], unitOf(16, 11, 0, CategoryCore)));
    // The copies in the order of the originals' slots, on their layers.
    expectCopiedUnit(6, 1, 7, 4);
    expectCopiedUnit(7, 2, 7, 4);
    expectCopiedUnit(8, 3, 8, 5);
    EXPECT_EQ(cellAt(7, 4).groundUnit, 6);
    EXPECT_EQ(cellAt(7, 4).airUnit, 7);
    EXPECT_EQ(cellAt(8, 5).groundUnit, 8);
    EXPECT_EQ(cellAt(7, 5).airUnit, -1) << "the replaced hex holds what the copy holds";
    EXPECT_EQ(status(), "Pasted 6 hexes\nat 6, 4 with 3 units");
    // The originals stay as they were.
    expectCopiedCell(3, 2, 3, 2);
    EXPECT_EQ(cellAt(3, 2).groundUnit, 1);

    // One step: undo gives back the map and the table exactly.
    key(KEY_Z, Ctrl);
    EXPECT_TRUE(sameUnits(unitTable, [this] {
        UnitTable t = takenUnits;
        t.slots[5] = unitOf(15, 7, 5, CategoryCore);
        t.slots[6] = unitOf(16, 11, 0, CategoryCore);
        t.unitCount = 7;
        return t;
    }()));
    EXPECT_EQ(status(), "Undone: paste 6, 4");
}

TEST_F(CopyAndPaste, CutTakesUnitsMarkersAndOwnersAndLeavesTheTerrain)
{
    EXPECT_EQ(key(KEY_X, Ctrl), RoundBusy);
    EXPECT_EQ(status(), "Cut 3 x 2 hexes\nand 3 units");
    for (int column = 2; column <= 4; column++)
        for (int row = 2; row <= 3; row++) {
            const HexCell &now = cellAt(column, row), &was = taken.cells[column][row];
            EXPECT_EQ(now.ownerCountry, 0);
            EXPECT_EQ(now.isVictory, 0);
            EXPECT_EQ(now.isDeployment, 0);
            EXPECT_EQ(now.groundUnit, -1);
            EXPECT_EQ(now.airUnit, -1);
            EXPECT_EQ(now.side, was.side == SideNeutral ? int(SideAxis) : was.side);
            EXPECT_EQ(now.tileIndex, was.tileIndex);
            EXPECT_EQ(now.terrainType, was.terrainType);
            EXPECT_EQ(now.roads, was.roads);
            EXPECT_EQ(now.nameIndex, was.nameIndex);
        }
    EXPECT_EQ(cellAt(3, 3).side, SideAllied) << "an Allied hex stays Allied";
    EXPECT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(cellAt(0, 0).groundUnit, 0);
    EXPECT_EQ(cellAt(9, 9).airUnit, 1);
    EXPECT_TRUE(sameSlot(unitTable.slots[1], takenUnits.slots[4]));

    // The cut hexes paste whole: at the same place the map is as before the
    // cut but for the units' slots, which come after the others now.
    ASSERT_TRUE(PasteCopyAt({2, 2}));
    for (int column = 2; column <= 4; column++)
        for (int row = 2; row <= 3; row++)
            expectCopiedCell(column, row, column, row);
    EXPECT_EQ(cellAt(3, 2).groundUnit, 2);
    expectCopiedUnit(2, 1, 3, 2);
    expectCopiedUnit(4, 3, 4, 3);

    key(KEY_Z, Ctrl);
    key(KEY_Z, Ctrl);
    EXPECT_TRUE(sameGrid(mapGrid, taken));
    EXPECT_TRUE(sameUnits(unitTable, takenUnits));
}

TEST_F(CopyAndPaste, DeleteRemovesTheUnitsOfBothLayersAndNothingElse)
{
    EXPECT_EQ(key(KEY_DEL), RoundBusy);
    EXPECT_EQ(status(), "Deleted 3 units");
    EXPECT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(cellAt(3, 2).groundUnit, -1);
    EXPECT_EQ(cellAt(3, 2).airUnit, -1);
    EXPECT_EQ(cellAt(9, 9).airUnit, 1);
    EXPECT_EQ(cellAt(2, 2).isVictory, 1);
    EXPECT_EQ(cellAt(3, 3).ownerCountry, taken.cells[3][3].ownerCountry);
    key(KEY_Z, Ctrl);
    EXPECT_TRUE(sameGrid(mapGrid, taken));
    EXPECT_TRUE(sameUnits(unitTable, takenUnits));

    key(KEY_ESC);
    for (int scancode : {KEY_C, KEY_X})
        key(scancode, Ctrl);
    key(KEY_DEL);
    EXPECT_EQ(status(), "Nothing selected\nCtrl + drag selects hexes");
    EXPECT_EQ(UndoableEditSteps(), 0);
}

// A second ground unit on hex 3,2, hidden by the later one as a scenario
// file may hold it, stands there all the same: delete and cut take it too,
// a copy takes it and a paste puts both back with the later one shown, as
// a save and a load would.
TEST_F(CopyAndPaste, AUnitHiddenByALaterOneGoesWithItsHex)
{
    struct Case {
        const char *what;
        int scancode, shifts;
        const char *status;
    };
    const Case cases[] = {
        {"delete", KEY_DEL, 0, "Deleted 4 units"},
        {"cut", KEY_X, Ctrl, "Cut 3 x 2 hexes\nand 4 units"},
    };
    UnitTable withoutHidden = unitTable;
    MapGrid gridWithoutHidden = mapGrid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        unitTable = withoutHidden;
        mapGrid = gridWithoutHidden;
        addUnit(17, 3, 2, false);  // 5: hides unit 1
        ClearEditHistory();
        EXPECT_EQ(key(c.scancode, c.shifts), RoundBusy);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(unitTable.unitCount, 2) << "the hidden unit 1 went too";
        for (int i = 0; i < unitTable.unitCount; i++)
            EXPECT_FALSE(unitStandsIn(unitAt(i), Selection.hexes)) << i;
    }

    unitTable = withoutHidden;
    mapGrid = gridWithoutHidden;
    addUnit(17, 3, 2, false);  // 5, shown
    key(KEY_C, Ctrl);
    EXPECT_EQ(status(), "Copied 3 x 2 hexes\nand 4 units");
    ASSERT_TRUE(PasteCopyAt({6, 4}));
    EXPECT_EQ(unitTable.unitCount, 6 + 4);
    EXPECT_EQ(unitAt(cellAt(7, 4).groundUnit).equipment, 17) << "the later one shows";
    UnitTable pasted = unitTable;
    MapGrid shown = mapGrid;
    resetUnitSlots();
    PlaceUnitsOnMap();  // as a load of what a save writes would put them
    EXPECT_TRUE(sameGrid(mapGrid, shown));
    EXPECT_TRUE(sameUnits(unitTable, pasted));
}

TEST_F(CopyAndPaste, AFullTableTakesNothingAndHexesOffTheMapAreLeftOut)
{
    key(KEY_C, Ctrl);
    // 395 more units, on no hex: the table is full.
    while (unitTable.unitCount < MaxUnits)
        appendUnit(unitOf(20, 0, 0, CategoryCore));
    const MapGrid full = mapGrid;
    EXPECT_FALSE(PasteCopyAt({6, 6}));
    EXPECT_EQ(status(), "No room for 3 units:\n0 of 400 slots free\nNothing pasted");
    EXPECT_TRUE(sameGrid(mapGrid, full));
    EXPECT_EQ(UndoableEditSteps(), 0);
    // Over its own hexes the copy replaces the units it brings.
    EXPECT_TRUE(PasteCopyAt({2, 2}));
    EXPECT_EQ(unitTable.unitCount, MaxUnits);

    // At the right and bottom edges only the part on the map is pasted,
    // with the units standing there.
    freshMap(12, 10);
    ASSERT_TRUE(PasteCopyAt({10, 9}));
    EXPECT_EQ(status(), "Pasted 2 of 6 hexes\nat 10, 9 with 2 units");
    ASSERT_TRUE(PasteCopyAt({10, 8}));
    EXPECT_EQ(status(), "Pasted 4 of 6 hexes\nat 10, 8 with 2 units");
    expectCopiedCell(11, 8, 3, 2);
    EXPECT_EQ(unitTable.unitCount, 2);
    EXPECT_FALSE(PasteCopyAt({5, 4})) << "an odd shift is refused";
}

TEST_F(CopyAndPaste, APasteKeepsTheCopysColumnParityOnThePointersSide)
{
    struct Case {
        int pointed;
        bool left;
        int copied;
        int expected;
    };
    const Case cases[] = {
        {6, true, 2, 6}, {6, false, 2, 6}, {7, true, 2, 6},  {7, false, 2, 8},
        {0, true, 1, 1}, {11, false, 2, 10}, {5, false, 3, 5}, {4, true, 3, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasteColumn(c.pointed, c.left, c.copied), c.expected)
            << c.pointed << (c.left ? " left" : " right") << " copied at " << c.copied;

    key(KEY_C, Ctrl);
    for (int x : {HexCentreX(7) - 5, HexCentreX(7) + 5}) {
        freshMap(12, 10);
        mouse_x = x;
        mouse_y = 54 + 25 + 5 * 50 + 20;  // column 7, row 5
        key(KEY_V, Ctrl);
        int landed = x < HexCentreX(7) ? 6 : 8;
        EXPECT_EQ(status(), "Pasted 6 hexes\nat " + std::to_string(landed) + ", 5 with 3 units");
        expectCopiedCell(landed + 1, 5, 3, 2);
    }
    mouse_x = 600;
    key(KEY_V, Ctrl);
    EXPECT_EQ(status(), "Point at a hex of the map\nto paste the copy there");
}

TEST_F(CopyAndPaste, TheKeysTakeTheTileSetAwayAndWorkOnTheMapsOwnTiles)
{
    tileCount = 40;
    EditMode = ModeTiles;
    MainDialog[ObjTilesButton].flags |= D_SELECTED;
    LayTileSet();
    EXPECT_EQ(cellAt(2, 2).tileIndex, 34) << "the tile set lies over the map";
    key(KEY_C, Ctrl);
    EXPECT_FALSE(TilePickBackup.held);
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_FALSE(MainDialog[ObjTilesButton].flags & D_SELECTED);
    ASSERT_TRUE(PasteCopyAt({6, 6}));
    expectCopiedCell(6, 6, 2, 2);
    tileCount = 0;
}

TEST_F(CopyAndPaste, TheCopyOutlivesALoadWhichLetsTheSelectionGo)
{
    ScratchFolder folder;
    key(KEY_C, Ctrl);
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ASSERT_EQ(loadEquipment(), 0);
    ScenarioNumber = 1;
    DIALOG &load = MainDialog[ObjLoadButton];
    OperationButtonProc(MSG_CLICK, &load, 0);
    load.flags &= ~D_SELECTED;
    ScenarioNumber = 0;
    ASSERT_GT(mapGrid.width, 12);
    EXPECT_FALSE(Selection.active);
    ASSERT_TRUE(PasteCopyAt({0, 0}));
    expectCopiedCell(1, 0, 3, 2);
    int ground = cellAt(1, 0).groundUnit;
    ASSERT_TRUE(isUsedUnit(ground));
    expectCopiedUnit(ground, 1, 1, 0);
}

}  // namespace
