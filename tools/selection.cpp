// The selection, a rectangle of hexes marked with Ctrl and the left button,
// and what the keys do with it: the copy of its hexes (every field of each
// cell, its markers and the unit of each layer), cut, the removal of its
// units, and the paste of the copy at the pointer. The copy lasts until the
// next one, whatever map is loaded meanwhile.
#include "tools/tools.h"

#include <algorithm>
#include <cstdio>

#include "files/files.h"
#include "model/model.h"
#include "view/view.h"

namespace {

// A unit of the copy, with its hex counted from the copy's top-left hex and
// the layer it stands on there.
struct CopiedUnit {
    UnitSlot slot;
    int16_t column, row;
    bool air;
};

// The hexes whole, their unit references -1: the units are kept apart, in
// the order of their slots, which is the order a paste appends them in.
struct HexCopy {
    bool held;
    int columns, rows;
    int takenColumn;  // the left column it was taken from: a paste keeps its parity
    HexCell cells[MaxMapColumns][MaxMapRows];
    CopiedUnit units[MaxUnits];
    int unitCount;
};
HexCopy hexCopy;

const char *unitsWord(int count) { return count == 1 ? "unit" : "units"; }
const char *hexesWord(int count) { return count == 1 ? "hex" : "hexes"; }

// A range cut to the loaded map; false when nothing of it is left.
bool onMapPart(HexRange &hexes)
{
    hexes.firstColumn = std::max(hexes.firstColumn, 0);
    hexes.firstRow = std::max(hexes.firstRow, 0);
    hexes.lastColumn = std::min(hexes.lastColumn, mapColumns() - 1);
    hexes.lastRow = std::min(hexes.lastRow, mapRows() - 1);
    return hexes.firstColumn <= hexes.lastColumn && hexes.firstRow <= hexes.lastRow;
}

int columnsOf(const HexRange &hexes) { return hexes.lastColumn - hexes.firstColumn + 1; }
int rowsOf(const HexRange &hexes) { return hexes.lastRow - hexes.firstRow + 1; }

// The selected hexes on the map as it is now; says so when there are none.
bool selectedHexes(HexRange &hexes)
{
    hexes = Selection.hexes;
    if (Selection.active && onMapPart(hexes))
        return true;
    setStatusText("Nothing selected\nCtrl + drag selects hexes");
    RedrawStatusBox();
    return false;
}

template <typename Visit>
void forEachHexOf(const HexRange &hexes, Visit visit)
{
    for (int column = hexes.firstColumn; column <= hexes.lastColumn; column++)
        for (int row = hexes.firstRow; row <= hexes.lastRow; row++)
            visit(column, row, mapGrid.cells[column][row]);
}

// Marks the units standing on the hexes, both layers, those a hex hides
// behind a later one included; returns how many.
int markUnitsOn(const HexRange &hexes, bool marked[MaxUnits])
{
    std::fill(marked, marked + MaxUnits, false);
    int count = 0;
    for (int i = 0; i < usedUnitSlots(); i++)
        if (unitStandsIn(unitAt(i), hexes)) {
            marked[i] = true;
            count++;
        }
    return count;
}

void takeCopy(const HexRange &hexes)
{
    hexCopy.columns = columnsOf(hexes);
    hexCopy.rows = rowsOf(hexes);
    hexCopy.takenColumn = hexes.firstColumn;
    forEachHexOf(hexes, [&hexes](int column, int row, HexCell cell) {
        cell.groundUnit = cell.airUnit = -1;
        hexCopy.cells[column - hexes.firstColumn][row - hexes.firstRow] = cell;
    });
    hexCopy.unitCount = 0;
    for (int i = 0; i < usedUnitSlots(); i++) {
        const UnitSlot &unit = unitAt(i);
        if (unitStandsIn(unit, hexes))
            hexCopy.units[hexCopy.unitCount++] = {unit, int16_t(unit.x - hexes.firstColumn),
                                                  int16_t(unit.y - hexes.firstRow),
                                                  equipmentLayer(unit.equipment) == LayerAir};
    }
    hexCopy.held = true;
}

// Cut, delete and paste are one edit step each, apart from any press.
void beginKeyStep(const char *name, HexPosition hex)
{
    EndEditStep();
    BeginEditStep(name);
    NoteEditStepHex(hex.column, hex.row);
}

// Units and markers changed: the map, the counts and the hover report.
void showEditedMap()
{
    HoverHex.column = -1;
    DrawMap();
    RedrawMainScreen();
}

}  // namespace

void SelectHexes(HexPosition from, HexPosition to)
{
    HexRange hexes = {std::min(from.column, to.column), std::max(from.column, to.column),
                      std::min(from.row, to.row), std::max(from.row, to.row)};
    if (!onMapPart(hexes))
        return;
    const HexRange &was = Selection.hexes;
    if (Selection.active && was.firstColumn == hexes.firstColumn && was.lastColumn == hexes.lastColumn &&
        was.firstRow == hexes.firstRow && was.lastRow == hexes.lastRow)
        return;
    Selection = {true, hexes};
    setStatusText("Selected %d x %d hexes\nCtrl+C copy  Ctrl+X cut\nDelete removes units\nCtrl+V pastes a copy",
                  columnsOf(hexes), rowsOf(hexes));
    RedrawStatusBox();
    DrawMap();
    RedrawMapWindow();
}

bool ClearSelection()
{
    if (!Selection.active)
        return false;
    Selection.active = false;
    DrawMap();
    RedrawMapWindow();
    ShowModeStatus();
    RedrawStatusBox();
    return true;
}

void CopySelection()
{
    HexRange hexes;
    if (!selectedHexes(hexes))
        return;
    takeCopy(hexes);
    setStatusText("Copied %d x %d hexes\nand %d %s", hexCopy.columns, hexCopy.rows, hexCopy.unitCount,
                  unitsWord(hexCopy.unitCount));
    RedrawStatusBox();
}

// The terrain stays: a cut forest leaves the forest. Owners go, and the
// markers: victory, deployment, and neutral (side 3, which becomes Axis as
// the neutral tool's right click makes it).
void CutSelection()
{
    HexRange hexes;
    if (!selectedHexes(hexes))
        return;
    takeCopy(hexes);
    beginKeyStep("cut", HexPosition{hexes.firstColumn, hexes.firstRow});
    static bool marked[MaxUnits];
    markUnitsOn(hexes, marked);
    int removed = RemoveUnitSlots(marked);
    forEachHexOf(hexes, [](int, int, HexCell &cell) {
        cell.ownerCountry = 0;
        cell.isVictory = 0;
        cell.isDeployment = 0;
        if (cell.side == SideNeutral)
            cell.side = SideAxis;
    });
    EndEditStep();
    setStatusText("Cut %d x %d hexes\nand %d %s", hexCopy.columns, hexCopy.rows, removed, unitsWord(removed));
    showEditedMap();
}

void DeleteSelectedUnits()
{
    HexRange hexes;
    if (!selectedHexes(hexes))
        return;
    beginKeyStep("delete units", HexPosition{hexes.firstColumn, hexes.firstRow});
    static bool marked[MaxUnits];
    markUnitsOn(hexes, marked);
    int removed = RemoveUnitSlots(marked);
    EndEditStep();
    setStatusText("Deleted %d %s", removed, unitsWord(removed));
    showEditedMap();
}

int PasteColumn(int pointedColumn, bool leftOfCentre, int copiedColumn)
{
    if (keepsHexNeighbours(pointedColumn - copiedColumn))
        return pointedColumn;
    int nearer = leftOfCentre ? pointedColumn - 1 : pointedColumn + 1;
    int farther = leftOfCentre ? pointedColumn + 1 : pointedColumn - 1;
    return nearer >= 0 && nearer < mapColumns() ? nearer : farther;
}

bool PasteCopyAt(HexPosition topLeft)
{
    if (!hexCopy.held || !keepsHexNeighbours(topLeft.column - hexCopy.takenColumn))
        return false;
    HexRange whole = {topLeft.column, topLeft.column + hexCopy.columns - 1, topLeft.row,
                      topLeft.row + hexCopy.rows - 1};
    HexRange target = whole;
    if (!onMapPart(target)) {
        setStatusText("Nothing pasted:\nthe copy lies off the map");
        RedrawStatusBox();
        return false;
    }
    // The hexes pasted over lose their units first, which makes room.
    static bool marked[MaxUnits];
    int replaced = markUnitsOn(target, marked);
    int arriving = 0;
    for (int i = 0; i < hexCopy.unitCount; i++) {
        const CopiedUnit &unit = hexCopy.units[i];
        arriving += inRange(target, HexPosition{topLeft.column + unit.column, topLeft.row + unit.row});
    }
    int room = MaxUnits - (usedUnitSlots() - replaced);
    if (arriving > room) {
        setStatusText("No room for %d units:\n%d of %d slots free\nNothing pasted", arriving, room,
                      int(MaxUnits));
        RedrawStatusBox();
        return false;
    }
    beginKeyStep("paste", HexPosition{target.firstColumn, target.firstRow});
    RemoveUnitSlots(marked);
    forEachHexOf(target, [&topLeft](int column, int row, HexCell &cell) {
        cell = hexCopy.cells[column - topLeft.column][row - topLeft.row];
    });
    for (int i = 0; i < hexCopy.unitCount; i++) {
        CopiedUnit unit = hexCopy.units[i];
        HexPosition at = {topLeft.column + unit.column, topLeft.row + unit.row};
        if (!inRange(target, at))
            continue;
        unit.slot.x = int16_t(at.column);
        unit.slot.y = int16_t(at.row);
        HexCell &cell = mapGrid.cells[at.column][at.row];
        (unit.air ? cell.airUnit : cell.groundUnit) = int16_t(appendUnit(unit.slot));
    }
    EndEditStep();
    int pasted = columnsOf(target) * rowsOf(target), copied = columnsOf(whole) * rowsOf(whole);
    if (pasted == copied)
        setStatusText("Pasted %d %s\nat %d, %d with %d %s", pasted, hexesWord(pasted), target.firstColumn,
                      target.firstRow, arriving, unitsWord(arriving));
    else
        setStatusText("Pasted %d of %d hexes\nat %d, %d with %d %s", pasted, copied, target.firstColumn,
                      target.firstRow, arriving, unitsWord(arriving));
    showEditedMap();
    return true;
}

void PasteAtPointer(int screenX, int screenY)
{
    if (!hexCopy.held) {
        setStatusText("Nothing copied\nCtrl+C copies the selection");
        RedrawStatusBox();
        return;
    }
    HexPosition hex;
    if (!HexAtScreen(screenX, screenY, hex) || !isOnMap(hex.column, hex.row)) {
        setStatusText("Point at a hex of the map\nto paste the copy there");
        RedrawStatusBox();
        return;
    }
    hex.column = PasteColumn(hex.column, screenX < HexCentreX(hex.column), hexCopy.takenColumn);
    PasteCopyAt(hex);
}
