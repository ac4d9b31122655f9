// The editing tools: what a click on the map does in each edit mode, the
// unit to place (CurrentUnit and its number texts) and the terrain brush,
// a new map and the map's size, and the edit history behind undo and redo.
// Every tool acts on HoverHex, reads mouse_b itself (bit 1 left, bit 2
// right) and changes nothing when HoverHex is not on the map.
#pragma once
#include <cstdint>

#include "model/model.h"
#include "view/view.h"

struct UnitToPlace {
    int32_t equipment;
    int32_t transport;
    int32_t auxTransport;
    int32_t country;
    int32_t strength;
    int32_t experience;
    int32_t entrenchment;
    int32_t category;
};

enum { ChoiceTextSize = 16, BrushTextSize = 8 };

struct UnitChoiceTexts {
    char equipmentText[ChoiceTextSize];
    char transportText[ChoiceTextSize];
    char countryText[ChoiceTextSize];
    char auxTransportText[ChoiceTextSize];
};

struct TerrainBrushTexts {
    char typeText[BrushTextSize];
    char roadText[BrushTextSize];
    char tileText[BrushTextSize];
    char nameText[BrushTextSize];
    char sideText[BrushTextSize];
};

extern UnitToPlace CurrentUnit;
extern UnitChoiceTexts UnitChoiceText;
extern TerrainBrushTexts TerrainBrush;

// Unit tools.
void PlaceUnitClick();
void StrengthClick();
void ExperienceClick();
void EntrenchClick();
void ShowCurrentUnit();
// What PLACE does to CurrentUnit: numbers from UnitChoiceText, strength 10.
void LoadCurrentUnitFromChoice();
int CategoryRadioProc(int msg, DIALOG *d, int c);

// Hex tools.
void VictoryClick();
void DeploymentClick();
void NeutralClick();
void OwnerClick();
void TerrainClick();
void TilePickClick();
void ShowTerrainBrush();
// A hex of a new map: the brush painted as a left click of the terrain tool
// paints it, owner 0, no marker, no unit.
HexCell BrushPaintedHex();
// The status texts of the victory and deployment modes with the current
// counts, shared by the VICT and DPLY buttons and their tools.
void ShowVictoryCount();
void ShowDeploymentCount();

// "Pick an Operation" in the status box, after an operation ended.
void ShowPickOperation();

// While the tile set lies over the map: the tiles it covered and the view.
struct TilePickSave {
    bool held;
    int count;
    int16_t tileIndex[256];
    int left;
    int top;
};
extern TilePickSave TilePickBackup;
// The hex tile i of the tile set lies on (0 <= tile < 256).
HexPosition TileSetHex(int tile);

// Lays the tile set over the top-left block (TILES), and puts the map and the
// view back (a tile pick or the next operation click).
void LayTileSet();
void EndTilePicking();

// The tool of an edit mode.
void RunToolOfMode(int editMode);
// What a click on a hex of the map does: HoverHex becomes that hex and the
// tool of the current edit mode runs on it. A hex off the map changes
// nothing.
void ApplyToolAt(HexPosition hex);

// ---- a new map and the map's size -----------------------------------------

// Each is one step of the edit history. A new map of that size (which must
// fit the grid) has every hex as BrushPaintedHex makes it and no unit; the
// view goes to its top-left corner. A resize keeps every hex that stays
// with its markers and units, paints the new ones as a new map's, and moves
// the view with the hexes it showed, as far as the new size lets it. Both
// redraw MapBuffer and say in StatusText what was made or lost; the caller
// redraws the screen.
void MakeNewMap(int width, int height);
void ResizeLoadedMap(const MapResize &change);

// ---- undo and redo ---------------------------------------------------------

// At least this many steps are kept; the oldest go first.
enum { KeptEditSteps = 100 };

// A step opens before the first change of a click, a drag or a dialog and
// closes when it is over; it is kept only when it changed something (the
// map and its size, the units, the scenario header and resources, the
// scenario number, the brush or the unit to place). Opening while a step is open does nothing.
void BeginEditStep(const char *name);
// The hex a tool was applied to within the open step (named in messages).
void NoteEditStepHex(int column, int row);
void EndEditStep();
bool EditStepOpen();

// Undo the newest done step or redo the oldest undone one; StatusText says
// what ("Undone: victory hex 4, 7", "Nothing to undo"). False when there is
// nothing to do. Both close an open step first. The caller redraws.
bool UndoEditStep();
bool RedoEditStep();
// Forgets every step (LOAD reads a new scenario).
void ClearEditHistory();
int UndoableEditSteps();
int RedoableEditSteps();
// Counts every change of the model the history made or saw: each step
// kept, undone or redone, and each clearing. What follows the model (the
// title, the recovery copy) looks again when it moved.
unsigned EditHistoryChanges();
