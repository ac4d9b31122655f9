// The scenario at a glance: the problems list (F7) and the units list (F8)
// driven through their procedures (keys wherever the pointer is, clicks,
// Enter, the detail under the list, the filters), what Go and Pick do on the
// main screen, and the count of problems SAVE adds.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

enum { Tank = 1, Fighter = 2, Truck = 3 };
enum { Germany = 8, Italy = 13 };

void setEquipment(int index, const char *name, int unitClass, int layer)
{
    EquipmentRecord record{};
    snprintf(record.name, sizeof record.name, "%s", name);
    record.unitClass = uint8_t(unitClass);
    record.layer = uint8_t(layer);
    record.availMonth = 1;
    record.availYear = 39;
    record.endYear = 45;
    EquipmentTable[index] = record;
}

int addUnit(int equipment, int category, int x, int y, int strength)
{
    UnitSlot slot{};
    slot.equipment = int16_t(equipment);
    slot.country = Germany;
    slot.category = category;
    slot.x = int16_t(x);
    slot.y = int16_t(y);
    slot.strength = uint8_t(strength);
    int index = appendUnit(slot);
    (equipmentAt(equipment).layer ? cellAt(x, y).airUnit : cellAt(x, y).groundUnit) = int16_t(index);
    return index;
}

// What the stand-in for the dialog loop does: the selection it leaves and
// the object it ends with.
int selectedRow = 0, closingObject = -1;
DIALOG *dialogRun = nullptr;
int runListDialog(DIALOG *dialog, int focus)
{
    dialogRun = dialog;
    dialog[focus].d1 = selectedRow;
    return closingObject;
}

int listKey(DIALOG &list, int message, int scancode, int ascii = 0)
{
    return list.proc(message, &list, scancode << 8 | ascii);
}

const char *const FirstProblem = "unit 0 at 2,2: strength 0 outside the 1 to 15 the strength tool keeps";
const char *const SecondProblem = "unit 1 at 15,9: strength 20 outside the 1 to 15 the strength tool keeps";
const char *const ThirdProblem = "hex 3,4: tile 99 outside the 4 tiles";

class ScenarioLists : public ::testing::Test {
protected:
    MemoryScreen display;

    // A 20 x 12 map of tile 0 and three findings: a core tank at 2,2 of
    // strength 0, an allied fighter at 15,9 of strength 20 (air) and tile 99
    // at 3,4; besides them an auxiliary truck at 5,5 of strength 7.
    void SetUp() override
    {
        for (int i = 0; i < MaxEquipment; i++)
            EquipmentTable[i] = EquipmentRecord{};
        setEquipment(Tank, "Tiger", ClassTank, 0);
        setEquipment(Fighter, "Falke", ClassFighter, 1);
        setEquipment(Truck, "Opel", ClassLandTransport, 0);
        equipmentCount = 4;
        tileCount = 4;
        hexNameCount = 1;
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        memset(ResourceBlock, 0, sizeof ResourceBlock);
        ScenarioImage[HeaderCountries] = Germany;
        ScenarioImage[HeaderMaxCoreUnits] = ScenarioImage[HeaderMaxAuxUnits] = ScenarioImage[HeaderMaxAlliedUnits] = 9;
        ScenarioImage[HeaderScenarioMonth] = 5;
        ScenarioImage[HeaderScenarioDay] = 10;
        ScenarioImage[HeaderScenarioYear] = 40;
        freshMap(20, 12);
        addUnit(Tank, CategoryCore, 2, 2, 0);
        addUnit(Fighter, CategoryAllied, 15, 9, 20);
        addUnit(Truck, CategoryAux, 5, 5, 7);
        cellAt(3, 4).tileIndex = 99;
        ViewOrigin = {0, 0};
        MapLayer = LayerGround;
        MainDialog[ObjGroundRadio].flags |= D_SELECTED;
        MainDialog[ObjAirRadio].flags &= ~D_SELECTED;
        EditMode = ModeNone;
        for (int object = 0; object < MainObjectCount; object++)
            if (MainDialog[object].proc == OperationButtonProc)
                MainDialog[object].flags &= ~D_SELECTED;
        CurrentUnit = UnitToPlace{};
        BuildUnitList(UnitsOfEveryCategory);  // the filter stays from one opening to the next
        RunModalDialog = runListDialog;
        dialogRun = nullptr;
        selectedRow = 0;
        closingObject = -1;
        mouse_b = 0;
    }
    void TearDown() override
    {
        RunModalDialog = RunDialog;
        active_dialog = nullptr;
        MapLayer = LayerGround;
        MainDialog[ObjGroundRadio].flags |= D_SELECTED;
        MainDialog[ObjAirRadio].flags &= ~D_SELECTED;
        EditMode = ModeNone;
        MainDialog[ObjPlaceButton].flags &= ~D_SELECTED;
    }
    static std::string detail(DIALOG *dialog, int object) { return static_cast<const char *>(dialog[object].dp); }
};

TEST_F(ScenarioLists, TheProblemsListMovesWithKeysAndClicksAndEndsOnAFinding)
{
    ASSERT_EQ(BuildProblemList(nullptr), 3);
    DIALOG &list = ProblemsDialog[ProblemsList];
    list.d1 = 2;  // from the last opening
    EXPECT_EQ(StartProblemsDialog(), int(ProblemsList));
    EXPECT_STREQ(static_cast<const char *>(ProblemsDialog[ProblemsTitle].dp), "3 problems");
    EXPECT_EQ(list.d1, 0);
    EXPECT_EQ(detail(ProblemsDialog, ProblemsDetail), std::string(FirstProblem) + "\nGo: hex 2,2, ground layer");
    int size = 0;
    ProblemListGetter(-1, &size);
    ASSERT_EQ(size, 3);
    EXPECT_STREQ(ProblemListGetter(1, &size), SecondProblem);

    // Down with the focus on the list; End and Page Up from anywhere (the
    // pointer took the focus away: the key arrives as MSG_XCHAR).
    EXPECT_EQ(listKey(list, MSG_CHAR, KEY_DOWN), D_USED_CHAR);
    EXPECT_EQ(list.d1, 1);
    EXPECT_EQ(detail(ProblemsDialog, ProblemsDetail), std::string(SecondProblem) + "\nGo: hex 15,9, air layer");
    EXPECT_EQ(listKey(list, MSG_XCHAR, KEY_END), D_USED_CHAR);
    EXPECT_EQ(detail(ProblemsDialog, ProblemsDetail), std::string(ThirdProblem) + "\nGo: hex 3,4");
    EXPECT_EQ(listKey(list, MSG_XCHAR, KEY_PGUP), D_USED_CHAR);
    EXPECT_EQ(list.d1, 0);
    EXPECT_EQ(listKey(list, MSG_XCHAR, KEY_A, 'a'), D_O_K);  // not the list's

    // A click on the second row.
    mouse_x = list.x + 20;
    mouse_y = list.y + 2 + 8 + 3;
    list.proc(MSG_CLICK, &list, 0);
    EXPECT_EQ(list.d1, 1);

    // Enter, from anywhere, ends on the selected finding; so does Go, and
    // Done and Esc on none.
    EXPECT_EQ(listKey(list, MSG_XCHAR, KEY_ENTER, '\r'), D_CLOSE);
    EXPECT_EQ(ChosenProblem(ProblemsList), 1);
    EXPECT_EQ(ChosenProblem(ProblemsGo), 1);
    EXPECT_EQ(ChosenProblem(ProblemsDone), -1);
    EXPECT_EQ(ChosenProblem(-1), -1);
}

TEST_F(ScenarioLists, F7GoesToTheFindingsHexWithItsUnitsLayerShown)
{
    // The fighter's finding: the view as near centred on 15,9 as the map's
    // edges let it (left at most 8, top at most 4), the air layer shown.
    selectedRow = 1;
    closingObject = ProblemsGo;
    ShowProblemsFromDialog();
    EXPECT_EQ(dialogRun, ProblemsDialog);
    EXPECT_EQ(ViewOrigin.left, 8);
    EXPECT_EQ(ViewOrigin.top, 4);
    EXPECT_EQ(MapLayer, LayerAir);
    EXPECT_TRUE(MainDialog[ObjAirRadio].flags & D_SELECTED);
    EXPECT_FALSE(MainDialog[ObjGroundRadio].flags & D_SELECTED);
    EXPECT_STREQ(StatusText, "Problem 2 of 3:\nhex 15,9\nAir layer\nF7 lists the problems");

    // Enter on the hex's finding: the layer stays; Esc moves nothing.
    selectedRow = 2;
    closingObject = ProblemsList;
    ShowProblemsFromDialog();
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 1);  // an odd column stands half a hex lower
    EXPECT_EQ(MapLayer, LayerAir);
    EXPECT_STREQ(StatusText, "Problem 3 of 3:\nhex 3,4\nF7 lists the problems");
    closingObject = -1;
    ScrollView(2, 2);
    ShowProblemsFromDialog();
    EXPECT_EQ(ViewOrigin.left, 4);
    EXPECT_EQ(ViewOrigin.top, 3);

    // Without findings no list opens.
    unitAt(0).strength = 10;
    unitAt(1).strength = 10;
    cellAt(3, 4).tileIndex = 0;
    dialogRun = nullptr;
    ShowProblemsFromDialog();
    EXPECT_EQ(dialogRun, nullptr);
    EXPECT_STREQ(StatusText, "No problems found");
}

TEST_F(ScenarioLists, SaveAddsTheCountOfProblemsAndSavesAllTheSame)
{
    ScratchFolder folder;
    const struct {
        int problems;
        const char *line;
    } cases[] = {{3, "\n3 problems: F7 lists them"}, {1, "\n1 problem: F7 lists it"}, {0, ""}};
    for (const auto &c : cases) {
        if (c.problems < 3)
            unitAt(0).strength = 10;
        if (c.problems < 2)
            unitAt(1).strength = 10;
        if (c.problems < 1)
            cellAt(3, 4).tileIndex = 0;
        EXPECT_EQ(CountScenarioProblems(), c.problems);
        remove("Game000.scn");
        EXPECT_TRUE(SaveScenarioAs(0)) << c.problems;
        EXPECT_FALSE(readBytes("Game000.scn").empty()) << c.problems;
        std::string status = StatusText;
        EXPECT_EQ(status.substr(status.size() - strlen(c.line)), c.line) << status;
        EXPECT_EQ(status.find("problem"), c.problems ? status.size() - strlen(c.line) + 3 : std::string::npos)
            << status;
    }
}

TEST_F(ScenarioLists, TheUnitsListShowsEveryUnitInSlotOrderAndFiltersByCategory)
{
    active_dialog = UnitsDialog;
    EXPECT_EQ(StartUnitsDialog(), int(UnitsList));
    EXPECT_STREQ(static_cast<const char *>(UnitsDialog[UnitsTitle].dp), "3 units");
    EXPECT_STREQ(static_cast<const char *>(UnitsDialog[UnitsHeader].dp),
                 "  # Cat.   Lyr Equipment            Transport     Country        St X E Hex");
    unitAt(2).transport = Truck;
    unitAt(2).country = 99;
    unitAt(2).experience = 3;
    unitAt(2).entrenchment = 4;
    StartUnitsDialog();
    const char *const rows[] = {
        "  0 Core   Gnd Tiger                -             Germany         0 0 0 2,2",
        "  1 Allied Air Falke                -             Germany        20 0 0 15,9",
        "  2 Aux    Gnd Opel                 Opel          #99             7 3 4 5,5",
    };
    int size = 0;
    UnitListGetter(-1, &size);
    ASSERT_EQ(size, 3);
    for (int row = 0; row < 3; row++)
        EXPECT_STREQ(UnitListGetter(row, &size), rows[row]);
    EXPECT_EQ(detail(UnitsDialog, UnitsDetail),
              "Unit 0: core, ground layer, at 2,2\nTiger (1), transport none, auxiliary transport none\n"
              "Germany (8); strength 0, experience 0, entrenchment 0");

    // Allied from the keyboard: the list starts again on its first unit.
    DIALOG &list = UnitsDialog[UnitsList];
    listKey(list, MSG_CHAR, KEY_DOWN);
    DIALOG &allied = UnitsDialog[FirstFilterRadio + 3];
    allied.proc(MSG_KEY, &allied, 0);
    EXPECT_TRUE(allied.flags & D_SELECTED);
    EXPECT_FALSE(UnitsDialog[FirstFilterRadio].flags & D_SELECTED);
    EXPECT_STREQ(static_cast<const char *>(UnitsDialog[UnitsTitle].dp), "1 allied unit of 3");
    UnitListGetter(-1, &size);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(list.d1, 0);
    EXPECT_EQ(UnitListSlot(0), 1);
    UnitChoice go = ChosenUnit(UnitsGo), enter = ChosenUnit(UnitsList), pick = ChosenUnit(UnitsPick);
    EXPECT_EQ(go.action, UnitChoice::Go);
    EXPECT_EQ(go.slot, 1);
    EXPECT_EQ(enter.action, UnitChoice::Go);
    EXPECT_EQ(pick.action, UnitChoice::Pick);
    EXPECT_EQ(pick.slot, 1);
    EXPECT_EQ(ChosenUnit(UnitsDone).action, UnitChoice::None);
    EXPECT_EQ(ChosenUnit(-1).action, UnitChoice::None);

    // The filter stays for the next opening; a category without units ends
    // on none.
    StartUnitsDialog();
    EXPECT_STREQ(static_cast<const char *>(UnitsDialog[UnitsTitle].dp), "1 allied unit of 3");
    unitAt(1).category = CategoryCore;
    StartUnitsDialog();
    EXPECT_STREQ(static_cast<const char *>(UnitsDialog[UnitsTitle].dp), "0 allied units of 3");
    EXPECT_EQ(ChosenUnit(UnitsGo).action, UnitChoice::None);
    EXPECT_EQ(listKey(list, MSG_XCHAR, KEY_ENTER, '\r'), D_O_K);
}

TEST_F(ScenarioLists, F8GoesToTheUnitAndPickMakesItTheUnitToPlace)
{
    // Go: the fighter's hex centred, the air layer shown.
    selectedRow = 1;
    closingObject = UnitsGo;
    ShowUnitsFromDialog();
    EXPECT_EQ(dialogRun, UnitsDialog);
    EXPECT_EQ(ViewOrigin.left, 8);
    EXPECT_EQ(ViewOrigin.top, 4);
    EXPECT_EQ(MapLayer, LayerAir);
    EXPECT_STREQ(StatusText, "Unit 1 at 15,9\nFalke\nAir layer\nF8 lists the units");

    // Pick in the strength mode: the tank becomes the unit to place, as the
    // place tool's right click makes it, and stays; PLACE is the mode, the
    // ground layer shown.
    EditMode = ModeStrength;
    MainDialog[ObjStrButton].flags |= D_SELECTED;
    unitAt(0).strength = 6;
    unitAt(0).experience = 2;
    unitAt(0).entrenchment = 1;
    unitAt(0).transport = Truck;
    CurrentUnit.category = CategoryAux;
    selectedRow = 0;
    closingObject = UnitsPick;
    ShowUnitsFromDialog();
    EXPECT_EQ(EditMode, ModePlaceUnit);
    EXPECT_TRUE(MainDialog[ObjPlaceButton].flags & D_SELECTED);
    EXPECT_FALSE(MainDialog[ObjStrButton].flags & D_SELECTED);
    EXPECT_EQ(MapLayer, LayerGround);
    EXPECT_EQ(unitTable.unitCount, 3);
    EXPECT_EQ(cellAt(2, 2).groundUnit, 0);
    EXPECT_EQ(CurrentUnit.equipment, Tank);
    EXPECT_EQ(CurrentUnit.transport, Truck);
    EXPECT_EQ(CurrentUnit.country, Germany);
    EXPECT_EQ(CurrentUnit.strength, 6);
    EXPECT_EQ(CurrentUnit.experience, 2);
    EXPECT_EQ(CurrentUnit.entrenchment, 1);
    EXPECT_EQ(CurrentUnit.category, CategoryAux);  // the category radios' choice, as for a right click
    EXPECT_EQ(std::string(StatusText).rfind("Left Click  to place", 0), 0u) << StatusText;

    // A left click places a copy.
    HoverHex = {7, 7};
    mouse_b = 1;
    PlaceUnitClick();
    mouse_b = 0;
    ASSERT_EQ(unitTable.unitCount, 4);
    EXPECT_EQ(cellAt(7, 7).groundUnit, 3);
    EXPECT_EQ(unitAt(3).equipment, Tank);
    EXPECT_EQ(unitAt(3).strength, 6);
}

// No scenario gives more findings than the list holds, whole.
TEST_F(ScenarioLists, TheListHoldsTheMostFindingsTheDataAllows)
{
    static uint8_t bytes[ScenarioImageSize];
    ReadScenarioFile file;
    makeMostFindings(file, bytes);
    EXPECT_EQ(BuildProblemList(&file), int(MostScenarioFindings));
    EXPECT_EQ(ProblemCount(), int(MostScenarioFindings));
    EXPECT_STREQ(ProblemAt(MostScenarioFindings - 1).message,
                 "hex 70,53: side 2 is none of 0 (Axis), 1 (Allied) and 3 (neutral)");
}

}  // namespace
