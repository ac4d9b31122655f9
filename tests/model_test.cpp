// The map grid and the unit table: bounds, counting, and the dense removal
// that renumbers the references of both layers.
#include <gtest/gtest.h>

#include <random>

#include "model/model.h"
#include "tests/test_support.h"

namespace {

// Appends a unit and references it from its hex, as the place tool does.
int placeUnit(int equipment, int x, int y, bool air)
{
    UnitSlot slot{};
    slot.equipment = int16_t(equipment);
    slot.x = int16_t(x);
    slot.y = int16_t(y);
    int index = appendUnit(slot);
    if (index >= 0)
        (air ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit) = int16_t(index);
    return index;
}

void expectReferencesConsistent()
{
    for (int column = 0; column < mapGrid.width; column++)
        for (int row = 0; row < mapGrid.height; row++)
            for (int reference : {cellAt(column, row).groundUnit, cellAt(column, row).airUnit}) {
                if (reference < 0)
                    continue;
                ASSERT_LT(reference, unitTable.unitCount);
                EXPECT_EQ(unitAt(reference).x, column);
                EXPECT_EQ(unitAt(reference).y, row);
            }
}

}  // namespace

TEST(MapGrid, CellAtOutsideTheArrayNeverReachesARealCell)
{
    freshMap(71, 54);
    cellAt(70, 53).tileIndex = 7;
    for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {71, 0}, {0, 54}, {1000000, 3}, {-5, -5}}) {
        HexCell &scratch = cellAt(column, row);
        EXPECT_EQ(scratch.tileIndex, 0);
        EXPECT_EQ(scratch.groundUnit, -1);
        scratch.tileIndex = 99;  // writes go nowhere that matters
        EXPECT_EQ(cellAt(column, row).tileIndex, 0);
    }
    EXPECT_EQ(cellAt(70, 53).tileIndex, 7);
    EXPECT_EQ(&cellAt(3, 4), &mapGrid.cells[3][4]);
}

TEST(MapGrid, CountsSeeOnlyTheMapAndCountAnyNonzeroByteOnce)
{
    freshMap(0, 0);
    EXPECT_EQ(countVictoryHexes(), 0);
    EXPECT_FALSE(isOnMap(0, 0));

    freshMap(10, 8);
    cellAt(0, 0).isVictory = 1;
    cellAt(9, 7).isVictory = 2;
    cellAt(5, 5).isVictory = 255;
    cellAt(10, 0).isVictory = 1;  // outside the map
    cellAt(3, 3).isDeployment = 17;
    cellAt(3, 8).isDeployment = 1;  // outside the map
    EXPECT_EQ(countVictoryHexes(), 3);
    EXPECT_EQ(countDeploymentHexes(), 1);

    mapGrid.width = 500;  // a stray size never makes a loop leave the array
    mapGrid.height = -3;
    EXPECT_EQ(countVictoryHexes(), 0);
    EXPECT_EQ(mapColumns(), MaxMapColumns);
}

TEST(MapGrid, ClearGridZeroesUnitFieldsAndResetMarksOnlyTheMap)
{
    freshMap(4, 3);
    EXPECT_EQ(cellAt(3, 2).groundUnit, -1);
    EXPECT_EQ(cellAt(4, 2).groundUnit, 0);  // outside the map: untouched zeros
    clearGrid();
    EXPECT_EQ(cellAt(0, 0).airUnit, 0);
    EXPECT_EQ(mapGrid.width, 4);
}

TEST(UnitTable, RemovingSlotZeroMovesLaterSlotsAndRenumbersBothLayers)
{
    freshMap(5, 5);
    placeUnit(11, 0, 0, false);
    placeUnit(12, 1, 1, true);
    placeUnit(13, 2, 2, false);

    RemoveGroundUnit(0, 0);
    unitTable.unitCount--;

    EXPECT_EQ(unitTable.unitCount, 2);
    EXPECT_EQ(unitAt(0).equipment, 12);
    EXPECT_EQ(unitAt(1).equipment, 13);
    EXPECT_EQ(unitAt(2).equipment, -1);  // the former last slot is marked empty
    EXPECT_EQ(cellAt(0, 0).groundUnit, -1);
    EXPECT_EQ(cellAt(1, 1).airUnit, 0);
    EXPECT_EQ(cellAt(2, 2).groundUnit, 1);
    expectReferencesConsistent();
}

TEST(UnitTable, RemovingTheLastSlotOrAnEmptyLayerChangesNothingElse)
{
    freshMap(5, 5);
    placeUnit(11, 0, 0, false);
    placeUnit(12, 0, 0, true);

    RemoveAirUnit(0, 0);
    unitTable.unitCount--;
    EXPECT_EQ(unitTable.unitCount, 1);
    EXPECT_EQ(cellAt(0, 0).groundUnit, 0);
    EXPECT_EQ(cellAt(0, 0).airUnit, -1);

    RemoveAirUnit(0, 0);  // no air unit left: nothing happens
    EXPECT_EQ(unitAt(0).equipment, 11);
    RemoveGroundUnit(7, 7);  // off the map
    RemoveGroundUnit(-1, 0);
    EXPECT_EQ(cellAt(0, 0).groundUnit, 0);
}

TEST(UnitTable, AppendStopsAtCapacityAndCountsByCategory)
{
    freshMap(1, 1);
    EXPECT_EQ(CountCoreUnits() + CountAuxUnits() + CountAlliedUnits(), 0);
    UnitSlot slot{};
    for (int i = 0; i < MaxUnits; i++) {
        slot.category = i % 3;
        ASSERT_EQ(appendUnit(slot), i);
    }
    EXPECT_EQ(appendUnit(slot), -1);
    EXPECT_EQ(unitTable.unitCount, MaxUnits);
    EXPECT_EQ(CountCoreUnits(), 134);
    EXPECT_EQ(CountAuxUnits(), 133);
    EXPECT_EQ(CountAlliedUnits(), 133);
    EXPECT_FALSE(isUsedUnit(MaxUnits));
    EXPECT_EQ(unitAt(MaxUnits).equipment, 0);
    EXPECT_EQ(unitAt(-1).equipment, 0);
}

TEST(UnitTable, RandomPlacementsAndRemovalsKeepEveryReferenceRight)
{
    freshMap(12, 9);
    std::mt19937 random(1234);
    for (int step = 0; step < 3000; step++) {
        int x = int(random() % 12), y = int(random() % 9);
        bool air = random() % 2;
        int16_t &reference = air ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit;
        if (reference >= 0) {
            air ? RemoveAirUnit(x, y) : RemoveGroundUnit(x, y);
            unitTable.unitCount--;
        } else {
            placeUnit(1 + int(random() % 50), x, y, air);
        }
        if (step % 100 == 0)
            expectReferencesConsistent();
    }
    expectReferencesConsistent();
}

// Removing many slots at once leaves exactly what removing them one by one
// leaves: the table, both layers' references, a unit no hex refers to, and
// a reference beyond the used slots.
TEST(UnitTable, RemovingMarkedSlotsIsThoseSingleRemovalsAtOnce)
{
    std::mt19937 random(77);
    for (int round = 0; round < 50; round++) {
        freshMap(10, 8);
        // Hex (9, 7) holds no unit: its air reference lies beyond the used
        // slots, and one unit stands there that no hex refers to.
        for (int i = 0; i < 60; i++) {
            int x = int(random() % 10), y = int(random() % 8);
            bool air = random() % 2;
            if ((air ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit) < 0 && !(x == 9 && y == 7))
                placeUnit(1 + i, x, y, air);
        }
        UnitSlot onNoHex{};
        onNoHex.equipment = 99;
        onNoHex.x = 9;
        onNoHex.y = 7;
        appendUnit(onNoHex);
        cellAt(9, 7).airUnit = int16_t(unitTable.unitCount + 3);
        bool marked[MaxUnits] = {};
        int expected = 0;
        for (int i = 0; i < unitTable.unitCount; i++)
            expected += marked[i] = round == 0 || random() % 3 == 0;
        const MapGrid gridBefore = mapGrid;
        const UnitTable unitsBefore = unitTable;

        // One by one, the highest first, so the marks keep naming their slots.
        for (int slot = unitTable.unitCount - 1; slot >= 0; slot--) {
            if (!marked[slot])
                continue;
            const UnitSlot &unit = unitAt(slot);
            HexCell &cell = cellAt(unit.x, unit.y);
            if (cell.groundUnit == slot)
                RemoveGroundUnit(unit.x, unit.y);
            else if (cell.airUnit == slot)
                RemoveAirUnit(unit.x, unit.y);
            else {  // on no hex: referred to for the moment to be removed
                cell.groundUnit = int16_t(slot);
                RemoveGroundUnit(unit.x, unit.y);
            }
            unitTable.unitCount--;
        }
        const MapGrid gridOneByOne = mapGrid;
        const UnitTable unitsOneByOne = unitTable;

        mapGrid = gridBefore;
        unitTable = unitsBefore;
        EXPECT_EQ(RemoveUnitSlots(marked), expected);
        for (int column = 0; column < 10; column++)
            for (int row = 0; row < 8; row++) {
                EXPECT_EQ(cellAt(column, row).groundUnit, gridOneByOne.cells[column][row].groundUnit);
                EXPECT_EQ(cellAt(column, row).airUnit, gridOneByOne.cells[column][row].airUnit);
            }
        ASSERT_EQ(unitTable.unitCount, unitsOneByOne.unitCount);
        for (int i = 0; i < unitTable.unitCount; i++)
            EXPECT_TRUE(sameSlot(unitTable.slots[i], unitsOneByOne.slots[i])) << "slot " << i;
    }
}

TEST(DecimalText, ConvertsAsPlainDecimal)
{
    struct Case { const char *text; int value; };
    for (Case c : {Case{"0", 0}, {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"-", 0},
                   {"300", 300}, {"12 34", 12}, {"-32768", -32768}, {"4294967297", 1}})
        EXPECT_EQ(decimalValue(c.text), c.value) << c.text;
    EXPECT_EQ(decimalValue(nullptr), 0);
}
