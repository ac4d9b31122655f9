// F7 and F8 on the main screen: the scenario's problems and its units in
// their lists (dialogs/), going from an entry to its hex with its unit's
// layer shown, Pick's unit to place in PLACE, the count of problems after a
// save, and the scenario file as the editor last read it, whose own lists
// the check looks at too.
#include "shell/shell.h"

#include <cstdio>
#include <cstring>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// The scenario file as the editor last read it. Its own lists (victory and
// deployment entries, bytes after the units) say something about the
// scenario until a save writes them anew from the model, which leaves
// nothing there for the check to find, and only on a map of the size they
// were read with.
struct FileAsRead {
    bool known;
    uint8_t bytes[ScenarioImageSize];
    size_t size;
    int width, height;
};
FileAsRead fileAsRead;

const ReadScenarioFile *scenarioFileAsRead()
{
    static ReadScenarioFile file;
    if (!fileAsRead.known || fileAsRead.width != mapGrid.width || fileAsRead.height != mapGrid.height)
        return nullptr;
    file = {fileAsRead.bytes, fileAsRead.size};
    return &file;
}

void countFinding(const ScenarioFinding &, void *) {}

// The tile set lies over the map as a palette: it goes before the view
// moves.
void endTilePicking()
{
    if (!TilePickBackup.held)
        return;
    EditMode = ModeNone;
    MainDialog[ObjTilesButton].flags &= ~D_SELECTED;
    EndTilePicking();
}

// The hex of an entry in the middle of the map window, the layer of its
// unit shown.
void goTo(HexPosition hex, int unit)
{
    if (isUsedUnit(unit))
        ShowMapLayer(UnitLayer(unit));
    GoToHex(hex);
    HoverHex.column = -1;  // the next idle message reports the hex under the pointer anew
}

// PLACE with the picked unit as the one to place (PLACE's own click would
// take the unit picker's numbers instead); whatever operation ran ends, as
// a click on an operation button ends it.
void placeCopiesOf(int slot)
{
    EndEditStep();
    for (int object = 0; object < MainObjectCount; object++)
        if (MainDialog[object].proc == OperationButtonProc)
            MainDialog[object].flags &= ~D_SELECTED;
    TakeUnitToPlace(slot);
    ShowMapLayer(UnitLayer(slot));
    EditMode = ModePlaceUnit;
    MainDialog[ObjPlaceButton].flags |= D_SELECTED;
    ShowCurrentUnit();
    DrawMap();  // the outlines of a marking mode go
}

// Where Go went, in the few words the status box has room for: the list
// has the finding's own.
void showProblemStatus(int index, const ProblemEntry &problem)
{
    char where[64];
    if (problem.hex.column < 0 && problem.hex.row < 0)
        snprintf(where, sizeof where, "names no hex");
    else if (!isOnMap(problem.hex.column, problem.hex.row))
        snprintf(where, sizeof where, "hex %d,%d is off the map", problem.hex.column, problem.hex.row);
    else if (isUsedUnit(problem.unit))
        snprintf(where, sizeof where, "hex %d,%d\n%s layer", problem.hex.column, problem.hex.row,
                 UnitLayer(problem.unit) == LayerAir ? "Air" : "Ground");
    else
        snprintf(where, sizeof where, "hex %d,%d", problem.hex.column, problem.hex.row);
    setStatusText("Problem %d of %d:\n%s\nF7 lists the problems", index + 1, ProblemCount(), where);
}

}  // namespace

void NoteScenarioFileOfModel(bool read)
{
    fileAsRead.known = read;
    if (!read)
        return;
    memcpy(fileAsRead.bytes, ScenarioImage, sizeof fileAsRead.bytes);
    fileAsRead.size = scenarioFileSize;
    fileAsRead.width = mapGrid.width;
    fileAsRead.height = mapGrid.height;
}

int CountScenarioProblems() { return FindScenarioProblems(scenarioFileAsRead(), countFinding, nullptr); }

void ShowProblemsFromDialog()
{
    endTilePicking();
    if (BuildProblemList(scenarioFileAsRead()) == 0) {
        setStatusText("No problems found");
        RedrawStatusBox();
        return;
    }
    int chosen = ChosenProblem(RunModalDialog(ProblemsDialog, StartProblemsDialog()));
    if (chosen >= 0) {
        const ProblemEntry &problem = ProblemAt(chosen);
        goTo(problem.hex, problem.unit);
        showProblemStatus(chosen, problem);
    }
    RedrawMainScreen();
}

void ShowUnitsFromDialog()
{
    endTilePicking();
    UnitChoice choice = ChosenUnit(RunModalDialog(UnitsDialog, StartUnitsDialog()));
    if (choice.action == UnitChoice::Go) {
        const UnitSlot &unit = unitAt(choice.slot);
        goTo({unit.x, unit.y}, choice.slot);
        setStatusText("Unit %d at %d,%d\n%s\n%s layer\nF8 lists the units", choice.slot, unit.x, unit.y,
                      equipmentName(unit.equipment), UnitLayer(choice.slot) == LayerAir ? "Air" : "Ground");
    } else if (choice.action == UnitChoice::Pick) {
        placeCopiesOf(choice.slot);
    }
    RedrawMainScreen();
}

void AddProblemCountToStatus()
{
    int count = CountScenarioProblems();
    if (count == 0)
        return;
    size_t used = strlen(StatusText);
    snprintf(StatusText + used, sizeof StatusText - used, "%s%d problem%s: F7 lists %s", used ? "\n" : "", count,
             count == 1 ? "" : "s", count == 1 ? "it" : "them");
}
