// A new map and the map's size as steps of the edit history: the model's
// blank map and resize with the terrain brush's hex, the view that follows,
// and the report in the status box.
#include "tools/tools.h"

#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "view/view.h"

namespace {

// "3 units lost", a line of the resize's report; nothing when none were.
void appendLoss(char *text, size_t size, int count, const char *one, const char *many)
{
    if (count <= 0)
        return;
    size_t used = strlen(text);
    snprintf(text + used, size - used, "\n%d %s lost", count, count == 1 ? one : many);
}

// A step begun while a click's step is still open would merge into it.
void beginOwnStep(const char *name)
{
    EndEditStep();
    BeginEditStep(name);
}

void afterMapChange()
{
    EndEditStep();
    HoverHex.column = -1;  // the next idle message reports the hex anew
    DrawMap();
}

}  // namespace

void MakeNewMap(int width, int height)
{
    beginOwnStep("new map");
    if (MakeBlankMap(width, height, BrushPaintedHex())) {
        ViewOrigin = {0, 0};
        setStatusText("New map %d x %d", width, height);
    }
    afterMapChange();
}

void ResizeLoadedMap(const MapResize &change)
{
    int oldWidth = mapColumns(), oldHeight = mapRows();
    beginOwnStep("map size");
    if (checkMapResize(change) == ResizeFine) {
        MapResizeLoss loss = ResizeMap(change, BrushPaintedHex());
        ViewOrigin.left += change.left;
        ViewOrigin.top += change.top;
        KeepViewOnMap();
        char report[TextBufferSize];
        snprintf(report, sizeof report, "Map %d x %d -> %d x %d", oldWidth, oldHeight, change.width, change.height);
        if (change.left || change.top) {
            size_t used = strlen(report);
            snprintf(report + used, sizeof report - used, "\nLeft %+d, Top %+d", change.left, change.top);
        }
        appendLoss(report, sizeof report, loss.units, "unit", "units");
        appendLoss(report, sizeof report, loss.victoryHexes, "victory hex", "victory hexes");
        appendLoss(report, sizeof report, loss.deploymentHexes, "deployment hex", "deployment hexes");
        setStatusText("%s", report);
    }
    afterMapChange();
}
