// The zoom levels: their geometry (every pixel belongs to one hex, the one
// drawn there), the pictures reduced for them, what each level draws (unit
// marks by side, the outlines of V and of the hex gone to), zooming around
// the pointer, the scroll limits of a level, and the keys: the zoom keys,
// Ctrl+wheel, V, Ctrl+G, TILES at full size, and undo bringing its hexes
// into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

const int ReducedLevels[] = {ZoomHalf, ZoomQuarter, ZoomEighth};

// Sixteen tiles whose colours differ from each other, from the grid's, the
// background's and their own shades; icon 1 and flag 0 are blocks.
enum { PatternTiles = 16, IconColour = 100, FlagColour = 200 };
const int TileColours[PatternTiles] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 40, 41, 42};

void installPictures()
{
    static bool made = false;
    initAllegroWithoutDisplay();
    if (!made) {
        for (int i = 0; i < PatternTiles; i++)
            TileBitmaps[i] = makeHexagonTile(TileColours[i]);
        UnitIconBitmaps[0] = makeBlockPicture(IconColour, 0, 0, 0, 0);
        UnitIconBitmaps[1] = makeBlockPicture(IconColour, 20, 12, 39, 37);
        FlagBitmaps[0] = makeBlockPicture(FlagColour, 17, 3, 35, 15);
        MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
        HexHighlight = MakeHexHighlight();
        made = true;
    }
    tileCount = PatternTiles;
    unitIconCount = 2;
    flagCount = 1;
    ReduceMapPictures(EditorPalette);
}

// Neighbours never share a tile: the tile shows which hex a pixel shows.
int patternTile(int column, int row) { return column % 4 + 4 * (row % 4); }

void patternMap(int width, int height)
{
    freshMap(width, height);
    for (int c = 0; c < width; c++)
        for (int r = 0; r < height; r++)
            mapGrid.cells[c][r].tileIndex = int16_t(patternTile(c, r));
}

std::string hexText(HexPosition hex) { return std::to_string(hex.column) + "," + std::to_string(hex.row); }

bool sameHex(HexPosition a, HexPosition b) { return a.column == b.column && a.row == b.row; }

class Zoom : public ::testing::Test {
protected:
    MemoryScreen display;

    void SetUp() override
    {
        installPictures();
        patternMap(MaxMapColumns, MaxMapRows);
        SetScrollLimitsOfMap();
        ZoomLevel = ZoomFull;
        ViewOrigin = {0, 0};
        EditMode = ModeNone;
        MapLayer = LayerGround;
        Selection.active = false;
        ShowMarkerOutlines = false;
        GoneToHex.shown = false;
        memset(EquipmentTable, 0, sizeof EquipmentTable);
        EquipmentTable[1].iconIndex = 1;
        ForgetMainScreenKeys();
        active_dialog = MainDialog;
    }
    void TearDown() override
    {
        ZoomLevel = ZoomFull;
        ViewOrigin = {0, 0};
        ShowMarkerOutlines = false;
        GoneToHex.shown = false;
        active_dialog = nullptr;
        RunModalDialog = RunDialog;
        key_shifts = 0;
        ForgetMainScreenKeys();
    }
};

// ---- the geometry ------------------------------------------------------------

TEST_F(Zoom, EveryPixelBelongsToOneHexWhoseShapeIsTheSameEverywhere)
{
    for (int level : ReducedLevels) {
        const ZoomGeometry &g = ZoomGeometryOf(level);
        const HexShape &shape = HexShapeOf(level);
        // The hexes stand on a lattice of one column step by one row step
        // per hex: a shape of that many pixels leaves no gap and no overlap.
        EXPECT_EQ(shape.pixelCount, g.columnStep * g.rowStep) << g.divisor;
        EXPECT_EQ(g.oddColumnDrop * 2, g.rowStep) << g.divisor;
        for (int y = -30; y < 140; y++)
            for (int x = -40; x < 160; x++) {
                HexPosition hex = HexAtMapPixel(level, x, y);
                PixelPosition box = HexBoxInMap(level, hex);
                ASSERT_TRUE(shape.owns(x - box.x, y - box.y))
                    << "1/" << g.divisor << " pixel " << x << "," << y << " hex " << hexText(hex);
            }
        // Grid and outlines lie on the hex's own pixels.
        for (int i = 0; i < shape.outlineCount; i++)
            EXPECT_TRUE(shape.owns(shape.outline[i].x, shape.outline[i].y));
        for (int i = 0; i < shape.gridCount; i++)
            EXPECT_TRUE(shape.owns(shape.grid[i].x, shape.grid[i].y));
    }
    // The largest map fits the window whole at an eighth.
    EXPECT_LE(WholeMapWidth(ZoomEighth), MapBufferWidth);
    EXPECT_LE(WholeMapHeight(ZoomEighth), MapBufferHeight);
    EXPECT_LE(MaxMapColumns, ZoomGeometryOf(ZoomEighth).shownColumns);
    EXPECT_LE(MaxMapRows, ZoomGeometryOf(ZoomEighth).shownRows);
}

// What a pixel of the window must show when it belongs to a hex of the
// pattern map: the hex's tile, darkened or in the grid's colour where the
// grid runs.
int expectedPixel(int level, HexPosition hex, ViewPosition view, int x, int y)
{
    if (!isOnMap(hex.column, hex.row))
        return MapBackgroundColour;
    const HexShape &shape = HexShapeOf(level);
    PixelPosition box = HexBoxInMap(level, hex), corner = ViewCornerInMap(level, view);
    int colour = TileColours[patternTile(hex.column, hex.row)];
    for (int i = 0; i < shape.gridCount; i++)
        if (box.x - corner.x + shape.grid[i].x == x && box.y - corner.y + shape.grid[i].y == y)
            return level == ZoomHalf ? int(HexGridColour) : ShadeOfColour(colour);
    return colour;
}

TEST_F(Zoom, TheHexUnderEveryPixelIsTheHexDrawnThere)
{
    const ViewPosition views[] = {{0, 0}, {2, 1}, {22, 19}};
    for (int level : ReducedLevels)
        for (ViewPosition view : views) {
            ZoomLevel = level;
            ViewOrigin = view;
            DrawMap();
            for (int y = 1; y < MapBufferHeight; y++)
                for (int x = 0; x < MapBufferWidth; x++) {
                    HexPosition hex;
                    ASSERT_TRUE(HexUnderWindowPixel(level, view, x, y, hex));
                    ASSERT_EQ(getpixel(MapBuffer, x, y), expectedPixel(level, hex, view, x, y))
                        << "1/" << ZoomGeometryOf(level).divisor << " view " << view.left << "," << view.top
                        << " pixel " << x << "," << y << " hex " << hexText(hex);
                }
        }
    // At full size the hover test keeps its rectangles; the middle of every
    // hex is the hex drawn there all the same.
    ZoomLevel = ZoomFull;
    ViewOrigin = {2, 1};
    DrawMap();
    for (int column = 2; column < 14; column++)
        for (int row = 1; row < 9; row++) {
            PixelPosition middle = HexCentreOnScreen(HexPosition{column, row});
            HexPosition hex;
            ASSERT_TRUE(HexAtScreen(middle.x, middle.y, hex));
            EXPECT_TRUE(sameHex(hex, HexPosition{column, row})) << hexText(hex);
            EXPECT_EQ(getpixel(MapBuffer, middle.x, middle.y - MapWindowY), TileColours[patternTile(column, row)]);
        }
}

TEST_F(Zoom, ZoomingAroundThePointerKeepsItsHexUnderIt)
{
    // Every level to the next and back, with the pointer at spots all over
    // the window, on views in the middle of the map and at its edges.
    const ViewPosition views[] = {{20, 14}, {0, 0}, {58, 46}};
    for (int from = ZoomFull; from < ZoomLevels; from++)
        for (int steps : {-1, 1}) {
            if (from - steps < ZoomFull || from - steps > ZoomEighth)
                continue;
            for (ViewPosition view : views)
                for (int y = 10; y < MapBufferHeight; y += 37)
                    for (int x = 5; x < MapBufferWidth; x += 41) {
                        ZoomLevel = from;
                        ViewOrigin = ViewOnMap(view);
                        HexPosition before;
                        ASSERT_TRUE(HexUnderWindowPixel(ZoomLevel, ViewOrigin, x, y, before));
                        if (!isOnMap(before.column, before.row))
                            continue;
                        mouse_x = MapWindowX + x;
                        mouse_y = MapWindowY + y;
                        ZoomAround(steps, x, y, true);
                        EXPECT_EQ(ZoomLevel, from - steps);
                        EXPECT_EQ(ViewOrigin.left % 2, 0);
                        HexPosition after;
                        ASSERT_TRUE(HexAtScreen(mouse_x, mouse_y, after));
                        ASSERT_TRUE(sameHex(before, after))
                            << "1/" << ZoomGeometryOf(from).divisor << " to 1/" << ZoomGeometryOf(ZoomLevel).divisor
                            << " at " << x << "," << y << ": " << hexText(before) << " became " << hexText(after);
                        // Where the view was free to move, the pointer moves
                        // less than the view's steps (two columns, a row),
                        // if at all.
                        bool free = view.left == 20 && from != ZoomEighth && ZoomLevel != ZoomEighth;
                        if (free && x > 100 && x < 455 && y > 100 && y < 326) {
                            EXPECT_LE(abs(mouse_x - (MapWindowX + x)), 2 * CurrentZoom().columnStep);
                            EXPECT_LE(abs(mouse_y - (MapWindowY + y)), CurrentZoom().rowStep);
                        }
                    }
        }
}

TEST_F(Zoom, EachLevelScrollsUntilTheMapsLastHexesAreInSight)
{
    struct Case {
        int level, width, height;
        ViewPosition last;  // where Right and Down stop
    };
    const Case cases[] = {
        {ZoomFull, 71, 54, {58, 46}},
        {ZoomHalf, 71, 54, {48, 37}},
        {ZoomQuarter, 71, 54, {22, 19}},
        {ZoomQuarter, 40, 30, {0, 0}},  // the whole map fits: nothing scrolls
        {ZoomEighth, 71, 54, {0, 0}},
    };
    for (const Case &c : cases) {
        freshMap(c.width, c.height);
        SetScrollLimitsOfMap();
        ZoomLevel = c.level;
        ViewOrigin = {0, 0};
        ScrollView(100, 100);
        EXPECT_EQ(ViewOrigin.left, c.last.left) << c.level;
        EXPECT_EQ(ViewOrigin.top, c.last.top) << c.level;
        // The last column and row are in the window there, wholly at the
        // smaller levels (at full size the arrows always stopped once the
        // last column's corner showed).
        const ZoomGeometry &g = CurrentZoom();
        EXPECT_GE(ViewOrigin.left + g.scrollColumns, c.width) << c.level;
        EXPECT_GE(ViewOrigin.top + g.scrollRows, c.height) << c.level;
        if (c.level != ZoomFull) {
            EXPECT_EQ(g.scrollColumns, g.shownColumns);
        }
        // The sliders show the level's limits (a range of 1 where nothing
        // scrolls) and the view.
        const int columnRange = std::max(ScrollLimitLeft(), 1), rowRange = std::max(ScrollLimitTop(), 1);
        EXPECT_EQ(columnRange, std::max(c.level == ZoomFull ? c.width - 13 : c.width - g.shownColumns, 1));
        ShowNewView();
        EXPECT_TRUE(sliderShows(MainDialog[ObjColumnSlider], columnRange, std::min(ViewOrigin.left, columnRange)))
            << c.level;
        EXPECT_TRUE(sliderShows(MainDialog[ObjRowSlider], rowRange, rowRange - ViewOrigin.top)) << c.level;
    }
}

// ---- the reduced pictures and what the levels draw ----------------------------

TEST_F(Zoom, PicturesAreReducedByABoxFilterToTheNearestColour)
{
    // A tile of two colours side by side: its reduction shows each where it
    // stood and the nearest colour to their mean where a box takes both.
    BITMAP *saved = TileBitmaps[0];
    BITMAP *halves = makeHexagonTile(15);  // white
    for (int y = 0; y < 50; y++)
        for (int x = 30; x < 60; x++)
            if (getpixel(halves, x, y))
                putpixel(halves, x, y, 255);  // black
    TileBitmaps[0] = halves;
    ReduceMapPictures(EditorPalette);
    for (int level : ReducedLevels) {
        BITMAP *tile = ReducedTile(level, 0);
        const HexShape &shape = HexShapeOf(level);
        ASSERT_TRUE(tile);
        const ZoomGeometry &g = ZoomGeometryOf(level);
        for (int y = 0; y < tile->h; y++)
            for (int x = 0; x < tile->w; x++) {
                int colour = getpixel(tile, x, y);
                if (!shape.owns(x, y)) {
                    EXPECT_EQ(colour, 0) << "outside the hex's own pixels";
                    continue;
                }
                ASSERT_NE(colour, 0) << "a tile leaves no gap in its hex";
                // The white and black pixels of the box it stands for.
                int white = 0, black = 0;
                for (int sy = y * 50 / g.rowStep; sy < (y + 1) * 50 / g.rowStep; sy++)
                    for (int sx = x * 45 / g.columnStep; sx < std::min((x + 1) * 45 / g.columnStep, 60); sx++) {
                        white += getpixel(halves, sx, sy) == 15;
                        black += getpixel(halves, sx, sy) == 255;
                    }
                const RGB &shown = EditorPalette[colour];
                if (!black || !white) {
                    EXPECT_EQ(colour, white ? 15 : 255) << "1/" << g.divisor << " at " << x << "," << y;
                    continue;
                }
                int mean = 63 * white / (white + black);
                for (int component : {shown.r, shown.g, shown.b})
                    EXPECT_LE(abs(component - mean), 6) << "1/" << g.divisor << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(NearestPaletteColour(EditorPalette, 63, 63, 21), 14);  // an entry is its own nearest
    EXPECT_EQ(NearestPaletteColour(EditorPalette, 0, 0, 0), 255);    // never the transparent 0
    TileBitmaps[0] = saved;
    destroy_bitmap(halves);
    ReduceMapPictures(EditorPalette);

    // Icons and flags keep only the pixels at least half covered: a single
    // pixel goes, a block stays, in the icon's colour.
    for (int level : ReducedLevels) {
        BITMAP *dot = ReducedIcon(level, 0), *square = ReducedIcon(level, 1);
        ASSERT_TRUE(dot && square);
        int dotPixels = 0, squarePixels = 0;
        for (int y = 0; y < square->h; y++)
            for (int x = 0; x < square->w; x++) {
                dotPixels += getpixel(dot, x, y) != 0;
                squarePixels += getpixel(square, x, y) == IconColour;
            }
        EXPECT_EQ(dotPixels, 0);
        EXPECT_GT(squarePixels, 0);
    }
    EXPECT_EQ(ReducedTile(ZoomFull, 0), nullptr);
    EXPECT_EQ(ReducedTile(ZoomHalf, PatternTiles), nullptr);
}

// The colours found in a hex's own pixels of the map window.
std::set<int> coloursOfHex(HexPosition hex)
{
    const HexShape &shape = HexShapeOf(ZoomLevel);
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    std::set<int> colours;
    for (int i = 0; i < shape.pixelCount; i++)
        colours.insert(getpixel(MapBuffer, box.x - corner.x + shape.pixels[i].x, box.y - corner.y + shape.pixels[i].y));
    return colours;
}

bool hexShows(HexPosition hex, int colour) { return coloursOfHex(hex).count(colour) > 0; }

int placeUnit(HexPosition hex, int country)
{
    UnitSlot slot = {};
    slot.equipment = 1;
    slot.country = uint8_t(country);
    slot.x = int16_t(hex.column);
    slot.y = int16_t(hex.row);
    int index = appendUnit(slot);
    unitTable.unitCount = index + 1;
    mapGrid.cells[hex.column][hex.row].groundUnit = int16_t(index);
    return index;
}

TEST_F(Zoom, UnitsAreIconsOrAtAnEighthMarksOfTheirSide)
{
    // Germany (8) Axis at the first place, the United Kingdom (22) Allied
    // at the second, Italy (12) Allied at the fourth; France (7) on neither.
    memset(ScenarioImage, 0, 10);
    ScenarioImage[HeaderCountries] = 8;
    ScenarioImage[HeaderCountries + 1] = 22;
    ScenarioImage[HeaderCountries + 3] = 12;
    struct Case {
        HexPosition hex;
        int country, mark;
    };
    const Case cases[] = {{{3, 3}, 8, 12}, {{4, 3}, 22, 11}, {{5, 4}, 12, 11}, {{6, 3}, 7, 15}, {{8, 3}, 0, 15}};
    for (const Case &c : cases)
        placeUnit(c.hex, c.country);
    mapGrid.cells[9][3].ownerCountry = 1;
    for (int level : ReducedLevels) {
        ZoomLevel = level;
        DrawMap();
        for (const Case &c : cases) {
            EXPECT_EQ(hexShows(c.hex, IconColour), level != ZoomEighth) << level << " " << hexText(c.hex);
            EXPECT_EQ(hexShows(c.hex, c.mark), level == ZoomEighth) << level << " " << hexText(c.hex);
        }
        EXPECT_TRUE(hexShows(HexPosition{9, 3}, FlagColour)) << level;
        // The air layer shows none of them.
        MapLayer = LayerAir;
        DrawMap();
        EXPECT_FALSE(hexShows(HexPosition{3, 3}, IconColour) || hexShows(HexPosition{3, 3}, 12)) << level;
        MapLayer = LayerGround;
    }
}

TEST_F(Zoom, VOutlinesVictoryAndDeploymentHexesInEveryModeAtEveryLevel)
{
    HexPosition victory = {3, 2}, deployment = {5, 3}, plain = {4, 4};
    mapGrid.cells[victory.column][victory.row].isVictory = 1;
    mapGrid.cells[deployment.column][deployment.row].isDeployment = 1;
    enum { Red = 4, Blue = 9 };
    for (int level = ZoomFull; level < ZoomLevels; level++) {
        ZoomLevel = level;
        for (int mode : {ModeNone, ModeTerrain, ModeDeployment}) {
            EditMode = mode;
            ShowMarkerOutlines = false;
            DrawMap();
            bool deploymentMode = mode == ModeDeployment;
            auto shows = [](HexPosition hex, int colour) {
                if (ZoomLevel != ZoomFull)
                    return hexShows(hex, colour);
                PixelPosition middle = HexCentreOnScreen(hex);
                // The outline's left corner at full size.
                return getpixel(MapBuffer, middle.x - 29, middle.y - MapWindowY - 1) == colour;
            };
            EXPECT_FALSE(shows(victory, Red)) << level << " " << mode;
            EXPECT_EQ(shows(deployment, Red), deploymentMode) << level << " " << mode;
            ASSERT_EQ(pressMainScreenKey(KEY_V), RoundBusy);
            EXPECT_TRUE(ShowMarkerOutlines);
            EXPECT_TRUE(shows(victory, Red)) << level << " " << mode;
            EXPECT_TRUE(shows(deployment, Blue)) << level << " " << mode;
            EXPECT_FALSE(shows(plain, Red) || shows(plain, Blue)) << level << " " << mode;
            EXPECT_EQ(std::string(StatusText), "Victory hexes: red outline\nDeployment hexes: blue\nV again hides them");
            pressMainScreenKey(KEY_V);
            EXPECT_FALSE(shows(victory, Red)) << level << " " << mode;
        }
    }
    EditMode = ModeNone;
}

// ---- the keys ------------------------------------------------------------------

TEST_F(Zoom, TheZoomKeysStepThroughTheLevelsAndSayWhichOneIsShown)
{
    struct Step {
        int scancode, shifts, level;
        const char *status;
    };
    const Step steps[] = {
        {KEY_MINUS, 0, ZoomHalf, "Zoom 1/2"},
        {KEY_MINUS_PAD, 0, ZoomQuarter, "Zoom 1/4"},
        {KEY_MINUS, 0, ZoomEighth, "Zoom 1/8"},
        {KEY_MINUS, 0, ZoomEighth, "Zoom 1/8"},  // the smallest stays
        {KEY_EQUALS, 0, ZoomQuarter, "Zoom 1/4"},
        {KEY_EQUALS, KB_SHIFT_FLAG, ZoomHalf, "Zoom 1/2"},  // +
        {KEY_PLUS_PAD, 0, ZoomFull, "Zoom 1"},
        {KEY_PLUS_PAD, 0, ZoomFull, "Zoom 1"},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(pressMainScreenKey(step.scancode, step.shifts), RoundBusy);
        EXPECT_EQ(ZoomLevel, step.level) << step.status;
        EXPECT_EQ(std::string(StatusText), step.status);
        EXPECT_EQ(ViewOrigin.left % 2, 0);
    }
    // Out and in again around the window's middle: the view is back.
    ViewOrigin = {30, 20};
    pressMainScreenKey(KEY_MINUS);
    pressMainScreenKey(KEY_EQUALS);
    EXPECT_EQ(ViewOrigin.left, 30);
    EXPECT_EQ(ViewOrigin.top, 20);

    // Ctrl with the wheel zooms around the pointer; the wheel alone scrolls.
    mouse_x = MapWindowX + 400;
    mouse_y = MapWindowY + 300;
    HexPosition pointed;
    ASSERT_TRUE(HexAtScreen(mouse_x, mouse_y, pointed));
    key_shifts = KB_CTRL_FLAG;
    mouse_z -= 2;
    TakeMainScreenWheel(MOUSE_FLAG_MOVE_Z);
    key_shifts = 0;
    MainScreenRound();
    EXPECT_EQ(ZoomLevel, ZoomQuarter);
    HexPosition after;
    ASSERT_TRUE(HexAtScreen(mouse_x, mouse_y, after));
    EXPECT_TRUE(sameHex(pointed, after)) << hexText(pointed) << " became " << hexText(after);
    ViewPosition view = ViewOrigin;
    mouse_z -= 1;
    TakeMainScreenWheel(MOUSE_FLAG_MOVE_Z);
    MainScreenRound();
    EXPECT_EQ(ZoomLevel, ZoomQuarter);
    EXPECT_EQ(ViewOrigin.top, view.top + 1);
    // Page Down goes a window of the level's rows.
    ZoomLevel = ZoomHalf;
    ViewOrigin = {0, 0};
    pressMainScreenKey(KEY_PGDN);
    EXPECT_EQ(ViewOrigin.top, ZoomGeometryOf(ZoomHalf).shownRows);
}

TEST_F(Zoom, TheTileSetIsLaidAtFullSizeAndTheLevelComesBackAfterwards)
{
    ZoomLevel = ZoomQuarter;
    ViewOrigin = {10, 8};
    LayTileSet();
    EXPECT_EQ(ZoomLevel, ZoomFull);
    EXPECT_EQ(ViewOrigin.left, 0);
    EndTilePicking();
    EXPECT_EQ(ZoomLevel, ZoomQuarter);
    EXPECT_EQ(ViewOrigin.left, 10);
    EXPECT_EQ(ViewOrigin.top, 8);
    // A zoom key while the tile set lies puts the map back first.
    EditMode = ModeTiles;
    LayTileSet();
    pressMainScreenKey(KEY_MINUS);
    EXPECT_FALSE(TilePickBackup.held);
    EXPECT_EQ(EditMode, ModeNone);
    EXPECT_EQ(ZoomLevel, ZoomEighth);
    EXPECT_EQ(mapGrid.cells[1][0].tileIndex, patternTile(1, 0));
}

TEST_F(Zoom, TheLevelStaysAcrossANewMapAndAResizeAndTheViewKeepsToItsLimits)
{
    ZoomLevel = ZoomQuarter;
    ViewOrigin = {22, 19};  // the last view of 71 x 54 at a quarter
    ResizeLoadedMap(MapResize{60, 40, 0, 0});
    EXPECT_EQ(ZoomLevel, ZoomQuarter);
    EXPECT_EQ(ViewOrigin.left, 10);  // 60 - 50 columns
    EXPECT_EQ(ViewOrigin.top, 5);    // 40 - 35 rows
    MakeNewMap(20, 20);
    EXPECT_EQ(ZoomLevel, ZoomQuarter);
    EXPECT_EQ(ViewOrigin.left, 0);
    // Undo gives the old map its view back, as far as the level lets it.
    UndoLastEdit();
    EXPECT_EQ(mapColumns(), 60);
    EXPECT_EQ(ViewOrigin.left, 10);
    UndoLastEdit();
    EXPECT_EQ(mapColumns(), 71);
    EXPECT_EQ(ViewOrigin.left, 22);
    EXPECT_EQ(ViewOrigin.top, 19);
}

// The Go to hex form as a user fills it: the texts typed, then Done.
std::string typedColumn, typedRow;
int fillGoToForm(DIALOG *, int)
{
    DIALOG &column = NumberFormDialog[FormFirstField], &row = NumberFormDialog[FormFirstField + 2];
    snprintf(static_cast<char *>(column.dp), FormTextSize, "%s", typedColumn.c_str());
    snprintf(static_cast<char *>(row.dp), FormTextSize, "%s", typedRow.c_str());
    DIALOG &done = NumberFormDialog[FormDone];
    done.proc(MSG_CLICK, &done, 0);
    return 0;
}

TEST_F(Zoom, GoToHexCentresTheViewOnTheHexAndOutlinesItUntilAPress)
{
    RunModalDialog = fillGoToForm;
    struct Case {
        int level;
        const char *column, *row;
        bool taken;
        ViewPosition view;  // for a hex taken
        const char *message;
    };
    const Case cases[] = {
        {ZoomFull, "40", "30", true, {34, 26}, ""},
        {ZoomQuarter, "40", "30", true, {16, 13}, ""},
        {ZoomFull, "0", "0", true, {0, 0}, ""},      // as far as the map's edges allow
        {ZoomHalf, "70", "53", true, {48, 37}, ""},
        {ZoomFull, "71", "3", false, {}, "Column: a number from 0 to 70"},
        {ZoomFull, "3", "-1", false, {}, "Row: a number from 0 to 53"},
        {ZoomFull, "x", "3", false, {}, "Column: a number from 0 to 70"},
    };
    for (const Case &c : cases) {
        ZoomLevel = c.level;
        ViewOrigin = {20, 20};
        GoneToHex.shown = false;
        typedColumn = c.column;
        typedRow = c.row;
        GoToHexFromForm();
        EXPECT_EQ(GoneToHex.shown, c.taken) << c.column << "," << c.row;
        if (!c.taken) {
            EXPECT_EQ(std::string(NumberFormDialog[FormMessage].dp ? static_cast<char *>(NumberFormDialog[FormMessage].dp) : ""),
                      c.message);
            EXPECT_EQ(ViewOrigin.left, 20);
            continue;
        }
        HexPosition hex = {atoi(c.column), atoi(c.row)};
        EXPECT_EQ(ViewOrigin.left, c.view.left) << c.column << "," << c.row << " at " << c.level;
        EXPECT_EQ(ViewOrigin.top, c.view.top) << c.column << "," << c.row << " at " << c.level;
        EXPECT_EQ(std::string(StatusText), "Gone to hex " + std::string(c.column) + ", " + c.row);
        // Outlined in magenta, wherever the hex is drawn.
        if (c.level != ZoomFull) {
            EXPECT_TRUE(hexShows(hex, 13));
        } else {
            PixelPosition middle = HexCentreOnScreen(hex);
            EXPECT_EQ(getpixel(MapBuffer, middle.x - 29, middle.y - MapWindowY - 1), 13);
        }
    }
    // A hex off the map goes nowhere.
    ViewOrigin = {20, 20};
    GoneToHex.shown = false;
    GoToHex(HexPosition{MaxMapColumns, 3});
    EXPECT_FALSE(GoneToHex.shown);
    EXPECT_EQ(ViewOrigin.left, 20);
    // A press on the map ends the outline.
    ZoomLevel = ZoomQuarter;
    typedColumn = "40";
    typedRow = "30";
    GoToHexFromForm();
    ASSERT_TRUE(hexShows(HexPosition{40, 30}, 13));
    MainDialog[ObjMapWindow].dp = MapBuffer;
    mouse_x = 300;
    mouse_y = 300;
    MainDialog[ObjMapWindow].proc(MSG_CLICK, &MainDialog[ObjMapWindow], 0);
    EXPECT_FALSE(GoneToHex.shown);
    EXPECT_FALSE(hexShows(HexPosition{40, 30}, 13));
}

TEST_F(Zoom, UndoAndRedoBringTheHexesTheyChangeIntoView)
{
    MapClickTool = ApplyToolAt;
    EditMode = ModeVictory;
    ClearEditHistory();
    struct Case {
        int level;
        HexPosition hex;
        ViewPosition viewMeanwhile;
        bool moves;
    };
    const Case cases[] = {
        {ZoomFull, {60, 50}, {0, 0}, true},
        {ZoomFull, {5, 5}, {0, 0}, false},     // in sight already
        {ZoomQuarter, {60, 50}, {0, 0}, true},
        {ZoomQuarter, {30, 20}, {0, 0}, false},
    };
    for (const Case &c : cases) {
        ZoomLevel = c.level;
        mouse_b = 1;
        ApplyToolAt(c.hex);
        mouse_b = 0;
        EndMapPress();
        ViewOrigin = c.viewMeanwhile;
        UndoLastEdit();
        EXPECT_EQ(mapGrid.cells[c.hex.column][c.hex.row].isVictory, 0);
        const ZoomGeometry &g = CurrentZoom();
        bool shown = c.hex.column >= ViewOrigin.left && c.hex.column < ViewOrigin.left + g.shownColumns &&
                     c.hex.row >= ViewOrigin.top && c.hex.row < ViewOrigin.top + g.shownRows;
        EXPECT_TRUE(shown) << hexText(c.hex) << " at level " << c.level;
        EXPECT_EQ(ViewOrigin.left != c.viewMeanwhile.left || ViewOrigin.top != c.viewMeanwhile.top, c.moves)
            << hexText(c.hex) << " at level " << c.level;
        ViewOrigin = c.viewMeanwhile;
        RedoLastEdit();
        EXPECT_EQ(mapGrid.cells[c.hex.column][c.hex.row].isVictory, 1);
        EXPECT_EQ(ViewOrigin.left != c.viewMeanwhile.left || ViewOrigin.top != c.viewMeanwhile.top, c.moves);
        UndoLastEdit();
    }
    // Units renumbered by a removal far away are no reason to move.
    ZoomLevel = ZoomFull;
    placeUnit(HexPosition{2, 2}, 8);
    placeUnit(HexPosition{60, 50}, 8);
    EditMode = ModePlaceUnit;
    ClearEditHistory();
    mouse_b = 2;
    ApplyToolAt(HexPosition{2, 2});  // picked up: the unit at 60,50 gets its slot
    mouse_b = 0;
    EndMapPress();
    ViewOrigin = {0, 0};
    UndoLastEdit();
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    EditMode = ModeNone;
}

}  // namespace
