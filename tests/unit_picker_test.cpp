// The unit picker driven through its procedures: the equipment list by
// class and date, the clicks that change CurrentUnit, the statistics panel,
// the selected-unit box, Set and the number fields, the recent units and
// the double click that is Set and DONE.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// These are positions in UnitPickerDialog. A class radio sits at FirstClassRadio plus its class
// number, so the 18 radios fill 3 to 20 and the equipment list follows at 21.
enum { SetButton = 2, FirstClassRadio = 3, EquipmentList = 21, SelectedBox = 22, EquipmentField = 23,
       TransportField = 24, CountryField = 25, CountryList = 26, AuxField = 27, AllUnits = 28, ByDate = 29,
       RecentRadio = 30 };

// The picker works on global tables, dialog objects and texts, so the fixture puts them back to a
// known state before each test. The main screen's dialog is not among them, and a test that
// changes its radios restores them itself.
class UnitPickerTest : public ::testing::Test {
protected:
    MemoryScreen display;
    // Member initialisers run in declaration order, so display must stay declared above canvas.
    BITMAP *canvas = display.bitmap;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        clear_to_color(canvas, 1);
        mouse_b = 0;
        // Zeroing the whole table matters because addRecord fills only the name, the class and the
        // dates. The statistics test expects the other values to read 0.
        memset(EquipmentTable, 0, sizeof EquipmentTable);
        equipmentCount = 0;
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        CurrentUnit = UnitToPlace{};
        UnitChoiceText = UnitChoiceTexts{"0", "0", "0", "0"};
        // For both lists d1 is the selected row and d2 the first row shown.
        UnitPickerDialog[EquipmentList].d1 = 0;
        UnitPickerDialog[EquipmentList].d2 = 0;
        UnitPickerDialog[CountryList].d1 = 0;
        UnitPickerDialog[CountryList].d2 = 0;
        // chooseClass leaves this radio alone, so a test that chose the recent units would
        // otherwise pass that choice on to the next one.
        UnitPickerDialog[RecentRadio].flags &= ~D_SELECTED;
        RecentUnits.count = 0;
    }
    void TearDown() override
    {
    }
};

// Appends a record and returns it for further filling. Its equipment number is the count before
// the call, so the order of calls fixes the numbers that the tests expect. The caller must stay
// within the table's capacity.
EquipmentRecord &addRecord(const char *name, int unitClass, int month, int year, int endYear)
{
    EquipmentRecord &r = EquipmentTable[equipmentCount++];
    snprintf(r.name, sizeof r.name, "%s", name);
    // The record keeps class, months and two-digit years in single bytes, hence the casts.
    r.unitClass = static_cast<uint8_t>(unitClass);
    r.availMonth = static_cast<uint8_t>(month);
    r.availYear = static_cast<uint8_t>(year);
    r.endYear = static_cast<uint8_t>(endYear);
    return r;
}

// The number after each line is the record's equipment number, which the expected lists and clicks
// use directly. Add new records at the end so that the existing numbers stay valid.
void fillSmallTable()
{
    addRecord("Rifles 39", ClassInfantry, 1, 39, 45);         // 0
    addRecord("Tank May 40", ClassTank, 5, 40, 45);           // 1
    addRecord("Tank Jul 40", ClassTank, 7, 40, 45);           // 2
    addRecord("Tank to 43", ClassTank, 1, 39, 43);            // 3
    addRecord("Rifles 40", ClassInfantry, 1, 40, 45);         // 4
    addRecord("Lorry", ClassLandTransport, 1, 30, 50);        // 5
    addRecord("Glider", ClassAirTransport, 1, 30, 50);        // 6
    addRecord("Barge 42", ClassSeaTransport, 3, 42, 45);      // 7
    addRecord("Fighter", ClassFighter, 1, 38, 45);            // 8
    addRecord("Dive Bomber", ClassTacticalBomber, 1, 38, 45); // 9
}

// Selects one object of the range and deselects the rest by setting flags alone, without sending a
// message. A chosen value outside the range, such as -1, leaves the whole range deselected.
void chooseRadio(int chosen, int first, int last)
{
    for (int i = first; i <= last; i++) {
        if (i == chosen)
            UnitPickerDialog[i].flags |= D_SELECTED;
        else
            UnitPickerDialog[i].flags &= ~D_SELECTED;
    }
}

// Sets two independent radio groups, the class and the pair AllUnits and ByDate. The list itself
// is rebuilt when its getter is next asked for the size.
void chooseClass(int unitClass, bool allUnits)
{
    chooseRadio(FirstClassRadio + unitClass, FirstClassRadio, FirstClassRadio + UnitClassCount - 1);
    chooseRadio(allUnits ? AllUnits : ByDate, AllUnits, ByDate);
}

void setScenarioDate(int month, int year)
{
    ScenarioImage[HeaderScenarioMonth] = static_cast<uint8_t>(month);
    ScenarioImage[HeaderScenarioYear] = static_cast<uint8_t>(year);
}

// Asking the getter for index -1 is the Allegro way to get a list's size. Here it also refills
// UnitPickerList from the radios and the date, so it has to come before the entries are read.
std::vector<int> listedEquipment()
{
    // Starting at -1 leaves the loop below with nothing to do if the getter never writes a size.
    int size = -1;
    EXPECT_EQ(EquipmentListGetter(-1, &size), nullptr);
    std::vector<int> listed;
    for (int i = 0; i < size; i++) {
        listed.push_back(UnitPickerList.entries[i].equipment);
        EXPECT_STREQ(EquipmentListGetter(i, nullptr), UnitPickerList.entries[i].text);
    }
    return listed;
}

// A click on a visible row of a list, the mouse button already up so the
// stock tracking loop returns at once.
void clickRow(int object, int row)
{
    // The row counts from the start of the list, not from the top of the box, so it must be one
    // that the current scroll position shows.
    DIALOG *list = &UnitPickerDialog[object];
    mouse_x = list->x + 5;
    // The 2 skips the frame, and the 1 moves the pointer inside the row. With the list at y 28, no
    // scrolling and text 8 high, row 4 gives 28 + 2 + 32 + 1 = 63.
    mouse_y = list->y + 2 + (row - list->d2) * text_height(font) + 1;
    mouse_b = 0;
    list->proc(MSG_CLICK, list, 0);
}

// The recent radio belongs to the same group as the classes but lies outside their run of indexes,
// so the classes are cleared with -1 and this one is set separately.
void chooseRecent()
{
    chooseRadio(-1, FirstClassRadio, FirstClassRadio + UnitClassCount - 1);
    UnitPickerDialog[RecentRadio].flags |= D_SELECTED;
}

// The third value stays 0; a test that wants an auxiliary transport sets it on the stored unit
// afterwards.
RecentUnit recentUnit(int equipment, int transport, int country, int category)
{
    return RecentUnit{int16_t(equipment), int16_t(transport), 0, uint8_t(country), int8_t(category)};
}

// The size query comes first because it builds the rows that the later calls return.
std::vector<std::string> listedTexts()
{
    int size = -1;
    EquipmentListGetter(-1, &size);
    std::vector<std::string> texts;
    for (int i = 0; i < size; i++)
        texts.push_back(EquipmentListGetter(i, nullptr));
    return texts;
}

// True when the text, drawn at (x, y) in those colours, is what the canvas shows there.
bool shows(BITMAP *canvas, int x, int y, const char *text, int fg, int bg)
{
    const int w = text_length(font, text), h = text_height(font);
    // An empty text has width 0, so the width is raised to 1 to get a valid bitmap.
    BITMAP *expected = create_bitmap(w > 0 ? w : 1, h);
    // The expected picture starts as a copy of the canvas, and the text is then drawn over it. If
    // that changes no pixel, the canvas already held the text. With an opaque background colour,
    // the gaps between the strokes are checked too.
    blit(canvas, expected, x, y, 0, 0, w, h);
    textout_ex(expected, font, text, 0, 0, fg, bg);
    bool same = true;
    for (int py = 0; py < h && same; py++)
        for (int px = 0; px < w && same; px++)
            same = getpixel(expected, px, py) == getpixel(canvas, x + px, y + py);
    destroy_bitmap(expected);
    return same;
}

}  // namespace

// By date, a unit is listed from its first month until January of the year after its end year. The
// tank ending in 43 is therefore still there in 1/44 and gone in 2/44, while those ending in 45
// remain.
TEST_F(UnitPickerTest, ListFollowsClassAndScenarioDate)
{
    fillSmallTable();
    struct Case {
        int unitClass;
        bool allUnits;
        int month, year;
        std::vector<int> expected;
    };
    // The numbers are equipment numbers from fillSmallTable. For a transport class the leading 0
    // is the "None" entry, not record 0, which is an infantry unit. The barge starts in 3/42, so
    // in 6/40 the sea transports hold "None" alone.
    const Case cases[] = {
        {ClassTank, false, 6, 40, {1, 3}},          // May 40 is in, July 40 not yet
        {ClassTank, false, 7, 40, {1, 2, 3}},
        {ClassTank, false, 1, 44, {1, 2, 3}},       // a record ending in 43 lasts to January 44
        {ClassTank, false, 2, 44, {1, 2}},
        {ClassTank, false, 4, 38, {}},
        {ClassTank, true, 4, 38, {1, 2, 3}},        // "All Units" ignores every date
        {ClassInfantry, true, 0, 0, {0, 4}},        // no "None" for a fighting class
        {ClassLandTransport, false, 6, 40, {0, 5}}, // "None" first for the transports
        {ClassAirTransport, true, 0, 0, {0, 6}},
        {ClassSeaTransport, false, 6, 40, {0}},
        {ClassAircraftCarrier, true, 0, 0, {}},
    };
    for (const Case &c : cases) {
        chooseClass(c.unitClass, c.allUnits);
        setScenarioDate(c.month, c.year);
        EXPECT_EQ(listedEquipment(), c.expected) << "class " << c.unitClass << " date " << c.month << "/" << c.year;
        // PickerClass is compared after the listing because nothing in this loop sets it directly.
        EXPECT_EQ(PickerClass, c.unitClass);
    }
    chooseClass(ClassLandTransport, true);
    // Called only to rebuild the list for the class just chosen; the texts are read from it next.
    listedEquipment();
    // Entry 0 carries equipment 0 but must not show the name of record 0, "Rifles 39".
    EXPECT_STREQ(EquipmentListGetter(0, nullptr), "None");
    EXPECT_STREQ(EquipmentListGetter(1, nullptr), "Lorry");
}

TEST_F(UnitPickerTest, ListHoldsEveryRecordOfTheLargestFile)
{
    for (int e = 0; e < MaxEquipment; e++)
        addRecord("Lorry", ClassLandTransport, 1, 30, 50);
    chooseClass(ClassLandTransport, true);
    std::vector<int> listed = listedEquipment();
    // A transport class is the widest case, since "None" takes one entry on top of those for the
    // records. The assertion stops the test before it indexes a list that is too short.
    ASSERT_EQ(listed.size(), size_t(MaxPickerEntries));
    EXPECT_EQ(listed.front(), 0);
    // Entries 0 and 1 both carry equipment 0: the first is "None", the second is record 0, which
    // is a real lorry here.
    EXPECT_EQ(listed[1], 0);
    EXPECT_EQ(listed.back(), MaxEquipment - 1);

    // A count beyond the table's capacity reads no further than the table.
    equipmentCount = 100000;
    EXPECT_EQ(listedEquipment().size(), size_t(MaxPickerEntries));
}

TEST_F(UnitPickerTest, ClickInTheListSetsTheFieldOfTheClass)
{
    fillSmallTable();
    setScenarioDate(6, 40);
    struct Case {
        int unitClass;
        int row;
        int equipment, transport, auxTransport;
    };
    const Case cases[] = {
        {ClassTank, 1, 3, 77, 77},            // the second tank listed, record 3
        {ClassLandTransport, 1, 77, 5, 77},
        {ClassLandTransport, 0, 77, 0, 77},   // "None"
        {ClassAirTransport, 1, 77, 77, 6},    // the auxiliary transport, not the transport
        {ClassSeaTransport, 0, 77, 77, 0},
    };
    for (const Case &c : cases) {
        // 77 is no record of the small table, so a field that still holds it afterwards was not
        // touched by the click.
        CurrentUnit.equipment = CurrentUnit.transport = CurrentUnit.auxTransport = 77;
        chooseClass(c.unitClass, false);
        // For tanks in 6/40 the list is records 1 and 3, so row 1 must store 3: the record number,
        // not the row number.
        clickRow(EquipmentList, c.row);
        EXPECT_EQ(UnitPickerDialog[EquipmentList].d1, c.row);
        EXPECT_EQ(CurrentUnit.equipment, c.equipment) << "class " << c.unitClass;
        EXPECT_EQ(CurrentUnit.transport, c.transport) << "class " << c.unitClass;
        EXPECT_EQ(CurrentUnit.auxTransport, c.auxTransport) << "class " << c.unitClass;
    }
    // An empty list: the click changes nothing and draws no panel.
    clear_to_color(canvas, 1);
    chooseClass(ClassAircraftCarrier, true);
    UnitPickerDialog[EquipmentList].d1 = -1;
    CurrentUnit.equipment = 77;
    clickRow(EquipmentList, 0);
    EXPECT_EQ(CurrentUnit.equipment, 77);
    // This point lies inside the statistics panel but below its last text line, so it would have
    // the panel's colour 33 had the panel been drawn.
    EXPECT_EQ(getpixel(canvas, 200, 458), 1);
}

// Each panel is drawn a second time by hand on a separate bitmap and compared pixel by pixel,
// which checks the wording, the padding, the colours and the position together.
TEST_F(UnitPickerTest, StatisticsPanelShowsTheRecord)
{
    fillSmallTable();
    EquipmentRecord &bomber = EquipmentTable[9];
    bomber.hardAttack = 7, bomber.softAttack = 12, bomber.airAttack = 3, bomber.navalAttack = 5;
    bomber.groundDefence = 4, bomber.closeDefence = 2, bomber.airDefence = 9;
    bomber.initiative = 6, bomber.range = 1, bomber.spotting = 2;
    bomber.fuel = 60, bomber.ammo = 8, bomber.cost = 220, bomber.movement = 10, bomber.movementType = 6;
    // With role 0 the fighter shows no role text. The bomber's role is 0 as well, from the cleared
    // table, yet its line reads "Fighter/Bomber", so the role value alone does not decide the
    // text.
    EquipmentTable[8].bomberRole = 0;
    struct Case {
        int equipment;
        std::vector<std::string> lines;
    };
    // Equipment 600 has no record in the small table, so its number is still shown but the name is
    // blank and the values are zeros. The name is padded with spaces, which matter to the
    // comparison.
    const Case cases[] = {
        {9,
         {"Unit: #  9 Dive Bomber     ", "HA: 7  SA:12  AA: 3 NA: 5", "GD: 4  CD: 2  AD: 9", "INI: 6  RNG: 1  SPT: 2",
          "FUEL:60  AMMO: 8  COST:220", "MOV:10(6) Fighter/Bomber", "Avail:01/38"}},
        {8,
         {"Unit: #  8 Fighter         ", "HA: 0  SA: 0  AA: 0 NA: 0", "GD: 0  CD: 0  AD: 0", "INI: 0  RNG: 0  SPT: 0",
          "FUEL: 0  AMMO: 0  COST: 0", "MOV: 0(0) ", "Avail:01/38"}},
        {600,
         {"Unit: #600                 ", "HA: 0  SA: 0  AA: 0 NA: 0", "GD: 0  CD: 0  AD: 0", "INI: 0  RNG: 0  SPT: 0",
          "FUEL: 0  AMMO: 0  COST: 0", "MOV: 0(0) ", "Avail:00/00"}},
    };
    for (const Case &c : cases) {
        clear_to_color(canvas, 1);
        DrawUnitStats(c.equipment);
        BITMAP *expected = create_bitmap(640, 480);
        clear_to_color(expected, 1);
        // The text has a transparent background (-1), so the filled rectangle must come first.
        // Seven lines, 15 pixels apart, start at y 360 and end with one at 450.
        rectfill(expected, 195, 360, 415, 460, 33);
        for (size_t i = 0; i < c.lines.size(); i++)
            textout_ex(expected, font, c.lines[i].c_str(), 195, 360 + 15 * int(i), 14, -1);
        int differences = 0;
        // The compared area reaches a little past the panel on each side, so drawing that spills
        // over its edges counts as a difference too.
        for (int y = 350; y < 470; y++)
            for (int x = 185; x < 425; x++)
                differences += getpixel(expected, x, y) != getpixel(canvas, x, y);
        destroy_bitmap(expected);
        EXPECT_EQ(differences, 0) << "equipment " << c.equipment;
    }
}

// A selected row number means another unit once the class changes, so a click on a class radio
// must drop both the selection and the scroll position.
TEST_F(UnitPickerTest, ClassRadioEmptiesTheListSelection)
{
    fillSmallTable();
    UnitPickerDialog[EquipmentList].d1 = 2;
    UnitPickerDialog[EquipmentList].d2 = 1;
    DIALOG *tankRadio = &UnitPickerDialog[FirstClassRadio + ClassTank];
    tankRadio->proc(MSG_CLICK, tankRadio, 0);
    EXPECT_EQ(UnitPickerDialog[EquipmentList].d1, -1);
    EXPECT_EQ(UnitPickerDialog[EquipmentList].d2, 0);
}

// The stock list's start message would select entry 0 of a list with
// nothing selected and scroll back to the selection; the picker keeps both
// as they were left, unless the list has become shorter meanwhile.
TEST_F(UnitPickerTest, OpeningKeepsListSelectionsAndScrollPositions)
{
    for (int e = 0; e < 60; e++)
        addRecord("Tank", ClassTank, 1, 39, 45);
    chooseClass(ClassTank, true);
    DIALOG *list = &UnitPickerDialog[EquipmentList];
    // The box is 302 high, and the frame takes 4 of that: 298 / 8 gives 37 full rows. The last
    // case below depends on this number.
    const int rows = (list->h - 4) / text_height(font);
    ASSERT_EQ(rows, 37);
    struct Case {
        const char *what;
        int selection, scroll;
        int keptSelection, keptScroll;
    };
    // With 60 entries, row 50 is still valid and is kept even though it is out of sight. Row 70 no
    // longer exists and becomes -1, and scroll 40 is cut to 60 - 37 = 23, the last position that
    // fills the box.
    const Case cases[] = {
        {"nothing selected after a class radio", -1, 0, -1, 0},
        {"scrolled away below the selection", 2, 20, 2, 20},
        {"selection below the shown rows", 50, 0, 50, 0},
        {"selection and scroll beyond a shorter list", 70, 40, -1, 60 - rows},
    };
    for (const Case &c : cases) {
        list->d1 = c.selection;
        list->d2 = c.scroll;
        list->proc(MSG_START, list, 0);
        EXPECT_EQ(list->d1, c.keptSelection) << c.what;
        EXPECT_EQ(list->d2, c.keptScroll) << c.what;
    }
    DIALOG *countries = &UnitPickerDialog[CountryList];
    countries->d1 = 8;
    countries->proc(MSG_START, countries, 0);
    EXPECT_EQ(countries->d1, 8);
    EXPECT_EQ(countries->d2, 0);
}

TEST_F(UnitPickerTest, CountryClickChangesTheUnitAndSetShowsItsName)
{
    fillSmallTable();
    CurrentUnit.equipment = 1;
    CurrentUnit.transport = 5;
    // Countries are listed in the order of their codes, so row 8 is country 8.
    clickRow(CountryList, 8);
    EXPECT_EQ(CurrentUnit.country, 8);
    // The click changes CurrentUnit at once, but the choice texts stay as they were until Set
    // copies the unit into them.
    EXPECT_STREQ(UnitChoiceText.countryText, "0");

    DIALOG *box = &UnitPickerDialog[SelectedBox];
    box->proc(MSG_DRAW, box, 0);
    EXPECT_TRUE(shows(canvas, 424, 32, "Selected Unit", 15, 0));
    // equipmentText is still "0" here, which would name "Rifles 39". The box therefore takes the
    // equipment and the transport from CurrentUnit, and only the country from its text.
    EXPECT_TRUE(shows(canvas, 424, 44, "Tank May 40", 15, 0));
    EXPECT_TRUE(shows(canvas, 424, 80, "Lorry", 15, 0));
    EXPECT_TRUE(shows(canvas, 424, 116, "None", 15, 0));  // the box names the country of countryText

    CurrentUnit.auxTransport = 6;
    DIALOG *set = &UnitPickerDialog[SetButton];
    set->proc(MSG_CLICK, set, 0);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "1");
    EXPECT_STREQ(UnitChoiceText.transportText, "5");
    EXPECT_STREQ(UnitChoiceText.countryText, "8");
    EXPECT_STREQ(UnitChoiceText.auxTransportText, "6");
    // Set must not stay pressed after it has done its work.
    EXPECT_EQ(set->flags & D_SELECTED, 0);
    box->proc(MSG_DRAW, box, 0);
    EXPECT_TRUE(shows(canvas, 424, 116, "Germany", 15, 0));

    // A country code from a scenario file outside the table names nothing.
    snprintf(UnitChoiceText.countryText, ChoiceTextSize, "%d", 99);
    box->proc(MSG_DRAW, box, 0);
    // Seven blanks in the box's own colour cover the width of "Germany", so this also proves that
    // the name drawn before is gone.
    EXPECT_TRUE(shows(canvas, 424, 116, "       ", 38, 38));
}

// The selected row of either list reads white on a colour of its own, with
// the focus on the list or not; the other rows keep the list's colours.
TEST_F(UnitPickerTest, SelectedRowsAreWhiteOnTheirOwnColour)
{
    fillSmallTable();
    chooseClass(ClassTank, true);
    for (int flags : {0, int(D_GOTFOCUS)}) {
        DIALOG *countries = &UnitPickerDialog[CountryList];
        // Both the selection and the scroll are set, so the selected country has to appear on the
        // seventh visible row: 8 - 2 = 6 rows below the first.
        countries->d1 = 8;
        countries->d2 = 2;
        countries->flags = flags;
        countries->proc(MSG_DRAW, countries, 0);
        const int rowY = countries->y + 2 + (8 - 2) * text_height(font), x = countries->x + 10;
        EXPECT_TRUE(shows(canvas, x, rowY, "Germany", 15, 1)) << flags;
        EXPECT_TRUE(shows(canvas, x, rowY - text_height(font), "France", 15, 38)) << flags;
        // This pixel is left of the text, so the highlight has to fill the row from its edge and
        // not just lie behind the letters.
        EXPECT_EQ(getpixel(canvas, countries->x + 2, rowY), 1) << flags;

        DIALOG *list = &UnitPickerDialog[EquipmentList];
        list->d1 = 1;
        list->d2 = 0;
        list->flags = flags;
        list->proc(MSG_DRAW, list, 0);
        // All tanks are listed as records 1, 2 and 3, so entry 1 is "Tank Jul 40".
        EXPECT_TRUE(shows(canvas, list->x + 10, list->y + 2 + text_height(font),
                          UnitPickerList.entries[1].text, 15, 1)) << flags;
    }
}

// Set copies the numbers as they are, with no range check. The smallest int needs 11 characters
// and a terminator, so this also shows that the texts have room for the longest value.
TEST_F(UnitPickerTest, SetFromTheKeyboardCopiesTheUnitToo)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    CurrentUnit = UnitToPlace{-3, 2000000000, -2147483647 - 1, 300, 0, 0, 0, 0};
    DIALOG *set = &UnitPickerDialog[SetButton];
    set->proc(MSG_KEY, set, 0);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "-3");
    EXPECT_STREQ(UnitChoiceText.transportText, "2000000000");
    EXPECT_STREQ(UnitChoiceText.countryText, "300");
    EXPECT_STREQ(UnitChoiceText.auxTransportText, "-2147483648");
    EXPECT_EQ(set->flags & D_SELECTED, 0);
}

TEST_F(UnitPickerTest, NumberFieldsShowTheChoiceTextsAndTakeNoTyping)
{
    const struct { int object; char *text; } fields[] = {
        {EquipmentField, UnitChoiceText.equipmentText},
        {TransportField, UnitChoiceText.transportText},
        {CountryField, UnitChoiceText.countryText},
        {AuxField, UnitChoiceText.auxTransportText},
    };
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, "123");
    for (const auto &f : fields) {
        DIALOG *d = &UnitPickerDialog[f.object];
        // The pointer is cleared first, so the check below shows that the start message itself
        // connects the field to its text.
        d->dp = nullptr;
        d->proc(MSG_START, d, 0);
        EXPECT_EQ(d->dp, f.text) << f.object;
        // For an Allegro edit field d1 is the maximum length. A limit of 0 refuses new characters,
        // while Backspace can still remove existing ones, as the end of this test shows.
        EXPECT_EQ(d->d1, 0);
    }
    DIALOG *field = &UnitPickerDialog[EquipmentField];
    field->proc(MSG_UCHAR, field, '4');
    EXPECT_STREQ(UnitChoiceText.equipmentText, "123");
    // Allegro passes a key with its scancode in the high byte and the character in the low byte.
    field->proc(MSG_CHAR, field, KEY_BACKSPACE << 8);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "12");
}

TEST_F(UnitPickerTest, CountryNamesByCode)
{
    int size = 0;
    EXPECT_EQ(CountryListGetter(-1, &size), nullptr);
    EXPECT_EQ(size, CountryCount);
    // Codes just outside the table, -1 and 25, give an empty string and not a null pointer, so
    // callers can print the result without a check.
    const struct { int code; const char *name; } names[] = {
        {0, "None"}, {1, "Austria"}, {4, "Holland"}, {8, "Germany"}, {10, "United States"}, {13, "Italy"},
        {18, "Rumania"}, {20, "Soviet Union"}, {23, "United Kingdom"}, {24, "Yugoslavia"}, {-1, ""}, {25, ""},
    };
    for (const auto &n : names) {
        EXPECT_STREQ(countryName(n.code), n.name);
        // Only valid codes go to the list getter, because for it -1 is the question for the size.
        if (n.code >= 0 && n.code < CountryCount) {
            EXPECT_STREQ(CountryListGetter(n.code, nullptr), n.name);
        }
    }
}

TEST_F(UnitPickerTest, TableHoldsTheObjectsInTheirPlaces)
{
    // An Allegro dialog ends at the object whose procedure is null, so UnitPickerObjects has to
    // match the position of that end marker.
    ASSERT_EQ(UnitPickerDialog[UnitPickerObjects].proc, nullptr);
    const char *labels[UnitClassCount] = {"Infantry", "Tank", "Recon", "Anti-Tank", "Artillery", "Anti-Aircraft",
                                          "Air Defense", "Fortification", "Fighter", "Tactical Bomber",
                                          "Level Bomber", "Submarine", "Destroyer", "Capital Ship",
                                          "Aircraft Carrier", "Land Transport", "Air Transport", "Sea Transport"};
    for (int k = 0; k < UnitClassCount; k++) {
        const DIALOG &radio = UnitPickerDialog[FirstClassRadio + k];
        EXPECT_EQ(radio.proc, PickerRadioProc);
        EXPECT_EQ(radio.x, 5);
        // The radios stand 20 pixels apart, from y 20 for the first class to 20 + 20 * 17 = 360
        // for the last.
        EXPECT_EQ(radio.y, 20 + 20 * k);
        EXPECT_EQ(radio.d1, 1);
        EXPECT_STREQ(static_cast<const char *>(radio.dp), labels[k]);
    }
    // A d1 of -99 means that the value is not compared. It marks the two lists, whose d1 is the
    // current selection and not part of the layout.
    struct Row { int object; int x, y, w, h, fg, bg, key, d1; };
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 33, 0, 0},         {1, 590, 28, 45, 15, 15, 38, 0, 0},
        {2, 590, 48, 45, 15, 15, 38, 0, 0},   {21, 205, 28, 180, 302, 15, 38, 0, -99},
        {22, 420, 28, 140, 145, 15, 38, 0, 0}, {23, 430, 56, 36, 15, 4, 14, 4, 0},
        {24, 430, 92, 36, 15, 4, 14, 4, 0},   {25, 430, 128, 36, 15, 4, 14, 4, 0},
        {26, 420, 188, 140, 220, 15, 38, 3, -99}, {27, 430, 153, 36, 15, 4, 14, 3, 0},
        {28, 205, 340, 10, 10, 15, 33, 0, 100}, {29, 300, 340, 10, 10, 15, 33, 0, 100},
    };
    for (const Row &r : rows) {
        const DIALOG &d = UnitPickerDialog[r.object];
        EXPECT_EQ(d.x, r.x) << r.object;
        EXPECT_EQ(d.y, r.y) << r.object;
        EXPECT_EQ(d.w, r.w) << r.object;
        EXPECT_EQ(d.h, r.h) << r.object;
        EXPECT_EQ(d.fg, r.fg) << r.object;
        EXPECT_EQ(d.bg, r.bg) << r.object;
        EXPECT_EQ(d.key, r.key) << r.object;
        if (r.d1 != -99) {
            EXPECT_EQ(d.d1, r.d1) << r.object;
        }
    }
    EXPECT_EQ(UnitPickerDialog[0].proc, d_clear_proc);
    EXPECT_EQ(UnitPickerDialog[1].proc, d_button_proc);
    // D_EXIT makes the stock button close the dialog, so DONE needs no procedure of its own.
    EXPECT_EQ(UnitPickerDialog[1].flags, D_EXIT);
    EXPECT_STREQ(static_cast<const char *>(UnitPickerDialog[1].dp), "DONE");
    EXPECT_EQ(UnitPickerDialog[2].proc, SetButtonProc);
    EXPECT_EQ(UnitPickerDialog[21].dp, reinterpret_cast<void *>(EquipmentListGetter));
    EXPECT_EQ(UnitPickerDialog[26].dp, reinterpret_cast<void *>(CountryListGetter));
    const DIALOG &recent = UnitPickerDialog[RecentRadio];
    EXPECT_EQ(recent.proc, PickerRadioProc);
    EXPECT_EQ(recent.x, 5);
    EXPECT_EQ(recent.y, 2);
    EXPECT_EQ(recent.d1, 1);  // the classes' group
    EXPECT_STREQ(static_cast<const char *>(recent.dp), "Recent");
    EXPECT_STREQ(static_cast<const char *>(UnitPickerDialog[28].dp), "All Units");
    EXPECT_STREQ(static_cast<const char *>(UnitPickerDialog[29].dp), "By Date");
}

// "Recent" lists each recent unit in rows of its own: the equipment, its
// transport when it has one, its country (and the category of an auxiliary
// or allied unit). A click on any of them makes the unit the one to place
// as Set would, with its country chosen and its category on the main
// screen, and selects all its rows.
TEST_F(UnitPickerTest, RecentListsTheUnitsAndAClickChoosesOneAsSetDoes)
{
    fillSmallTable();
    // Three units become seven rows: 0 to 2 for the tank with its lorry, 3 and 4 for the fighter,
    // 5 and 6 for the last one. A core unit shows no category after its country.
    RecentUnits.units[0] = recentUnit(1, 5, 8, CategoryCore);
    RecentUnits.units[1] = recentUnit(8, 0, 23, CategoryAux);
    // Neither equipment 600 nor country 99 has a name, so their rows fall back to the numbers.
    RecentUnits.units[2] = recentUnit(600, 0, 99, CategoryAllied);
    // The auxiliary transport gets no row of its own, but a click on the unit must still bring it
    // along.
    RecentUnits.units[1].auxTransport = 6;
    RecentUnits.count = 3;
    chooseRecent();
    EXPECT_EQ(listedTexts(), (std::vector<std::string>{"Tank May 40", "  Lorry", "  Germany", "Fighter",
                                                       "  United Kingdom, Aux", "#600", "  Country 99, Allied"}));

    // Core is selected beforehand so that the click has a radio to switch off as well as one to
    // switch on.
    MainDialog[ObjCoreRadio].flags |= D_SELECTED;
    // Row 4 is the fighter's country row, not its name, and still has to choose the whole unit.
    clickRow(EquipmentList, 4);
    EXPECT_EQ(CurrentUnit.equipment, 8);
    EXPECT_EQ(CurrentUnit.transport, 0);
    EXPECT_EQ(CurrentUnit.auxTransport, 6);
    EXPECT_EQ(CurrentUnit.country, 23);
    EXPECT_EQ(CurrentUnit.category, CategoryAux);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "8");
    EXPECT_STREQ(UnitChoiceText.transportText, "0");
    EXPECT_STREQ(UnitChoiceText.countryText, "23");
    EXPECT_STREQ(UnitChoiceText.auxTransportText, "6");
    EXPECT_EQ(UnitPickerDialog[CountryList].d1, 23);
    EXPECT_FALSE(MainDialog[ObjCoreRadio].flags & D_SELECTED);
    EXPECT_TRUE(MainDialog[ObjAuxRadio].flags & D_SELECTED);
    EXPECT_FALSE(MainDialog[ObjAlliedRadio].flags & D_SELECTED);

    DIALOG *list = &UnitPickerDialog[EquipmentList];
    list->proc(MSG_DRAW, list, 0);
    const int rowHeight = text_height(font), textX = list->x + 10;
    // Rows 3 and 4 both belong to the chosen unit and are highlighted together; row 2 belongs to
    // the tank and keeps the plain background.
    EXPECT_TRUE(shows(canvas, textX, list->y + 2 + 3 * rowHeight, "Fighter", 15, 1));
    EXPECT_TRUE(shows(canvas, textX, list->y + 2 + 4 * rowHeight, "  United Kingdom, Aux", 15, 1));
    EXPECT_TRUE(shows(canvas, textX, list->y + 2 + 2 * rowHeight, "  Germany", 15, 38));

    // A country code outside the table is no country of the list.
    clickRow(EquipmentList, 5);
    EXPECT_EQ(CurrentUnit.country, 99);
    // The unit takes country 99 as stored, while the country list keeps its earlier selection
    // because it has no row for that code.
    EXPECT_EQ(UnitPickerDialog[CountryList].d1, 23);
    EXPECT_TRUE(MainDialog[ObjAlliedRadio].flags & D_SELECTED);
    // SetUp does not reset the main screen, so the category radios are put back to core by hand.
    MainDialog[ObjAlliedRadio].flags &= ~D_SELECTED;
    MainDialog[ObjCoreRadio].flags |= D_SELECTED;

    // With none, the list is empty and a click changes nothing.
    RecentUnits.count = 0;
    CurrentUnit.equipment = 77;
    list->d1 = -1;
    clickRow(EquipmentList, 0);
    EXPECT_EQ(CurrentUnit.equipment, 77);
}

// A double click on an entry of the middle list, of a class or of the
// recent units, is Set and DONE together; one below the last entry, or on
// the scroll bar, is not.
TEST_F(UnitPickerTest, DoubleClickOnAUnitIsSetAndDone)
{
    fillSmallTable();
    DIALOG *list = &UnitPickerDialog[EquipmentList];
    chooseClass(ClassTank, true);
    CurrentUnit.country = 13;
    // The single click selects the row first, and the double click then acts on it, so row 1 of
    // the tanks, record 2, is the unit to be set.
    clickRow(EquipmentList, 1);
    EXPECT_EQ(list->proc(MSG_DCLICK, list, 0), D_CLOSE);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "2");
    EXPECT_STREQ(UnitChoiceText.countryText, "13");

    // With the text back at "0", a copy made by mistake in the next step would show.
    snprintf(UnitChoiceText.equipmentText, ChoiceTextSize, "0");
    // Row 10 lies inside the box, but only three tanks are listed. The double click must neither
    // set the earlier selection nor close the dialog.
    mouse_y = list->y + 2 + 10 * text_height(font) + 1;  // no entry there
    EXPECT_EQ(list->proc(MSG_DCLICK, list, 0), D_O_K);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "0");

    RecentUnits.units[0] = recentUnit(9, 0, 8, CategoryCore);
    RecentUnits.count = 1;
    chooseRecent();
    // Row 1 is the country row of the only recent unit, so a double click on a secondary row
    // counts as one on the unit.
    clickRow(EquipmentList, 1);
    EXPECT_EQ(list->proc(MSG_DCLICK, list, 0), D_CLOSE);
    EXPECT_STREQ(UnitChoiceText.equipmentText, "9");

    // A list longer than the box has a scroll bar at its right edge.
    for (int e = 0; e < 60; e++)
        addRecord("Tank", ClassTank, 1, 39, 45);
    chooseClass(ClassTank, true);
    clickRow(EquipmentList, 4);
    mouse_x = list->x + list->w - 5;
    EXPECT_EQ(list->proc(MSG_DCLICK, list, 0), D_O_K);
    // Choosing a recent unit touches the category radios of the main screen, which the fixture
    // does not reset, so core is left selected.
    MainDialog[ObjCoreRadio].flags |= D_SELECTED;
}
