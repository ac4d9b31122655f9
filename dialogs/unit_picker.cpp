// The unit picker: the full-screen dialog in which the user chooses the
// equipment, transports and country of the unit the place tool puts down.
#include <algorithm>
#include <cstdio>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

enum PickerObject {
    PickerBackground = 0,
    PickerDoneButton = 1,
    PickerSetButton = 2,
    FirstClassRadio = 3,
    EquipmentList = 21,
    SelectedUnitBox = 22,
    EquipmentField = 23,
    TransportField = 24,
    CountryField = 25,
    CountryList = 26,
    AuxTransportField = 27,
    AllUnitsRadio = 28,
    ByDateRadio = 29,
    RecentRadio = PickerRecentRadio,
};

enum { ClassRadioGroup = 1, DateRadioGroup = 100 };

// Colours of the picker.
enum { PickerText = 15, PickerFace = 38, PickerGround = 33, FieldText = 4, FieldGround = 14,
       SelectedRowGround = 1 };

// The statistics panel below the lists.
enum { StatsLeft = 195, StatsTop = 360, StatsRight = 415, StatsBottom = 460, StatsLineStep = 15,
       StatsColour = 14, StatsGround = 33 };

// The texts of the selected-unit box, drawn over the stock box.
enum { BoxTextX = 424, BoxTextColour = 15 };

void *constantText(const char *text) { return const_cast<char *>(text); }

}  // namespace

// The usual short forms of the names that a country field of the scenario
// dialog has no room for beside their code.
const char *shortCountryName(int code)
{
    switch (code) {
    case 3: return "Bulg.";
    case 10: return "USA";
    case 11: return "Hung.";
    case 14: return "Lux.";
    case 17: return "Port.";
    case 18: return "Rum.";
    case 20: return "USSR";
    case 22: return "Switz.";
    case 23: return "UK";
    case 24: return "Yugo.";
    default: return countryName(code);
    }
}

int32_t PickerClass;
PickerList UnitPickerList;

#define CLASS_RADIO(k, label) \
    {PickerRadioProc, 5, 20 + 20 * (k), 10, 10, PickerText, PickerGround, 0, (k) == 0 ? D_SELECTED : 0, \
     ClassRadioGroup, 0, constantText(label), nullptr, nullptr}

// The number fields point at their UnitChoiceText buffers from the first
// message on; MSG_START binds them again each time the picker opens.
DIALOG UnitPickerDialog[UnitPickerObjects + 1] = {
    {d_clear_proc, 0, 0, 0, 0, 0, PickerGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 590, 28, 45, 15, PickerText, PickerFace, 0, D_EXIT, 0, 0, constantText("DONE"), nullptr,
     nullptr},
    {SetButtonProc, 590, 48, 45, 15, PickerText, PickerFace, 0, 0, 0, 0, constantText("Set"), nullptr, nullptr},
    CLASS_RADIO(0, "Infantry"),
    CLASS_RADIO(1, "Tank"),
    CLASS_RADIO(2, "Recon"),
    CLASS_RADIO(3, "Anti-Tank"),
    CLASS_RADIO(4, "Artillery"),
    CLASS_RADIO(5, "Anti-Aircraft"),
    CLASS_RADIO(6, "Air Defense"),
    CLASS_RADIO(7, "Fortification"),
    CLASS_RADIO(8, "Fighter"),
    CLASS_RADIO(9, "Tactical Bomber"),
    CLASS_RADIO(10, "Level Bomber"),
    CLASS_RADIO(11, "Submarine"),
    CLASS_RADIO(12, "Destroyer"),
    CLASS_RADIO(13, "Capital Ship"),
    CLASS_RADIO(14, "Aircraft Carrier"),
    CLASS_RADIO(15, "Land Transport"),
    CLASS_RADIO(16, "Air Transport"),
    CLASS_RADIO(17, "Sea Transport"),
    {EquipmentListProc, 205, 28, 180, 302, PickerText, PickerFace, 0, 0, 0, 0,
     reinterpret_cast<void *>(EquipmentListGetter), nullptr, nullptr},
    {SelectedUnitBoxProc, 420, 28, 140, 145, PickerText, PickerFace, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {ChoiceFieldProc, 430, 56, 36, 15, FieldText, FieldGround, 4, 0, 0, 0, UnitChoiceText.equipmentText, nullptr,
     nullptr},
    {ChoiceFieldProc, 430, 92, 36, 15, FieldText, FieldGround, 4, 0, 0, 0, UnitChoiceText.transportText, nullptr,
     nullptr},
    {ChoiceFieldProc, 430, 128, 36, 15, FieldText, FieldGround, 4, 0, 0, 0, UnitChoiceText.countryText, nullptr,
     nullptr},
    {CountryListProc, 420, 188, 140, 220, PickerText, PickerFace, 3, 0, 0, 0,
     reinterpret_cast<void *>(CountryListGetter), nullptr, nullptr},
    {ChoiceFieldProc, 430, 153, 36, 15, FieldText, FieldGround, 3, 0, 0, 0, UnitChoiceText.auxTransportText,
     nullptr, nullptr},
    {PickerRadioProc, 205, 340, 10, 10, PickerText, PickerGround, 0, D_SELECTED, DateRadioGroup, 0,
     constantText("All Units"), nullptr, nullptr},
    {PickerRadioProc, 300, 340, 10, 10, PickerText, PickerGround, 0, 0, DateRadioGroup, 0,
     constantText("By Date"), nullptr, nullptr},
    // Above the classes, in their group.
    {PickerRadioProc, 5, 2, 10, 10, PickerText, PickerGround, 0, 0, ClassRadioGroup, 0, constantText("Recent"),
     nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

#undef CLASS_RADIO

namespace {

bool isSelected(int object) { return (UnitPickerDialog[object].flags & D_SELECTED) != 0; }

bool isTransportClass(int unitClass)
{
    return unitClass == ClassLandTransport || unitClass == ClassAirTransport || unitClass == ClassSeaTransport;
}

void appendPickerEntry(int equipment, const char *text, int recentUnit = -1)
{
    if (UnitPickerList.count >= MaxPickerEntries)
        return;
    PickerEntry &entry = UnitPickerList.entries[UnitPickerList.count++];
    entry.equipment = static_cast<int16_t>(equipment);
    entry.text = text;
    entry.recentUnit = static_cast<int8_t>(recentUnit);
}

bool showingRecentUnits() { return isSelected(RecentRadio); }

// The rows of the recent units: the equipment, its transport when it has
// one (indented, as the country is), and the country with the category of
// an auxiliary or allied unit.
enum { RecentRowsPerUnit = 3, RecentRowSize = 64 };
char recentRows[MaxRecentUnits * RecentRowsPerUnit][RecentRowSize];

const char *categoryWord(int category)
{
    return category == CategoryAux ? ", Aux" : category == CategoryAllied ? ", Allied" : "";
}

void buildRecentList()
{
    UnitPickerList.count = 0;
    int row = 0;
    for (int i = 0; i < RecentUnits.count && i < MaxRecentUnits; i++) {
        const RecentUnit &unit = RecentUnits.units[i];
        const char *name = equipmentName(unit.equipment);
        if (name[0])
            snprintf(recentRows[row], RecentRowSize, "%s", name);
        else
            snprintf(recentRows[row], RecentRowSize, "#%d", unit.equipment);
        appendPickerEntry(unit.equipment, recentRows[row++], i);
        if (unit.transport != 0) {
            snprintf(recentRows[row], RecentRowSize, "  %s", equipmentName(unit.transport));
            appendPickerEntry(unit.equipment, recentRows[row++], i);
        }
        if (countryName(unit.country)[0])
            snprintf(recentRows[row], RecentRowSize, "  %s%s", countryName(unit.country), categoryWord(unit.category));
        else
            snprintf(recentRows[row], RecentRowSize, "  Country %d%s", unit.country, categoryWord(unit.category));
        appendPickerEntry(unit.equipment, recentRows[row++], i);
    }
}

void refreshPickerClass()
{
    for (int k = 0; k < UnitClassCount; k++) {
        if (isSelected(FirstClassRadio + k)) {
            PickerClass = k;
            return;
        }
    }
}

void buildPickerList()
{
    if (showingRecentUnits()) {
        buildRecentList();
        return;
    }
    refreshPickerClass();
    const bool allUnits = isSelected(AllUnitsRadio);
    const int month = ScenarioImage[HeaderScenarioMonth], year = ScenarioImage[HeaderScenarioYear];
    int records = equipmentCount;
    if (records > MaxEquipment)
        records = MaxEquipment;
    UnitPickerList.count = 0;
    for (int e = 0; e < records; e++) {
        if (e == 0 && isTransportClass(PickerClass))
            appendPickerEntry(0, "None");
        const EquipmentRecord &record = EquipmentTable[e];
        if (record.unitClass != PickerClass)
            continue;
        if (allUnits || availableAt(record, month, year))
            appendPickerEntry(e, record.name);
    }
}

bool listSelectionIsEntry(const DIALOG *list) { return list->d1 >= 0 && list->d1 < UnitPickerList.count; }

void applyEquipmentChoice(int equipment)
{
    if (PickerClass == ClassLandTransport)
        CurrentUnit.transport = equipment;
    else if (PickerClass == ClassAirTransport || PickerClass == ClassSeaTransport)
        CurrentUnit.auxTransport = equipment;
    else
        CurrentUnit.equipment = equipment;
}

void copyCurrentUnitToChoice()
{
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, "%d", int(CurrentUnit.equipment));
    snprintf(UnitChoiceText.transportText, ChoiceTextSize, "%d", int(CurrentUnit.transport));
    snprintf(UnitChoiceText.countryText, ChoiceTextSize, "%d", int(CurrentUnit.country));
    snprintf(UnitChoiceText.auxTransportText, ChoiceTextSize, "%d", int(CurrentUnit.auxTransport));
}

// Set copies the unit and always ends unselected: the stock button would
// otherwise stay pressed-looking after a release beside it.
int pressSet(DIALOG *d)
{
    copyCurrentUnitToChoice();
    d->flags &= ~D_SELECTED;
    broadcast_dialog_message(MSG_DRAW, 0);
    return D_O_K;
}

// A recent unit chosen is the unit to place at once, as after Set, with
// its country chosen in the list and its category on the main screen.
void chooseRecentUnit(const RecentUnit &unit)
{
    CurrentUnit.equipment = unit.equipment;
    CurrentUnit.transport = unit.transport;
    CurrentUnit.auxTransport = unit.auxTransport;
    CurrentUnit.country = unit.country;
    CurrentUnit.category = unit.category;
    copyCurrentUnitToChoice();
    if (unit.country < CountryCount)
        UnitPickerDialog[CountryList].d1 = unit.country;
    for (int category = CategoryCore; category <= CategoryAllied; category++) {
        DIALOG &radio = MainDialog[ObjCoreRadio + category];
        radio.flags = category == unit.category ? radio.flags | D_SELECTED : radio.flags & ~D_SELECTED;
    }
    broadcast_dialog_message(MSG_DRAW, 0);
    DrawUnitStats(unit.equipment);
}

// The entry the pointer is over, as the stock list finds it, or -1 (on
// the scroll bar, or below the last entry).
int entryUnderPointer(const DIALOG *list)
{
    const int rowHeight = text_height(font), rows = (list->h - 4) / rowHeight;
    if (UnitPickerList.count > rows && gui_mouse_x() >= list->x + list->w - 13)
        return -1;
    const int row = (gui_mouse_y() - list->y - 2) / rowHeight;
    const int entry = list->d2 + row;
    return row >= 0 && row < rows && entry < UnitPickerList.count ? entry : -1;
}

char *choiceTextOf(const DIALOG *d)
{
    if (d == &UnitPickerDialog[EquipmentField])
        return UnitChoiceText.equipmentText;
    if (d == &UnitPickerDialog[TransportField])
        return UnitChoiceText.transportText;
    if (d == &UnitPickerDialog[CountryField])
        return UnitChoiceText.countryText;
    if (d == &UnitPickerDialog[AuxTransportField])
        return UnitChoiceText.auxTransportText;
    return nullptr;
}

// The stock list's start message moves the selection into the list (so
// "nothing selected" becomes entry 0) and scrolls back to it. The picker
// keeps both as the user left them when it last closed; only what a list
// that has become shorter can no longer show changes: a selection past its
// end becomes none, and the scroll position comes back to its last page.
void keepListPosition(DIALOG *list)
{
    int size = 0;
    reinterpret_cast<char *(*)(int, int *)>(list->dp)(-1, &size);
    if (list->d1 < -1 || list->d1 >= size)
        list->d1 = -1;
    const int rows = (list->h - 4) / text_height(font);
    const int lastPage = size > rows ? size - rows : 0;
    if (list->d2 < 0)
        list->d2 = 0;
    if (list->d2 > lastPage)
        list->d2 = lastPage;
}

void drawStatsLine(int line, const char *text)
{
    textout_ex(gui_get_screen(), font, text, StatsLeft, StatsTop + line * StatsLineStep, StatsColour, -1);
}

}  // namespace

char *EquipmentListGetter(int index, int *listSize)
{
    if (index < 0) {
        buildPickerList();
        if (listSize)
            *listSize = UnitPickerList.count;
        return nullptr;
    }
    if (index >= UnitPickerList.count)
        return const_cast<char *>("");
    return const_cast<char *>(UnitPickerList.entries[index].text);
}

char *CountryListGetter(int index, int *listSize)
{
    if (index < 0) {
        if (listSize)
            *listSize = CountryCount;
        return nullptr;
    }
    return const_cast<char *>(countryName(index));
}

// The stock list shows its selected row in the list's own two colours
// swapped, with a dotted frame over the text's top and bottom pixel rows:
// in the picker's white and dark green the name is hard to read. The row
// is drawn again in white on a blue of its own, without the frame.
static void drawSelectedRow(const DIALOG *d, char *(*getter)(int, int *), int entry)
{
    int listSize = 0;
    getter(-1, &listSize);
    const int rowHeight = text_height(font), rows = (d->h - 4) / rowHeight, shown = entry - d->d2;
    if (entry < 0 || entry >= listSize || shown < 0 || shown >= rows || !gui_get_screen())
        return;
    // Where the stock list draws the row and how far it lets a name reach.
    const bool scrollBar = listSize > rows;
    const int right = d->x + (scrollBar ? d->w - 15 : d->w - 3), y = d->y + 2 + shown * rowHeight;
    const int widest = std::max(d->w - 1 - (scrollBar ? 22 : 10), 1);
    char name[256];
    ustrzcpy(name, sizeof name, getter(entry, nullptr));
    for (int length = ustrlen(name); length > 0 && text_length(font, name) >= widest;)
        usetat(name, --length, 0);
    BITMAP *target = gui_get_screen();
    rectfill(target, d->x + 2, y, right, y + rowHeight - 1, SelectedRowGround);
    textout_ex(target, font, name, d->x + 10, y, d->fg, SelectedRowGround);
}

static int listProc(int msg, DIALOG *d, int c, char *(*getter)(int, int *))
{
    int result = d_list_proc(msg, d, c);
    if (msg == MSG_DRAW)
        drawSelectedRow(d, getter, d->d1);
    return result;
}

// Every row of the selected recent unit shows selected.
static void drawSelectedRecentUnit(const DIALOG *d)
{
    if (!listSelectionIsEntry(d))
        return;
    const int unit = UnitPickerList.entries[d->d1].recentUnit;
    for (int entry = 0; entry < UnitPickerList.count; entry++)
        if (UnitPickerList.entries[entry].recentUnit == unit)
            drawSelectedRow(d, EquipmentListGetter, entry);
}

// A double click on an entry is Set and DONE at once: its first click has
// made the entry's choice already.
static int doubleClickEntry(DIALOG *d)
{
    if (!listSelectionIsEntry(d) || entryUnderPointer(d) != d->d1)
        return D_O_K;
    copyCurrentUnitToChoice();
    return D_CLOSE;
}

int EquipmentListProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START) {
        keepListPosition(d);
        return D_O_K;
    }
    if (msg == MSG_DCLICK)
        return doubleClickEntry(d);
    if (msg == MSG_DRAW && showingRecentUnits()) {
        d_list_proc(msg, d, c);
        drawSelectedRecentUnit(d);
        return D_O_K;
    }
    if (msg != MSG_CLICK)
        return listProc(msg, d, c, EquipmentListGetter);
    d_list_proc(msg, d, c);
    if (!listSelectionIsEntry(d))
        return D_O_K;
    const PickerEntry &entry = UnitPickerList.entries[d->d1];
    if (entry.recentUnit >= 0) {
        chooseRecentUnit(RecentUnits.units[entry.recentUnit]);
        return D_O_K;
    }
    DrawUnitStats(entry.equipment);
    applyEquipmentChoice(entry.equipment);
    return D_O_K;
}

int CountryListProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START) {
        keepListPosition(d);
        return D_O_K;
    }
    if (msg != MSG_CLICK)
        return listProc(msg, d, c, CountryListGetter);
    d_list_proc(msg, d, c);
    CurrentUnit.country = d->d1;
    return D_O_K;
}

// A radio chosen from the keyboard changes the list as much as a click does,
// so it empties the selection in the same way.
int PickerRadioProc(int msg, DIALOG *d, int c)
{
    if (msg != MSG_CLICK && msg != MSG_KEY)
        return d_radio_proc(msg, d, c);
    d_radio_proc(msg, d, c);
    UnitPickerDialog[EquipmentList].d1 = -1;
    UnitPickerDialog[EquipmentList].d2 = 0;
    broadcast_dialog_message(MSG_DRAW, 0);
    return D_O_K;
}

int SetButtonProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_CLICK) {
        d_button_proc(msg, d, c);
        return pressSet(d);
    }
    // Enter or Space on the focused button does what a click does.
    if (msg == MSG_KEY)
        return pressSet(d);
    return d_button_proc(msg, d, c);
}

int SelectedUnitBoxProc(int msg, DIALOG *d, int c)
{
    const int result = d_box_proc(msg, d, c);
    if (msg != MSG_DRAW)
        return result;
    BITMAP *target = gui_get_screen();
    // The box's texts keep the editor's usual text background, colour 0.
    textout_ex(target, font, "Selected Unit", BoxTextX, 32, BoxTextColour, 0);
    textout_ex(target, font, equipmentName(CurrentUnit.equipment), BoxTextX, 44, BoxTextColour, 0);
    textout_ex(target, font, "Transport", BoxTextX, 68, BoxTextColour, 0);
    textout_ex(target, font, equipmentName(CurrentUnit.transport), BoxTextX, 80, BoxTextColour, 0);
    textout_ex(target, font, "Country", BoxTextX, 104, BoxTextColour, 0);
    textout_ex(target, font, countryName(decimalValue(UnitChoiceText.countryText)), BoxTextX, 116, BoxTextColour,
               0);
    textout_ex(target, font, "Aux. Transport", BoxTextX, 140, BoxTextColour, 0);
    return result;
}

int ChoiceFieldProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START) {
        char *text = choiceTextOf(d);
        if (text)
            d->dp = text;
    }
    return d_edit_proc(msg, d, c);
}

void DrawUnitStats(int equipment)
{
    if (!screen)
        return;
    const EquipmentRecord &r = equipmentAt(equipment);
    char line[96];
    scare_mouse_area(StatsLeft, StatsTop, StatsRight - StatsLeft + 1, StatsBottom - StatsTop + 1);
    rectfill(gui_get_screen(), StatsLeft, StatsTop, StatsRight, StatsBottom, StatsGround);
    snprintf(line, sizeof line, "Unit: #%3d %-16s", equipment, r.name);
    drawStatsLine(0, line);
    snprintf(line, sizeof line, "HA:%2d  SA:%2d  AA:%2d NA:%2d", r.hardAttack, r.softAttack, r.airAttack,
             r.navalAttack);
    drawStatsLine(1, line);
    snprintf(line, sizeof line, "GD:%2d  CD:%2d  AD:%2d", r.groundDefence, r.closeDefence, r.airDefence);
    drawStatsLine(2, line);
    snprintf(line, sizeof line, "INI:%2d  RNG:%2d  SPT:%2d", r.initiative, r.range, r.spotting);
    drawStatsLine(3, line);
    snprintf(line, sizeof line, "FUEL:%2d  AMMO:%2d  COST:%2d", r.fuel, r.ammo, r.cost);
    drawStatsLine(4, line);
    const bool fighterBomber = r.bomberRole == 0 && r.unitClass == ClassTacticalBomber;
    snprintf(line, sizeof line, "MOV:%2d(%d) %s", r.movement, r.movementType, fighterBomber ? "Fighter/Bomber" : "");
    drawStatsLine(5, line);
    snprintf(line, sizeof line, "Avail:%02d/%02d", r.availMonth, r.availYear);
    drawStatsLine(6, line);
    unscare_mouse();
}
