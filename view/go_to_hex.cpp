// Moving the view to hexes: Go to hex (Ctrl+G, and the lists that go to a
// finding's or a unit's hex) centres the view on a hex and outlines it;
// undo and redo bring the hexes of their step into sight.
#include "view/view.h"

#include "model/model.h"

namespace {

// The hexes wholly inside the map window at the current view.
HexRange shownHexes()
{
    const ZoomGeometry &g = CurrentZoom();
    return HexRange{ViewOrigin.left, ViewOrigin.left + g.shownColumns - 1, ViewOrigin.top,
                    ViewOrigin.top + g.shownRows - 1};
}

bool within(const HexRange &inner, const HexRange &outer)
{
    return inner.firstColumn >= outer.firstColumn && inner.lastColumn <= outer.lastColumn &&
           inner.firstRow >= outer.firstRow && inner.lastRow <= outer.lastRow;
}

bool meet(const HexRange &a, const HexRange &b)
{
    return a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn && a.firstRow <= b.lastRow &&
           b.firstRow <= a.lastRow;
}

}  // namespace

void GoToHex(HexPosition hex)
{
    if (!isOnMap(hex.column, hex.row))
        return;
    GoneToHex = MarkedHex{true, hex};
    ViewOrigin = ViewCentredOn(hex);
    HoverHex.column = -1;  // the next idle message reports the hex under the pointer
    ShowNewView();
}

bool ForgetGoneToHex()
{
    if (!GoneToHex.shown)
        return false;
    GoneToHex.shown = false;
    return true;
}

bool BringIntoView(HexRange hexes, HexPosition first)
{
    const ZoomGeometry &g = CurrentZoom();
    HexRange shown = shownHexes();
    bool fits = hexes.lastColumn - hexes.firstColumn < g.shownColumns && hexes.lastRow - hexes.firstRow < g.shownRows;
    if (fits ? within(hexes, shown) : meet(hexes, shown))
        return false;
    HexPosition middle = {(hexes.firstColumn + hexes.lastColumn) / 2, (hexes.firstRow + hexes.lastRow) / 2};
    ViewPosition before = ViewOrigin;
    ViewOrigin = ViewCentredOn(fits || !inRange(hexes, first) ? middle : first);
    return ViewOrigin.left != before.left || ViewOrigin.top != before.top;
}
