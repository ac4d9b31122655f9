// A press on the map: what it does, from the modifiers held at its first
// click (the tool of the edit mode, a fill or the selection), the dispatch
// of each of its clicks to that, and the edit step it makes.
#include "tools/tools.h"

#include <allegro.h>

#include "model/model.h"
#include "view/view.h"

// Bit 1 of the button state is the left button, bit 2 the right one.
static bool leftHeld() { return (mouse_b & 1) != 0; }
static bool rightHeld() { return (mouse_b & 2) != 0; }

void RunToolOfMode(int editMode)
{
    switch (editMode) {
    case ModeStrength: StrengthClick(); break;
    case ModeExperience: ExperienceClick(); break;
    case ModePlaceUnit: PlaceUnitClick(); break;
    case ModeEntrench: EntrenchClick(); break;
    case ModeVictory: VictoryClick(); break;
    case ModeOwner: OwnerClick(); break;
    case ModeTerrain: TerrainClick(); break;
    case ModeTiles: TilePickClick(); break;
    case ModeDeployment: DeploymentClick(); break;
    case ModeNeutral: NeutralClick(); break;
    default: break;
    }
}

// What undo and redo call the step a click starts: the first application
// of a drag names it, and for the place and terrain tools the button says
// which of their two effects it is.
static const char *stepNameOf(int editMode, PressKind press)
{
    if (press == PressFill)
        return editMode == ModeTerrain ? "terrain fill" : editMode == ModeOwner ? "owner fill" : "neutral fill";
    switch (editMode) {
    case ModeStrength: return "strength";
    case ModeExperience: return "experience";
    case ModePlaceUnit: return rightHeld() ? "unit picked up" : "unit placed";
    case ModeEntrench: return "entrenchment";
    case ModeVictory: return "victory hex";
    case ModeOwner: return "owner";
    case ModeTerrain: return leftHeld() || !rightHeld() ? "terrain paint" : "terrain pick";
    case ModeTiles: return "tile pick";
    case ModeDeployment: return "deployment hex";
    case ModeNeutral: return "neutral hex";
    default: return nullptr;
    }
}

// ---- presses on the map -------------------------------------------------------

// The press going on: what it does and where it began.
static struct {
    bool open;
    PressKind kind;
    HexPosition start;
} mapPress;

PressKind CurrentPress() { return mapPress.open ? mapPress.kind : PressTool; }

// The modifiers count as they are held at the press, however they change
// while the button stays down. Shift with the right button alone in the
// terrain mode is the pick it always is: a fill of picks means nothing.
static PressKind pressKindNow()
{
    if (key_shifts & KB_CTRL_FLAG)
        return leftHeld() ? PressSelect : PressIgnored;
    bool picking = EditMode == ModeTerrain && !leftHeld();
    if ((key_shifts & KB_SHIFT_FLAG) && ModeHasBrush(EditMode) && !picking)
        return PressFill;
    return PressTool;
}

static void beginPress(HexPosition hex)
{
    mapPress.open = true;
    mapPress.kind = pressKindNow();
    mapPress.start = hex;
    // A click without Ctrl lets the selection go.
    if (mapPress.kind == PressTool || mapPress.kind == PressFill)
        ClearSelection();
}

void EndMapPress()
{
    mapPress.open = false;
    EndEditStep();
}

void ApplyToolAt(HexPosition hex)
{
    if (!isOnMap(hex.column, hex.row))
        return;
    bool pressBegins = !mapPress.open;
    if (pressBegins)
        beginPress(hex);
    HoverHex = hex;
    switch (mapPress.kind) {
    case PressSelect: SelectHexes(mapPress.start, hex); return;
    case PressIgnored: return;
    case PressFill:
        if (!pressBegins)
            return;  // one fill a press: the region is done
        break;
    case PressTool: break;
    }
    const char *step = stepNameOf(EditMode, mapPress.kind);
    if (!step)
        return;
    // Every click of a press, until its release, belongs to one step.
    BeginEditStep(step);
    NoteEditStepHex(hex.column, hex.row);
    RunToolOfMode(EditMode);
}
