// The edit history: every kind of step undone and redone exactly (the whole
// model compared), a drag as one step, the limit of kept steps with the
// oldest going first, and a new step dropping what could have been redone.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// The bits of Allegro's mouse_b.
enum { LeftButton = 1, RightButton = 2 };
// Indexes into the equipment table that SetUp clears. Only the air record gets layer 1, and the
// count of 3 set there includes record 0.
enum { GroundEquipment = 1, AirEquipment = 2 };

// Everything a step may change.
struct ModelCopy {
    MapGrid grid;
    UnitTable units;
    uint8_t header[ScenarioHeaderSize];
    uint8_t resources[ResourceBlockSize];
    int scenarioNumber;
    // The brush and the unit to place are tool settings, not map data, but a step can change them
    // too: a terrain pick rewrites the brush.
    TerrainBrushTexts brush;
    UnitToPlace unitToPlace;

    static ModelCopy now()
    {
        ModelCopy copy;
        copy.grid = mapGrid;
        // Copies are held by value, so a snapshot stays as it was while the test goes on editing.
        copy.units = unitTable;
        memcpy(copy.header, ScenarioImage, sizeof copy.header);
        memcpy(copy.resources, ResourceBlock, sizeof copy.resources);
        copy.scenarioNumber = ScenarioNumber;
        copy.brush = TerrainBrush;
        copy.unitToPlace = CurrentUnit;
        return copy;
    }
};

::testing::AssertionResult sameModel(const ModelCopy &expected)
{
    // Compares part by part and stops at the first difference, so a failed EXPECT_TRUE names the
    // part of the model that is wrong.
    const ModelCopy now = ModelCopy::now();
    if (!sameGrid(now.grid, expected.grid))
        return ::testing::AssertionFailure() << "the map differs";
    if (!sameUnits(now.units, expected.units))
        return ::testing::AssertionFailure() << "the unit table differs";
    if (memcmp(now.header, expected.header, sizeof now.header) != 0)
        return ::testing::AssertionFailure() << "the scenario header differs";
    if (memcmp(now.resources, expected.resources, sizeof now.resources) != 0)
        return ::testing::AssertionFailure() << "the resource block differs";
    if (now.scenarioNumber != expected.scenarioNumber)
        return ::testing::AssertionFailure() << "the scenario number differs";
    // strcmp stops at the end of each text, so bytes left behind it in the buffers make no
    // difference.
    if (strcmp(now.brush.typeText, expected.brush.typeText) != 0 ||
        strcmp(now.brush.roadText, expected.brush.roadText) != 0 ||
        strcmp(now.brush.tileText, expected.brush.tileText) != 0 ||
        strcmp(now.brush.nameText, expected.brush.nameText) != 0 ||
        strcmp(now.brush.sideText, expected.brush.sideText) != 0)
        return ::testing::AssertionFailure() << "the brush differs";
    const UnitToPlace &a = now.unitToPlace, &b = expected.unitToPlace;
    if (a.equipment != b.equipment || a.transport != b.transport || a.auxTransport != b.auxTransport ||
        a.country != b.country || a.strength != b.strength || a.experience != b.experience ||
        a.entrenchment != b.entrenchment || a.category != b.category)
        return ::testing::AssertionFailure() << "the unit to place differs";
    return ::testing::AssertionSuccess();
}

// One application of a tool, as a click on the hex makes it.
void apply(void (*tool)(), int column, int row, int buttons)
{
    // The tools take no arguments: position and buttons reach them through globals, which must be
    // set before the call. The buttons are released afterwards so that no later code sees them
    // held.
    HoverHex = {column, row};
    NoteEditStepHex(column, row);
    mouse_b = buttons;
    tool();
    mouse_b = 0;
}

// A complete step with a single application. Tests of a drag call apply several times between one
// BeginEditStep and one EndEditStep instead.
void click(const char *name, void (*tool)(), int column, int row, int buttons)
{
    BeginEditStep(name);
    apply(tool, column, row, buttons);
    EndEditStep();
}

class EditHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        initAllegroWithoutDisplay();
        freshMap(20, 16);
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        memset(ResourceBlock, 0, sizeof ResourceBlock);
        ScenarioImage[HeaderCountries] = 8;
        ScenarioImage[HeaderCountries + 1] = 21;
        memset(EquipmentTable, 0, sizeof EquipmentTable);
        equipmentCount = 3;
        EquipmentTable[AirEquipment].layer = 1;
        TerrainBrush = {"7", "65", "12", "3", "1"};
        MapLayer = LayerGround;
        EditMode = ModeNone;
        ClearEditHistory();
        // Three ground units and an air unit to work on.
        CurrentUnit = UnitToPlace{};
        CurrentUnit.equipment = GroundEquipment;
        CurrentUnit.strength = 10;
        for (int column : {2, 5, 9})
            click("unit placed", PlaceUnitClick, column, 4, LeftButton);
        // The layer has to match the equipment being placed, so both are switched together and
        // then set back.
        MapLayer = LayerAir;
        CurrentUnit.equipment = AirEquipment;
        // The same hex as the second ground unit, so 5, 4 is occupied on both layers and a test
        // picks the unit by setting MapLayer.
        click("unit placed", PlaceUnitClick, 5, 4, LeftButton);
        MapLayer = LayerGround;
        CurrentUnit.equipment = GroundEquipment;
        // The placements above were steps themselves. Dropping them lets each test count its own
        // steps from zero.
        ClearEditHistory();
    }
    void TearDown() override
    {
        // MapLayer is a global that outlives the fixture, so it is set back for whatever runs
        // next.
        MapLayer = LayerGround;
        ClearEditHistory();
    }
};

TEST_F(EditHistory, EveryKindOfStepIsUndoneAndRedoneExactly)
{
    struct Case {
        const char *name;
        void (*tool)();
        int layer;
        int column, row, buttons;
    };
    // Each case must really change something, since a step without a change is not kept. Unit
    // tools therefore aim at the hexes filled in SetUp, and the placing case at the empty hex 7,
    // 7.
    const Case cases[] = {
        {"unit placed", PlaceUnitClick, LayerGround, 7, 7, LeftButton},
        {"unit picked up", PlaceUnitClick, LayerGround, 2, 4, RightButton},  // renumbers every later slot
        {"unit picked up", PlaceUnitClick, LayerAir, 5, 4, RightButton},
        {"strength", StrengthClick, LayerGround, 5, 4, LeftButton},
        {"experience", ExperienceClick, LayerAir, 5, 4, LeftButton},
        {"entrenchment", EntrenchClick, LayerGround, 9, 4, LeftButton},
        {"victory hex", VictoryClick, LayerGround, 3, 3, LeftButton},
        {"deployment hex", DeploymentClick, LayerGround, 3, 3, LeftButton},
        {"neutral hex", NeutralClick, LayerGround, 3, 3, LeftButton},
        {"owner", OwnerClick, LayerGround, 3, 3, RightButton},
        {"terrain paint", TerrainClick, LayerGround, 3, 3, LeftButton},
        {"terrain pick", TerrainClick, LayerGround, 9, 4, RightButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MapLayer = c.layer;
        const ModelCopy before = ModelCopy::now();
        click(c.name, c.tool, c.column, c.row, c.buttons);
        const ModelCopy after = ModelCopy::now();
        ASSERT_EQ(UndoableEditSteps(), 1);

        EXPECT_TRUE(UndoEditStep());
        EXPECT_TRUE(sameModel(before));
        // A name too long for one line of the status box puts the hex on the next.
        std::string shown = StatusText;
        // The line break takes the place of a space, so turning it back lets one expected text
        // serve both layouts.
        for (char &ch : shown)
            ch = ch == '\n' ? ' ' : ch;
        EXPECT_EQ(shown, std::string("Undone: ") + c.name + " " + std::to_string(c.column) + ", " +
                             std::to_string(c.row));
        // A line holds 24 characters. "Undone: victory hex 3, 3" has exactly 24 and stays whole,
        // while "Undone: deployment hex 3, 3" has 27 and is broken.
        EXPECT_EQ(strchr(StatusText, '\n') != nullptr, strlen(StatusText) > 24) << StatusText;
        EXPECT_TRUE(RedoEditStep());
        EXPECT_TRUE(sameModel(after));
        EXPECT_EQ(std::string(StatusText).substr(0, 8), "Redone: ");
        // This second undo checks that a redone step can be undone again, and it gives the next
        // case the same starting model.
        EXPECT_TRUE(UndoEditStep());
        EXPECT_TRUE(sameModel(before));
        ClearEditHistory();
    }
}

TEST_F(EditHistory, ScenarioSettingsAreOneStepAndCancelledOnesNone)
{
    const ModelCopy before = ModelCopy::now();
    BeginEditStep("scenario settings");
    ScenarioImage[HeaderTurns] = 30;
    ScenarioImage[HeaderAxisIconDirection] = 0xff;
    ResourceBlock[ResourceAxisStartPrestige] = 200;
    // The scenario number is kept outside the header and the resource block, so the step has to
    // record it separately.
    ScenarioNumber = 7;
    EndEditStep();
    const ModelCopy after = ModelCopy::now();

    BeginEditStep("scenario settings");  // Cancel: nothing changed
    EndEditStep();
    // Still 1: the empty step was not added.
    EXPECT_EQ(UndoableEditSteps(), 1);

    EXPECT_TRUE(UndoEditStep());
    EXPECT_TRUE(sameModel(before));
    // No hex was noted during this step, so the text ends with the name.
    EXPECT_STREQ(StatusText, "Undone: scenario settings");
    EXPECT_TRUE(RedoEditStep());
    EXPECT_TRUE(sameModel(after));
}

TEST_F(EditHistory, ADragIsOneStep)
{
    const ModelCopy before = ModelCopy::now();
    BeginEditStep("victory hex");
    // Repeated columns stand for a mouse that rests on a hex while the button is held. Only three
    // different hexes are touched, so the status text names the first and counts two more.
    for (int column : {3, 3, 3, 4, 5, 5})
        apply(VictoryClick, column, 2, LeftButton);
    EndEditStep();
    const ModelCopy after = ModelCopy::now();
    EXPECT_EQ(countVictoryHexes(), 3);
    ASSERT_EQ(UndoableEditSteps(), 1);

    EXPECT_TRUE(UndoEditStep());
    EXPECT_TRUE(sameModel(before));
    EXPECT_STREQ(StatusText, "Undone: victory hex 3, 2\nand 2 more hexes");
    EXPECT_TRUE(RedoEditStep());
    EXPECT_TRUE(sameModel(after));
}

TEST_F(EditHistory, TheNewestStepsAreKeptAndTheOldestGoFirst)
{
    // Each step paints the whole largest map, the most a step can change, so
    // the kept steps fill the history's pools to the last place and wrap.
    freshMap(MaxMapColumns, MaxMapRows);
    // Thirty steps more than the history keeps, so steps 1 to 30 must be dropped.
    const int total = KeptEditSteps + 30;
    // Entry n is the model after step n, and entry 0 the untouched start, hence one more than the
    // number of steps.
    std::vector<ModelCopy> afterStep(total + 1);
    afterStep[0] = ModelCopy::now();
    for (int step = 1; step <= total; step++) {
        BeginEditStep("terrain paint");
        // A new type each time makes every paint change every hex. It is set inside the step, so
        // undoing must also bring back the former text, which sameModel compares.
        snprintf(TerrainBrush.typeText, BrushTextSize, "%d", step);
        for (int column = 0; column < MaxMapColumns; column++)
            for (int row = 0; row < MaxMapRows; row++)
                apply(TerrainClick, column, row, LeftButton);
        EndEditStep();
        afterStep[step] = ModelCopy::now();
    }
    EXPECT_EQ(UndoableEditSteps(), int(KeptEditSteps));

    // Undoing step n must lead to the model after step n - 1. The loop ends when all the kept
    // steps are undone.
    for (int step = total; step > total - KeptEditSteps; step--) {
        ASSERT_TRUE(UndoEditStep());
        ASSERT_TRUE(sameModel(afterStep[step - 1])) << "undoing step " << step;
    }
    EXPECT_FALSE(UndoEditStep());
    EXPECT_STREQ(StatusText, "Nothing to undo");
    // The refused undo changed nothing: the model is still the one after step 30, the last that
    // was dropped.
    EXPECT_TRUE(sameModel(afterStep[total - KeptEditSteps]));
    for (int step = total - KeptEditSteps + 1; step <= total; step++) {
        ASSERT_TRUE(RedoEditStep());
        ASSERT_TRUE(sameModel(afterStep[step])) << "redoing step " << step;
    }
    EXPECT_FALSE(RedoEditStep());
    EXPECT_STREQ(StatusText, "Nothing to redo");
}

TEST_F(EditHistory, ANewStepDropsWhatCouldHaveBeenRedone)
{
    click("victory hex", VictoryClick, 1, 1, LeftButton);
    click("victory hex", VictoryClick, 2, 1, LeftButton);
    click("victory hex", VictoryClick, 3, 1, LeftButton);
    // Two undos leave one step to undo and two to redo.
    UndoEditStep();
    UndoEditStep();

    click("strength", StrengthClick, 7, 7, LeftButton);  // no unit there: changes nothing, no step
    EXPECT_EQ(RedoableEditSteps(), 2);

    click("deployment hex", DeploymentClick, 4, 1, LeftButton);
    EXPECT_EQ(RedoableEditSteps(), 0);
    // The first victory hex and the new deployment hex. The two undone steps are gone for good.
    EXPECT_EQ(UndoableEditSteps(), 2);
    EXPECT_FALSE(RedoEditStep());
    UndoEditStep();
    UndoEditStep();
    EXPECT_EQ(countVictoryHexes(), 0);
    EXPECT_EQ(countDeploymentHexes(), 0);
}

TEST_F(EditHistory, AToolSettingChangedSinceIsLeftAlone)
{
    click("terrain pick", TerrainClick, 9, 4, RightButton);
    // The pick took the type of the fresh map's hex, 0, in place of the 7 from SetUp.
    EXPECT_STREQ(TerrainBrush.typeText, "0");
    snprintf(TerrainBrush.typeText, BrushTextSize, "%s", "44");  // typed in the terrain dialog
    UndoEditStep();
    // Each brush text is judged by itself. This one no longer holds the 0 that the pick left, so
    // undo keeps the typed value instead of putting back 7.
    EXPECT_STREQ(TerrainBrush.typeText, "44");
    EXPECT_STREQ(TerrainBrush.roadText, "65");  // unchanged since the pick: back as it was
}

}  // namespace
