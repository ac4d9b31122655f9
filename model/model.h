// The scenario model: the hex map grid, the unit table, and the few pieces of
// editor state that every subsystem reads (edit mode, shown layer, the two
// text boxes, the scenario number).
#pragma once
#include <cstdint>

// Marks a function of our own that formats like printf, so the compiler
// checks its calls. MinGW's compiler would check them against Windows' own
// printf; the Windows build uses the C99 one, as Linux does.
#if defined(__MINGW32__)
#define PRINTF_LIKE(formatIndex, firstArgument) __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
#define PRINTF_LIKE(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

// ---- shared editor state -------------------------------------------------

enum EditModeCode {
    ModeNone = 0,
    ModeStrength = 1,
    ModeExperience = 2,
    ModePlaceUnit = 3,
    ModeEntrench = 4,
    ModeVictory = 5,
    ModeOwner = 6,
    ModeTerrain = 7,
    ModeTiles = 8,
    ModeDeployment = 9,
    ModeNeutral = 10,
};

enum MapLayerCode { LayerGround = 0, LayerAir = 1 };

enum { TextBufferSize = 256 };

extern int EditMode;                 // what a click on the map does
extern int MapLayer;                 // which unit layer the map shows
extern char StatusText[TextBufferSize];  // top-right box
extern char HoverText[TextBufferSize];   // top-left box
extern int ScenarioNumber;           // number LOAD reads

// Plain decimal conversion of an edited text: leading blanks skipped, an
// optional sign, digits up to the first other character, 0 without digits.
// Overlong digit strings wrap modulo 2^32 instead of overflowing.
int decimalValue(const char *text);

// snprintf into StatusText.
void setStatusText(const char *format, ...) PRINTF_LIKE(1, 2);

// ---- map grid ------------------------------------------------------------

enum { MaxMapColumns = 71, MaxMapRows = 54 };
enum SideCode { SideAxis = 0, SideAllied = 1, SideNeutral = 3 };

struct HexCell {
    int16_t terrainType;
    uint8_t ownerCountry;
    uint8_t isVictory;
    uint8_t roads;
    uint8_t side;
    uint8_t isDeployment;
    int16_t tileIndex;
    int16_t nameIndex;
    int16_t airUnit;     // unit slot or -1
    int16_t groundUnit;  // unit slot or -1
};

struct MapGrid {
    int32_t width;   // columns of the loaded map, 0 before any map
    int32_t height;  // rows of the loaded map, 0 before any map
    HexCell cells[MaxMapColumns][MaxMapRows];  // [column][row]
};

extern MapGrid mapGrid;

struct HexPosition {
    int column;
    int row;
};

// Columns and rows of the map, both ends inclusive.
struct HexRange {
    int firstColumn, lastColumn;
    int firstRow, lastRow;
};

// The six neighbours of a hex, clockwise from the upper left. Odd columns
// stand half a hex lower, so which hexes they are depends on the column's
// parity.
enum HexDirection { DirUpLeft, DirUp, DirUpRight, DirDownRight, DirDown, DirDownLeft, HexDirections };
HexPosition hexNeighbour(HexPosition hex, int direction);
// Steps from one hex to the other through neighbours (on or off the map).
int hexDistance(HexPosition a, HexPosition b);

bool inRange(const HexRange &range, HexPosition hex);

// Field by field equality (the struct has a padding byte memcmp would see).
bool sameCell(const HexCell &a, const HexCell &b);

// Access to one cell. Outside the array's capacity it returns a scratch cell
// (reset to zeros and no units on every such call), so a wrong index never
// reaches another cell or memory outside the grid.
HexCell &cellAt(int column, int row);

// True when (column, row) lies inside the loaded map.
bool isOnMap(int column, int row);

// width and height clamped to 0 .. capacity: the bounds every loop over the
// map uses, so that no loop can leave the array whatever a reader stored.
int mapColumns();
int mapRows();

// How far the view of the loaded map scrolls: width - 13 and height - 8,
// set by the map reader; 0 before any map. The scroll sliders take their
// ranges from them.
extern int maxLeft;
extern int maxTop;
void SetScrollLimits(int newMaxLeft, int newMaxTop);
// The limits of the loaded map's width and height, as the map reader sets them.
void SetScrollLimitsOfMap();

void clearGrid();       // every byte of every cell zero; size unchanged
void resetUnitSlots();  // airUnit, groundUnit := -1 inside the map
int countVictoryHexes();
int countDeploymentHexes();

// ---- making and resizing the map ---------------------------------------------

// Odd columns are drawn half a hex lower than even ones, so only a move by an
// even number of columns keeps every hex beside the same neighbours.
inline bool keepsHexNeighbours(int columnShift) { return columnShift % 2 == 0; }

// True when a map of that size fits the grid (1 to 71 columns, 1 to 54 rows).
bool isMapSize(int width, int height);

// A new size of the loaded map: left columns are added (positive) or
// removed (negative) at the left edge and top rows at the top edge; the rest
// of the change of width and height happens at the right and bottom edges.
struct MapResize {
    int width, height;
    int left, top;
};

enum MapResizeFault {
    ResizeFine,
    ResizeBadWidth,    // not 1 .. MaxMapColumns
    ResizeBadHeight,   // not 1 .. MaxMapRows
    ResizeOddLeft,     // would change every hex's neighbours
    ResizeRemovesAll,  // no hex of the loaded map would stay
};
MapResizeFault checkMapResize(const MapResize &change);

// What a resize took away with the hexes it removed.
struct MapResizeLoss {
    int units;
    int victoryHexes;
    int deploymentHexes;
};

// Both make every new hex a copy of blank, without units; cells outside the
// new map become zero, and the scroll limits follow the new size.
//
// MakeBlankMap replaces the map by one of that size and empties the unit
// table; false (and nothing changed) when the size does not fit the grid.
bool MakeBlankMap(int width, int height, const HexCell &blank);
// ResizeMap changes the loaded map's size as checkMapResize allows (nothing
// changes otherwise): every hex that stays keeps all its fields and moves
// by (left, top); the units on removed hexes leave the table, the others
// keep their order, renumbered as a removal renumbers them, and move with
// their hexes.
MapResizeLoss ResizeMap(const MapResize &change, const HexCell &blank);

// ---- unit table ----------------------------------------------------------

enum { MaxUnits = 400 };
enum UnitCategory { CategoryCore = 0, CategoryAux = 1, CategoryAllied = 2 };

struct UnitSlot {
    int16_t equipment;     // below 1: empty slot
    int16_t transport;
    uint8_t country;
    int16_t auxTransport;
    int16_t x;             // map column
    int16_t y;             // map row
    uint8_t strength;
    uint8_t entrenchment;
    uint8_t experience;
    int32_t category;      // UnitCategory
};

struct UnitTable {
    UnitSlot slots[MaxUnits];
    int32_t unitCount;     // slots 0 .. unitCount - 1 are in use
};

extern UnitTable unitTable;

// Field by field equality of two slots.
bool sameSlot(const UnitSlot &a, const UnitSlot &b);

// unitCount clamped to the table, whatever was stored in it.
int usedUnitSlots();

// True when index names a used slot.
bool isUsedUnit(int index);

// The units standing on a hex are those whose slot names it (its x and y),
// whatever the hex's references say: of two of one layer a hex shows the
// later, and both are in the files a save writes. Selection, cut, delete,
// paste, resize and the tools all go by this.
inline bool unitStandsIn(const UnitSlot &slot, const HexRange &hexes) { return inRange(hexes, {slot.x, slot.y}); }

// Slot access; outside 0 .. MaxUnits - 1 a zeroed scratch slot.
UnitSlot &unitAt(int index);

// Appends a slot at unitCount and returns its index, or -1 when all
// MaxUnits slots are in use (nothing is written then). Hex references are
// the caller's business.
int appendUnit(const UnitSlot &slot);

void CopyUnitSlot(int destination, int source);

// Remove the unit that hex (x, y) references on that layer, closing the gap
// and renumbering both layers' references; unitCount is left to the caller.
void RemoveGroundUnit(int x, int y);
void RemoveAirUnit(int x, int y);

// Removes every used slot whose mark is set, as that many single removals
// would: the slots after each move down in their order, the references to a
// removed slot become -1 and all others follow their slot. unitCount drops
// by the number removed, which is returned.
int RemoveUnitSlots(const bool marked[MaxUnits]);

int CountCoreUnits();
int CountAuxUnits();
int CountAlliedUnits();
