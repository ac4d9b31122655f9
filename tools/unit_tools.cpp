// The unit tools: placing and picking up units, raising and lowering a
// placed unit's strength, experience and entrenchment, the unit to place
// (CurrentUnit) with its number texts, and the category radios.
#include "tools/tools.h"

#include <allegro.h>
#include <cstdio>

#include "files/files.h"
#include "model/model.h"
#include "view/view.h"

UnitToPlace CurrentUnit;
UnitChoiceTexts UnitChoiceText = {"0", "0", "0", "0"};

// Bit 1 of the button state is the left button, bit 2 the right one.
static bool leftHeld() { return (mouse_b & 1) != 0; }
static bool rightHeld() { return (mouse_b & 2) != 0; }

static bool showingAirLayer() { return MapLayer == LayerAir; }

// The hex's reference on the layer the map shows.
static int16_t &shownLayerReference(HexCell &cell)
{
    return showingAirLayer() ? cell.airUnit : cell.groundUnit;
}

static HexCell &hoveredCell() { return cellAt(HoverHex.column, HoverHex.row); }

// The used unit that the hovered hex shows on the current layer, or nullptr.
static UnitSlot *hoveredUnit()
{
    int reference = shownLayerReference(hoveredCell());
    return isUsedUnit(reference) ? &unitAt(reference) : nullptr;
}

// An equipment index places a unit on the layer the scenario reader will
// put it on (equipmentLayer); 0 and below are no unit at all.
static bool isAirEquipment(int equipment) { return equipment >= 1 && equipmentLayer(equipment) == LayerAir; }
static bool isGroundEquipment(int equipment) { return equipment >= 1 && equipmentLayer(equipment) == LayerGround; }

static void copyUnitIntoCurrent(const UnitSlot &slot)
{
    CurrentUnit.equipment = slot.equipment;
    CurrentUnit.transport = slot.transport;
    CurrentUnit.auxTransport = slot.auxTransport;
    CurrentUnit.country = slot.country;
    CurrentUnit.strength = slot.strength;
    CurrentUnit.experience = slot.experience;
    CurrentUnit.entrenchment = slot.entrenchment;
}

void TakeUnitToPlace(int slot)
{
    if (isUsedUnit(slot))
        copyUnitIntoCurrent(unitAt(slot));
}

// Right button of the place tool: the unit becomes the one to place and
// leaves the table, which closes the gap and renumbers both layers.
static void pickUpHoveredUnit()
{
    UnitSlot *unit = hoveredUnit();
    if (!unit)
        return;
    copyUnitIntoCurrent(*unit);
    NoteRecentUnit(*unit);
    if (showingAirLayer())
        RemoveAirUnit(HoverHex.column, HoverHex.row);
    else
        RemoveGroundUnit(HoverHex.column, HoverHex.row);
    unitTable.unitCount--;
    // A unit it hid on the hex shows now, as after a save and a load.
    PlaceUnitsOnHex(HoverHex.column, HoverHex.row);
    ShowCurrentUnit();
    RedrawStatusBox();
}

// The slot the place tool writes, from CurrentUnit and the hovered hex.
static UnitSlot slotFromCurrentUnit()
{
    UnitSlot slot{};
    slot.equipment = int16_t(CurrentUnit.equipment);
    slot.transport = int16_t(CurrentUnit.transport);
    slot.country = uint8_t(CurrentUnit.country);
    // An air unit never keeps an auxiliary (air or sea) transport.
    slot.auxTransport = showingAirLayer() ? 0 : int16_t(CurrentUnit.auxTransport);
    slot.x = int16_t(HoverHex.column);
    slot.y = int16_t(HoverHex.row);
    slot.strength = uint8_t(CurrentUnit.strength);
    slot.entrenchment = uint8_t(CurrentUnit.entrenchment);
    slot.experience = uint8_t(CurrentUnit.experience);
    slot.category = CurrentUnit.category;
    return slot;
}

// Left button of the place tool. The class is judged on the 16-bit index
// the slot will hold, so the unit lands on the layer the scenario reader
// will put it on, and an index that wraps to 0 places nothing.
static void placeCurrentUnit()
{
    int16_t &reference = shownLayerReference(hoveredCell());
    int16_t equipment = int16_t(CurrentUnit.equipment);
    bool classFits = showingAirLayer() ? isAirEquipment(equipment) : isGroundEquipment(equipment);
    if (reference >= 0 || !classFits)
        return;
    const UnitSlot slot = slotFromCurrentUnit();
    int index = appendUnit(slot);
    if (index < 0) {
        setStatusText("Unit table full (%d units)\nNothing placed", MaxUnits);
        RedrawStatusBox();
        return;
    }
    reference = int16_t(index);
    NoteRecentUnit(slot);
}

void PlaceUnitClick()
{
    if (!HoverHexOnMap())
        return;
    if (rightHeld())
        pickUpHoveredUnit();
    if (leftHeld())
        placeCurrentUnit();
    DrawMap();
    RedrawMainScreen();
}

// Raises a byte value while it is at most top, lowers it while it is above
// bottom: left first, then right, as both buttons may be held.
static void stepValue(uint8_t &value, unsigned top, unsigned bottom)
{
    if (leftHeld() && value <= top)
        value++;
    if (rightHeld() && value > bottom)
        value--;
}

void StrengthClick()
{
    if (!HoverHexOnMap())
        return;
    if (UnitSlot *unit = hoveredUnit())
        stepValue(unit->strength, 14, 1);
}

void ExperienceClick()
{
    if (!HoverHexOnMap())
        return;
    if (UnitSlot *unit = hoveredUnit())
        stepValue(unit->experience, 4, 0);
}

// Only ground units dig in; on the Air layer the tool does nothing.
void EntrenchClick()
{
    if (!HoverHexOnMap() || showingAirLayer())
        return;
    if (UnitSlot *unit = hoveredUnit())
        stepValue(unit->entrenchment, 8, 0);
}

void ShowCurrentUnit()
{
    setStatusText("Left Click  to place\nRight Click to remove\n%s/%s\nAux. T. %s\n(str=%d exp=%d ent=%d)",
                  equipmentName(CurrentUnit.equipment), equipmentName(CurrentUnit.transport),
                  equipmentName(CurrentUnit.auxTransport), CurrentUnit.strength, CurrentUnit.experience,
                  CurrentUnit.entrenchment);
}

void LoadCurrentUnitFromChoice()
{
    CurrentUnit.equipment = decimalValue(UnitChoiceText.equipmentText);
    CurrentUnit.transport = decimalValue(UnitChoiceText.transportText);
    CurrentUnit.country = decimalValue(UnitChoiceText.countryText);
    CurrentUnit.auxTransport = decimalValue(UnitChoiceText.auxTransportText);
    CurrentUnit.strength = 10;
    CurrentUnit.experience = 0;
    CurrentUnit.entrenchment = 0;
}

// Category of a main-screen category radio, or -1 for any other object.
static int categoryOfRadio(const DIALOG *d)
{
    if (d == &MainDialog[ObjCoreRadio])
        return CategoryCore;
    if (d == &MainDialog[ObjAuxRadio])
        return CategoryAux;
    if (d == &MainDialog[ObjAlliedRadio])
        return CategoryAllied;
    return -1;
}

// The category follows the radio that ends up selected, so what the radios
// show and what is placed always agree: a press released off the radio,
// which leaves the old radio selected, keeps the old category, and a radio
// chosen from the keyboard sets its category as a click does.
int CategoryRadioProc(int msg, DIALOG *d, int c)
{
    int result = d_radio_proc(msg, d, c);
    if ((msg == MSG_CLICK || msg == MSG_KEY) && (d->flags & D_SELECTED)) {
        int category = categoryOfRadio(d);
        if (category >= 0)
            CurrentUnit.category = category;
    }
    return result;
}
