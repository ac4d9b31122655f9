// The unit tools: picking up and placing with renumbering, the three value
// tools and their bounds for each button, the unit text, the category
// radios, and clicks that land off the map.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// Runs the unit tools through simulated clicks on a small model held in globals, then checks what
// changed in the unit table, the map cells, the unit to place and the status text. The fixture
// rebuilds equipment, map, layer and current unit before each test, and the tests that loop over a
// table of cases rebuild them again for each row. A cell holds the index of its ground and air
// unit, or -1, so the tests check slots and cell references together. A click needs no pointer
// position: the hovered hex and the button state are set directly before the tool is called.
enum { Tank = 1, Truck = 2, Fighter = 3, Glider = 4 };
// The values are the bits of Allegro's mouse_b: 1 for left, 2 for right, and 1 | 2 = 3 for both at
// once.
enum { LeftButton = 1, RightButton = 2, BothButtons = 3 };

// Replaces the whole record, so fields not named here become zero. It leaves equipmentCount alone;
// the caller must set it to cover the highest index used.
void setEquipment(int index, const char *name, int layer)
{
    EquipmentRecord record{};
    snprintf(record.name, sizeof record.name, "%s", name);
    record.layer = uint8_t(layer);
    EquipmentTable[index] = record;
}

// Appends a slot and points the cell of the chosen layer at it. A second unit on the same hex and
// layer takes over the cell's reference while the first stays in the table, which the test for
// hidden units relies on.
int addUnit(int equipment, int x, int y, bool air)
{
    UnitSlot slot{};
    slot.equipment = int16_t(equipment);
    slot.x = int16_t(x);
    slot.y = int16_t(y);
    slot.strength = 10;
    int index = appendUnit(slot);
    (air ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit) = int16_t(index);
    return index;
}

// Calls the tool with the hover hex and button state it reads from globals. The button is released
// afterwards so that no press leaks into later calls.
void clickAt(void (*tool)(), int column, int row, int buttons)
{
    HoverHex = {column, row};
    mouse_b = buttons;
    tool();
    mouse_b = 0;
}

class UnitTools : public ::testing::Test {
protected:
    MemoryScreen display;
    // Must stay declared after display: members are initialised in order, and this one reads
    // display's bitmap.
    BITMAP *screenImage = display.bitmap;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        resetModel();
    }
    // Kept apart from SetUp so that looping tests can start each row from the same state, without
    // units or edits from the row before.
    void resetModel()
    {
        for (int i = 0; i < MaxEquipment; i++)
            EquipmentTable[i] = EquipmentRecord{};
        // Index 0 stands for no equipment, yet it has a name: a unit without transport shows as
        // "Falke/None".
        setEquipment(0, "None", 0);
        setEquipment(Tank, "Tiger", 0);
        setEquipment(Truck, "Opel", 0);
        setEquipment(Fighter, "Falke", 1);
        setEquipment(Glider, "Segler", 2);  // any layer but 1 is ground
        // Covers indices 0 to 4, the "None" record and the four units above it.
        equipmentCount = 5;
        // The full-table test spreads its units with i % 20 and (i / 20) % 12, so its numbers must
        // follow this size.
        freshMap(20, 12);
        MapLayer = LayerGround;
        CurrentUnit = UnitToPlace{};
        mouse_b = 0;
    }
    void TearDown() override
    {
        // The layer is a global that outlives the fixture; tests that chose Air must not pass it
        // on.
        MapLayer = LayerGround;
    }
};

TEST_F(UnitTools, RightClickPicksUpRenumbersAndALeftClickPlacesTheSameUnit)
{
    addUnit(Tank, 1, 1, false);
    // Gets slot 1 of 0 to 3. Its removal must close the gap: the fighter goes from slot 2 to 1 and
    // the tank at 4,4 from 3 to 2, with their cells following.
    int picked = addUnit(Tank, 2, 2, false);
    addUnit(Fighter, 3, 3, true);
    addUnit(Tank, 4, 4, false);
    // This refers to table storage, not to the unit. After the pick-up slot 1 holds the fighter,
    // so the reference must not be used beyond that click.
    UnitSlot &slot = unitAt(picked);
    slot.transport = Truck;
    slot.auxTransport = Glider;
    slot.country = 7;
    slot.strength = 12;
    slot.experience = 3;
    slot.entrenchment = 2;
    slot.category = CategoryAux;

    clickAt(PlaceUnitClick, 2, 2, RightButton);

    EXPECT_EQ(unitTable.unitCount, 3);
    EXPECT_EQ(cellAt(2, 2).groundUnit, -1);
    EXPECT_EQ(cellAt(1, 1).groundUnit, 0);
    EXPECT_EQ(cellAt(3, 3).airUnit, 1);
    EXPECT_EQ(cellAt(4, 4).groundUnit, 2);
    // Checks that the slot's contents moved too, not just the number in the cell.
    EXPECT_EQ(unitAt(2).x, 4);
    EXPECT_STREQ(StatusText,
                 "Left Click  to place\nRight Click to remove\nTiger/Opel\nAux. T. Segler\n(str=12 exp=3 ent=2)");

    CurrentUnit.category = CategoryAllied;  // as the radios set it
    clickAt(PlaceUnitClick, 5, 6, LeftButton);

    // Fatal, because slot 3 is read below and exists only if the placement worked.
    ASSERT_EQ(unitTable.unitCount, 4);
    ASSERT_EQ(cellAt(5, 6).groundUnit, 3);
    const UnitSlot &placed = unitAt(3);
    EXPECT_EQ(placed.equipment, Tank);
    EXPECT_EQ(placed.transport, Truck);
    EXPECT_EQ(placed.auxTransport, Glider);
    EXPECT_EQ(placed.country, 7);
    EXPECT_EQ(placed.strength, 12);
    EXPECT_EQ(placed.experience, 3);
    EXPECT_EQ(placed.entrenchment, 2);
    EXPECT_EQ(placed.category, CategoryAllied);
    EXPECT_EQ(placed.x, 5);
    EXPECT_EQ(placed.y, 6);
}

// Of two ground units on a hex the later shows; picked up, the earlier
// shows, as after a save and a load.
TEST_F(UnitTools, PickingUpAUnitShowsTheOneItHid)
{
    addUnit(Tank, 2, 2, false);
    addUnit(Tank, 3, 3, false);
    // Takes slot 2 and hides slot 0 on the same hex. Removing it must bring the cell back to 0,
    // not to -1.
    addUnit(Truck, 2, 2, false);
    clickAt(PlaceUnitClick, 2, 2, RightButton);
    EXPECT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(cellAt(2, 2).groundUnit, 0);
    EXPECT_EQ(cellAt(3, 3).groundUnit, 1);
    // Now slot 0 goes, so the unit at 3,3 moves down from slot 1 to 0.
    clickAt(PlaceUnitClick, 2, 2, RightButton);
    EXPECT_EQ(unitTable.unitCount, 1);
    EXPECT_EQ(cellAt(2, 2).groundUnit, -1);
    EXPECT_EQ(cellAt(3, 3).groundUnit, 0);
}

TEST_F(UnitTools, RightClickOnTheOtherLayersUnitChangesNothing)
{
    addUnit(Fighter, 2, 2, true);
    // A copy of the whole table, so a change to any unit shows, not only a changed count.
    UnitTable unitsBefore = unitTable;
    clickAt(PlaceUnitClick, 2, 2, RightButton);
    EXPECT_EQ(unitTable.unitCount, 1);
    EXPECT_EQ(cellAt(2, 2).airUnit, 0);
    EXPECT_TRUE(sameUnits(unitTable, unitsBefore));
}

// With both buttons down the pick-up must come before the placement: the hex is occupied until the
// right button's part has freed it.
TEST_F(UnitTools, BothButtonsPutTheAirUnitBackInTheLastSlotWithoutAuxTransport)
{
    MapLayer = LayerAir;
    int first = addUnit(Fighter, 2, 2, true);
    unitAt(first).auxTransport = Glider;
    unitAt(first).category = CategoryCore;
    // Makes the new slot visible. The fighter leaves slot 0, this tank moves from 1 to 0, and the
    // fighter returns as 1; alone, it would have come back to 0.
    addUnit(Tank, 3, 3, false);
    CurrentUnit.category = CategoryAux;

    clickAt(PlaceUnitClick, 2, 2, BothButtons);

    ASSERT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(cellAt(3, 3).groundUnit, 0);
    ASSERT_EQ(cellAt(2, 2).airUnit, 1);
    EXPECT_EQ(unitAt(1).equipment, Fighter);
    EXPECT_EQ(unitAt(1).auxTransport, 0);
    // The slot had Core, but picking up leaves the current unit's category alone, so the placed
    // unit gets Aux as set before the click.
    EXPECT_EQ(unitAt(1).category, CategoryAux);
    EXPECT_EQ(CurrentUnit.auxTransport, Glider);  // the unit to place keeps it
}

TEST_F(UnitTools, LeftClickPlacesOnlyAFittingClassOnAFreeSlot)
{
    struct Case {
        const char *what;
        int layer;
        // Wider than the slot's 16-bit field on purpose: 65536 would be cut to 0, so the tool has
        // to refuse it rather than store it.
        int32_t equipment;
        bool occupied;
        bool placed;
    };
    const Case cases[] = {
        {"ground on ground", LayerGround, Tank, false, true},
        {"layer 2 counts as air, as the reader takes it", LayerAir, Glider, false, true},
        {"layer 2 is no ground unit", LayerGround, Glider, false, false},
        {"air on air", LayerAir, Fighter, false, true},
        {"air on ground", LayerGround, Fighter, false, false},
        {"ground on air", LayerAir, Tank, false, false},
        {"no equipment", LayerGround, 0, false, false},
        {"negative equipment", LayerGround, -4, false, false},
        {"wraps to 0 in 16 bits", LayerGround, 65536, false, false},
        {"occupied slot", LayerGround, Tank, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetModel();
        MapLayer = c.layer;
        if (c.occupied)
            addUnit(Truck, 4, 5, c.layer == LayerAir);
        // Also the index a newly placed unit gets, since units are appended.
        int countBefore = unitTable.unitCount;
        CurrentUnit.equipment = c.equipment;
        // A marker text; if the tool wrote any status, the comparison below would fail.
        snprintf(StatusText, sizeof StatusText, "before");
        clickAt(PlaceUnitClick, 4, 5, LeftButton);
        EXPECT_EQ(unitTable.unitCount, countBefore + (c.placed ? 1 : 0));
        int16_t reference = c.layer == LayerAir ? cellAt(4, 5).airUnit : cellAt(4, 5).groundUnit;
        // A placed unit's reference is the old count, here 0. A refused click leaves 0 where the
        // truck already stood and -1 on a free hex.
        EXPECT_EQ(reference, c.placed ? countBefore : (c.occupied ? 0 : -1));
        EXPECT_STREQ(StatusText, "before");  // placing never changes the text
    }
}

TEST_F(UnitTools, PlacingIntoAFullTableWritesNothing)
{
    for (int i = 0; i < MaxUnits; i++)
        addUnit(Tank, i % 20, (i / 20) % 12, false);
    ASSERT_EQ(unitTable.unitCount, MaxUnits);
    // Makes the hex look free. Otherwise the click could be refused because the slot is occupied,
    // and the full table would not be tested.
    cellAt(6, 7).groundUnit = -1;
    MapGrid gridBefore = mapGrid;
    CurrentUnit.equipment = Tank;
    clickAt(PlaceUnitClick, 6, 7, LeftButton);
    EXPECT_EQ(unitTable.unitCount, MaxUnits);
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
    EXPECT_NE(strstr(StatusText, "Unit table full"), nullptr);
}

// The rows fix these ranges: strength 1 to 15, experience 0 to 5, entrenchment 0 to 9. A value
// already above its range is not pulled back: left leaves 200 as it is, right takes it to 199.
TEST_F(UnitTools, ValueToolsKeepTheirBoundsForEachButton)
{
    enum Field { Strength, Experience, Entrenchment };
    struct Case {
        void (*tool)();
        Field field;
        int layer;
        int buttons;
        uint8_t before;
        uint8_t after;
    };
    // The rows with both buttons require left to act before right: 15 stays at its cap and then
    // drops to 14, whereas right first would give 14 and then 15 again. Strength 0 rises to 1 and
    // stays there.
    const Case cases[] = {
        {StrengthClick, Strength, LayerGround, LeftButton, 14, 15},
        {StrengthClick, Strength, LayerGround, LeftButton, 15, 15},
        {StrengthClick, Strength, LayerGround, RightButton, 1, 1},
        {StrengthClick, Strength, LayerGround, RightButton, 2, 1},
        {StrengthClick, Strength, LayerGround, BothButtons, 15, 14},
        {StrengthClick, Strength, LayerGround, BothButtons, 1, 1},
        {StrengthClick, Strength, LayerGround, BothButtons, 0, 1},
        {StrengthClick, Strength, LayerGround, LeftButton, 200, 200},  // unsigned: above 15
        {StrengthClick, Strength, LayerGround, RightButton, 200, 199},
        {StrengthClick, Strength, LayerAir, LeftButton, 9, 10},
        {StrengthClick, Strength, LayerAir, RightButton, 9, 8},
        {ExperienceClick, Experience, LayerGround, LeftButton, 4, 5},
        {ExperienceClick, Experience, LayerGround, LeftButton, 5, 5},
        {ExperienceClick, Experience, LayerGround, RightButton, 0, 0},
        {ExperienceClick, Experience, LayerGround, BothButtons, 5, 4},
        {ExperienceClick, Experience, LayerGround, BothButtons, 0, 0},
        {ExperienceClick, Experience, LayerGround, RightButton, 130, 129},
        {ExperienceClick, Experience, LayerAir, LeftButton, 0, 1},
        {EntrenchClick, Entrenchment, LayerGround, LeftButton, 8, 9},
        {EntrenchClick, Entrenchment, LayerGround, LeftButton, 9, 9},
        {EntrenchClick, Entrenchment, LayerGround, RightButton, 0, 0},
        {EntrenchClick, Entrenchment, LayerGround, BothButtons, 9, 8},
        {EntrenchClick, Entrenchment, LayerGround, RightButton, 12, 11},
        {EntrenchClick, Entrenchment, LayerAir, LeftButton, 3, 3},
        {EntrenchClick, Entrenchment, LayerAir, RightButton, 3, 3},
    };
    for (const Case &c : cases) {
        // The value is cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(::testing::Message() << "field " << c.field << " layer " << c.layer << " buttons "
                                          << c.buttons << " from " << int(c.before));
        resetModel();
        // The air unit sits in slot 0, the ground unit of the same hex in 1.
        addUnit(Fighter, 3, 4, true);
        addUnit(Tank, 3, 4, false);
        MapLayer = c.layer;
        // The unit of the shown layer starts at `before`; so does the other,
        // which must not move (the entrenchment tool's Air rows show the
        // ground unit is left alone too).
        for (int slot = 0; slot < 2; slot++) {
            UnitSlot &u = unitAt(slot);
            (c.field == Strength ? u.strength : c.field == Experience ? u.experience : u.entrenchment) = c.before;
        }
        clickAt(c.tool, 3, 4, c.buttons);
        // Follows the order in which the two units were added above; swapping those calls would
        // swap the slots.
        int shown = c.layer == LayerAir ? 0 : 1;
        for (int slot = 0; slot < 2; slot++) {
            const UnitSlot &u = unitAt(slot);
            uint8_t value = c.field == Strength ? u.strength : c.field == Experience ? u.experience : u.entrenchment;
            EXPECT_EQ(int(value), int(slot == shown ? c.after : c.before)) << "slot " << slot;
        }
    }
}

TEST_F(UnitTools, ValueToolsIgnoreAHexWithoutAUnitOnTheShownLayer)
{
    // The shown layer is Ground, where this hex has -1, so the tools must stop before using that
    // as a slot index.
    addUnit(Fighter, 3, 4, true);
    UnitTable before = unitTable;
    for (void (*tool)() : {StrengthClick, ExperienceClick, EntrenchClick})
        clickAt(tool, 3, 4, LeftButton);
    EXPECT_TRUE(sameUnits(unitTable, before));
}

TEST_F(UnitTools, CurrentUnitTextShowsNamesAndEmptyNamesOutsideTheTable)
{
    // The text places the numbers: strength 7, experience 2, entrenchment 0. Index 900 lies
    // outside the table and gives an empty name, while transport 0 gives "None".
    CurrentUnit = {Fighter, 0, 900, 3, 7, 2, 0, CategoryCore};
    ShowCurrentUnit();
    EXPECT_STREQ(StatusText, "Left Click  to place\nRight Click to remove\nFalke/None\nAux. T. \n(str=7 exp=2 ent=0)");
    CurrentUnit.equipment = -70000;
    // The low 16 bits of this value are 0, so a lookup that narrowed the index would show "None"
    // instead of the expected empty name.
    CurrentUnit.transport = 1 << 30;
    ShowCurrentUnit();
    EXPECT_STREQ(StatusText, "Left Click  to place\nRight Click to remove\n/\nAux. T. \n(str=7 exp=2 ent=0)");
}

TEST_F(UnitTools, PlaceLoadsTheChoiceTextsWithFreshValues)
{
    // Strength 14, experience 5 and entrenchment 9 differ from the fresh 10, 0 and 0, so a value
    // left over from before would be noticed.
    CurrentUnit = {1, 1, 1, 1, 14, 5, 9, CategoryAllied};
    UnitChoiceTexts saved = UnitChoiceText;
    // The texts are read as leading numbers: spaces are skipped, reading stops at the first
    // character that is no digit, a sign is accepted, and text without a number gives 0.
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, " 12abc");
    snprintf(UnitChoiceText.transportText, ChoiceTextSize, "-3");
    snprintf(UnitChoiceText.countryText, ChoiceTextSize, "x");
    snprintf(UnitChoiceText.auxTransportText, ChoiceTextSize, "+41");
    LoadCurrentUnitFromChoice();
    // The choice texts are global, so they are put back for whatever runs next.
    UnitChoiceText = saved;
    EXPECT_EQ(CurrentUnit.equipment, 12);
    EXPECT_EQ(CurrentUnit.transport, -3);
    EXPECT_EQ(CurrentUnit.country, 0);
    EXPECT_EQ(CurrentUnit.auxTransport, 41);
    EXPECT_EQ(CurrentUnit.strength, 10);
    EXPECT_EQ(CurrentUnit.experience, 0);
    EXPECT_EQ(CurrentUnit.entrenchment, 0);
    EXPECT_EQ(CurrentUnit.category, CategoryAllied);  // only the radios set it
}

// The stock button follows the pointer while gui_mouse_b reports it down.
int pollsHeld = 0;
// Each call uses up one poll. With pollsHeld at 1 the button reads down once and then up, which
// ends the stock button's wait for the release.
int heldForSomePolls() { return pollsHeld > 0 ? (pollsHeld--, 1) : 0; }

TEST_F(UnitTools, CategoryFollowsTheRadioThatEndsSelected)
{
    DIALOG *core = &MainDialog[ObjCoreRadio], *aux = &MainDialog[ObjAuxRadio], *allied = &MainDialog[ObjAlliedRadio];
    int (*stockMouseB)() = gui_mouse_b;
    gui_mouse_b = heldForSomePolls;
    auto pressAndRelease = [&](DIALOG *radio, bool releasedOver) {
        // Two pixels inside the radio counts as let go over it; 500,300 is a point away from it.
        mouse_x = releasedOver ? radio->x + 2 : 500;
        mouse_y = releasedOver ? radio->y + 2 : 300;
        pollsHeld = 1;
        CategoryRadioProc(MSG_CLICK, radio, 0);
    };
    // Starts from a known state with Core alone selected, whatever earlier tests left in the
    // shared dialog.
    core->flags |= D_SELECTED;
    aux->flags &= ~D_SELECTED;
    allied->flags &= ~D_SELECTED;

    pressAndRelease(allied, true);
    EXPECT_EQ(CurrentUnit.category, CategoryAllied);
    pressAndRelease(aux, false);  // let go elsewhere: Allied stays selected
    EXPECT_EQ(CurrentUnit.category, CategoryAllied);
    EXPECT_FALSE(aux->flags & D_SELECTED);
    pressAndRelease(core, true);
    EXPECT_EQ(CurrentUnit.category, CategoryCore);

    // The key message below needs no simulated button, so the stock function returns first.
    gui_mouse_b = stockMouseB;
    CategoryRadioProc(MSG_KEY, aux, 0);  // Space on the focused radio
    EXPECT_EQ(CurrentUnit.category, CategoryAux);

    // MainDialog is shared by the other tests, so it goes back to Core alone selected.
    for (DIALOG *radio : {core, aux, allied})
        radio->flags &= ~D_SELECTED;
    core->flags |= D_SELECTED;
    mouse_x = mouse_y = 0;
}

TEST_F(UnitTools, ClicksOffTheMapChangeNothingInAnyMode)
{
    mapGrid.width = 5;  // narrower than the view: hexes to its right are off the map
    mapGrid.height = 4;
    resetUnitSlots();
    addUnit(Tank, 1, 1, false);
    CurrentUnit.equipment = Tank;
    // Reading this cell would succeed unnoticed, so a tool that tested only the array's bounds and
    // not the map's would work with tile 3 here.
    cellAt(5, 1).tileIndex = 3;  // beyond the map, inside the array
    MapGrid gridBefore = mapGrid;
    UnitTable unitsBefore = unitTable;
    TerrainBrushTexts brushBefore = TerrainBrush;
    // With a map of 5 by 4, valid hexes end at 4,3. The list has negative positions, the first
    // column and row past the map, the array's last cell at 70,53, and column 71 outside the
    // array.
    const HexPosition offMap[] = {{-1, 0}, {5, 1}, {1, 4}, {70, 53}, {71, 0}, {0, -1}};
    // Relies on the modes from ModeStrength to ModeNeutral having consecutive values; a mode
    // outside that span is not tried.
    for (int mode = ModeStrength; mode <= ModeNeutral; mode++)
        for (HexPosition hex : offMap)
            for (int layer : {LayerGround, LayerAir}) {
                MapLayer = layer;
                EditMode = mode;
                HoverHex = hex;
                // Both buttons, so the left and the right action of a tool get their chance in one
                // call.
                mouse_b = BothButtons;
                RunToolOfMode(mode);
                mouse_b = 0;
                EXPECT_EQ(EditMode, mode) << "mode " << mode;
            }
    EditMode = ModeNone;
    EXPECT_TRUE(sameGrid(mapGrid, gridBefore));
    EXPECT_TRUE(sameUnits(unitTable, unitsBefore));
    // Catches a tool that takes values from the hex into the brush, which would leave grid and
    // units as they were.
    EXPECT_EQ(memcmp(&TerrainBrush, &brushBefore, sizeof TerrainBrush), 0);
}

}  // namespace
