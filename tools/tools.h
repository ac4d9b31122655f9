// The editing tools: what a click on the map does in each edit mode, the
// unit to place (CurrentUnit and its number texts), the terrain brush, the
// brush sizes and fills, the selection with its copy, a new map and the
// map's size, and the edit history behind undo and redo.
// Every tool acts on HoverHex, reads mouse_b itself (bit 1 left, bit 2
// right) and changes nothing when HoverHex is not on the map.
#pragma once
#include <cstddef>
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

// ---- recent units -------------------------------------------------------------

// The last units placed or picked up, newest first, each once: what the
// unit picker's "Recent" lists. Kept in the user's state folder between
// runs.
enum { MaxRecentUnits = 12 };
struct RecentUnit {
    int16_t equipment;
    int16_t transport;
    int16_t auxTransport;
    uint8_t country;
    int8_t category;  // UnitCategory
};
struct RecentUnitList {
    RecentUnit units[MaxRecentUnits];
    int count;
};
extern RecentUnitList RecentUnits;
// Every place that makes a unit the one placed or the one to place calls
// this with the unit: it becomes the newest (an equal one further down
// leaves the list; with twelve, the oldest does).
void NoteRecentUnit(const UnitSlot &unit);
// Start-up: the list the last runs kept (none when there is no state
// folder, no list or a damaged one).
void LoadRecentUnits();
// Writes the list to the state folder when it changed since it was last
// kept (the editor's end, and when the unit picker opens); a failure only
// leaves it unkept.
void KeepRecentUnits();
// The list as the state folder keeps it, and read back: false, with an
// empty list, for bytes that are not such a list. Encoding returns the
// length, 0 when out is too small.
size_t EncodeRecentUnits(const RecentUnitList &list, char *out, size_t capacity);
bool DecodeRecentUnits(const char *bytes, size_t size, RecentUnitList &list);

// Unit tools.
void PlaceUnitClick();
void StrengthClick();
void ExperienceClick();
void EntrenchClick();
void ShowCurrentUnit();
// What PLACE does to CurrentUnit: numbers from UnitChoiceText, strength 10.
void LoadCurrentUnitFromChoice();
// A unit of the table becomes the one to place, as the place tool's right
// click makes it, but stays where it is.
void TakeUnitToPlace(int slot);
int CategoryRadioProc(int msg, DIALOG *d, int c);

// Hex tools. The neutral, owner and terrain tools change the hexes of the
// brush around the clicked hex, or on a fill press its connected region.
void VictoryClick();
void DeploymentClick();
void NeutralClick();
void OwnerClick();
void TerrainClick();
void TilePickClick();
// What a brush text paints: a 16-bit field keeps the low 16 bits of the
// number, a byte field its low 8 bits.
int16_t BrushWord(const char *text);
uint8_t BrushByte(const char *text);
// The word of a side code: "Axis", "Allied", "Neutral", or "" for any other.
const char *SideWord(int side);
// The status texts of the terrain, owner and neutral modes, each ending
// with the brush size.
void ShowTerrainBrush();
void ShowOwnerStatus();
void ShowNeutralStatus();
// A hex of a new map: the brush painted as a left click of the terrain tool
// paints it, owner 0, no marker, no unit.
HexCell BrushPaintedHex();
// The status texts of the victory and deployment modes with the current
// counts, shared by the VICT and DPLY buttons and their tools.
void ShowVictoryCount();
void ShowDeploymentCount();

// "Pick an Operation" in the status box, after an operation ended.
void ShowPickOperation();
// What the status box shows in the edit mode in use (EditMode), as its
// operation button shows it ("Pick an Operation" in none); the caller
// redraws.
void ShowModeStatus();

// While the tile set lies over the map: the tiles it covered and the view,
// with its zoom level (the tile set is shown at full size).
struct TilePickSave {
    bool held;
    int count;
    int16_t tileIndex[256];
    int left;
    int top;
    int zoomLevel;
};
extern TilePickSave TilePickBackup;
// The hex tile i of the tile set lies on (0 <= tile < 256).
HexPosition TileSetHex(int tile);

// Lays the tile set over the top-left block (TILES) and shows it at full
// size, and puts the map, the view and its level back (a tile pick or the
// next operation click).
void LayTileSet();
void EndTilePicking();

// The terrain type a tile brings to the brush when it is picked: the type
// it has on most hexes of the loaded map; where no hex of the map has the
// tile, the one it has on most hexes of the folder's maps (every Map*.set
// with its .stm, read once and again only after one of their files
// changed); ties go to the lower type.
enum TileTypeSource { TileTypeOnThisMap, TileTypeOnFolderMaps, TileTypeNowhere };
struct TileTypeChoice {
    TileTypeSource source;
    int16_t type;
    int hexes;  // of the tile with that type, on the map or on the folder's maps
};
TileTypeChoice TerrainTypeOfTile(int tile);
// The tile picker's last step: the type into the brush (it stays where no
// map has the tile), and the status box says which and why.
void TakeTypeOfPickedTile(int tile);
// The folder's maps are read again at the next look (tests, benchmarks).
void ForgetFolderTileTypes();

// The tool of an edit mode.
void RunToolOfMode(int editMode);
// What a click on a hex of the map does: HoverHex becomes that hex and the
// tool of the current edit mode runs on it, as the press it belongs to
// says (below). A hex off the map changes nothing.
void ApplyToolAt(HexPosition hex);

// ---- many hexes at once ----------------------------------------------------

// What a press on the map does, from the modifiers held at its first click:
// Ctrl with the left button marks a selection (Ctrl with the right alone does
// nothing); Shift in the terrain, owner and neutral modes fills, once, at the
// pressed hex; otherwise every click runs the tool (with the brush).
enum PressKind { PressTool, PressFill, PressSelect, PressIgnored };
// The kind of the press going on; PressTool between presses.
PressKind CurrentPress();
// The press is over (the buttons are up): it closes its edit step.
void EndMapPress();

// The brush of the terrain, owner and neutral tools: size 1 is the clicked
// hex, 2 adds its six neighbours, 3 the hexes at distance 2 (19 in all).
enum { MaxBrushSize = 3, MaxBrushHexes = 19, MapHexCapacity = MaxMapColumns * MaxMapRows };
extern int BrushSize;
bool ModeHasBrush(int editMode);
// Keys 1 to 3: in a mode with a brush the size changes and the status box
// shows it; elsewhere nothing happens.
void SetBrushSize(int size);
// The hexes of a brush of that size around centre that lie on the map,
// centre first when it does; returns how many (at most MaxBrushHexes).
int BrushHexes(HexPosition centre, int size, HexPosition *hexes);

// Whether two hexes look alike to a tool's fill: the same tile and terrain
// type, the same owner and side, the same side.
typedef bool (*HexesAlike)(const HexCell &a, const HexCell &b);
bool SameTerrainLook(const HexCell &a, const HexCell &b);
bool SameOwnerLook(const HexCell &a, const HexCell &b);
bool SameSideLook(const HexCell &a, const HexCell &b);
// The hexes of the map reachable from start through neighbours that look
// like start, start first (none when start is off the map); returns how
// many (at most MapHexCapacity).
int ConnectedRegion(HexPosition start, HexesAlike alike, HexPosition *region);

// The selection (Selection, drawn by the view) from one hex to another,
// both corners included, cut to the map; the map window is redrawn.
void SelectHexes(HexPosition from, HexPosition to);
// Clears it, redraws the map window and gives the status box back to the
// edit mode (ShowModeStatus); false when there was none.
bool ClearSelection();

// Ctrl+C, Ctrl+X, Delete: the selected hexes copied whole (cells, markers,
// the unit of each layer); copied and then emptied of units, markers and
// owners (the terrain stays); emptied of their units. Each says in the
// status box what it did, or that nothing is selected; cut and delete are
// one edit step each.
void CopySelection();
void CutSelection();
void DeleteSelectedUnits();
// Ctrl+V: the copy pasted with its top-left hex at the hex under the
// pointer, or at the nearer column beside it when that column's parity
// differs from where the copy was taken. One edit step; nothing at all is
// pasted when the unit table cannot take every unit of the copy.
void PasteAtPointer(int screenX, int screenY);
// The column the copy's left edge goes to: pointed itself when its parity
// is copiedColumn's, else the column beside it on the pointer's side
// (leftOfCentre) unless that one is off the map.
int PasteColumn(int pointedColumn, bool leftOfCentre, int copiedColumn);
// Pastes the copy with its top-left hex at topLeft (whose column must have
// the parity of the copy's); false when nothing was pasted.
bool PasteCopyAt(HexPosition topLeft);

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
// The hexes the step last undone or redone changed (its cells, and the hexes
// of the units it changed), both corners of their range, and the hex it was
// applied to first (or the range's first corner); false when it changed no
// hex of the map, or changed the map's size (the step puts the view back
// itself).
bool UndoneOrRedoneHexes(HexRange &hexes, HexPosition &first);
// Forgets every step (LOAD reads a new scenario).
void ClearEditHistory();
int UndoableEditSteps();
int RedoableEditSteps();
// Every step kept gets a number of its own, never given again in the run:
// the newest one's (0 before the first), and whether the step of that
// number is kept and done (not undone, not forgotten).
unsigned NewestEditStepId();
bool EditStepDone(unsigned id);
// Counts every change of the model the history made or saw: each step
// kept, undone or redone, and each clearing. What follows the model (the
// title, the recovery copy) looks again when it moved.
unsigned EditHistoryChanges();
