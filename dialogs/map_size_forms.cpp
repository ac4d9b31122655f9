// The forms of New map (Ctrl+N) and Map size (Ctrl+M): their fields, start
// values and the checks that keep Done from taking a size the grid cannot
// hold, an odd Left, or a change that would leave nothing of the map.
#include <cstdio>

#include "dialogs/dialogs.h"
#include "model/model.h"

namespace {

enum { WidthField, HeightField, LeftField, TopField };
enum { SizeCharacters = 3, NoMapWidth = 40, NoMapHeight = 30 };

NumberForm newMapForm;
NumberForm mapSizeForm;

// Width or height: a number from 1 to the grid's capacity.
bool sizeField(NumberForm &form, int field, const char *name, int most, int &value)
{
    if (FormNumber(form, field, value) && value >= 1 && value <= most)
        return true;
    snprintf(form.message, sizeof form.message, "%s: a number from 1 to %d", name, most);
    return false;
}

bool shiftField(NumberForm &form, int field, const char *name, int &value)
{
    if (FormNumber(form, field, value))
        return true;
    snprintf(form.message, sizeof form.message, "%s must be a number", name);
    return false;
}

bool checkNewMap(NumberForm &form)
{
    int width, height;
    return sizeField(form, WidthField, "Width", MaxMapColumns, width) &&
           sizeField(form, HeightField, "Height", MaxMapRows, height);
}

bool readMapSize(NumberForm &form, MapResize &change)
{
    return sizeField(form, WidthField, "Width", MaxMapColumns, change.width) &&
           sizeField(form, HeightField, "Height", MaxMapRows, change.height) &&
           shiftField(form, LeftField, "Left", change.left) && shiftField(form, TopField, "Top", change.top);
}

bool checkMapSize(NumberForm &form)
{
    MapResize change;
    if (!readMapSize(form, change))
        return false;
    switch (checkMapResize(change)) {
    case ResizeFine: return true;
    case ResizeOddLeft:
        snprintf(form.message, sizeof form.message, "Left must be even: odd\ncolumns lie half a hex lower");
        return false;
    case ResizeRemovesAll:
        snprintf(form.message, sizeof form.message, "Left and Top would remove\nthe whole map");
        return false;
    default:  // the sizes were read above
        return false;
    }
}

void putNumber(NumberForm &form, int field, int value)
{
    snprintf(form.texts[field], sizeof form.texts[field], "%d", value);
}

}  // namespace

int StartNewMapForm()
{
    NumberForm &form = newMapForm;
    form.title = "New map";
    form.hint = "Every hex is painted with\nthe terrain brush (TERR)";
    form.fieldCount = 2;
    form.fieldCharacters = SizeCharacters;
    form.labels[WidthField] = "Width";
    form.labels[HeightField] = "Height";
    bool noMap = mapColumns() == 0 || mapRows() == 0;
    putNumber(form, WidthField, noMap ? NoMapWidth : mapColumns());
    putNumber(form, HeightField, noMap ? NoMapHeight : mapRows());
    form.check = checkNewMap;
    return PrepareNumberForm(form);
}

int StartMapSizeForm()
{
    NumberForm &form = mapSizeForm;
    form.title = "Map size";
    form.hint = "Left, Top: columns and rows\nadded (+) or removed (-)\nthere; Left must be even";
    form.fieldCount = 4;
    form.fieldCharacters = SizeCharacters;
    form.labels[WidthField] = "Width";
    form.labels[HeightField] = "Height";
    form.labels[LeftField] = "Left";
    form.labels[TopField] = "Top";
    putNumber(form, WidthField, mapColumns());
    putNumber(form, HeightField, mapRows());
    putNumber(form, LeftField, 0);
    putNumber(form, TopField, 0);
    form.check = checkMapSize;
    return PrepareNumberForm(form);
}

bool NewMapFormResult(int &width, int &height)
{
    return newMapForm.accepted && FormNumber(newMapForm, WidthField, width) &&
           FormNumber(newMapForm, HeightField, height);
}

bool MapSizeFormResult(MapResize &change)
{
    return mapSizeForm.accepted && readMapSize(mapSizeForm, change);
}
