// The scenario at a glance: two modal lists over the whole screen, the
// problems the scenario check finds (F7) and the units of the unit table in
// slot order, filtered by category (F8). Each is a stock list with the whole
// of its selected entry in a text box under it. The list keeps the keys
// wherever the pointer is (no other object takes the focus), the wheel over
// it scrolls it; Enter, a double click or Go ends the dialog on the selected
// entry, Pick too (units), Esc or Done without one.
#include <cstdio>
#include <cstring>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"

namespace {

enum { TextColour = 15, DialogGround = 69, BoxGround = 8, HintColour = 41 };
enum {
    LineHeight = 8,  // the font's
    ListX = 0,
    ListWidth = 640,  // 77 characters beside the scroll bar
    TitleX = 12,
    TitleY = 10,
    ButtonWidth = 60,
    ButtonHeight = 16,
    ButtonY = 480 - 8 - ButtonHeight,
    DetailLines = 4,
    DetailHeight = 8 + DetailLines * LineHeight,  // the stock text box's frame and margins
    DetailY = ButtonY - 6 - DetailHeight,
    ListBottom = DetailY - 6,
    ProblemsListY = 26,
    UnitsHeaderY = 26,
    UnitsListY = 36,
};

// The stock list shows (h - 4) / 8 rows.
constexpr int listHeight(int top) { return 4 + (ListBottom - top - 4) / LineHeight * LineHeight; }

void *constantText(const char *text) { return const_cast<char *>(text); }

// Buttons, radios and the text box leave the focus to the list, so that the
// keys move in it wherever the pointer goes.
int noFocus(int msg, DIALOG *d, int c, int (*proc)(int, DIALOG *, int))
{
    return msg == MSG_WANTFOCUS ? D_O_K : proc(msg, d, c);
}

int ButtonProc(int msg, DIALOG *d, int c) { return noFocus(msg, d, c, ExitButtonProc); }
int DetailProc(int msg, DIALOG *d, int c) { return noFocus(msg, d, c, d_textbox_proc); }

// What a list's selected entry shows in the text box under it.
struct ListDetail {
    DIALOG *box;
    void (*describe)(int entry);
};

int listSize(DIALOG *d)
{
    int size = 0;
    reinterpret_cast<char *(*)(int, int *)>(d->dp)(-1, &size);
    return size;
}

void showDetail(DIALOG *list)
{
    const ListDetail &detail = *static_cast<const ListDetail *>(list->dp3);
    detail.describe(list->d1);
    detail.box->d1 = 0;
    detail.box->d2 = 0;  // the text box starts at its top
    object_message(detail.box, MSG_DRAW, 0);
}

// The stock list, taking the keys no other object took (a key arrives as
// MSG_XCHAR when the pointer has taken the focus away from the list) and
// Enter for the selected entry; what it changed is drawn at once, with the
// entry's detail.
int GlanceListProc(int msg, DIALOG *d, int c)
{
    int before = d->d1;
    int result;
    if (msg == MSG_XCHAR) {
        int ascii = c & 0xff;
        if (ascii == '\r' || ascii == '\n')
            return listSize(d) > 0 ? D_CLOSE : D_O_K;
        result = d_list_proc(MSG_CHAR, d, c);
    } else {
        result = d_list_proc(msg, d, c);
    }
    if (d->flags & D_DIRTY) {
        d->flags &= ~D_DIRTY;
        object_message(d, MSG_DRAW, 0);
    }
    if (d->d1 != before)
        showDetail(d);
    return result;
}

// ---- problems --------------------------------------------------------------

// The findings, their lines in one pool. No scenario gives more findings
// than the entries hold; the pool holds the longest unit findings and
// plenty for the hexes' short ones.
struct ProblemStore {
    ProblemEntry entries[MostScenarioFindings];
    int count;  // stored
    int found;  // what the check found
    char text[MostScenarioFindings * 128];
    size_t used;
};
ProblemStore problems;

char problemsTitle[48];
char problemDetail[FindingMessageSize + 96];

void keepFinding(const ScenarioFinding &finding, void *)
{
    problems.found++;
    size_t length = strlen(finding.message) + 1;
    if (problems.count == MostScenarioFindings || problems.used + length > sizeof problems.text)
        return;
    char *text = problems.text + problems.used;
    memcpy(text, finding.message, length);
    problems.used += length;
    problems.entries[problems.count++] = {finding.unit, finding.hex, text};
}

void describeProblem(int entry)
{
    if (entry < 0 || entry >= problems.count) {
        problemDetail[0] = '\0';
        return;
    }
    const ProblemEntry &problem = problems.entries[entry];
    const char *layer = "";
    if (isUsedUnit(problem.unit))
        layer = UnitLayer(problem.unit) == LayerAir ? ", air layer" : ", ground layer";
    if (problem.hex.column < 0 && problem.hex.row < 0)
        snprintf(problemDetail, sizeof problemDetail, "%s\n(it names no hex)", problem.message);
    else if (!isOnMap(problem.hex.column, problem.hex.row))
        snprintf(problemDetail, sizeof problemDetail, "%s\n(its hex lies off the map)", problem.message);
    else
        snprintf(problemDetail, sizeof problemDetail, "%s\nGo: hex %d,%d%s", problem.message, problem.hex.column,
                 problem.hex.row, layer);
}

ListDetail problemListDetail = {&ProblemsDialog[ProblemsDetail], describeProblem};

}  // namespace

char *ProblemListGetter(int index, int *listSize)
{
    if (index < 0) {
        *listSize = problems.count;
        return nullptr;
    }
    return index < problems.count ? const_cast<char *>(problems.entries[index].message) : const_cast<char *>("");
}

// What the two dialogs share: the frame, the title, the text box under the
// list, the hint beside the buttons, and the buttons from the right edge.
#define LIST_FRAME {d_box_proc, 0, 0, 640, 480, TextColour, DialogGround, 0, 0, 0, 0, nullptr, nullptr, nullptr}
#define LIST_TITLE(text) \
    {d_text_proc, TitleX, TitleY, 360, LineHeight, TextColour, DialogGround, 0, 0, 0, 0, text, nullptr, nullptr}
#define LIST_DETAIL(text) \
    {DetailProc, ListX, DetailY, ListWidth, DetailHeight, TextColour, BoxGround, 0, 0, 0, 0, text, nullptr, nullptr}
#define LIST_HINT(text)                                                                                     \
    {d_text_proc, TitleX, ButtonY + 4, 400, LineHeight, HintColour, DialogGround, 0, 0, 0, 0, constantText(text), \
     nullptr, nullptr}
#define LIST_BUTTON(fromRight, label)                                                                          \
    {ButtonProc, 640 - 8 - ButtonWidth - (fromRight) * (ButtonWidth + 8), ButtonY, ButtonWidth, ButtonHeight,     \
     TextColour, BoxGround, 0, D_EXIT, 0, 0, constantText(label), nullptr, nullptr}
#define LIST_END {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}

DIALOG ProblemsDialog[ProblemsDialogObjects + 1] = {
    LIST_FRAME,
    LIST_TITLE(problemsTitle),
    {GlanceListProc, ListX, ProblemsListY, ListWidth, listHeight(ProblemsListY), TextColour, BoxGround, 0, D_EXIT, 0,
     0, reinterpret_cast<void *>(ProblemListGetter), nullptr, &problemListDetail},
    LIST_DETAIL(problemDetail),
    LIST_HINT("Enter, double click or Go: the hex on the map"),
    LIST_BUTTON(1, "Go"),
    LIST_BUTTON(0, "Done"),
    LIST_END,
};

int BuildProblemList(const ReadScenarioFile *file)
{
    problems.count = problems.found = 0;
    problems.used = 0;
    FindScenarioProblems(file, keepFinding, nullptr);
    return problems.found;
}

int ProblemCount() { return problems.count; }

const ProblemEntry &ProblemAt(int index)
{
    static const ProblemEntry none = {-1, {-1, -1}, ""};
    return index >= 0 && index < problems.count ? problems.entries[index] : none;
}

int StartProblemsDialog()
{
    snprintf(problemsTitle, sizeof problemsTitle, "%d problem%s", problems.found, problems.found == 1 ? "" : "s");
    DIALOG &list = ProblemsDialog[ProblemsList];
    list.d1 = 0;
    list.d2 = 0;
    describeProblem(0);
    ProblemsDialog[ProblemsDetail].d1 = ProblemsDialog[ProblemsDetail].d2 = 0;
    return ProblemsList;
}

int ChosenProblem(int closedBy)
{
    int entry = ProblemsDialog[ProblemsList].d1;
    if ((closedBy != ProblemsList && closedBy != ProblemsGo) || entry < 0 || entry >= problems.count)
        return -1;
    return entry;
}

// ---- units -------------------------------------------------------------------

namespace {

enum { FilterRadios = 4, FilterGroup = 1, UnitRowSize = 128 };

// The filter of each radio: every unit, or one category.
const int RadioFilters[FilterRadios] = {UnitsOfEveryCategory, CategoryCore, CategoryAux, CategoryAllied};

struct UnitRows {
    int filter;
    int count;
    int16_t slots[MaxUnits];
    char rows[MaxUnits][UnitRowSize];
};
UnitRows units = {UnitsOfEveryCategory, 0, {}, {}};

char unitsTitle[48];
char unitsHeader[UnitRowSize];
char unitDetail[4 * UnitRowSize];

const char *categoryWord(int category)
{
    static const char *const words[3] = {"Core", "Aux", "Allied"};
    return category >= CategoryCore && category <= CategoryAllied ? words[category] : "?";
}

// A name in the list's narrow column, or its number when it names nothing.
const char *equipmentShown(int index, char *out, size_t size)
{
    if (index == 0)
        return "-";
    const char *name = equipmentName(index);
    if (*name)
        return name;
    snprintf(out, size, "#%d", index);
    return out;
}

const char *countryShown(int code, char *out, size_t size)
{
    if (*countryName(code))
        return countryName(code);
    snprintf(out, size, "#%d", code);
    return out;
}

// The columns of a row and of the header above them, as many as the list
// shows beside its scroll bar: longer transport and country names are cut
// (the text box under the list has them whole).
#define UNIT_ROW_FORMAT "%3s %-6s %-3s %-20.20s %-13.13s %-14.14s %2s%2s%2s %s"

void formatUnitRow(char *row, int slot)
{
    const UnitSlot &unit = unitAt(slot);
    char number[12], strength[4], experience[4], entrenchment[4], hex[16], equipment[16], transport[16],
        country[16];
    snprintf(number, sizeof number, "%d", slot);
    snprintf(strength, sizeof strength, "%d", unit.strength);
    snprintf(experience, sizeof experience, "%d", unit.experience);
    snprintf(entrenchment, sizeof entrenchment, "%d", unit.entrenchment);
    snprintf(hex, sizeof hex, "%d,%d", unit.x, unit.y);
    snprintf(row, UnitRowSize, UNIT_ROW_FORMAT, number, categoryWord(unit.category),
             UnitLayer(slot) == LayerAir ? "Air" : "Gnd", equipmentShown(unit.equipment, equipment, sizeof equipment),
             equipmentShown(unit.transport, transport, sizeof transport),
             countryShown(unit.country, country, sizeof country), strength, experience, entrenchment, hex);
}

// A name and its number, for the detail: "Haulage Truck (34)", "none".
const char *namedEquipment(int index, char *out, size_t size)
{
    if (index == 0)
        snprintf(out, size, "none");
    else if (*equipmentName(index))
        snprintf(out, size, "%s (%d)", equipmentName(index), index);
    else
        snprintf(out, size, "%d (no such record)", index);
    return out;
}

void describeUnit(int entry)
{
    if (entry < 0 || entry >= units.count) {
        snprintf(unitDetail, sizeof unitDetail, "No unit");
        return;
    }
    int slot = units.slots[entry];
    const UnitSlot &unit = unitAt(slot);
    static const char *const categories[3] = {"core", "auxiliary", "allied"};
    const char *category = unit.category >= CategoryCore && unit.category <= CategoryAllied ? categories[unit.category]
                                                                                            : "no category";
    char equipment[48], transport[48], auxTransport[48], country[32];
    if (*countryName(unit.country))
        snprintf(country, sizeof country, "%s (%d)", countryName(unit.country), unit.country);
    else
        snprintf(country, sizeof country, "country %d (no such code)", unit.country);
    snprintf(unitDetail, sizeof unitDetail,
             "Unit %d: %s, %s layer, at %d,%d\n%s, transport %s, auxiliary transport %s\n"
             "%s; strength %d, experience %d, entrenchment %d",
             slot, category, UnitLayer(slot) == LayerAir ? "air" : "ground", unit.x, unit.y,
             namedEquipment(unit.equipment, equipment, sizeof equipment),
             namedEquipment(unit.transport, transport, sizeof transport),
             namedEquipment(unit.auxTransport, auxTransport, sizeof auxTransport), country, unit.strength,
             unit.experience, unit.entrenchment);
}

ListDetail unitListDetail = {&UnitsDialog[UnitsDetail], describeUnit};

void titleUnits()
{
    int total = usedUnitSlots();
    static const char *const categories[3] = {"core", "auxiliary", "allied"};
    if (units.filter == UnitsOfEveryCategory)
        snprintf(unitsTitle, sizeof unitsTitle, "%d unit%s", total, total == 1 ? "" : "s");
    else
        snprintf(unitsTitle, sizeof unitsTitle, "%d %s unit%s of %d", units.count, categories[units.filter],
                 units.count == 1 ? "" : "s", total);
}

// The list from its first unit, under a new filter or a new opening.
void startUnitList()
{
    BuildUnitList(units.filter);
    titleUnits();
    UnitsDialog[UnitsList].d1 = 0;
    UnitsDialog[UnitsList].d2 = 0;
    describeUnit(0);
    UnitsDialog[UnitsDetail].d1 = UnitsDialog[UnitsDetail].d2 = 0;
    for (int radio = 0; radio < FilterRadios; radio++) {
        int &flags = UnitsDialog[FirstFilterRadio + radio].flags;
        flags = RadioFilters[radio] == units.filter ? flags | D_SELECTED : flags & ~D_SELECTED;
    }
}

// A radio that ends selected applies its filter: the list starts again
// from its first unit, and the whole dialog shows it.
int FilterRadioProc(int msg, DIALOG *d, int c)
{
    int result = noFocus(msg, d, c, d_radio_proc);
    if ((msg == MSG_CLICK || msg == MSG_KEY) && (d->flags & D_SELECTED)) {
        int filter = RadioFilters[d - &UnitsDialog[FirstFilterRadio]];
        if (filter != units.filter) {
            units.filter = filter;
            startUnitList();
            broadcast_dialog_message(MSG_DRAW, 0);
        }
    }
    return result;
}

}  // namespace

char *UnitListGetter(int index, int *listSize)
{
    if (index < 0) {
        *listSize = units.count;
        return nullptr;
    }
    return index < units.count ? units.rows[index] : const_cast<char *>("");
}

#define FILTER_RADIO(i, x, w, label)                                                                              \
    {FilterRadioProc, x, TitleY - 1, w, 10, TextColour, DialogGround, 0, (i) == 0 ? D_SELECTED : 0, FilterGroup, 0, \
     constantText(label), nullptr, nullptr}

DIALOG UnitsDialog[UnitsDialogObjects + 1] = {
    LIST_FRAME,
    LIST_TITLE(unitsTitle),
    {d_text_proc, ListX + 10, UnitsHeaderY, ListWidth - 10, LineHeight, HintColour, DialogGround, 0, 0, 0, 0,
     unitsHeader, nullptr, nullptr},
    {GlanceListProc, ListX, UnitsListY, ListWidth, listHeight(UnitsListY), TextColour, BoxGround, 0, D_EXIT, 0, 0,
     reinterpret_cast<void *>(UnitListGetter), nullptr, &unitListDetail},
    LIST_DETAIL(unitDetail),
    LIST_HINT("St X E: strength, experience, entrenchment"),
    LIST_BUTTON(2, "Go"),
    LIST_BUTTON(1, "Pick"),
    LIST_BUTTON(0, "Done"),
    FILTER_RADIO(0, 392, 40, "All"),
    FILTER_RADIO(1, 444, 48, "Core"),
    FILTER_RADIO(2, 504, 40, "Aux"),
    FILTER_RADIO(3, 556, 64, "Allied"),
    LIST_END,
};

int BuildUnitList(int filter)
{
    units.filter = filter;
    units.count = 0;
    for (int slot = 0; slot < usedUnitSlots(); slot++) {
        if (filter != UnitsOfEveryCategory && unitAt(slot).category != filter)
            continue;
        units.slots[units.count] = int16_t(slot);
        formatUnitRow(units.rows[units.count], slot);
        units.count++;
    }
    return units.count;
}

int UnitListSlot(int row) { return row >= 0 && row < units.count ? units.slots[row] : -1; }

int StartUnitsDialog()
{
    snprintf(unitsHeader, sizeof unitsHeader, UNIT_ROW_FORMAT, "#", "Cat.", "Lyr", "Equipment", "Transport",
             "Country", "St", "X", "E", "Hex");
    startUnitList();
    return UnitsList;
}

UnitChoice ChosenUnit(int closedBy)
{
    int slot = UnitListSlot(UnitsDialog[UnitsList].d1);
    if (slot < 0)
        return {UnitChoice::None, -1};
    if (closedBy == UnitsList || closedBy == UnitsGo)
        return {UnitChoice::Go, slot};
    if (closedBy == UnitsPick)
        return {UnitChoice::Pick, slot};
    return {UnitChoice::None, -1};
}
