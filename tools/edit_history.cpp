// Undo and redo. A step is what one click or one drag on the map changed
// (press to release), or what a Done of the scenario dialog changed.
//
// When a step begins, the editable state is copied aside once (about 80 KB).
// When it ends, only what differs is kept: each changed cell and unit slot
// with its value before and after, in two ring pools, and the small rest
// (scenario header, resource block, scenario number, unit count, the map's
// size with its scroll limits and the view, the brush and the unit to place)
// whole in the step. The pools hold the worst case of
// every kept step, a whole map of cells and the whole unit table each, so the
// history never runs out of room and its memory is fixed. Undo and redo put
// back only what the step changed.
#include "tools/tools.h"

#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "model/model.h"

namespace {

enum {
    MapCells = MaxMapColumns * MaxMapRows,
    CellPoolSize = KeptEditSteps * MapCells,
    SlotPoolSize = KeptEditSteps * MaxUnits,
    StepNameSize = 48,
};

// A new map or a resize changes the size, the scroll limits and the view
// with the cells; undo puts all of them back.
struct MapShape {
    int32_t width, height;
    int32_t maxLeft, maxTop;
    ViewPosition view;
};

// What is small enough to keep whole in every step.
struct SmallState {
    uint8_t header[ScenarioHeaderSize];
    uint8_t resources[ResourceBlockSize];
    int32_t scenarioNumber;
    int32_t unitCount;
    MapShape shape;
    TerrainBrushTexts brush;
    UnitToPlace unitToPlace;
};

struct CellChange {
    int16_t column;
    int16_t row;
    HexCell before;
    HexCell after;
};

struct SlotChange {
    int16_t index;
    UnitSlot before;
    UnitSlot after;
};

struct EditStep {
    unsigned id;                // NewestEditStepId when it was kept
    char name[StepNameSize];
    int firstColumn, firstRow;  // the first hex the step was applied to, or -1
    int hexCount;               // how many hexes it was applied to
    int firstCell, cellCount;   // its changes in cellPool
    int firstSlot, slotCount;   // and in slotPool
    SmallState before;
    SmallState after;
};

// The state as it was when the open step began.
struct StepStart {
    HexCell cells[MaxMapColumns][MaxMapRows];
    UnitSlot slots[MaxUnits];
    SmallState small;
};

CellChange cellPool[CellPoolSize];
SlotChange slotPool[SlotPoolSize];
EditStep steps[KeptEditSteps];
int oldestStep;    // ring index of the oldest kept step
int keptSteps;     // steps kept, done and undone
int undoneSteps;   // the newest of them that are undone (can be redone)

StepStart stepStart;
bool stepOpen;
const EditStep *lastApplied;  // by undo or redo, until the history changes
EditStep openStep;  // name and hexes of the open step
int lastNotedColumn, lastNotedRow;
unsigned historyChanges;  // every kept step, undo, redo and clearing
unsigned lastStepId;      // the id of the newest step kept so far

SmallState smallStateNow()
{
    SmallState state;
    memcpy(state.header, ScenarioImage, sizeof state.header);
    memcpy(state.resources, ResourceBlock, sizeof state.resources);
    state.scenarioNumber = ScenarioNumber;
    state.unitCount = unitTable.unitCount;
    state.shape = {mapGrid.width, mapGrid.height, maxLeft, maxTop, ViewOrigin};
    state.brush = TerrainBrush;
    state.unitToPlace = CurrentUnit;
    return state;
}

bool sameText(const char *a, const char *b, size_t size) { return strncmp(a, b, size) == 0; }

bool sameBrush(const TerrainBrushTexts &a, const TerrainBrushTexts &b)
{
    return sameText(a.typeText, b.typeText, BrushTextSize) && sameText(a.roadText, b.roadText, BrushTextSize) &&
           sameText(a.tileText, b.tileText, BrushTextSize) && sameText(a.nameText, b.nameText, BrushTextSize) &&
           sameText(a.sideText, b.sideText, BrushTextSize);
}

bool sameUnitToPlace(const UnitToPlace &a, const UnitToPlace &b)
{
    return a.equipment == b.equipment && a.transport == b.transport && a.auxTransport == b.auxTransport &&
           a.country == b.country && a.strength == b.strength && a.experience == b.experience &&
           a.entrenchment == b.entrenchment && a.category == b.category;
}

bool sameShape(const MapShape &a, const MapShape &b)
{
    return a.width == b.width && a.height == b.height && a.maxLeft == b.maxLeft && a.maxTop == b.maxTop &&
           a.view.left == b.view.left && a.view.top == b.view.top;
}

bool sameSmallState(const SmallState &a, const SmallState &b)
{
    return memcmp(a.header, b.header, sizeof a.header) == 0 &&
           memcmp(a.resources, b.resources, sizeof a.resources) == 0 && a.scenarioNumber == b.scenarioNumber &&
           a.unitCount == b.unitCount && sameShape(a.shape, b.shape) && sameBrush(a.brush, b.brush) &&
           sameUnitToPlace(a.unitToPlace, b.unitToPlace);
}

int ringIndex(int first, int offset, int size) { return (first + offset) % size; }
EditStep &keptStep(int age) { return steps[ringIndex(oldestStep, age, KeptEditSteps)]; }

int changedCellCount()
{
    int count = 0;
    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++)
            count += !sameCell(stepStart.cells[column][row], mapGrid.cells[column][row]);
    return count;
}

int changedSlotCount()
{
    int count = 0;
    for (int i = 0; i < MaxUnits; i++)
        count += !sameSlot(stepStart.slots[i], unitTable.slots[i]);
    return count;
}

// Where the next step's changes go: behind the newest kept step.
int nextFree(int EditStep::*first, int EditStep::*count, int poolSize)
{
    if (keptSteps == 0)
        return 0;
    const EditStep &newest = keptStep(keptSteps - 1);
    return ringIndex(newest.*first, newest.*count, poolSize);
}

void recordChanges(EditStep &step)
{
    step.firstCell = nextFree(&EditStep::firstCell, &EditStep::cellCount, CellPoolSize);
    step.cellCount = 0;
    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++) {
            const HexCell &before = stepStart.cells[column][row], &after = mapGrid.cells[column][row];
            if (sameCell(before, after))
                continue;
            CellChange &change = cellPool[ringIndex(step.firstCell, step.cellCount++, CellPoolSize)];
            change = {int16_t(column), int16_t(row), before, after};
        }
    step.firstSlot = nextFree(&EditStep::firstSlot, &EditStep::slotCount, SlotPoolSize);
    step.slotCount = 0;
    for (int i = 0; i < MaxUnits; i++) {
        if (sameSlot(stepStart.slots[i], unitTable.slots[i]))
            continue;
        SlotChange &change = slotPool[ringIndex(step.firstSlot, step.slotCount++, SlotPoolSize)];
        change = {int16_t(i), stepStart.slots[i], unitTable.slots[i]};
    }
}

// A new step drops the steps that could have been redone, and the oldest
// step when all places are taken; the pools then have room for it.
void makeRoomForStep()
{
    keptSteps -= undoneSteps;
    undoneSteps = 0;
    if (keptSteps == KeptEditSteps) {
        oldestStep = ringIndex(oldestStep, 1, KeptEditSteps);
        keptSteps--;
    }
}

// "Undone: victory hex 4, 7": what happened, the step's name and the hex it
// was applied to first, the hex on a line of its own where the status box
// would break the line inside it, and how many more hexes a drag reached.
void showStep(const char *happened, const EditStep &step)
{
    enum { StatusBoxColumns = 24 };
    char hex[32] = "";
    if (step.firstColumn >= 0)
        snprintf(hex, sizeof hex, "%d, %d", step.firstColumn, step.firstRow);
    int oneLine = int(strlen(happened) + 2 + strlen(step.name) + 1 + strlen(hex));
    const char *gap = !hex[0] ? "" : oneLine <= StatusBoxColumns ? " " : "\n";
    if (step.hexCount > 1)
        setStatusText("%s: %s%s%s\nand %d more hexes", happened, step.name, gap, hex, step.hexCount - 1);
    else
        setStatusText("%s: %s%s%s", happened, step.name, gap, hex);
}

template <typename T>
void restoreIfChanged(T &now, const T &from, const T &to)
{
    if (!(from == to))
        now = to;
}

// A tool setting (brush text, unit to place) changed by the step goes back
// only while it still holds what the step left: what the user typed or chose
// in a dialog since then stays.
void restoreText(char *now, const char *from, const char *to)
{
    if (!sameText(from, to, BrushTextSize) && sameText(now, from, BrushTextSize))
        snprintf(now, BrushTextSize, "%.*s", int(BrushTextSize - 1), to);
}

void restoreSmallState(const SmallState &from, const SmallState &to)
{
    for (int i = 0; i < ScenarioHeaderSize; i++)
        restoreIfChanged(ScenarioImage[i], from.header[i], to.header[i]);
    for (int i = 0; i < ResourceBlockSize; i++)
        restoreIfChanged(ResourceBlock[i], from.resources[i], to.resources[i]);
    restoreIfChanged(ScenarioNumber, from.scenarioNumber, to.scenarioNumber);
    restoreIfChanged(unitTable.unitCount, from.unitCount, to.unitCount);
    if (!sameShape(from.shape, to.shape)) {
        mapGrid.width = to.shape.width;
        mapGrid.height = to.shape.height;
        SetScrollLimits(to.shape.maxLeft, to.shape.maxTop);
        ViewOrigin = to.shape.view;
    }
    restoreText(TerrainBrush.typeText, from.brush.typeText, to.brush.typeText);
    restoreText(TerrainBrush.roadText, from.brush.roadText, to.brush.roadText);
    restoreText(TerrainBrush.tileText, from.brush.tileText, to.brush.tileText);
    restoreText(TerrainBrush.nameText, from.brush.nameText, to.brush.nameText);
    restoreText(TerrainBrush.sideText, from.brush.sideText, to.brush.sideText);
    if (!sameUnitToPlace(from.unitToPlace, to.unitToPlace) && sameUnitToPlace(CurrentUnit, from.unitToPlace))
        CurrentUnit = to.unitToPlace;
}

// Puts the state of one side of a step back: before (undo) or after (redo).
void applyStep(const EditStep &step, bool undo)
{
    for (int i = 0; i < step.cellCount; i++) {
        const CellChange &change = cellPool[ringIndex(step.firstCell, i, CellPoolSize)];
        mapGrid.cells[change.column][change.row] = undo ? change.before : change.after;
    }
    for (int i = 0; i < step.slotCount; i++) {
        const SlotChange &change = slotPool[ringIndex(step.firstSlot, i, SlotPoolSize)];
        unitTable.slots[change.index] = undo ? change.before : change.after;
    }
    if (undo)
        restoreSmallState(step.after, step.before);
    else
        restoreSmallState(step.before, step.after);
}

}  // namespace

void BeginEditStep(const char *name)
{
    if (stepOpen)
        return;
    memcpy(stepStart.cells, mapGrid.cells, sizeof stepStart.cells);
    // The tile set lying over the map is no part of it: the step starts from
    // the tiles it covers and the view it moved away from, which are back
    // when a tile pick ends the step.
    if (TilePickBackup.held)
        for (int tile = 0; tile < TilePickBackup.count; tile++)
            stepStart.cells[TileSetHex(tile).column][TileSetHex(tile).row].tileIndex =
                TilePickBackup.tileIndex[tile];
    memcpy(stepStart.slots, unitTable.slots, sizeof stepStart.slots);
    stepStart.small = smallStateNow();
    if (TilePickBackup.held)
        stepStart.small.shape.view = {TilePickBackup.left, TilePickBackup.top};
    openStep = EditStep{};
    snprintf(openStep.name, sizeof openStep.name, "%s", name ? name : "");
    openStep.firstColumn = openStep.firstRow = -1;
    stepOpen = true;
}

void NoteEditStepHex(int column, int row)
{
    if (!stepOpen)
        return;
    if (openStep.hexCount == 0) {
        openStep.firstColumn = column;
        openStep.firstRow = row;
    }
    // A drag applies the tool again and again on one hex; count each hex
    // once for as long as the pointer stays on it.
    if (openStep.hexCount == 0 || column != lastNotedColumn || row != lastNotedRow)
        openStep.hexCount++;
    lastNotedColumn = column;
    lastNotedRow = row;
}

void EndEditStep()
{
    if (!stepOpen)
        return;
    stepOpen = false;
    SmallState now = smallStateNow();
    if (changedCellCount() == 0 && changedSlotCount() == 0 && sameSmallState(stepStart.small, now))
        return;
    makeRoomForStep();
    lastApplied = nullptr;
    EditStep &step = keptStep(keptSteps);
    step = openStep;
    step.before = stepStart.small;
    step.after = now;
    step.id = ++lastStepId;
    recordChanges(step);
    keptSteps++;
    historyChanges++;
}

bool EditStepOpen() { return stepOpen; }

bool UndoEditStep()
{
    EndEditStep();
    if (undoneSteps == keptSteps) {
        setStatusText("Nothing to undo");
        return false;
    }
    undoneSteps++;
    const EditStep &step = keptStep(keptSteps - undoneSteps);
    applyStep(step, true);
    lastApplied = &step;
    historyChanges++;
    showStep("Undone", step);
    return true;
}

bool RedoEditStep()
{
    EndEditStep();
    if (undoneSteps == 0) {
        setStatusText("Nothing to redo");
        return false;
    }
    const EditStep &step = keptStep(keptSteps - undoneSteps);
    undoneSteps--;
    applyStep(step, false);
    lastApplied = &step;
    historyChanges++;
    showStep("Redone", step);
    return true;
}

void ClearEditHistory()
{
    lastApplied = nullptr;
    stepOpen = false;
    oldestStep = keptSteps = undoneSteps = 0;
    historyChanges++;
}

unsigned EditHistoryChanges() { return historyChanges; }

// The same cell apart from which unit slots it names: a unit on either
// layer is still there or still missing.
static bool sameButUnitNumbers(HexCell a, const HexCell &b)
{
    if ((a.groundUnit < 0) != (b.groundUnit < 0) || (a.airUnit < 0) != (b.airUnit < 0))
        return false;
    a.groundUnit = b.groundUnit;
    a.airUnit = b.airUnit;
    return sameCell(a, b);
}

bool UndoneOrRedoneHexes(HexRange &hexes, HexPosition &first)
{
    if (!lastApplied || !sameShape(lastApplied->before.shape, lastApplied->after.shape))
        return false;
    const EditStep &step = *lastApplied;
    bool found = false;
    auto take = [&hexes, &found](int column, int row) {
        if (!isOnMap(column, row))
            return;
        if (!found)
            hexes = HexRange{column, column, row, row};
        hexes.firstColumn = column < hexes.firstColumn ? column : hexes.firstColumn;
        hexes.lastColumn = column > hexes.lastColumn ? column : hexes.lastColumn;
        hexes.firstRow = row < hexes.firstRow ? row : hexes.firstRow;
        hexes.lastRow = row > hexes.lastRow ? row : hexes.lastRow;
        found = true;
    };
    // A unit removed renumbers every unit after it, in the cells and in the
    // table: that changes no hex the user sees.
    for (int i = 0; i < step.cellCount; i++) {
        const CellChange &change = cellPool[ringIndex(step.firstCell, i, CellPoolSize)];
        if (!sameButUnitNumbers(change.before, change.after))
            take(change.column, change.row);
    }
    for (int i = 0; i < step.slotCount; i++) {
        const UnitSlot &before = slotPool[ringIndex(step.firstSlot, i, SlotPoolSize)].before;
        const UnitSlot &after = slotPool[ringIndex(step.firstSlot, i, SlotPoolSize)].after;
        if (before.equipment >= 1 && after.equipment >= 1 && before.x == after.x && before.y == after.y)
            take(after.x, after.y);
    }
    if (!found)
        return false;
    first = HexPosition{hexes.firstColumn, hexes.firstRow};
    if (step.firstColumn >= 0 && inRange(hexes, HexPosition{step.firstColumn, step.firstRow}))
        first = HexPosition{step.firstColumn, step.firstRow};
    return true;
}

int UndoableEditSteps() { return keptSteps - undoneSteps; }

unsigned NewestEditStepId() { return lastStepId; }

bool EditStepDone(unsigned id)
{
    for (int age = 0; age < keptSteps - undoneSteps; age++)
        if (keptStep(age).id == id)
            return true;
    return false;
}
int RedoableEditSteps() { return undoneSteps; }
