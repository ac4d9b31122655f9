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

// The view at the current level whose window shows hex's box with its
// corner at window pixel (boxX, boxY), or as near to that as the view can
// come while (x, y) still shows hex; the nearest view when none does.
ViewPosition viewPutting(HexPosition hex, int boxX, int boxY, int x, int y)
{
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hex);
    long cornerX = box.x - boxX, cornerY = box.y - boxY;
    ViewPosition best = ViewOnMap(ViewPosition{int(nearestEven(cornerX, g.columnStep)),
                                               int(nearest(cornerY, g.rowStep))});
    long bestMiss = -1;
    long firstLeft = nearestEven(cornerX, g.columnStep) - 2;
    long firstTop = nearest(cornerY, g.rowStep) - 1;
    for (long left = firstLeft; left <= firstLeft + 4; left += 2)
        for (long top = firstTop; top <= firstTop + 2; top++) {
            ViewPosition view = ViewOnMap(ViewPosition{int(left), int(top)});
            HexPosition shown;
            if (!HexUnderWindowPixel(ZoomLevel, view, x, y, shown) || !sameHex(shown, hex))
                continue;
            PixelPosition corner = ViewCornerInMap(ZoomLevel, view);
            long miss = labs(corner.x - cornerX) + labs(corner.y - cornerY);
            if (bestMiss < 0 || miss < bestMiss) {
                best = view;
                bestMiss = miss;
            }
        }
    return best;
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
    if (movePointer && isOnMap(hex.column, hex.row) &&
        (!HexUnderWindowPixel(ZoomLevel, ViewOrigin, x, y, shown) || !sameHex(shown, hex))) {
        PixelPosition middle = HexCentreOnScreen(hex);
        MovePointer(middle.x, middle.y);
    }
}

void ZoomBy(int steps) { ZoomAround(steps, MapBufferWidth / 2, MapBufferHeight / 2, false); }

ViewPosition ViewCentredOn(HexPosition hex)
{
    const ZoomGeometry &g = CurrentZoom();
    return viewPutting(hex, (MapBufferWidth - g.boxWidth) / 2, (MapBufferHeight - g.boxHeight) / 2,
                       MapBufferWidth / 2, MapBufferHeight / 2);
}
