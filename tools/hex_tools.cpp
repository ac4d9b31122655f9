// The hex tools: victory, deployment and neutral markers, hex owners, the
// terrain brush that paints and picks terrain values (the last three on
// the hexes of the brush size, or on a fill press on a whole region), and
// the tile picker that takes a tile number from the tile set laid over the
// map (which the TILES button lays and any operation button takes away
// again).
#include "tools/tools.h"

#include <allegro.h>
#include <cstdio>

#include "files/files.h"
#include "model/model.h"
#include "view/view.h"

TerrainBrushTexts TerrainBrush = {"0", "0", "0", "0", "0"};

// Shown against the counts; no tool enforces them.
enum { VictoryHexLimit = 20, DeploymentHexLimit = 80 };

static bool leftHeld() { return (mouse_b & 1) != 0; }
static bool rightHeld() { return (mouse_b & 2) != 0; }

static HexCell &hoveredCell() { return cellAt(HoverHex.column, HoverHex.row); }

void ShowVictoryCount()
{
    setStatusText("Editing Victory Hexes \n Now %d of %d Max\nLeft Click to add\nRight Click to remove",
                  countVictoryHexes(), int(VictoryHexLimit));
}

void ShowDeploymentCount()
{
    setStatusText("Editing Deployment Hexes \n Now %d of %d Max\nLeft Click to add\nRight Click to remove",
                  countDeploymentHexes(), int(DeploymentHexLimit));
}

// Left sets a marker byte, right clears it; with both held it ends clear.
static void markOrClear(uint8_t &marker, uint8_t setValue, uint8_t clearValue)
{
    if (leftHeld())
        marker = setValue;
    if (rightHeld())
        marker = clearValue;
}

void VictoryClick()
{
    if (!HoverHexOnMap())
        return;
    markOrClear(hoveredCell().isVictory, 1, 0);
    ShowVictoryCount();
    DrawMap();
    RedrawMainScreen();
}

void DeploymentClick()
{
    if (!HoverHexOnMap())
        return;
    markOrClear(hoveredCell().isDeployment, 1, 0);
    ShowDeploymentCount();
    DrawMap();
    RedrawMainScreen();
}

// What one click of the neutral, owner and terrain tools does to one hex.
typedef void (*HexEffect)(HexCell &cell);

// Right makes the hex Axis whatever side it had.
static void neutralEffect(HexCell &cell) { markOrClear(cell.side, SideNeutral, SideAxis); }

// Left gives the hex to the scenario's first Axis country, right to its
// first Allied country (the first two country bytes of the header).
static void ownerEffect(HexCell &cell)
{
    if (leftHeld()) {
        cell.ownerCountry = ScenarioImage[HeaderCountries];
        cell.side = SideAxis;
    }
    if (rightHeld()) {
        cell.ownerCountry = ScenarioImage[HeaderCountries + 1];
        cell.side = SideAllied;
    }
}

int BrushSize = 1;

bool ModeHasBrush(int editMode)
{
    return editMode == ModeTerrain || editMode == ModeOwner || editMode == ModeNeutral;
}

static int brushHexCount(int size) { return size == 1 ? 1 : size == 2 ? 7 : 19; }

// The last line of the status texts of the modes with a brush.
static const char *brushSizeLine()
{
    static char line[32];
    snprintf(line, sizeof line, "Brush size %d: %d hex%s", BrushSize, brushHexCount(BrushSize),
             BrushSize == 1 ? "" : "es");
    return line;
}

void ShowOwnerStatus()
{
    setStatusText("Editing Hex Owners\nLeft Click for Axis\nRight Click for Allied\n%s", brushSizeLine());
}

void ShowNeutralStatus()
{
    setStatusText("Editing Neutal Hexes \nLeft Click to add\nRight Click to remove\n%s", brushSizeLine());
}

static void showBrushModeStatus()
{
    if (EditMode == ModeTerrain)
        ShowTerrainBrush();
    else if (EditMode == ModeOwner)
        ShowOwnerStatus();
    else
        ShowNeutralStatus();
}

void SetBrushSize(int size)
{
    if (!ModeHasBrush(EditMode) || size < 1 || size > MaxBrushSize)
        return;
    BrushSize = size;
    showBrushModeStatus();
    RedrawStatusBox();
}

// The click's effect on the hexes of the brush around the hovered hex, or on
// a fill press on the hovered hex's region of hexes alike, which the status
// box then counts.
static void applyToHexes(HexEffect effect, HexesAlike alike)
{
    static HexPosition hexes[MapHexCapacity];
    bool fill = CurrentPress() == PressFill;
    int count = fill ? ConnectedRegion(HoverHex, alike, hexes) : BrushHexes(HoverHex, BrushSize, hexes);
    int changed = 0;
    for (int i = 0; i < count; i++) {
        HexCell &cell = mapGrid.cells[hexes[i].column][hexes[i].row];
        HexCell before = cell;
        effect(cell);
        changed += !sameCell(before, cell);
    }
    if (!fill)
        return;
    setStatusText("Filled %d hex%s\n%s", changed, changed == 1 ? "" : "es", brushSizeLine());
    RedrawStatusBox();
}

void NeutralClick()
{
    if (!HoverHexOnMap())
        return;
    applyToHexes(neutralEffect, SameSideLook);
    DrawMap();
    RedrawMainScreen();
}

void OwnerClick()
{
    if (!HoverHexOnMap())
        return;
    applyToHexes(ownerEffect, SameOwnerLook);
    DrawMap();
    RedrawMapWindow();
}

int16_t BrushWord(const char *text) { return int16_t(uint16_t(uint32_t(decimalValue(text)))); }
uint8_t BrushByte(const char *text) { return uint8_t(uint32_t(decimalValue(text))); }

const char *SideWord(int side)
{
    switch (side) {
    case SideAxis: return "Axis";
    case SideAllied: return "Allied";
    case SideNeutral: return "Neutral";
    default: return "";
    }
}

static void paintBrush(HexCell &cell)
{
    cell.terrainType = BrushWord(TerrainBrush.typeText);
    cell.roads = BrushByte(TerrainBrush.roadText);
    cell.tileIndex = BrushWord(TerrainBrush.tileText);
    cell.nameIndex = BrushWord(TerrainBrush.nameText);
    cell.side = BrushByte(TerrainBrush.sideText);
}

// The widest value, -32768, takes 6 characters: every text fits its 8 bytes.
static void pickBrush(const HexCell &cell)
{
    snprintf(TerrainBrush.typeText, BrushTextSize, "%d", int(cell.terrainType));
    snprintf(TerrainBrush.roadText, BrushTextSize, "%d", int(cell.roads));
    snprintf(TerrainBrush.tileText, BrushTextSize, "%d", int(cell.tileIndex));
    snprintf(TerrainBrush.nameText, BrushTextSize, "%d", int(cell.nameIndex));
    snprintf(TerrainBrush.sideText, BrushTextSize, "%d", int(cell.side));
}

HexCell BrushPaintedHex()
{
    HexCell cell = {};
    paintBrush(cell);
    cell.airUnit = -1;
    cell.groundUnit = -1;
    return cell;
}

// Left paints the brush's values (the brush size, or a fill, says where);
// right picks them from the clicked hex alone.
void TerrainClick()
{
    if (!HoverHexOnMap())
        return;
    if (leftHeld()) {
        applyToHexes(paintBrush, SameTerrainLook);
        DrawMap();
        RedrawMapWindow();
    }
    if (rightHeld()) {
        pickBrush(hoveredCell());
        ShowTerrainBrush();
        RedrawStatusBox();
    }
}

void ShowTerrainBrush()
{
    // The texts are edited elsewhere; never read past their buffers.
    const int n = BrushTextSize - 1;
    setStatusText("Terrain Edit: Type=%.*s\nRoad=%.*s  Tile#=%.*s\nName=%.*s  Side=%.*s\nLeft-change Right-pick\n%s",
                  n, TerrainBrush.typeText, n, TerrainBrush.roadText, n, TerrainBrush.tileText, n,
                  TerrainBrush.nameText, n, TerrainBrush.sideText, brushSizeLine());
}

// ---- the tile set ------------------------------------------------------------

// Tile i of the tile set lies on column i mod 16, row i div 16.
enum { TileSetColumns = 16 };

TilePickSave TilePickBackup;

HexPosition TileSetHex(int tile) { return HexPosition{tile % TileSetColumns, tile / TileSetColumns}; }

static int tilesToLay()
{
    return tileCount < 0 ? 0 : tileCount > MaxTiles ? MaxTiles : tileCount;
}

static HexCell &tileSetCell(int tile)
{
    HexPosition hex = TileSetHex(tile);
    return cellAt(hex.column, hex.row);
}

void LayTileSet()
{
    // A second laying would save the tile set itself as the map's tiles.
    if (TilePickBackup.held)
        return;
    TilePickBackup.count = tilesToLay();
    for (int tile = 0; tile < TilePickBackup.count; tile++) {
        TilePickBackup.tileIndex[tile] = tileSetCell(tile).tileIndex;
        tileSetCell(tile).tileIndex = int16_t(tile);
    }
    TilePickBackup.left = ViewOrigin.left;
    TilePickBackup.top = ViewOrigin.top;
    TilePickBackup.zoomLevel = ZoomLevel;
    TilePickBackup.held = true;
    ViewOrigin.left = 0;
    ViewOrigin.top = 0;
    ZoomLevel = ZoomFull;
    ShowNewView();
}

void EndTilePicking()
{
    if (!TilePickBackup.held)
        return;
    for (int tile = 0; tile < TilePickBackup.count; tile++)
        tileSetCell(tile).tileIndex = TilePickBackup.tileIndex[tile];
    ViewOrigin.left = TilePickBackup.left;
    ViewOrigin.top = TilePickBackup.top;
    ZoomLevel = TilePickBackup.zoomLevel;
    TilePickBackup.held = false;
    ShowNewView();
}

void ShowPickOperation()
{
    setStatusText("Pick an Operation");
    RedrawStatusBox();
}

void ShowModeStatus()
{
    switch (EditMode) {
    case ModeStrength: setStatusText("Left Click  + strength\nRight Click - strength"); break;
    case ModeExperience: setStatusText("Left Click  + experience\nRight Click - experience"); break;
    case ModePlaceUnit: ShowCurrentUnit(); break;
    case ModeEntrench: setStatusText("Left Click  + entrench\nRight Click - entrench"); break;
    case ModeVictory: ShowVictoryCount(); break;
    case ModeOwner: ShowOwnerStatus(); break;
    case ModeTerrain: ShowTerrainBrush(); break;
    case ModeTiles: setStatusText("Tile set in Top Left\nClick the one you want."); break;
    case ModeDeployment: ShowDeploymentCount(); break;
    case ModeNeutral: ShowNeutralStatus(); break;
    default: setStatusText("Pick an Operation"); break;
    }
}

// One click on the map, with any button, takes the tile shown at the hex
// (inside the tile block the tile's own number, outside it the map's tile)
// and the type that tile has elsewhere, and puts the map and the view back. A click off the map does nothing:
// the tile set stays until a hex or an operation button is clicked.
void TilePickClick()
{
    if (!HoverHexOnMap())
        return;
    EditMode = ModeNone;
    DIALOG *tilesButton = &MainDialog[ObjTilesButton];
    tilesButton->flags &= ~D_SELECTED;
    object_message(tilesButton, MSG_DRAW, 0);  // hides the pointer meanwhile
    const int tile = hoveredCell().tileIndex;
    snprintf(TerrainBrush.tileText, BrushTextSize, "%d", tile);
    EndTilePicking();
    TakeTypeOfPickedTile(tile);
}
