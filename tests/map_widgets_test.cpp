// The map window and its widgets: the hover hit test and report, clicks
// handed to the tools, the scroll arrows and sliders, the layer radios and
// the redraw helpers, all driven through their dialog procedures without a
// display (the GUI draws into a memory bitmap).
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "view/view.h"

namespace {

enum { RidgeName = 300, TankEquipment = 1, TruckEquipment = 2, FighterEquipment = 3, LongEquipment = 4 };

void setName(char *target, const char *name) { snprintf(target, NameSize + 1, "%s", name); }

BITMAP *guiScreen = nullptr;

void prepareDisplayless()
{
    static bool done = false;
    if (!done) {
        initAllegroWithoutDisplay();
        guiScreen = create_bitmap(640, 480);
        MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
        HexHighlight = MakeHexHighlight();
        done = true;
    }
    gui_set_screen(guiScreen);
    MainDialog[ObjMapWindow].dp = MapBuffer;
    tileCount = 0;
    unitIconCount = 0;
    flagCount = 0;
}

int addUnit(int equipment, int transport, int category)
{
    UnitSlot slot = {};
    slot.equipment = int16_t(equipment);
    slot.transport = int16_t(transport);
    slot.category = category;
    slot.strength = 10;
    slot.experience = 2;
    slot.entrenchment = 1;
    int index = appendUnit(slot);
    unitTable.unitCount = index + 1;
    return index;
}

// Screen pixels inside hex (column, row) for the hover test with the view
// at its origin: columns 45 pixels wide from x = 8, odd ones 25 lower.
int screenXOf(int screenColumn) { return 8 + screenColumn * 45 + 10; }
int screenYOf(int screenColumn, int screenRow) { return 54 + (screenColumn % 2) * 25 + screenRow * 50 + 10; }

// The pointer moved over a hex, and the idle message found it there.
void hoverOver(int screenColumn, int screenRow)
{
    mouse_x = screenXOf(screenColumn);
    mouse_y = screenYOf(screenColumn, screenRow);
    UpdateHover(mouse_x, mouse_y);
}

bool pollHeld = false;
int heldForOnePoll() { return pollHeld ? (pollHeld = false, 1) : 0; }

int click(int object)
{
    DIALOG &d = MainDialog[object];
    return d.proc(MSG_CLICK, &d, 0);
}

class MapWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareDisplayless();
        freshMap(20, 15);
        memset(EquipmentTable, 0, sizeof EquipmentTable);
        setName(EquipmentTable[TankEquipment].name, "Lancer Tank");
        setName(EquipmentTable[TruckEquipment].name, "Ox Truck");
        setName(EquipmentTable[FighterEquipment].name, "Kestrel Fighter");
        setName(EquipmentTable[LongEquipment].name, "Twenty Letters Exact");
        setName(HexNameTable[RidgeName], "Ember Ridge");
        setName(HexNameTable[1], "Heron Marsh Crossing");
        ViewOrigin = {0, 0};
        HoverHex = {0, 0};
        HoverText[0] = '\0';
        EditMode = ModeNone;
        MapLayer = LayerGround;
        mouse_b = 0;
        SetScrollLimits(20 - 13, 15 - 8);
        MainDialog[ObjColumnSlider].d2 = 0;
    }
    void TearDown() override { mouse_b = mouse_x = mouse_y = 0; }
};

TEST_F(MapWidgets, HoverHitTestTruncatesTowardZero)
{
    struct Case {
        int left, top, x, y, column, row;
    };
    const Case cases[] = {
        {0, 0, 8, 55, 0, 0},
        {0, 0, 52, 55, 0, 0},
        {0, 0, 53, 55, 1, 0},   // the band above column 1's first hex is row 0
        {0, 0, 53, 128, 1, 0},
        {0, 0, 53, 129, 1, 1},
        {0, 0, 0, 100, 0, 0},   // left of x = 8 still column 0
        {0, 0, 97, 55, 1, 0},
        {0, 0, 98, 55, 2, 0},
        {0, 0, 30, 103, 0, 0},
        {0, 0, 30, 104, 0, 1},
        {0, 0, 554, 479, 12, 8},
        {4, 2, 53, 55, 5, 2},
        {4, 2, 30, 104, 4, 3},
    };
    for (const Case &c : cases) {
        ViewOrigin = {c.left, c.top};
        HoverHex = {-5, -5};
        UpdateHover(c.x, c.y);
        EXPECT_EQ(HoverHex.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(HoverHex.row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(MapWidgets, PointerOutsideTheMapAreaChangesNothing)
{
    HoverHex = {3, 3};
    snprintf(HoverText, TextBufferSize, "kept");
    UpdateHover(100, 54);  // the map window's top pixel row
    UpdateHover(555, 200);
    UpdateHover(600, 300);
    EXPECT_EQ(HoverHex.column, 3);
    EXPECT_EQ(HoverHex.row, 3);
    EXPECT_STREQ(HoverText, "kept");
}

TEST_F(MapWidgets, HoverReportLines)
{
    HexCell &hex = mapGrid.cells[3][2];
    hex.terrainType = 5;
    hex.roads = 74;
    hex.tileIndex = 12;
    hex.nameIndex = RidgeName;
    hex.side = 1;
    const std::string place = " 3, 2 Ember Ridge\n( 5,4Ah, 12, 300,1)\n";
    struct Case {
        const char *what;
        int layer;
        int groundEquipment, groundTransport, groundCategory;  // equipment 0: no unit
        int airEquipment, airCategory;
        std::string text;
    };
    const Case cases[] = {
        {"no unit", LayerGround, 0, 0, 0, 0, 0, place},
        {"core ground unit with transport", LayerGround, TankEquipment, TruckEquipment, CategoryCore, 0, 0,
         place + "+Lancer Tank/Ox Truck\n(str 10,exp 2,ent 1)"},
        {"core ground unit without transport", LayerGround, TankEquipment, 0, CategoryCore, 0, 0,
         place + "+Lancer Tank\n(str 10,exp 2,ent 1)"},
        {"auxiliary ground unit", LayerGround, TankEquipment, TruckEquipment, CategoryAux, 0, 0,
         place + "Lancer Tank/Ox Truck\n(str 10,exp 2,ent 1)"},
        {"air layer, only a ground unit", LayerAir, TankEquipment, TruckEquipment, CategoryCore, 0, 0, place},
        {"core air unit", LayerAir, TankEquipment, 0, CategoryCore, FighterEquipment, CategoryCore,
         place + "+Kestrel Fighter\n(str 10,exp 2,ent 1)"},
        {"allied air unit", LayerAir, 0, 0, 0, FighterEquipment, CategoryAllied,
         place + "Kestrel Fighter\n(str 10,exp 2,ent 1)"},
        {"ground layer, only an air unit", LayerGround, 0, 0, 0, FighterEquipment, CategoryCore, place},
    };
    for (const Case &c : cases) {
        unitTable.unitCount = 0;
        hex.groundUnit = c.groundEquipment ? int16_t(addUnit(c.groundEquipment, c.groundTransport, c.groundCategory)) : -1;
        hex.airUnit = c.airEquipment ? int16_t(addUnit(c.airEquipment, 0, c.airCategory)) : -1;
        MapLayer = c.layer;
        HoverHex = {-1, 0};
        hoverOver(3, 2);
        EXPECT_EQ(std::string(HoverText), c.text) << c.what;
    }
}

TEST_F(MapWidgets, HoverReportWithLongNamesAndBadReferencesStaysInBounds)
{
    HexCell &hex = mapGrid.cells[12][7];
    hex.terrainType = -300;
    hex.roads = 255;
    hex.tileIndex = -1000;
    hex.nameIndex = 1;
    hex.side = 3;
    hex.groundUnit = int16_t(addUnit(LongEquipment, LongEquipment, CategoryCore));
    hex.airUnit = 57;  // beyond unitCount: no unit is reported
    // Column 12 is hit only in the last seven pixels of the window.
    UpdateHover(550, screenYOf(12, 7));
    EXPECT_STREQ(HoverText,
                 "12, 7 Heron Marsh Crossing\n(-300,FFh,-1000,   1,3)\n"
                 "+Twenty Letters Exact/Twenty Letters Exact\n(str 10,exp 2,ent 1)");
    MapLayer = LayerAir;
    HoverHex.column = -1;
    UpdateHover(550, screenYOf(12, 7));
    EXPECT_STREQ(HoverText, "12, 7 Heron Marsh Crossing\n(-300,FFh,-1000,   1,3)\n");
}

TEST_F(MapWidgets, PositionsOutsideTheLoadedMapReportNothingAndClickNothing)
{
    freshMap(5, 4);
    EditMode = ModeVictory;
    mouse_b = 1;
    // Right of a narrow map, then below the last row of a scrolled one.
    snprintf(HoverText, TextBufferSize, "old");
    hoverOver(8, 1);
    EXPECT_EQ(HoverHex.column, 8);
    EXPECT_STREQ(HoverText, "");
    EXPECT_FALSE(HoverHexOnMap());
    click(ObjMapWindow);
    EXPECT_EQ(countVictoryHexes(), 0);

    freshMap(20, 15);
    ViewOrigin = {0, 7};
    mouse_x = 30;
    mouse_y = 54 + 425;
    UpdateHover(mouse_x, mouse_y);
    EXPECT_EQ(HoverHex.row, 15);
    EXPECT_STREQ(HoverText, "");
    click(ObjMapWindow);
    EXPECT_EQ(countVictoryHexes(), 0);
}

TEST_F(MapWidgets, ClickRunsTheToolOfTheModeAndForcesANewReport)
{
    EditMode = ModeVictory;
    mouse_b = 1;
    hoverOver(2, 1);
    EXPECT_EQ(click(ObjMapWindow), D_O_K);
    EXPECT_EQ(mapGrid.cells[2][1].isVictory, 1);
    EXPECT_EQ(HoverHex.column, -1);

    // Moving within the same hex rebuilds the report once.
    snprintf(HoverText, TextBufferSize, "stale");
    UpdateHover(screenXOf(2) + 3, screenYOf(2, 1));
    EXPECT_EQ(std::string(HoverText).substr(0, 6), " 2, 1 ");
    snprintf(HoverText, TextBufferSize, "stale");
    UpdateHover(screenXOf(2) + 5, screenYOf(2, 1));
    EXPECT_STREQ(HoverText, "stale");

    // A click in the top pixel row right after a click acts on nothing.
    click(ObjMapWindow);
    EXPECT_EQ(mapGrid.cells[2][1].isVictory, 1);  // second click also set it
    mouse_y = 54;
    UpdateHover(mouse_x, mouse_y);
    click(ObjMapWindow);
    EXPECT_EQ(countVictoryHexes(), 1);

    // Without an edit mode a click changes nothing on the map.
    EditMode = ModeNone;
    hoverOver(4, 4);
    click(ObjMapWindow);
    EXPECT_EQ(countVictoryHexes(), 1);
}

// The hex a click acts on is the one under the pointer at the click, never
// one remembered from an earlier idle message: the pointer may have left
// the map and the view may have scrolled since.
TEST_F(MapWidgets, ClickActsOnTheHexUnderThePointerAtTheClick)
{
    freshMap(40, 15);
    SetScrollLimits(40 - 13, 15 - 8);
    EditMode = ModeVictory;
    DIALOG &map = MainDialog[ObjMapWindow];
    hoverOver(6, 3);
    map.proc(MSG_LOSTMOUSE, &map, 0);
    for (int i = 0; i < 4; i++)
        click(ObjScrollRight);
    ASSERT_EQ(ViewOrigin.left, 8);
    mouse_b = 1;

    mouse_x = 100;  // the map window's top pixel row: no hex
    mouse_y = 54;
    click(ObjMapWindow);
    EXPECT_EQ(countVictoryHexes(), 0);

    // Straight onto a hex, before any idle message found it.
    mouse_x = screenXOf(2);
    mouse_y = screenYOf(2, 1);
    click(ObjMapWindow);
    EXPECT_EQ(mapGrid.cells[10][1].isVictory, 1);
    EXPECT_EQ(countVictoryHexes(), 1);

    // Dragged on to the next hex between two repeated clicks.
    mouse_x = screenXOf(3);
    mouse_y = screenYOf(3, 1);
    click(ObjMapWindow);
    EXPECT_EQ(mapGrid.cells[11][1].isVictory, 1);
    EXPECT_EQ(countVictoryHexes(), 2);
}

TEST_F(MapWidgets, IdleFollowsThePointerAndLeavingEmptiesTheReport)
{
    DIALOG &map = MainDialog[ObjMapWindow];
    mouse_x = screenXOf(5);
    mouse_y = screenYOf(5, 3);
    EXPECT_EQ(map.proc(MSG_IDLE, &map, 0), D_O_K);
    EXPECT_EQ(HoverHex.column, 5);
    EXPECT_EQ(HoverHex.row, 3);
    EXPECT_STRNE(HoverText, "");

    clear_to_color(guiScreen, 0);
    map.proc(MSG_LOSTMOUSE, &map, 0);
    EXPECT_STREQ(HoverText, "");
    // The hover box was redrawn in its own colours.
    EXPECT_EQ(getpixel(guiScreen, 100, 30), 8);
    // Back on the same hex, the box reports it again.
    map.proc(MSG_IDLE, &map, 0);
    EXPECT_EQ(std::string(HoverText).substr(0, 6), " 5, 3 ");
}

// While a slider or a button follows a held mouse button, the map window
// gets idle messages but no leave message: the report must go as soon as
// the pointer is off the map window, and only then.
TEST_F(MapWidgets, IdleWithThePointerOffTheMapWindowEmptiesTheReport)
{
    DIALOG &map = MainDialog[ObjMapWindow];
    const struct {
        int x, y;
        bool onWindow;
    } places[] = {
        {300, 39, false},  // the column slider
        {555, 200, false}, // right of the window
        {100, 53, false},  // just above it
        {100, 54, true},   // its top pixel row, which the hover test ignores
    };
    for (const auto &p : places) {
        hoverOver(5, 3);
        map.proc(MSG_IDLE, &map, 0);
        ASSERT_STRNE(HoverText, "");
        std::string report = HoverText;
        mouse_x = p.x;
        mouse_y = p.y;
        map.proc(MSG_IDLE, &map, 0);
        EXPECT_EQ(std::string(HoverText), p.onWindow ? report : "") << p.x << "," << p.y;
    }
}

TEST_F(MapWidgets, ArrowsMoveColumnsByTwoAndRowsByOneWithinTheMap)
{
    freshMap(20, 30);
    SetScrollLimits(20 - 13, 30 - 8);
    const int lefts[] = {2, 4, 6, 8, 8};
    for (int expected : lefts) {
        clear_to_color(MapBuffer, 7);
        int before = ViewOrigin.left;
        click(ObjScrollRight);
        EXPECT_EQ(ViewOrigin.left, expected);
        // The map is redrawn only when the view moved.
        EXPECT_EQ(getpixel(MapBuffer, 300, 200) != 7, before != expected) << expected;
    }
    // Left 8 lies beyond the slider's maximum 7: the thumb stays at the end.
    EXPECT_EQ(MainDialog[ObjColumnSlider].d2, 7);
    click(ObjScrollLeft);
    EXPECT_EQ(ViewOrigin.left, 6);
    EXPECT_EQ(MainDialog[ObjColumnSlider].d2, 6);

    for (int i = 0; i < 25; i++)
        click(ObjScrollDown);
    EXPECT_EQ(ViewOrigin.top, 22);
    EXPECT_EQ(MainDialog[ObjRowSlider].d2, 0);
    click(ObjScrollUp);
    EXPECT_EQ(ViewOrigin.top, 21);
    EXPECT_EQ(MainDialog[ObjRowSlider].d2, 1);

    ViewOrigin = {0, 0};
    click(ObjScrollLeft);
    click(ObjScrollUp);
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
}

TEST_F(MapWidgets, ArrowsNeverMoveAMapThatFitsTheWindow)
{
    freshMap(13, 8);
    SetScrollLimits(0, 0);
    for (int arrow : {ObjScrollRight, ObjScrollDown, ObjScrollLeft, ObjScrollUp})
        click(arrow);
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
}

// A press on a slider followed for one poll with the pointer at (x, y),
// let go there. The stock slider redraws itself through object_message,
// which needs screen.
void dragSlider(int object, int x, int y)
{
    int (*stockMouseB)() = gui_mouse_b;
    BITMAP *stockScreen = screen;
    gui_mouse_b = heldForOnePoll;
    screen = guiScreen;
    pollHeld = true;
    mouse_x = x;
    mouse_y = y;
    click(object);
    gui_mouse_b = stockMouseB;
    screen = stockScreen;
}

// Where the pointer puts a slider's thumb on a value: the stock slider
// keeps the 7-pixel thumb inside its 200-pixel bar.
int pointerFor(int value, int range) { return 3 + (value * 193 + range / 2) / range; }

TEST_F(MapWidgets, SlidersMoveTheViewWhenReleased)
{
    freshMap(20, 30);
    SetScrollLimits(7, 22);
    struct Case {
        int object, value, left, top;
    };
    const Case cases[] = {
        {ObjColumnSlider, 5, 4, 0},   // an odd column is rounded down
        {ObjColumnSlider, 7, 6, 0},
        {ObjRowSlider, 20, 6, 2},     // the row slider counts from the bottom of the bar
        {ObjRowSlider, 0, 6, 22},
        {ObjRowSlider, 22, 6, 0},
    };
    for (const Case &c : cases) {
        const DIALOG &slider = MainDialog[c.object];
        if (c.object == ObjColumnSlider)
            dragSlider(c.object, slider.x + pointerFor(c.value, 7), slider.y + 5);
        else
            dragSlider(c.object, slider.x + 5, slider.y + slider.h - pointerFor(c.value, 22));
        EXPECT_EQ(ViewOrigin.left, c.left) << c.value;
        EXPECT_EQ(ViewOrigin.top, c.top) << c.value;
        // Let go, the thumb shows the view it gave: an odd column's thumb
        // moves back one.
        EXPECT_TRUE(sliderShows(MainDialog[ObjColumnSlider], 7, c.left)) << c.value;
        EXPECT_TRUE(sliderShows(MainDialog[ObjRowSlider], 22, 22 - c.top)) << c.value;
    }
    // A click whose button is already up leaves the view where it is.
    MainDialog[ObjColumnSlider].d2 = 1;
    click(ObjColumnSlider);
    EXPECT_EQ(ViewOrigin.left, 6);

    // Keys would move the stock slider's thumb away from the view; it stays.
    BITMAP *stockScreen = screen;
    screen = guiScreen;
    DIALOG &columns = MainDialog[ObjColumnSlider];
    columns.proc(MSG_CHAR, &columns, KEY_LEFT << 8);
    screen = stockScreen;
    EXPECT_TRUE(sliderShows(columns, 7, 6));
    EXPECT_EQ(ViewOrigin.left, 6);
}

TEST_F(MapWidgets, ScrollLimitsGiveTheSlidersTheirRanges)
{
    DIALOG &columns = MainDialog[ObjColumnSlider];
    DIALOG &rows = MainDialog[ObjRowSlider];
    ViewOrigin = {4, 2};
    SetScrollLimits(10, 5);
    EXPECT_EQ(maxLeft, 10);
    EXPECT_EQ(maxTop, 5);
    // Whatever the thumbs showed before, drawn they show the view.
    columns.d2 = 9;
    rows.d2 = 0;
    columns.proc(MSG_DRAW, &columns, 0);
    rows.proc(MSG_DRAW, &rows, 0);
    EXPECT_TRUE(sliderShows(columns, 10, 4));
    EXPECT_TRUE(sliderShows(rows, 5, 5 - 2));
}

TEST_F(MapWidgets, SmallMapsKeepTheSlidersUsableAndTheViewAtTheOrigin)
{
    freshMap(9, 4);
    SetScrollLimits(9 - 13, 4 - 8);
    EXPECT_EQ(maxLeft, -4);
    EXPECT_EQ(maxTop, -4);
    DIALOG &columns = MainDialog[ObjColumnSlider];
    DIALOG &rows = MainDialog[ObjRowSlider];
    EXPECT_GE(columns.d1, 1);
    EXPECT_GE(rows.d1, 1);
    // Drawing divides by the maximum; this must not trap.
    columns.proc(MSG_DRAW, &columns, 0);
    rows.proc(MSG_DRAW, &rows, 0);
    for (int value : {0, 1}) {
        columns.d2 = value;
        rows.d2 = value;
        click(ObjColumnSlider);
        click(ObjRowSlider);
        EXPECT_EQ(ViewOrigin.left, 0) << value;
        EXPECT_EQ(ViewOrigin.top, 0) << value;
    }
    // Before any map the sliders range over 0 .. 100 while the limits are 0.
    maxLeft = maxTop = 0;
    columns.d1 = rows.d1 = 100;
    columns.d2 = 50;
    rows.d2 = 30;
    click(ObjColumnSlider);
    click(ObjRowSlider);
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    // A range someone else set to zero is made usable before use.
    columns.d1 = 0;
    columns.proc(MSG_DRAW, &columns, 0);
    EXPECT_EQ(columns.d1, 1);
}

TEST_F(MapWidgets, LayerRadiosSwitchTheShownLayerAndRedraw)
{
    BITMAP *icons[2] = {create_bitmap(60, 50), create_bitmap(60, 50)};
    clear_to_color(icons[0], 100);
    clear_to_color(icons[1], 101);
    UnitIconBitmaps[0] = icons[0];
    UnitIconBitmaps[1] = icons[1];
    unitIconCount = 2;
    EquipmentTable[FighterEquipment].iconIndex = 1;
    mapGrid.cells[0][0].groundUnit = int16_t(addUnit(TankEquipment, 0, CategoryCore));
    mapGrid.cells[0][0].airUnit = int16_t(addUnit(FighterEquipment, 0, CategoryCore));

    // The stock radio follows the pointer while the button is held: one poll
    // held, then released over the radio or beside it.
    // The stock radio redraws itself through object_message, which needs screen.
    int (*stockMouseB)() = gui_mouse_b;
    gui_mouse_b = heldForOnePoll;
    BITMAP *stockScreen = screen;
    screen = guiScreen;
    struct Step {
        int radio;
        bool releasedOver;
        int layer, colour;
    };
    const Step steps[] = {{ObjAirRadio, true, LayerAir, 101},
                          {ObjAirRadio, true, LayerAir, 101},
                          {ObjGroundRadio, false, LayerAir, 101},
                          {ObjGroundRadio, true, LayerGround, 100}};
    for (const Step &s : steps) {
        clear_to_color(guiScreen, 0);
        mouse_x = s.releasedOver ? MainDialog[s.radio].x + 2 : 300;
        mouse_y = s.releasedOver ? MainDialog[s.radio].y + 2 : 300;
        pollHeld = true;
        click(s.radio);
        // Without a running dialog the group's other radio is not cleared by
        // the stock broadcast; do it here as the dialog manager would.
        int other = s.radio == ObjAirRadio ? ObjGroundRadio : ObjAirRadio;
        if (MainDialog[s.radio].flags & D_SELECTED)
            MainDialog[other].flags &= ~D_SELECTED;
        EXPECT_EQ(MapLayer, s.layer);
        EXPECT_EQ((MainDialog[s.radio].flags & D_SELECTED) != 0, s.releasedOver);
        EXPECT_EQ(getpixel(MapBuffer, 30, 25), s.colour);
        // The map window shows the new buffer at (0, 54).
        EXPECT_EQ(getpixel(guiScreen, 30, 54 + 25), s.colour);
    }
    gui_mouse_b = stockMouseB;
    screen = stockScreen;
    mouse_x = mouse_y = 0;
    unitIconCount = 0;
    UnitIconBitmaps[0] = UnitIconBitmaps[1] = nullptr;
    destroy_bitmap(icons[0]);
    destroy_bitmap(icons[1]);
}

TEST_F(MapWidgets, RedrawHelpersDrawTheirObjectsAndAreSafeWithoutAScreen)
{
    clear_to_color(MapBuffer, 77);
    clear_to_color(guiScreen, 0);
    RedrawMapWindow();
    EXPECT_EQ(getpixel(guiScreen, 0, 54), 77);
    EXPECT_EQ(getpixel(guiScreen, 554, 479), 77);
    EXPECT_EQ(getpixel(guiScreen, 555, 479), 0);
    RedrawStatusBox();
    EXPECT_EQ(getpixel(guiScreen, 500, 40), 8);
    RedrawHoverBox();
    EXPECT_EQ(getpixel(guiScreen, 100, 40), 8);
    RedrawMainScreen();  // no dialog is running: nothing to draw

    gui_set_screen(nullptr);  // and no screen at all
    RedrawMapWindow();
    RedrawStatusBox();
    RedrawHoverBox();
    RedrawMainScreen();
    click(ObjScrollRight);
    click(ObjGroundRadio);
    gui_set_screen(guiScreen);
    SUCCEED();
}

}  // namespace
