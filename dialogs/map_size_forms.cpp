// The forms of New map (Ctrl+N) and Map size (Ctrl+M): their fields, start
// values and the checks that keep Done from taking a size the grid cannot
// hold, an odd Left, or a change that would leave nothing of the map.
#include <cstdio>

#include "dialogs/dialogs.h"
#include "model/model.h"

namespace {

// These index the texts and labels of a form, so their order must match the labels in newMapForm
// and mapSizeForm.
enum { WidthField, HeightField, LeftField, TopField };
// Three characters include the sign, so Left and Top can be typed from -99 to 999.
enum { SizeCharacters = 3, NoMapWidth = 40, NoMapHeight = 30 };

// Width or height: a number from 1 to the grid's capacity.
bool sizeField(NumberForm &form, int field, const char *name, int most, int &value)
{
    // FormNumber leaves value alone when it fails, so it must come before the range tests.
    if (FormNumber(form, field, value) && value >= 1 && value <= most)
        return true;
    snprintf(form.message, sizeof form.message, "%s: a number from 1 to %d", name, most);
    return false;
}

// Any whole number passes here; whether the shift suits the map is decided by checkMapResize, once
// all four values are known.
bool shiftField(NumberForm &form, int field, const char *name, int &value)
{
    if (FormNumber(form, field, value))
        return true;
    snprintf(form.message, sizeof form.message, "%s must be a number", name);
    return false;
}

bool checkNewMap(NumberForm &form)
{
    // The numbers are only tested here; NewMapFormResult reads them again from the texts. The &&
    // stops at the first bad field, so the message names the topmost one.
    int width, height;
    return sizeField(form, WidthField, "Width", MaxMapColumns, width) &&
           sizeField(form, HeightField, "Height", MaxMapRows, height);
}

// Shared by the check and by MapSizeFormResult, so both read the fields alike.
bool readMapSize(NumberForm &form, MapResize &change)
{
    return sizeField(form, WidthField, "Width", MaxMapColumns, change.width) &&
           sizeField(form, HeightField, "Height", MaxMapRows, change.height) &&
           shiftField(form, LeftField, "Left", change.left) && shiftField(form, TopField, "Top", change.top);
}

bool checkMapSize(NumberForm &form)
{
    MapResize change;
    // The field that failed has already written its message.
    if (!readMapSize(form, change))
        return false;
    switch (checkMapResize(change)) {
    case ResizeFine: return true;
    case ResizeOddLeft:
        // The line break matters: the form draws each line of a message separately and has room
        // for two.
        snprintf(form.message, sizeof form.message, "Left must be even: odd\ncolumns lie half a hex lower");
        return false;
    case ResizeRemovesAll:
        snprintf(form.message, sizeof form.message, "Left and Top would remove\nthe whole map");
        return false;
    default:  // the sizes were read above
        return false;
    }
}

// The forms are static because PrepareNumberForm keeps a pointer to the one that runs.
NumberForm newMapForm = {
    "New map", "Every hex is painted with\nthe terrain brush (TERR)", 2, SizeCharacters, {"Width", "Height"}, {},
    checkNewMap, "", false};
NumberForm mapSizeForm = {
    "Map size", "Left, Top: columns and rows\nadded (+) or removed (-)\nthere; Left must be even", 4, SizeCharacters,
    {"Width", "Height", "Left", "Top"}, {}, checkMapSize, "", false};

void putNumber(NumberForm &form, int field, int value)
{
    snprintf(form.texts[field], sizeof form.texts[field], "%d", value);
}

}  // namespace

int StartNewMapForm()
{
    bool noMap = mapColumns() == 0 || mapRows() == 0;
    putNumber(newMapForm, WidthField, noMap ? NoMapWidth : mapColumns());
    putNumber(newMapForm, HeightField, noMap ? NoMapHeight : mapRows());
    return PrepareNumberForm(newMapForm);
}

int StartMapSizeForm()
{
    // Done on the untouched values asks for no change. Without a map the sizes start at 0, which
    // sizeField refuses.
    putNumber(mapSizeForm, WidthField, mapColumns());
    putNumber(mapSizeForm, HeightField, mapRows());
    putNumber(mapSizeForm, LeftField, 0);
    putNumber(mapSizeForm, TopField, 0);
    return PrepareNumberForm(mapSizeForm);
}

bool NewMapFormResult(int &width, int &height)
{
    // accepted is tested first, because the texts keep what was typed even after Cancel.
    return newMapForm.accepted && FormNumber(newMapForm, WidthField, width) &&
           FormNumber(newMapForm, HeightField, height);
}

bool MapSizeFormResult(MapResize &change)
{
    return mapSizeForm.accepted && readMapSize(mapSizeForm, change);
}
