// A blank map of a size and the resize at every edge: hexes that stay keep
// every field and move, units and markers go with them or are lost with
// their hexes, the unit table closes up in order, and what the grid cannot
// hold or what would leave nothing of the map is refused.
#include <gtest/gtest.h>

#include <vector>

#include "model/model.h"
#include "tests/test_support.h"

namespace {

// A hex told apart from every other by its terrain type.
int16_t signatureOf(int column, int row) { return int16_t(1000 + column * 100 + row); }

HexCell blankHex()
{
    HexCell cell = {};
    cell.terrainType = 7;
    cell.tileIndex = 12;
    cell.roads = 3;
    cell.nameIndex = 40;
    cell.side = 1;
    cell.airUnit = 5;  // ignored: a new hex holds no unit
    cell.groundUnit = 5;
    return cell;
}

// Appends a unit whose equipment names its hex and layer; the hex refers to
// it unless told otherwise (a second unit of one layer on a hex, as a
// scenario file can hold, is referenced by no hex).
void placeUnit(int column, int row, bool air, bool referenced = true)
{
    UnitSlot slot = {};
    slot.equipment = int16_t(signatureOf(column, row) + (air ? 5000 : 0));
    slot.x = int16_t(column);
    slot.y = int16_t(row);
    slot.strength = 10;
    int index = appendUnit(slot);
    if (referenced)
        (air ? cellAt(column, row).airUnit : cellAt(column, row).groundUnit) = int16_t(index);
}

// A 10 x 8 map, every hex with its own signature, owner and name, markers
// along the edges and in the middle, units of both layers on hexes of every
// edge and one unreferenced.
void busyMap()
{
    freshMap(10, 8);
    for (int column = 0; column < 10; column++)
        for (int row = 0; row < 8; row++) {
            HexCell &cell = cellAt(column, row);
            cell.terrainType = signatureOf(column, row);
            cell.ownerCountry = uint8_t(column + 1);
            cell.nameIndex = int16_t(row + 1);
            cell.isVictory = (column + row) % 5 == 0;
            cell.isDeployment = column == 9 || row == 0;
        }
    placeUnit(0, 0, false);
    placeUnit(9, 7, true);
    placeUnit(1, 3, false);
    placeUnit(1, 3, true);
    placeUnit(8, 1, false);
    placeUnit(4, 4, false);
    placeUnit(4, 4, false, false);
    placeUnit(5, 7, true);
    placeUnit(0, 6, true);
    SetScrollLimitsOfMap();
}

struct Snapshot {
    MapGrid grid;
    UnitTable units;
};

bool sameCellIgnoringUnits(const HexCell &a, const HexCell &b)
{
    HexCell x = a, y = b;
    x.airUnit = y.airUnit = x.groundUnit = y.groundUnit = -1;
    return sameCell(x, y);
}

// What a resize must give, from the rule alone: every new hex is the old
// hex (column - left, row - top) when that lies on the old map, else the
// blank; the units of kept hexes stay in their order, moved.
void expectResizedFrom(const Snapshot &old, const MapResize &change, const MapResizeLoss &loss)
{
    ASSERT_EQ(mapGrid.width, change.width);
    ASSERT_EQ(mapGrid.height, change.height);
    EXPECT_EQ(maxLeft, change.width - 13);
    EXPECT_EQ(maxTop, change.height - 8);
    auto onOld = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < old.grid.width && row < old.grid.height;
    };
    auto keptAt = [&](int column, int row) {
        return column + change.left >= 0 && row + change.top >= 0 && column + change.left < change.width &&
               row + change.top < change.height;
    };
    HexCell blank = blankHex();
    blank.airUnit = blank.groundUnit = -1;
    int lostVictory = 0, lostDeployment = 0;
    for (int column = 0; column < old.grid.width; column++)
        for (int row = 0; row < old.grid.height; row++)
            if (!keptAt(column, row)) {
                lostVictory += old.grid.cells[column][row].isVictory != 0;
                lostDeployment += old.grid.cells[column][row].isDeployment != 0;
            }
    EXPECT_EQ(loss.victoryHexes, lostVictory);
    EXPECT_EQ(loss.deploymentHexes, lostDeployment);

    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++) {
            const HexCell &now = mapGrid.cells[column][row];
            int oldColumn = column - change.left, oldRow = row - change.top;
            if (column >= change.width || row >= change.height)
                ASSERT_TRUE(sameCell(now, HexCell{})) << column << "," << row << " outside the map";
            else if (!onOld(oldColumn, oldRow))
                ASSERT_TRUE(sameCell(now, blank)) << column << "," << row << " is new";
            else
                ASSERT_TRUE(sameCellIgnoringUnits(now, old.grid.cells[oldColumn][oldRow])) << column << "," << row;
        }

    std::vector<UnitSlot> expected;
    for (int i = 0; i < old.units.unitCount; i++) {
        UnitSlot slot = old.units.slots[i];
        if (!keptAt(slot.x, slot.y))
            continue;
        slot.x = int16_t(slot.x + change.left);
        slot.y = int16_t(slot.y + change.top);
        expected.push_back(slot);
    }
    ASSERT_EQ(unitTable.unitCount, int(expected.size()));
    EXPECT_EQ(loss.units, old.units.unitCount - unitTable.unitCount);
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_TRUE(sameSlot(unitTable.slots[i], expected[i])) << "slot " << i;
    // Every reference names the unit that stood on the hex before.
    for (int column = 0; column < change.width; column++)
        for (int row = 0; row < change.height; row++) {
            int oldColumn = column - change.left, oldRow = row - change.top;
            for (bool air : {false, true}) {
                int reference = air ? mapGrid.cells[column][row].airUnit : mapGrid.cells[column][row].groundUnit;
                int oldReference = !onOld(oldColumn, oldRow) ? -1
                                   : air ? old.grid.cells[oldColumn][oldRow].airUnit
                                         : old.grid.cells[oldColumn][oldRow].groundUnit;
                if (oldReference < 0) {
                    EXPECT_EQ(reference, -1) << column << "," << row;
                    continue;
                }
                ASSERT_GE(reference, 0) << column << "," << row;
                EXPECT_EQ(unitTable.slots[reference].equipment, old.units.slots[oldReference].equipment);
                EXPECT_EQ(unitTable.slots[reference].x, column);
                EXPECT_EQ(unitTable.slots[reference].y, row);
            }
        }
}

}  // namespace

TEST(MapResize, EveryEdgeGrowsAndShrinksWithItsHexesUnitsAndMarkers)
{
    struct Case {
        const char *what;
        MapResize change;
        int unitsLost;
    };
    const Case cases[] = {
        {"grow at the right and bottom", {12, 11, 0, 0}, 0},
        {"shrink at the right and bottom", {7, 5, 0, 0}, 4},
        {"grow at the left and top", {12, 11, 2, 3}, 0},
        {"shrink at the left and top", {8, 6, -2, -2}, 5},
        {"add at the left, cut at the right", {10, 8, 4, 0}, 2},
        {"cut at the top, add at the bottom", {10, 8, 0, -3}, 2},
        {"one hex of the middle", {1, 1, -4, -4}, 7},
        {"the corner hex", {1, 1, 0, 0}, 8},
        {"into the far corner of the largest map", {71, 54, 60, 46}, 0},
        {"the same size", {10, 8, 0, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        busyMap();
        Snapshot old = {mapGrid, unitTable};
        ASSERT_EQ(checkMapResize(c.change), ResizeFine);
        MapResizeLoss loss = ResizeMap(c.change, blankHex());
        EXPECT_EQ(loss.units, c.unitsLost);
        expectResizedFrom(old, c.change, loss);
    }
}

TEST(MapResize, RefusesWhatTheGridCannotHoldAnOddLeftAndLosingTheWholeMap)
{
    struct Case {
        MapResize change;
        MapResizeFault fault;
    };
    const Case cases[] = {
        {{0, 8, 0, 0}, ResizeBadWidth},      {{72, 8, 0, 0}, ResizeBadWidth},
        {{10, 0, 0, 0}, ResizeBadHeight},    {{10, 55, 0, 0}, ResizeBadHeight},
        {{10, 8, 1, 0}, ResizeOddLeft},      {{10, 8, -3, 0}, ResizeOddLeft},
        {{10, 8, -10, 0}, ResizeRemovesAll}, {{10, 8, 10, 0}, ResizeRemovesAll},
        {{4, 8, 4, 0}, ResizeRemovesAll},    {{10, 8, 0, -8}, ResizeRemovesAll},
        {{10, 3, 0, 3}, ResizeRemovesAll},   {{10, 8, 0, 99}, ResizeRemovesAll},
    };
    for (const Case &c : cases) {
        busyMap();
        Snapshot old = {mapGrid, unitTable};
        EXPECT_EQ(checkMapResize(c.change), c.fault)
            << c.change.width << "x" << c.change.height << " " << c.change.left << "," << c.change.top;
        MapResizeLoss loss = ResizeMap(c.change, blankHex());
        EXPECT_EQ(loss.units + loss.victoryHexes + loss.deploymentHexes, 0);
        EXPECT_TRUE(sameGrid(mapGrid, old.grid));
        EXPECT_TRUE(sameUnits(unitTable, old.units));
    }
    freshMap(0, 0);  // no map: nothing can stay
    EXPECT_EQ(checkMapResize({10, 8, 0, 0}), ResizeRemovesAll);
}

TEST(MapResize, OneHexGrowsToTheLargestMapAndBack)
{
    freshMap(1, 1);
    cellAt(0, 0).terrainType = signatureOf(0, 0);
    placeUnit(0, 0, false);
    placeUnit(0, 0, true);
    Snapshot old = {mapGrid, unitTable};
    MapResize grow = {MaxMapColumns, MaxMapRows, 70, 53};
    expectResizedFrom(old, grow, ResizeMap(grow, blankHex()));
    EXPECT_EQ(cellAt(70, 53).groundUnit, 0);
    EXPECT_EQ(cellAt(70, 53).airUnit, 1);

    MapResize back = {1, 1, -70, -53};
    ResizeMap(back, blankHex());
    EXPECT_TRUE(sameGrid(mapGrid, old.grid));
    EXPECT_TRUE(sameUnits(unitTable, old.units));
}

TEST(MapResize, ABlankMapHasTheBlankHexEverywhereAndNoUnit)
{
    for (auto [width, height] : {std::pair{1, 1}, {30, 20}, {71, 54}}) {
        busyMap();
        ASSERT_TRUE(MakeBlankMap(width, height, blankHex()));
        EXPECT_EQ(mapGrid.width, width);
        EXPECT_EQ(mapGrid.height, height);
        EXPECT_EQ(unitTable.unitCount, 0);
        EXPECT_EQ(maxLeft, width - 13);
        EXPECT_EQ(maxTop, height - 8);
        HexCell blank = blankHex();
        blank.airUnit = blank.groundUnit = -1;
        for (int column = 0; column < MaxMapColumns; column++)
            for (int row = 0; row < MaxMapRows; row++) {
                bool inside = column < width && row < height;
                ASSERT_TRUE(sameCell(mapGrid.cells[column][row], inside ? blank : HexCell{})) << column << "," << row;
            }
    }
    busyMap();
    Snapshot old = {mapGrid, unitTable};
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {72, 5}, {5, 55}, {-1, -1}})
        EXPECT_FALSE(MakeBlankMap(width, height, blankHex()));
    EXPECT_TRUE(sameGrid(mapGrid, old.grid));
    EXPECT_TRUE(sameUnits(unitTable, old.units));
}
