// The main screen's table, palette and start-up bitmaps, the reading of the
// scenario number from the command line, and README's keys table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "tests/test_support.h"

// Each test sets a table of the shell, or the result of one of its functions, against values
// written out here, so a deliberate change of layout, colour or key help has to be made in both
// places. The bitmap tests start Allegro without a display themselves, make one bitmap at a time,
// probe a few telling pixels and destroy it, so none relies on another test having run. Widget and
// pixel colours are palette indices, and the palette test pins the RGB values behind them.
TEST(MainScreen, OperationButtonsFormOneColumnInTheirOrder)
{
    // From top to bottom, 20 pixels apart from y = 170.
    const int column[] = {ObjNeutButton, ObjDplyButton, ObjVictButton, ObjOwnerButton, ObjTerrButton,
                          ObjTilesButton, ObjEntButton, ObjStrButton, ObjExpButton, ObjPlaceButton,
                          ObjUnitButton, ObjScenButton, ObjLoadButton, ObjSaveButton, ObjExitButton};
    // Runs parallel to column: the same index must name the same button in both arrays.
    const char *labels[] = {"NEUT", "DPLY", "VICT", "OWNER", "TERR", "TILES", "ENT", "STR",
                            "EXP", "PLACE", "UNIT", "SCEN", "LOAD", "SAVE", "EXIT"};
    // i gives the place in the column as well as the entry: NEUT (0) sits at y = 170, EXIT (14) at
    // 170 + 20 * 14 = 450.
    for (int i = 0; i < 15; i++) {
        const DIALOG &button = MainDialog[column[i]];
        EXPECT_EQ(button.proc, OperationButtonProc) << labels[i];
        EXPECT_EQ(button.x, 590);
        EXPECT_EQ(button.y, 170 + 20 * i) << labels[i];
        EXPECT_EQ(button.w, 45);
        EXPECT_EQ(button.h, 15);
        EXPECT_EQ(button.fg, 41);
        EXPECT_EQ(button.bg, 54);
        EXPECT_STREQ(static_cast<const char *>(button.dp), labels[i]);
        // The whole flags value is compared, so a D_SELECTED left behind by an earlier test in the
        // same process fails here too.
        EXPECT_EQ(button.flags, column[i] == ObjExitButton ? D_EXIT : 0) << labels[i];
    }
    EXPECT_EQ(MainDialog[ObjScenButton].d1, 26);
    EXPECT_EQ(MainDialog[ObjDplyButton].d1, 28);
    EXPECT_EQ(MainDialog[ObjNeutButton].d1, 28);
    // Allegro ends a dialog at the entry without a procedure, so the array holds one entry more
    // than MainObjectCount.
    EXPECT_EQ(MainDialog[MainObjectCount].proc, nullptr);
}

TEST(MainScreen, WidgetsAroundTheMapSitWhereTheTableSays)
{
    struct Expect { int object, x, y, w, h, fg, bg, flags, d1; };
    // The scroll bars fit between their arrows: the left arrow ends at 175 + 23 = 198, the column
    // slider covers 200 to 400 and the right arrow starts at 403. Ground and air share d1 = 100,
    // the other three radios 99, and one radio of each set starts selected.
    const Expect table[] = {
        {ObjBackground, 0, 0, 0, 0, 0, 8, 0, 0},
        {ObjMapWindow, 0, 54, 555, 426, 0, 149, 0, 0},
        {ObjScrollLeft, 175, 28, 23, 23, 0, 0, 0, 'L'},
        {ObjScrollRight, 403, 28, 23, 23, 0, 0, 0, 'R'},
        {ObjScrollUp, 560, 175, 23, 23, 0, 0, 0, 'U'},
        {ObjScrollDown, 560, 402, 23, 23, 0, 0, 0, 'D'},
        {ObjColumnSlider, 200, 28, 200, 23, 33, 38, 0, 100},
        {ObjRowSlider, 560, 200, 23, 200, 33, 38, 0, 100},
        {ObjGroundRadio, 200, 15, 20, 10, 41, 8, D_SELECTED, 100},
        {ObjAirRadio, 250, 15, 20, 10, 41, 8, 0, 100},
        {ObjHoverBox, 1, 2, 170, 50, 41, 8, 0, 0},
        {ObjStatusBox, 430, 2, 200, 48, 41, 8, 0, 0},
        {ObjCoreRadio, 200, 2, 20, 10, 41, 8, D_SELECTED, 99},
        {ObjAuxRadio, 250, 2, 20, 10, 41, 8, 0, 99},
        {ObjAlliedRadio, 300, 2, 20, 10, 41, 8, 0, 99},
    };
    for (const Expect &e : table) {
        const DIALOG &d = MainDialog[e.object];
        EXPECT_EQ(d.x, e.x) << e.object;
        EXPECT_EQ(d.y, e.y) << e.object;
        EXPECT_EQ(d.w, e.w) << e.object;
        EXPECT_EQ(d.h, e.h) << e.object;
        EXPECT_EQ(d.fg, e.fg) << e.object;
        EXPECT_EQ(d.bg, e.bg) << e.object;
        EXPECT_EQ(d.flags, e.flags) << e.object;
        EXPECT_EQ(d.d1, e.d1) << e.object;
        // Zero for each object listed, so key and d2 have no column in the table.
        EXPECT_EQ(d.key, 0);
        EXPECT_EQ(d.d2, 0);
    }
    EXPECT_STREQ(static_cast<const char *>(MainDialog[ObjStatusBox].dp), "Tovin's Thessarn Editor\nVersion 0.1");
}

TEST(MainScreen, PaletteHoldsTheEditorsColours)
{
    struct Entry { int index, r, g, b; };
    // Components run from 0 to 0x3f, Allegro's six-bit range. Only the first element names its
    // type, which is enough for the list's type to be deduced.
    for (Entry e : {Entry{0, 0, 0, 0}, {1, 0, 0x24, 0x31}, {3, 0, 0x2a, 0x2a}, {4, 0x2a, 0, 0},
                    {8, 0x15, 0x15, 0x15}, {15, 0x3f, 0x3f, 0x3f}, {22, 0x3f, 0, 0}, {33, 0x22, 0x2a, 0x22},
                    {38, 0x0a, 0x11, 0x0a}, {41, 0x35, 0x36, 0x3a}, {54, 0x16, 0x1b, 0x2b},
                    {149, 0x0b, 0x11, 0x0b}, {255, 0, 0, 0}, {242, 0x3f, 0x08, 0x08}}) {
        EXPECT_EQ(EditorPalette[e.index].r, e.r) << e.index;
        EXPECT_EQ(EditorPalette[e.index].g, e.g) << e.index;
        EXPECT_EQ(EditorPalette[e.index].b, e.b) << e.index;
    }
}

TEST(MainScreen, CursorIsACrossInARingWithTransparentBackground)
{
    initAllegroWithoutDisplay();
    BITMAP *cursor = MakeCursorSprite();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->w, 11);
    EXPECT_EQ(getpixel(cursor, 5, 5), 15);
    EXPECT_EQ(getpixel(cursor, 0, 5), 22);   // the ring crosses the lines at radius 5
    EXPECT_EQ(getpixel(cursor, 5, 2), 15);
    // (1, 1) and (9, 9) lie about 5.7 pixels from the centre (5, 5), just outside the ring. Colour
    // 0 is what Allegro skips when it draws a 256-colour sprite.
    EXPECT_EQ(getpixel(cursor, 1, 1), 0);
    EXPECT_EQ(getpixel(cursor, 9, 9), 0);
    destroy_bitmap(cursor);
}

TEST(MainScreen, ArrowsPointTheirWay)
{
    initAllegroWithoutDisplay();
    // A pixel inside the triangle near its point, and one in the opposite corner region.
    struct Case { int direction, insideX, insideY, outsideX, outsideY; };
    // Directions 0 to 3 are left, right, up and down. With 23 pixels a side the middle is 11, so
    // (3, 11) is near the left point, while (3, 2) in the same column is already outside the
    // triangle.
    for (Case c : {Case{0, 3, 11, 3, 2}, {1, 19, 11, 19, 2}, {2, 11, 3, 2, 3}, {3, 11, 19, 2, 19}}) {
        BITMAP *arrow = MakeArrowBitmap(c.direction);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->w, 23);
        EXPECT_EQ(getpixel(arrow, c.insideX, c.insideY), 33) << c.direction;
        EXPECT_EQ(getpixel(arrow, c.outsideX, c.outsideY), 38) << c.direction;
        destroy_bitmap(arrow);
    }
    // A direction beyond 3 yields no bitmap, so there is nothing to destroy.
    EXPECT_EQ(MakeArrowBitmap(4), nullptr);
}

TEST(MainScreen, HexHighlightIsATwoPixelOutline)
{
    initAllegroWithoutDisplay();
    BITMAP *outline = MakeHexHighlight();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->w, 60);
    EXPECT_EQ(outline->h, 50);
    for (auto [x, y] : {std::pair{30, 0}, {30, 1}, {30, 48}, {30, 49}, {0, 24}, {1, 24}, {59, 24}})
        EXPECT_EQ(getpixel(outline, x, y), 4) << x << "," << y;
    // (30, 2) is the first row below the top edge and catches an outline three pixels thick; (5,
    // 5) and (55, 45) lie outside the slanted sides.
    for (auto [x, y] : {std::pair{30, 25}, {30, 2}, {5, 5}, {55, 45}})
        EXPECT_EQ(getpixel(outline, x, y), 0) << x << "," << y;
    destroy_bitmap(outline);
}

TEST(MainScreen, ScenarioNumberComesFromLeadingDigits)
{
    struct Case { const char *argument; int number; };
    // Reading stops at the first character that is no digit, so "5x" gives 5. Text without leading
    // digits gives 0, the same as an empty argument.
    for (Case c : {Case{"7", 7}, {"12", 12}, {"abc", 0}, {"5x", 5}, {"007", 7}, {"", 0}})
        EXPECT_EQ(ScenarioNumberFromArgument(c.argument), c.number) << c.argument;
}

// README's keys table lists exactly the keys table of the main screen, row
// for row.
TEST(MainScreen, ReadmeKeysTableIsTheEditorsOwn)
{
    std::ifstream readme(THESS_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "no README.md";
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // The heading must match to the character; with a trailing space the table would never be
        // found and rows would stay empty.
        if (line == "| keys | what they do |") {
            inTable = true;
            continue;
        }
        // This has to come before the next check: the separator does not begin with "| " and would
        // end the table before its first row.
        if (inTable && line.rfind("|---", 0) == 0)
            continue;
        // The first line that is not a row ends the reading, so later tables in README do not
        // count.
        if (inTable && line.rfind("| ", 0) != 0)
            break;
        if (inTable)
            rows.push_back(line);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < MainScreenKeyHelpCount; i++)
        expected.push_back(std::string("| ") + MainScreenKeyHelp[i].keys + " | " + MainScreenKeyHelp[i].action + " |");
    // Comparing whole vectors checks number, order and text at once. Cells padded with extra
    // spaces to line up in README fail as well, since the expected rows have a single space on
    // each side.
    EXPECT_EQ(rows, expected);
}
