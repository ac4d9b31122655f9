// DrawMap compared pixel by pixel with pictures a small reference model of
// the hex layout paints independently, plus spot checks of the geometry, the
// layers, the flags, the outlines and indexes that name no picture.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "view/view.h"

namespace {

enum { FixtureTiles = 10, FixtureIcons = 5, FixtureFlags = 48 };
enum { TileColour = 16, IconColour = 100, FlagColour = 200 };

// Icons are a square in the middle; flags a block that partly covers it.
const int IconBox[4] = {20, 12, 39, 37};
const int FlagBox[4] = {22, 30, 37, 40};

void installPictures()
{
    static bool made = false;
    if (!made) {
        initAllegroWithoutDisplay();
        for (int i = 0; i < FixtureTiles; i++)
            TileBitmaps[i] = makeHexagonTile(TileColour + i);
        for (int i = 0; i < FixtureIcons; i++)
            UnitIconBitmaps[i] = makeBlockPicture(IconColour + i, IconBox[0], IconBox[1], IconBox[2], IconBox[3]);
        for (int i = 0; i < FixtureFlags; i++)
            FlagBitmaps[i] = makeBlockPicture(FlagColour + i, FlagBox[0], FlagBox[1], FlagBox[2], FlagBox[3]);
        MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
        HexHighlight = MakeHexHighlight();
        made = true;
    }
    tileCount = FixtureTiles;
    unitIconCount = FixtureIcons;
    flagCount = FixtureFlags;
}

// Equipment e (1 .. 4) shows icon e.
void installEquipment()
{
    memset(EquipmentTable, 0, sizeof EquipmentTable);
    for (int e = 1; e < FixtureIcons; e++)
        EquipmentTable[e].iconIndex = uint16_t(e);
}

int addUnit(int equipment)
{
    UnitSlot slot = {};
    slot.equipment = int16_t(equipment);
    int index = appendUnit(slot);
    unitTable.unitCount = index + 1;
    return index;
}

// A varied map: tiles by position, units on both layers, owners, victory,
// deployment and side markers spread over it.
void fillVariedMap(int width, int height)
{
    freshMap(width, height);
    for (int c = 0; c < width; c++)
        for (int r = 0; r < height; r++) {
            HexCell &cell = mapGrid.cells[c][r];
            cell.tileIndex = int16_t((c * 3 + r) % FixtureTiles);
            if ((c + r) % 4 == 0)
                cell.groundUnit = int16_t(addUnit(1 + (c + r) % 4));
            if ((c * r) % 5 == 1)
                cell.airUnit = int16_t(addUnit(1 + c % 4));
            if ((c + 2 * r) % 3 == 0)
                cell.ownerCountry = uint8_t(1 + (c + r) % 24);
            cell.isVictory = (c + r) % 7 == 0;
            cell.isDeployment = (c * 2 + r) % 5 == 0;
            cell.side = uint8_t((c + r) % 4);
        }
}

// ---- reference model ---------------------------------------------------------

// Copies the non-zero pixels of a 60 x 50 picture with its corner at (x, y),
// dropping what falls outside the picture.
void paint(BITMAP *expected, BITMAP *picture, int x, int y)
{
    for (int py = 0; py < picture->h; py++)
        for (int px = 0; px < picture->w; px++) {
            int colour = getpixel(picture, px, py);
            int ex = x + px, ey = y + py;
            if (colour != 0 && ex >= 0 && ey >= 0 && ex < expected->w && ey < expected->h)
                putpixel(expected, ex, ey, colour);
        }
}

struct Box {
    int x, y;
};

// Columns 45 pixels apart, rows 50, odd columns half a hex lower.
Box referenceBox(int column, int row)
{
    return Box{(column - ViewOrigin.left) * 45, (row - ViewOrigin.top) * 50 + (column % 2) * 25};
}

bool boxShows(Box b) { return b.x > -60 && b.x < MapBufferWidth && b.y > -50 && b.y < MapBufferHeight; }

BITMAP *referenceUnitIcon(int reference)
{
    if (reference < 0 || reference >= unitTable.unitCount)
        return nullptr;
    int icon = EquipmentTable[unitTable.slots[reference].equipment].iconIndex;
    return icon < unitIconCount ? UnitIconBitmaps[icon] : nullptr;
}

bool referenceOutlined(const HexCell &cell)
{
    return (EditMode == ModeVictory && cell.isVictory) || (EditMode == ModeDeployment && cell.isDeployment) ||
           (EditMode == ModeNeutral && cell.side == 3);
}

// Every hex of the map whose box meets the buffer, rows outer; the window's
// edges cut the rest.
void drawReference(BITMAP *expected)
{
    clear_to_color(expected, 149);
    for (int r = 0; r < mapGrid.height; r++)
        for (int c = 0; c < mapGrid.width; c++) {
            Box b = referenceBox(c, r);
            if (!boxShows(b))
                continue;
            const HexCell &cell = mapGrid.cells[c][r];
            if (cell.tileIndex >= 0 && cell.tileIndex < tileCount)
                paint(expected, TileBitmaps[cell.tileIndex], b.x, b.y);
            BITMAP *icon = referenceUnitIcon(MapLayer == LayerGround ? cell.groundUnit : cell.airUnit);
            if (icon)
                paint(expected, icon, b.x, b.y);
            if (cell.ownerCountry) {
                int flag = cell.isVictory ? cell.ownerCountry + 23 : cell.ownerCountry - 1;
                if (flag < flagCount)
                    paint(expected, FlagBitmaps[flag], b.x, b.y);
            }
        }
    for (int r = 0; r < mapGrid.height; r++)
        for (int c = 0; c < mapGrid.width; c++) {
            Box b = referenceBox(c, r);
            if (!boxShows(b))
                continue;
            line(expected, b.x, b.y + 24, b.x + 15, b.y, 3);
            line(expected, b.x + 45, b.y, b.x + 59, b.y + 24, 3);
            line(expected, b.x + 15, b.y, b.x + 45, b.y, 3);
        }
    for (int r = 0; r < mapGrid.height; r++)
        for (int c = 0; c < mapGrid.width; c++) {
            Box b = referenceBox(c, r);
            if (boxShows(b) && referenceOutlined(mapGrid.cells[c][r]))
                paint(expected, HexHighlight, b.x, b.y);
        }
}

// Empty when the buffer matches, else where and how it first differs.
std::string firstDifference(BITMAP *expected)
{
    for (int y = 0; y < MapBufferHeight; y++)
        for (int x = 0; x < MapBufferWidth; x++) {
            int want = getpixel(expected, x, y), got = getpixel(MapBuffer, x, y);
            if (want != got)
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ") expected " +
                       std::to_string(want) + ", drawn " + std::to_string(got);
        }
    return "";
}

int pixel(int x, int y) { return getpixel(MapBuffer, x, y); }

class MapRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPictures();
        installEquipment();
        freshMap(0, 0);
        ViewOrigin = {0, 0};
        EditMode = ModeNone;
        MapLayer = LayerGround;
        expected = create_bitmap(MapBufferWidth, MapBufferHeight);
    }
    void TearDown() override { destroy_bitmap(expected); }

    void expectMatchesReference(const char *what)
    {
        DrawMap();
        drawReference(expected);
        EXPECT_EQ(firstDifference(expected), "") << what;
    }

    BITMAP *expected = nullptr;
};

TEST_F(MapRender, EmptyMapIsAllBackground)
{
    for (int mode : {ModeNone, ModeVictory, ModeNeutral}) {
        EditMode = mode;
        clear_to_color(MapBuffer, 7);
        DrawMap();
        clear_to_color(expected, 149);
        EXPECT_EQ(firstDifference(expected), "") << "mode " << mode;
    }
}

TEST_F(MapRender, WholePictureMatchesTheReferenceModel)
{
    struct Scene {
        const char *what;
        int width, height, left, top, mode, layer;
    };
    const Scene scenes[] = {
        {"small map at the origin", 5, 4, 0, 0, ModeNone, LayerGround},
        {"map one row taller than the window", 13, 9, 0, 0, ModeNone, LayerGround},
        {"large map at the origin", 30, 20, 0, 0, ModeNone, LayerGround},
        {"scrolled origin", 30, 20, 4, 3, ModeNone, LayerGround},
        {"scrolled to the bottom right", 30, 20, 18, 12, ModeNone, LayerAir},
        {"full-size map scrolled", 71, 54, 58, 46, ModeNone, LayerGround},
        {"victory outlines", 30, 20, 2, 1, ModeVictory, LayerGround},
        {"deployment outlines", 30, 20, 2, 1, ModeDeployment, LayerAir},
        {"neutral outlines", 30, 20, 0, 0, ModeNeutral, LayerGround},
        {"no outlines while painting owners", 30, 20, 0, 0, ModeOwner, LayerGround},
    };
    for (const Scene &s : scenes) {
        fillVariedMap(s.width, s.height);
        ViewOrigin = {s.left, s.top};
        EditMode = s.mode;
        MapLayer = s.layer;
        expectMatchesReference(s.what);
    }
}

TEST_F(MapRender, BoxesSitOnTheHexGeometry)
{
    freshMap(20, 15);
    mapGrid.cells[0][0].tileIndex = 1;
    mapGrid.cells[1][0].tileIndex = 2;
    mapGrid.cells[0][1].tileIndex = 3;
    DrawMap();
    // Each box's centre is (30, 25) inside it.
    EXPECT_EQ(pixel(30, 25), TileColour + 1);       // column 0, row 0 at (0, 0)
    EXPECT_EQ(pixel(45 + 30, 25 + 25), TileColour + 2);  // column 1 at (45, 25)
    EXPECT_EQ(pixel(30, 50 + 25), TileColour + 3);  // row 1 at y = 50
    // The top edge of column 1's first hex, with nothing above it.
    EXPECT_EQ(pixel(75, 25), HexGridColour);
    EXPECT_EQ(pixel(75, 24), MapBackgroundColour);

    // Scrolled: the column left of the view shows its right 15 pixels, and
    // the row above the view the lower half of its odd columns.
    mapGrid.cells[3][1].tileIndex = 4;
    mapGrid.cells[5][0].tileIndex = 5;
    ViewOrigin = {4, 1};
    DrawMap();
    EXPECT_EQ(pixel(5, 25 + 25), TileColour + 4);          // (3, 1) box at (-45, 25)
    EXPECT_EQ(pixel(45 + 30, 25 - 50 + 40), TileColour + 5);  // (5, 0) box at (45, -25)
}

TEST_F(MapRender, MapSmallerThanTheWindowLeavesTheRestBackground)
{
    fillVariedMap(3, 2);
    DrawMap();
    // Right of column 2's box and below row 1 nothing is drawn.
    for (int y = 0; y < MapBufferHeight; y += 7)
        for (int x = 3 * 45 + 15; x < MapBufferWidth; x += 7)
            ASSERT_EQ(pixel(x, y), MapBackgroundColour) << x << "," << y;
    for (int y = 2 * 50 + 25; y < MapBufferHeight; y += 3)
        ASSERT_EQ(pixel(30, y), MapBackgroundColour) << y;
}

TEST_F(MapRender, OnlyTheShownLayersUnitAppears)
{
    freshMap(20, 15);
    mapGrid.cells[2][2].groundUnit = int16_t(addUnit(1));
    mapGrid.cells[2][2].airUnit = int16_t(addUnit(3));
    const int iconX = 2 * 45 + 30, iconY = 2 * 50 + 20;
    MapLayer = LayerGround;
    DrawMap();
    EXPECT_EQ(pixel(iconX, iconY), IconColour + 1);
    MapLayer = LayerAir;
    DrawMap();
    EXPECT_EQ(pixel(iconX, iconY), IconColour + 3);
}

TEST_F(MapRender, OwnerFlagHasAVictoryForm)
{
    freshMap(20, 15);
    HexCell &cell = mapGrid.cells[2][2];
    cell.ownerCountry = 3;
    cell.groundUnit = int16_t(addUnit(1));
    const int flagX = 2 * 45 + 30, flagY = 2 * 50 + 35;  // where flag and icon overlap
    DrawMap();
    EXPECT_EQ(pixel(flagX, flagY), FlagColour + 2);
    cell.isVictory = 1;
    DrawMap();
    EXPECT_EQ(pixel(flagX, flagY), FlagColour + 26);
}

TEST_F(MapRender, OutlinesOnlyInTheirModesAndOnlyOnMarkedHexes)
{
    freshMap(20, 15);
    mapGrid.cells[1][1].isVictory = 1;
    mapGrid.cells[2][1].isDeployment = 1;
    mapGrid.cells[3][1].side = SideNeutral;
    mapGrid.cells[4][1].side = 2;  // only side 3 is neutral
    // The outline's second top row, inside each box.
    auto outlined = [](int column) {
        int y = 50 + (column % 2) * 25 + 1;
        return pixel(column * 45 + 30, y) == 4;
    };
    struct Case {
        int mode;
        bool victory, deployment, neutral, sideTwo;
    };
    const Case cases[] = {
        {ModeNone, false, false, false, false},
        {ModeVictory, true, false, false, false},
        {ModeDeployment, false, true, false, false},
        {ModeNeutral, false, false, true, false},
        {ModeTerrain, false, false, false, false},
    };
    for (const Case &c : cases) {
        EditMode = c.mode;
        DrawMap();
        EXPECT_EQ(outlined(1), c.victory) << "mode " << c.mode;
        EXPECT_EQ(outlined(2), c.deployment) << "mode " << c.mode;
        EXPECT_EQ(outlined(3), c.neutral) << "mode " << c.mode;
        EXPECT_EQ(outlined(4), c.sideTwo) << "mode " << c.mode;
    }
}

TEST_F(MapRender, IndexesNamingNoPictureDrawNothing)
{
    freshMap(20, 15);
    mapGrid.cells[0][0].tileIndex = FixtureTiles;   // one past the loaded tiles
    mapGrid.cells[2][0].tileIndex = -1;
    mapGrid.cells[4][0].tileIndex = 300;           // beyond the table itself
    for (int c = 0; c <= 8; c += 2)
        mapGrid.cells[c][2].tileIndex = FixtureTiles;
    EquipmentTable[4].iconIndex = FixtureIcons;    // icon past the loaded ones
    EquipmentTable[3].iconIndex = 60000;
    mapGrid.cells[0][2].groundUnit = int16_t(addUnit(4));
    mapGrid.cells[2][2].groundUnit = int16_t(addUnit(3));
    mapGrid.cells[4][2].groundUnit = 7;            // beyond unitCount
    mapGrid.cells[6][2].ownerCountry = 200;        // flag 199 of 48
    mapGrid.cells[6][2].isVictory = 1;
    mapGrid.cells[8][2].ownerCountry = 30;         // flag 29, then victory 53
    DrawMap();
    for (int c : {0, 2, 4})
        EXPECT_EQ(pixel(c * 45 + 30, 25), MapBackgroundColour) << c;
    for (int c : {0, 2, 4, 6})
        EXPECT_EQ(pixel(c * 45 + 30, 100 + 35), MapBackgroundColour) << c;
    EXPECT_EQ(pixel(8 * 45 + 30, 100 + 35), FlagColour + 29);
    mapGrid.cells[8][2].isVictory = 1;
    DrawMap();
    EXPECT_EQ(pixel(8 * 45 + 30, 100 + 35), MapBackgroundColour);

    // A hole in a table is skipped as well.
    BITMAP *kept = TileBitmaps[1];
    TileBitmaps[1] = nullptr;
    mapGrid.cells[0][0].tileIndex = 1;
    DrawMap();
    EXPECT_EQ(pixel(30, 25), MapBackgroundColour);
    TileBitmaps[1] = kept;
}

TEST_F(MapRender, NothingHappensWithoutABuffer)
{
    fillVariedMap(20, 15);
    BITMAP *kept = MapBuffer;
    MapBuffer = nullptr;
    DrawMap();
    DrawHexGrid(3);
    MapBuffer = kept;
    SUCCEED();
}

}  // namespace
