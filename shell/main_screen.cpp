// The main screen: its dialog table, the editor's palette, and the bitmaps
// made at start-up (pointer, scroll arrows, hex outline).
#include "shell/shell.h"

#include "model/model.h"
#include "tools/tools.h"
#include "view/view.h"

// Ties the main screen's parts together through one Allegro object table, MainDialog, closed by an
// entry with a null proc. Other shell code reaches an object by its index and tells operation
// buttons apart by address, so reordering the rows means changing the Obj... constants with them.
// Colours in the table and in the three Make functions are indexes into this palette, whose red,
// green and blue run from 0 to 63. Entries 128 to 211 repeat 16 to 99 at about three quarters of
// the brightness: 22 is {63, 0, 0} and 134 is {47, 0, 0}. The Make functions hand back new
// bitmaps, or null on failure.
PALETTE EditorPalette = {
    {0, 0, 0, 0}, {0, 36, 49, 0}, {0, 42, 0, 0}, {0, 42, 42, 0},
    {42, 0, 0, 0}, {42, 0, 42, 0}, {42, 21, 0, 0}, {42, 42, 42, 0},
    {21, 21, 21, 0}, {21, 21, 63, 0}, {21, 63, 21, 0}, {21, 63, 63, 0},
    {63, 21, 21, 0}, {63, 21, 63, 0}, {63, 63, 21, 0}, {63, 63, 63, 0},
    {19, 0, 0, 0}, {26, 0, 0, 0}, {33, 0, 0, 0}, {41, 1, 0, 0},
    {48, 2, 0, 0}, {55, 4, 0, 0}, {63, 0, 0, 0}, {63, 20, 4, 0},
    {63, 32, 9, 0}, {63, 43, 14, 0}, {63, 52, 19, 0}, {63, 60, 24, 0},
    {60, 63, 30, 0}, {63, 63, 63, 0}, {55, 58, 55, 0}, {48, 52, 48, 0},
    {41, 47, 41, 0}, {34, 42, 34, 0}, {29, 37, 29, 0}, {23, 32, 23, 0},
    {18, 27, 18, 0}, {14, 22, 14, 0}, {10, 17, 10, 0}, {63, 63, 63, 0},
    {56, 57, 60, 0}, {53, 54, 58, 0}, {50, 52, 57, 0}, {47, 49, 56, 0},
    {45, 47, 55, 0}, {42, 45, 54, 0}, {40, 43, 52, 0}, {37, 40, 51, 0},
    {34, 38, 50, 0}, {32, 36, 49, 0}, {30, 34, 47, 0}, {28, 32, 46, 0},
    {26, 30, 45, 0}, {24, 29, 44, 0}, {22, 27, 43, 0}, {63, 63, 63, 0},
    {57, 59, 59, 0}, {52, 54, 54, 0}, {47, 50, 50, 0}, {42, 46, 46, 0},
    {37, 42, 42, 0}, {33, 38, 38, 0}, {29, 34, 34, 0}, {24, 30, 30, 0},
    {21, 26, 26, 0}, {17, 22, 22, 0}, {13, 18, 18, 0}, {10, 14, 14, 0},
    {7, 10, 10, 0}, {3, 6, 6, 0}, {1, 2, 2, 0}, {63, 60, 35, 0},
    {61, 57, 33, 0}, {59, 54, 31, 0}, {57, 52, 30, 0}, {56, 49, 29, 0},
    {54, 47, 27, 0}, {52, 44, 26, 0}, {51, 42, 25, 0}, {46, 48, 9, 0},
    {62, 60, 41, 0}, {59, 58, 40, 0}, {56, 56, 39, 0}, {53, 53, 37, 0},
    {49, 50, 36, 0}, {46, 47, 35, 0}, {43, 44, 33, 0}, {39, 41, 32, 0},
    {36, 38, 30, 0}, {33, 35, 28, 0}, {55, 54, 30, 0}, {51, 51, 29, 0},
    {48, 48, 29, 0}, {44, 44, 28, 0}, {40, 41, 27, 0}, {37, 38, 26, 0},
    {34, 35, 25, 0}, {31, 32, 23, 0}, {28, 29, 22, 0}, {48, 48, 29, 0},
    {12, 9, 6, 0}, {13, 10, 7, 0}, {15, 11, 8, 0}, {17, 13, 9, 0},
    {18, 14, 10, 0}, {20, 16, 10, 0}, {22, 17, 12, 0}, {23, 19, 13, 0},
    {25, 20, 14, 0}, {27, 22, 15, 0}, {47, 32, 11, 0}, {56, 0, 63, 0},
    {63, 63, 15, 0}, {63, 21, 63, 0}, {27, 22, 15, 0}, {28, 23, 16, 0},
    {63, 21, 63, 0}, {63, 21, 63, 0}, {34, 29, 20, 0}, {63, 63, 21, 0},
    {0, 42, 0, 0}, {21, 21, 63, 0}, {0, 0, 42, 0}, {33, 35, 28, 0},
    {39, 41, 32, 0}, {7, 55, 63, 0}, {50, 52, 57, 0}, {57, 52, 42, 0},
    {14, 0, 0, 0}, {20, 0, 0, 0}, {25, 0, 0, 0}, {31, 1, 0, 0},
    {36, 2, 0, 0}, {41, 3, 0, 0}, {47, 0, 0, 0}, {47, 15, 3, 0},
    {47, 24, 7, 0}, {47, 32, 11, 0}, {47, 39, 14, 0}, {47, 45, 18, 0},
    {45, 47, 23, 0}, {47, 47, 47, 0}, {41, 44, 41, 0}, {36, 39, 36, 0},
    {31, 35, 31, 0}, {26, 32, 26, 0}, {22, 28, 22, 0}, {17, 24, 17, 0},
    {14, 20, 14, 0}, {11, 17, 11, 0}, {8, 13, 8, 0}, {47, 47, 47, 0},
    {42, 43, 45, 0}, {40, 41, 44, 0}, {38, 39, 43, 0}, {35, 37, 42, 0},
    {34, 35, 41, 0}, {32, 34, 41, 0}, {30, 32, 39, 0}, {28, 30, 38, 0},
    {26, 29, 38, 0}, {24, 27, 37, 0}, {23, 26, 35, 0}, {21, 24, 35, 0},
    {20, 23, 34, 0}, {18, 22, 33, 0}, {17, 20, 32, 0}, {47, 47, 47, 0},
    {43, 44, 44, 0}, {39, 41, 41, 0}, {35, 38, 38, 0}, {32, 35, 35, 0},
    {28, 32, 32, 0}, {25, 29, 29, 0}, {22, 26, 26, 0}, {18, 23, 23, 0},
    {16, 20, 20, 0}, {13, 17, 17, 0}, {10, 14, 14, 0}, {8, 11, 11, 0},
    {5, 8, 8, 0}, {2, 5, 5, 0}, {1, 2, 2, 0}, {47, 45, 26, 0},
    {46, 43, 25, 0}, {44, 41, 23, 0}, {43, 39, 23, 0}, {42, 37, 22, 0},
    {41, 35, 20, 0}, {39, 33, 20, 0}, {38, 32, 19, 0}, {35, 36, 7, 0},
    {47, 45, 31, 0}, {44, 44, 30, 0}, {42, 42, 29, 0}, {40, 40, 28, 0},
    {37, 38, 27, 0}, {35, 35, 26, 0}, {32, 33, 25, 0}, {29, 31, 24, 0},
    {27, 29, 23, 0}, {25, 26, 21, 0}, {41, 41, 23, 0}, {38, 38, 22, 0},
    {36, 36, 22, 0}, {33, 33, 21, 0}, {30, 31, 20, 0}, {28, 29, 20, 0},
    {26, 26, 19, 0}, {23, 24, 17, 0}, {21, 22, 17, 0}, {36, 36, 22, 0},
    {36, 31, 21, 0}, {38, 33, 22, 0}, {40, 35, 23, 0}, {63, 21, 63, 0},
    {63, 21, 63, 0}, {46, 41, 28, 0}, {48, 43, 29, 0}, {50, 45, 31, 0},
    {52, 47, 32, 0}, {54, 49, 34, 0}, {35, 22, 7, 0}, {63, 21, 63, 0},
    {47, 47, 28, 0}, {63, 21, 63, 0}, {63, 21, 63, 0}, {57, 53, 36, 0},
    {59, 55, 38, 0}, {61, 57, 40, 0}, {63, 59, 42, 0}, {47, 47, 16, 0},
    {0, 32, 0, 0}, {16, 16, 47, 0}, {0, 0, 32, 0}, {25, 26, 21, 0},
    {29, 31, 24, 0}, {17, 41, 47, 0}, {38, 39, 43, 0}, {43, 39, 32, 0},
    {33, 35, 28, 0}, {39, 41, 32, 0}, {63, 8, 8, 0}, {10, 49, 45, 0},
    {10, 42, 49, 0}, {10, 31, 49, 0}, {10, 20, 49, 0}, {11, 10, 49, 0},
    {22, 10, 49, 0}, {33, 10, 49, 0}, {44, 10, 49, 0}, {49, 10, 43, 0},
    {49, 10, 32, 0}, {49, 10, 21, 0}, {49, 10, 10, 0}, {0, 0, 0, 0},
};

// Starts out null, and MakeCursorSprite can return null as well, so a null here means there is no
// pointer bitmap to draw.
BITMAP *CursorSprite = nullptr;
// One slot for each direction MakeArrowBitmap accepts, 0 to 3. All four start out null.
BITMAP *ArrowBitmaps[4] = {};

// Writable arrays rather than string literals, because the dp field of a DIALOG is a plain void
// pointer and a const text would not convert to it. Each array is just as long as its text, so a
// longer label cannot be copied in at run time. The stock button draws an & in its text as an
// underline below the next letter.
static char unitLabel[] = "UNIT", terrLabel[] = "TERR", victLabel[] = "VICT", ownerLabel[] = "OWNER",
            loadLabel[] = "LOAD", saveLabel[] = "SAVE", exitLabel[] = "EXIT", groundLabel[] = "Gnd",
            airLabel[] = "Air", placeLabel[] = "PLACE", expLabel[] = "EXP", strLabel[] = "STR",
            entLabel[] = "ENT", coreLabel[] = "Core", auxLabel[] = "Aux", alliedLabel[] = "Allied",
            scenLabel[] = "SCEN", tilesLabel[] = "TILES", dplyLabel[] = "DPLY", neutLabel[] = "NEUT";

// Clicks on the map window go to the editing tools.
void (*MapClickTool)(HexPosition hex) = ApplyToolAt;

// Bitmaps (map window, arrows) are filled in by start-up.
DIALOG MainDialog[MainObjectCount + 1] = {
    // proc                x    y    w    h    fg  bg  key flags       d1   d2 dp
    {d_clear_proc,         0,   0,   0,   0,   0,  8,  0,  0,          0,   0, nullptr,     nullptr, nullptr},
    {OperationButtonProc,  590, 370, 45,  15,  41, 54, 0,  0,          1,   0, unitLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 250, 45,  15,  41, 54, 0,  0,          2,   0, terrLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 210, 45,  15,  41, 54, 0,  0,          3,   0, victLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 230, 45,  15,  41, 54, 0,  0,          4,   0, ownerLabel,  nullptr, nullptr},
    {OperationButtonProc,  590, 410, 45,  15,  41, 54, 0,  0,          5,   0, loadLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 430, 45,  15,  41, 54, 0,  0,          6,   0, saveLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 450, 45,  15,  41, 54, 0,  D_EXIT,     7,   0, exitLabel,   nullptr, nullptr},
    {MapViewProc,          0,   54,  555, 426, 0,  149,0,  0,          0,   0, nullptr,     nullptr, nullptr},
    {ScrollArrowProc,      175, 28,  23,  23,  0,  0,  0,  0,          'L', 0, nullptr,     nullptr, nullptr},
    {ScrollArrowProc,      403, 28,  23,  23,  0,  0,  0,  0,          'R', 0, nullptr,     nullptr, nullptr},
    {ScrollArrowProc,      560, 175, 23,  23,  0,  0,  0,  0,          'U', 0, nullptr,     nullptr, nullptr},
    {ScrollArrowProc,      560, 402, 23,  23,  0,  0,  0,  0,          'D', 0, nullptr,     nullptr, nullptr},
    {ColumnSliderProc,     200, 28,  200, 23,  33, 38, 0,  0,          100, 0, nullptr,     nullptr, nullptr},
    {RowSliderProc,        560, 200, 23,  200, 33, 38, 0,  0,          100, 0, nullptr,     nullptr, nullptr},
    {LayerRadioProc,       200, 15,  20,  10,  41, 8,  0,  D_SELECTED, 100, 0, groundLabel, nullptr, nullptr},
    {LayerRadioProc,       250, 15,  20,  10,  41, 8,  0,  0,          100, 0, airLabel,    nullptr, nullptr},
    {HoverBoxProc,         1,   2,   170, 50,  41, 8,  0,  0,          0,   0, HoverText,   nullptr, nullptr},
    {StatusBoxProc,        430, 2,   200, 48,  41, 8,  0,  0,          0,   0, StatusText,  nullptr, nullptr},
    {OperationButtonProc,  590, 350, 45,  15,  41, 54, 0,  0,          8,   0, placeLabel,  nullptr, nullptr},
    {OperationButtonProc,  590, 330, 45,  15,  41, 54, 0,  0,          9,   0, expLabel,    nullptr, nullptr},
    {OperationButtonProc,  590, 310, 45,  15,  41, 54, 0,  0,          10,  0, strLabel,    nullptr, nullptr},
    {OperationButtonProc,  590, 290, 45,  15,  41, 54, 0,  0,          11,  0, entLabel,    nullptr, nullptr},
    {CategoryRadioProc,    200, 2,   20,  10,  41, 8,  0,  D_SELECTED, 99,  0, coreLabel,   nullptr, nullptr},
    {CategoryRadioProc,    250, 2,   20,  10,  41, 8,  0,  0,          99,  0, auxLabel,    nullptr, nullptr},
    {CategoryRadioProc,    300, 2,   20,  10,  41, 8,  0,  0,          99,  0, alliedLabel, nullptr, nullptr},
    {OperationButtonProc,  590, 390, 45,  15,  41, 54, 0,  0,          26,  0, scenLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 270, 45,  15,  41, 54, 0,  0,          27,  0, tilesLabel,  nullptr, nullptr},
    {OperationButtonProc,  590, 190, 45,  15,  41, 54, 0,  0,          28,  0, dplyLabel,   nullptr, nullptr},
    {OperationButtonProc,  590, 170, 45,  15,  41, 54, 0,  0,          28,  0, neutLabel,   nullptr, nullptr},
    {nullptr,              0,   0,   0,   0,   0,  0,  0,  0,          0,   0, nullptr,     nullptr, nullptr},
};

// Draws a white cross inside a red ring. The colours are palette indexes, so the colour depth must
// already be 8 bits when this runs. The bitmap carries no hot spot of its own; the arms of the
// cross meet at pixel 5, 5. The caller owns the result and frees it with destroy_bitmap.
BITMAP *MakeCursorSprite()
{
    // The odd size leaves a true middle pixel, with five pixels on either side of it.
    BITMAP *sprite = create_bitmap(11, 11);
    if (!sprite)
        return nullptr;
    // A new bitmap holds whatever was in its memory. Colour 0 is what Allegro's masked drawing
    // skips at 8 bits, so the screen shows through wherever nothing is drawn below.
    clear_to_color(sprite, 0);
    // The last column is 10; Allegro clips the end point at 11 to the bitmap.
    line(sprite, 0, 5, 11, 5, 15);
    line(sprite, 5, 0, 5, 11, 15);
    // Radius 5 around 5, 5 reaches from pixel 0 to pixel 10, just touching the edges. Drawn last,
    // the ring covers the white tips of the cross.
    circle(sprite, 5, 5, 5, 22);
    return sprite;
}

// The direction picks a row of the corner table: 0 left, 1 right, 2 up, 3 down. The caller owns
// the bitmap. Null stands for a direction out of range as well as for a failed allocation.
BITMAP *MakeArrowBitmap(int direction)
{
    // Triangle corners of the left, right, up and down arrows.
    static const int corners[4][6] = {
        {0, 11, 23, 0, 23, 23},
        {23, 11, 0, 0, 0, 23},
        {11, 0, 0, 23, 23, 23},
        {0, 0, 11, 23, 23, 0},
    };
    // Must come before the table is indexed, as it has only four rows.
    if (direction < 0 || direction > 3)
        return nullptr;
    // The same 23 by 23 as the ScrollArrowProc objects in MainDialog. The corner table is written
    // for this size too, so the three change together.
    BITMAP *arrow = create_bitmap(23, 23);
    if (!arrow)
        return nullptr;
    // Filled with a visible colour, not the transparent 0: 38 behind and 33 in front are the pair
    // the two slider objects use.
    clear_to_color(arrow, 38);
    const int *p = corners[direction];
    // The row holds three x, y pairs. Direction 2 gives 11, 0 then 0, 23 and 23, 23: the tip at
    // the top and the base along the bottom, an arrow pointing up.
    triangle(arrow, p[0], p[1], p[2], p[3], p[4], p[5], 33);
    return arrow;
}

// Draws only the border of a hex, in colour 4, a dark red. The inside and the four outer corners
// stay 0, so masked drawing leaves the map visible there. As with the pointer, this needs 8-bit
// colour, and the caller owns the bitmap.
BITMAP *MakeHexHighlight()
{
    // The upper half of the outline, then the lower half; two pixels thick.
    static const int lines[12][4] = {
        {0, 24, 15, 0},   {45, 0, 59, 24},  {15, 0, 45, 0},   {1, 24, 16, 0},
        {45, 1, 59, 25},  {15, 1, 44, 1},   {0, 24, 15, 49},  {45, 49, 60, 24},
        {15, 49, 45, 49}, {1, 24, 16, 49},  {44, 49, 59, 24}, {15, 48, 45, 48},
    };
    // The line table is laid out for this size: its y values run from 0 to 49, and the single x of
    // 60 is clipped at the right edge.
    BITMAP *outline = create_bitmap(60, 50);
    if (!outline)
        return nullptr;
    clear_to_color(outline, 0);
    // Each edge is drawn twice, one pixel apart, which makes the thickness: 0, 24 to 15, 0 is the
    // upper left edge, and 1, 24 to 16, 0 is the same edge moved one to the right. With a single
    // colour, the order of the entries makes no difference.
    for (const auto &l : lines)
        line(outline, l[0], l[1], l[2], l[3], 4);
    return outline;
}
