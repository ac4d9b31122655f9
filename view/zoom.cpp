// Zooming the map window through its four levels, around the pointer (the
// wheel with Ctrl) or around the window's middle (the keys): the hex there
// stays there as far as the view can go.
#include "view/view.h"

#include <cstdlib>

#include "model/model.h"
#include "platform/platform.h"

namespace {

const char *const LevelNames[ZoomLevels] = {"1", "1/2", "1/4", "1/8"};

// a / b to the nearest whole number (b > 0).
long nearest(long a, long b) { return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)); }
// The even number nearest to a / b; left columns stay even at every level.
long nearestEven(long a, long b) { return 2 * nearest(a, 2 * b); }

bool sameHex(HexPosition a, HexPosition b) { return a.column == b.column && a.row == b.row; }

// Whether a hex's box lies wholly in the map window (its top pixel row
// aside) on a view of the current level.
bool boxInWindow(HexPosition hex, ViewPosition view)
{
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, view);
    int x = box.x - corner.x, y = box.y - corner.y;
    return x >= 0 && y >= 1 && x + g.boxWidth <= MapBufferWidth && y + g.boxHeight <= MapBufferHeight;
}

// The view at the current level whose window shows hex's box with its
// corner at window pixel (boxX, boxY), or as near to that as the view can
// come: among the views near it, the nearest one where (x, y) shows hex,
// else the nearest where the hex is wholly in the window, else the nearest.
ViewPosition viewPutting(HexPosition hex, int boxX, int boxY, int x, int y)
{
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hex);
    long cornerX = box.x - boxX, cornerY = box.y - boxY;
    long nearLeft = nearestEven(cornerX, g.columnStep), nearTop = nearest(cornerY, g.rowStep);
    ViewPosition best = ViewOnMap(ViewPosition{int(nearLeft), int(nearTop)});
    long bestScore = -1;
    for (long left = nearLeft - 2; left <= nearLeft + 2; left += 2)
        for (long top = nearTop - 2; top <= nearTop + 2; top++) {
            ViewPosition view = ViewOnMap(ViewPosition{int(left), int(top)});
            HexPosition shown;
            bool underPointer = HexUnderWindowPixel(ZoomLevel, view, x, y, shown) && sameHex(shown, hex);
            PixelPosition corner = ViewCornerInMap(ZoomLevel, view);
            long score = labs(corner.x - cornerX) + labs(corner.y - cornerY);
            if (!underPointer)
                score += boxInWindow(hex, view) ? 100000 : 200000;
            if (bestScore < 0 || score < bestScore) {
                best = view;
                bestScore = score;
            }
        }
    return best;
}

// The pixel of the map window nearest to the middle of hex's box where the
// hex is under the pointer; false when none of it is in the window.
bool pointerSpotOf(HexPosition hex, int &x, int &y)
{
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    int middleX = box.x - corner.x + g.boxWidth / 2, middleY = box.y - corner.y + g.boxHeight / 2;
    long bestDistance = -1;
    for (int dy = 0; dy < g.boxHeight; dy++)
        for (int dx = 0; dx < g.boxWidth; dx++) {
            int px = box.x - corner.x + dx, py = box.y - corner.y + dy;
            HexPosition shown;
            if (!HexUnderWindowPixel(ZoomLevel, ViewOrigin, px, py, shown) || !sameHex(shown, hex))
                continue;
            long distance = long(px - middleX) * (px - middleX) + long(py - middleY) * (py - middleY);
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                x = px;
                y = py;
            }
        }
    return bestDistance >= 0;
}

void showLevel()
{
    setStatusText("Zoom %s", LevelNames[ZoomLevel]);
    RedrawStatusBox();
}

}  // namespace

void ZoomAround(int steps, int x, int y, bool movePointer)
{
    int level = ZoomLevel - steps;
    level = level < ZoomFull ? ZoomFull : level > ZoomEighth ? ZoomEighth : level;
    HexPosition hex;
    if (level == ZoomLevel || !HexUnderWindowPixel(ZoomLevel, ViewOrigin, x, y, hex)) {
        showLevel();
        return;
    }
    // Where (x, y) lies in the hex's box, scaled to the new level.
    const ZoomGeometry &from = CurrentZoom(), &to = ZoomGeometryOf(level);
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    int intoX = (x - (box.x - corner.x)) * to.columnStep / from.columnStep;
    int intoY = (y - (box.y - corner.y)) * to.rowStep / from.rowStep;
    ZoomLevel = level;
    ViewOrigin = viewPutting(hex, x - intoX, y - intoY, x, y);
    HoverHex.column = -1;  // the next idle message reports the hex anew
    ShowNewView();
    showLevel();
    HexPosition shown;
    int spotX, spotY;
    if (movePointer && isOnMap(hex.column, hex.row) &&
        (!HexUnderWindowPixel(ZoomLevel, ViewOrigin, x, y, shown) || !sameHex(shown, hex)) &&
        pointerSpotOf(hex, spotX, spotY))
        MovePointer(MapWindowX + spotX, MapWindowY + spotY);
}

// The middle of what the window shows of the map: the window's own middle
// unless the map ends before it (a small map, or the whole map at 1/8).
void ZoomBy(int steps)
{
    PixelPosition corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    int shownWidth = WholeMapWidth(ZoomLevel) - corner.x, shownHeight = WholeMapHeight(ZoomLevel) - corner.y;
    int x = (shownWidth > 0 && shownWidth < MapBufferWidth ? shownWidth : MapBufferWidth) / 2;
    int y = (shownHeight > 2 && shownHeight < MapBufferHeight ? shownHeight : MapBufferHeight) / 2;
    ZoomAround(steps, x, y, false);
}

ViewPosition ViewCentredOn(HexPosition hex)
{
    const ZoomGeometry &g = CurrentZoom();
    return viewPutting(hex, (MapBufferWidth - g.boxWidth) / 2, (MapBufferHeight - g.boxHeight) / 2,
                       MapBufferWidth / 2, MapBufferHeight / 2);
}
