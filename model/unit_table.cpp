// The dense table of units and the removal that keeps hex references right.
#include "model/model.h"

// Keeps units packed in slots 0 to unitCount - 1 while hex cells refer to them by slot index, so a
// removal must shift slots and rewrite references together. A single removal starts from a hex's
// reference and leaves unitCount for the caller to lower; the bulk one starts from marks and
// lowers the count itself. Both renumber only cells within the map's current width and height, so
// those must be valid by then.
UnitTable unitTable;

static UnitSlot scratchSlot;

bool sameSlot(const UnitSlot &a, const UnitSlot &b)
{
    return a.equipment == b.equipment && a.transport == b.transport && a.country == b.country &&
           a.auxTransport == b.auxTransport && a.x == b.x && a.y == b.y && a.strength == b.strength &&
           a.entrenchment == b.entrenchment && a.experience == b.experience && a.category == b.category;
}

int usedUnitSlots()
{
    int n = unitTable.unitCount;
    return n < 0 ? 0 : n > MaxUnits ? MaxUnits : n;
}

bool isUsedUnit(int index)
{
    return index >= 0 && index < usedUnitSlots();
}

UnitSlot &unitAt(int index)
{
    if (index < 0 || index >= MaxUnits) {
        // Clears what an earlier caller wrote; all out-of-range references share this one slot.
        scratchSlot = UnitSlot{};
        return scratchSlot;
    }
    return unitTable.slots[index];
}

int appendUnit(const UnitSlot &slot)
{
    int n = usedUnitSlots();
    if (n >= MaxUnits)
        return -1;
    unitTable.slots[n] = slot;
    // Counting from the clamped n also repairs a negative stored count: -3 becomes 1.
    unitTable.unitCount = n + 1;
    return n;
}

void CopyUnitSlot(int destination, int source)
{
    if (destination < 0 || destination >= MaxUnits || source < 0 || source >= MaxUnits)
        return;
    unitTable.slots[destination] = unitTable.slots[source];
}

static void renumberAbove(int removed)
{
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++) {
            HexCell &cell = mapGrid.cells[column][row];
            // Strictly greater, so the -1 of an empty hex stays as it is.
            if (cell.groundUnit > removed)
                cell.groundUnit--;
            if (cell.airUnit > removed)
                cell.airUnit--;
        }
}

static void removeReferenced(int16_t &reference)
{
    // The index is copied because the reference is overwritten before the shifting needs it.
    int k = reference;
    if (k < 0)
        return;
    reference = -1;
    if (k < MaxUnits)
        unitTable.slots[k].equipment = -1;
    int n = usedUnitSlots();
    // With n = 5 and k = 2, slots 3 and 4 move to 2 and 3 and slot 4 ends empty. For the last slot
    // the loop does nothing.
    for (int i = k; i <= n - 2; i++) {
        CopyUnitSlot(i, i + 1);
        unitTable.slots[i + 1].equipment = -1;
    }
    renumberAbove(k);
}

void RemoveGroundUnit(int x, int y)
{
    if (!isOnMap(x, y))
        return;
    removeReferenced(mapGrid.cells[x][y].groundUnit);
}

void RemoveAirUnit(int x, int y)
{
    if (!isOnMap(x, y))
        return;
    removeReferenced(mapGrid.cells[x][y].airUnit);
}

int RemoveUnitSlots(const bool marked[MaxUnits])
{
    // Where each used slot goes: its index less the removed slots below it,
    // or -1 when it goes itself.
    static int16_t moved[MaxUnits];
    int used = usedUnitSlots(), kept = 0;
    // Packing in place is safe because kept never passes i. With slots 1 and 3 of five marked,
    // moved becomes 0, -1, 1, -1, 2 and kept ends at 3.
    for (int i = 0; i < used; i++) {
        moved[i] = marked[i] ? -1 : int16_t(kept);
        if (!marked[i])
            unitTable.slots[kept++] = unitTable.slots[i];
    }
    int removed = used - kept;
    if (removed == 0)
        return 0;
    for (int i = kept; i < used; i++)
        unitTable.slots[i].equipment = -1;
    // A reference beyond the used slots names no unit; it drops as a single
    // removal would drop it.
    auto follow = [used, removed](int16_t &reference) {
        if (reference >= used)
            reference = int16_t(reference - removed);
        else if (reference >= 0)
            reference = moved[reference];
    };
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++) {
            follow(mapGrid.cells[column][row].groundUnit);
            follow(mapGrid.cells[column][row].airUnit);
        }
    unitTable.unitCount = kept;
    return removed;
}

static int countCategory(int category)
{
    int count = 0;
    // Equipment is not checked, so after a single removal the emptied last slot still counts until
    // unitCount is lowered.
    for (int i = 0; i < usedUnitSlots(); i++)
        count += unitTable.slots[i].category == category;
    return count;
}

int CountCoreUnits() { return countCategory(CategoryCore); }
int CountAuxUnits() { return countCategory(CategoryAux); }
int CountAlliedUnits() { return countCategory(CategoryAllied); }
