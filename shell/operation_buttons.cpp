// The fifteen operation buttons of the main screen: switching edit modes,
// running the unit picker, scenario and terrain dialogs, LOAD, SAVE and
// EXIT, and laying the tile set over the map for tile picking. A click on
// any button while one shows selected only ends that operation.
#include "shell/shell.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

int (*RunModalDialog)(DIALOG *dialog, int focusObject) = RunDialog;

// The order in which a click looks for the operation to end.
static const int EndingOrder[] = {
    ObjDplyButton, ObjNeutButton,  ObjVictButton,  ObjOwnerButton, ObjTerrButton,
    ObjTilesButton, ObjEntButton,  ObjStrButton,   ObjExpButton,   ObjPlaceButton,
    ObjUnitButton, ObjScenButton,  ObjLoadButton,  ObjSaveButton,  ObjExitButton,
};

// ---- LOAD ----------------------------------------------------------------

// Everything LOAD (or a restore of the recovery copy) may change, kept so
// that a failed read leaves the editor exactly as it was before, unsaved
// work included.
struct LoadSnapshot {
    MapGrid grid;
    UnitTable units;
    uint8_t scenarioImage[ScenarioImageSize];
    uint8_t resources[ResourceBlockSize];
    VictoryHex victoryHexes[MaxVictoryHexes];
    int maxLeft;
    int maxTop;
    ViewPosition view;
};
static LoadSnapshot beforeLoad;

void KeepModelBeforeRead()
{
    beforeLoad.grid = mapGrid;
    beforeLoad.units = unitTable;
    memcpy(beforeLoad.scenarioImage, ScenarioImage, sizeof ScenarioImage);
    memcpy(beforeLoad.resources, ResourceBlock, sizeof ResourceBlock);
    memcpy(beforeLoad.victoryHexes, VictoryHexList, sizeof VictoryHexList);
    beforeLoad.maxLeft = maxLeft;
    beforeLoad.maxTop = maxTop;
    beforeLoad.view = ViewOrigin;
}

void PutModelBackAfterRead()
{
    mapGrid = beforeLoad.grid;
    unitTable = beforeLoad.units;
    memcpy(ScenarioImage, beforeLoad.scenarioImage, sizeof ScenarioImage);
    memcpy(ResourceBlock, beforeLoad.resources, sizeof ResourceBlock);
    memcpy(VictoryHexList, beforeLoad.victoryHexes, sizeof VictoryHexList);
    SetScrollLimits(beforeLoad.maxLeft, beforeLoad.maxTop);
    ViewOrigin = beforeLoad.view;
}

// The reader's message without the blank lines it prints around it.
static void copyTrimmed(char *out, size_t outSize, const char *text)
{
    const char *start = text;
    while (*start && isspace(static_cast<unsigned char>(*start)))
        start++;
    size_t length = strlen(start);
    while (length > 0 && isspace(static_cast<unsigned char>(start[length - 1])))
        length--;
    snprintf(out, outSize, "%.*s", int(length), start);
}

static void showLoadFailure(int code)
{
    char reason[TextBufferSize];
    copyTrimmed(reason, sizeof reason, ReaderMessage);
    if (!reason[0] && code == MapTooLarge)
        snprintf(reason, sizeof reason, "Map larger than %d x %d", int(MaxMapColumns), int(MaxMapRows));
    if (reason[0])
        setStatusText("%s\nScenario %d not loaded", reason, ScenarioNumber);
    else
        setStatusText("Scenario %d not loaded", ScenarioNumber);
}

// Reads map and scenario ScenarioNumber; returns 0 or the first failure.
static int readMapAndScenario()
{
    ViewOrigin.left = 0;
    ViewOrigin.top = 0;
    clearGrid();
    int status = loadMap(ScenarioNumber);
    if (status == 0)
        status = LoadScenario();
    return status;
}

// With unsaved edits the first click only asks (LOAD stays unselected, so
// the next click on it reads).
static bool loadOperation(DIALOG *button)
{
    if (!MayLoadScenario())
        return false;
    KeepModelBeforeRead();
    int status = readMapAndScenario();
    if (status)
        PutModelBackAfterRead();
    if (MapBuffer)
        clear_to_color(MapBuffer, MapBackgroundColour);
    DrawMap();
    button->flags |= D_SELECTED;
    if (status) {
        showLoadFailure(status);
    } else {
        ClearEditHistory();  // the steps belong to the scenario that was replaced
        Selection.active = false;  // and the selection to its map
        NoteScenarioFilesOfThisRun(ScenarioNumber);
        ScenarioFilesRead(ScenarioNumber);
        KeepRecoveryCopiesAside();
        setStatusText("Scenario %d Loaded\nPick an Operation", ScenarioNumber);
    }
    RedrawMainScreen();
    return true;
}

// ---- SAVE ----------------------------------------------------------------

// The scenario numbers whose files the editor read (at start-up or LOAD) or
// wrote in this run: Save as replaces them without asking twice.
static bool filesOfThisRun[ScenarioNumbersOfForms];

void NoteScenarioFilesOfThisRun(int number)
{
    if (number >= 0 && number < ScenarioNumbersOfForms)
        filesOfThisRun[number] = true;
}

static bool gameFileExists(const char *name)
{
    char found[64];
    return findGameFile(name, found, sizeof found);
}

bool WouldReplaceOtherFiles(int number)
{
    if (number >= 0 && number < ScenarioNumbersOfForms && filesOfThisRun[number])
        return false;
    char scenario[32], set[32], stm[32];
    snprintf(scenario, sizeof scenario, "Game%03d.scn", number);
    mapFileName(set, sizeof set, number, "set");
    mapFileName(stm, sizeof stm, number, "stm");
    return gameFileExists(scenario) || gameFileExists(set) || gameFileExists(stm);
}

// A failed save names the file it failed on and why. Without a map there is
// nothing to save: a header and an empty map would replace a scenario that
// loads with one that cannot. The three files are replaced together or not
// at all, so a scenario file is never left beside map files it does not
// fit; only then are the edits saved.
bool SaveScenarioAs(int number)
{
    if (mapColumns() == 0 || mapRows() == 0) {
        setStatusText("Nothing saved: no map\nLOAD or make one first");
        RedrawStatusBox();
        return false;
    }
    if (const char *reason = scenarioUnsavableReason()) {
        setStatusText("Nothing saved:\n%s", reason);
        RedrawStatusBox();
        return false;
    }
    bool saved = SaveScenarioFiles(number);
    const GroupFailure &failure = lastGroupFailure();
    if (saved || !failure.oldFilesKept)
        NoteScenarioFilesOfThisRun(number);
    if (saved) {
        ScenarioFilesWritten(number);
        setStatusText("Scenario %d Saved\nPick an Operation", number);
    } else {
        const char *outcome = failure.oldFilesKept ? "Nothing was replaced" : "Not every file is as it was";
        if (failure.file[0])
            setStatusText("Save of %s FAILED\n%s\n%s", failure.file, failure.reason, outcome);
        else
            setStatusText("Save FAILED\n%s\n%s", failure.reason, outcome);
    }
    if (saved)
        AddProblemCountToStatus();  // what is wrong is saved too: SAVE refuses nothing for it
    RedrawStatusBox();
    return saved;
}

// SAVE always writes number 0.
static void saveOperation(DIALOG *button)
{
    SaveScenarioAs(0);
    button->flags |= D_SELECTED;
}

// ---- the other operations ---------------------------------------------------

static void enterMarkerMode(int mode, void (*showStatus)())
{
    EditMode = mode;
    DrawMap();
    showStatus();
    RedrawMainScreen();
}

static void enterTextMode(int mode)
{
    EditMode = mode;
    ShowModeStatus();
    RedrawStatusBox();
}

static void ownerOperation()
{
    EditMode = ModeOwner;
    ShowOwnerStatus();
    RedrawStatusBox();
}

static void terrainOperation(DIALOG *button)
{
    EditMode = ModeTerrain;
    RunModalDialog(TerrainDialog, -1);
    ShowTerrainBrush();
    RedrawStatusBox();
    RedrawMapWindow();
    button->flags |= D_SELECTED;
}

// Only a map of at least 16 x 16 hexes holds the whole tile block.
static void tilesOperation()
{
    if (mapColumns() <= 15 || mapRows() <= 15) {
        setStatusText("Tile set needs a map of\nat least 16 x 16 hexes");
        RedrawStatusBox();
        return;
    }
    EditMode = ModeTiles;
    LayTileSet();
    ShowModeStatus();
    RedrawStatusBox();
}

static void placeOperation()
{
    EditMode = ModePlaceUnit;
    LoadCurrentUnitFromChoice();
    ShowCurrentUnit();
    RedrawStatusBox();
}

// The units placed so far are kept for the next run while the user looks
// at them.
static void unitOperation()
{
    KeepRecentUnits();
    RunModalDialog(UnitPickerDialog, -1);
    setStatusText("Pick operation");
    RedrawMainScreen();
}

static void scenarioOperation()
{
    ScenarioImage[HeaderCoreUnitCount] = uint8_t(CountCoreUnits());
    ScenarioImage[HeaderAuxUnitCount] = uint8_t(CountAuxUnits());
    ScenarioImage[HeaderAlliedUnitCount] = uint8_t(CountAlliedUnits());
    RebuildVictoryHexList();
    // The counts above are no edit of the user's; what the dialog stores is.
    BeginEditStep("scenario settings");
    RunModalDialog(ScenarioDialog, -1);
    EndEditStep();
    setStatusText("Pick operation");
    RedrawMainScreen();
}

static void waitForRelease();

// Starts the operation of a button; false when the click must not go on
// to the stock button (UNIT and SCEN, whose dialog ran meanwhile, and a
// LOAD that asked first).
static bool startOperation(int object, DIALOG *button)
{
    switch (object) {
    case ObjNeutButton: enterMarkerMode(ModeNeutral, ShowNeutralStatus); break;
    case ObjDplyButton: enterMarkerMode(ModeDeployment, ShowDeploymentCount); break;
    case ObjVictButton: enterMarkerMode(ModeVictory, ShowVictoryCount); break;
    case ObjOwnerButton: ownerOperation(); break;
    case ObjTerrButton: terrainOperation(button); break;
    case ObjTilesButton: tilesOperation(); break;
    case ObjEntButton: enterTextMode(ModeEntrench); break;
    case ObjStrButton: enterTextMode(ModeStrength); break;
    case ObjExpButton: enterTextMode(ModeExperience); break;
    case ObjPlaceButton: placeOperation(); break;
    case ObjUnitButton: unitOperation(); return false;
    case ObjScenButton: scenarioOperation(); return false;
    case ObjLoadButton:
        if (!loadOperation(button)) {
            waitForRelease();  // the question stays; a held press must not answer it
            return false;
        }
        break;
    case ObjSaveButton: saveOperation(button); break;
    default: break;  // EXIT: the stock button closes the main screen
    }
    return true;
}

// The operation button the click ends, or -1 when none shows selected.
static int selectedOperationButton()
{
    for (int object : EndingOrder)
        if (MainDialog[object].flags & D_SELECTED)
            return object;
    return -1;
}

static bool modeShowsOutlines(int mode)
{
    return mode == ModeVictory || mode == ModeDeployment || mode == ModeNeutral;
}

// EditMode is ModeNone now: the outlines of the marking modes go.
static void removeOutlines()
{
    DrawMap();
    RedrawMapWindow();
}

// A press that ended an operation ends there, however long it is held:
// while the mouse button stays down the dialog manager would send the click
// again, and the pressed button's own operation would run after all (EXIT
// would close the editor). As under the stock button, the other widgets
// keep getting idle messages meanwhile.
static void waitForRelease()
{
    while (gui_mouse_b())
        broadcast_dialog_message(MSG_IDLE, 0);
}

static int endOperation(int object, int endedMode)
{
    if (object == ObjDplyButton || object == ObjNeutButton || object == ObjVictButton ||
        modeShowsOutlines(endedMode))
        removeOutlines();
    DIALOG *button = &MainDialog[object];
    button->flags &= ~D_SELECTED;
    ShowPickOperation();
    int result = object_message(button, MSG_DRAW, 0);  // hides the pointer meanwhile
    waitForRelease();
    return result;
}

// Buttons are told apart by which object of the main screen they are (DPLY
// and NEUT carry the same d1).
static int operationObject(const DIALOG *d)
{
    for (int object : EndingOrder)
        if (d == &MainDialog[object])
            return object;
    return -1;
}

// EXIT asks to close the main screen when the stock button says so (let go
// over it, or Enter or Space while it has the focus); the main screen's
// guard (MayEndEditor) decides, and with unsaved edits the status box asks
// first. The stock button has let go of its pressed look without drawing
// it, and the main screen may run on.
static int exitButtonResult(DIALOG *button, int result)
{
    if (result & D_CLOSE)
        object_message(button, MSG_DRAW, 0);
    return result;
}

int OperationButtonProc(int msg, DIALOG *d, int c)
{
    int object = operationObject(d);
    if (msg != MSG_CLICK) {
        int result = d_button_proc(msg, d, c);
        return object == ObjExitButton ? exitButtonResult(d, result) : result;
    }
    // A drag that began on the map and ended here is over.
    EndEditStep();
    // A marking mode whose button was let go elsewhere ends here too; its
    // outlines must not stay on the map into the next operation.
    int endedMode = EditMode;
    EditMode = ModeNone;
    EndTilePicking();
    int active = selectedOperationButton();
    // Only EXIT or LOAD pressed again answer the question they asked.
    if (active >= 0 || (object != ObjExitButton && object != ObjLoadButton))
        DropUnsavedQuestion();
    if (active >= 0)
        return endOperation(active, endedMode);
    if (modeShowsOutlines(endedMode))
        removeOutlines();
    if (object >= 0 && !startOperation(object, d))
        return D_O_K;
    int result = d_button_proc(msg, d, c);
    return object == ObjExitButton ? exitButtonResult(d, result) : result;
}
