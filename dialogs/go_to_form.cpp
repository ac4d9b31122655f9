// The form of Go to hex (Ctrl+G): the column and row of a hex of the loaded
// map, starting at the hex in the middle of the view.
#include <cstdio>

#include "dialogs/dialogs.h"
#include "model/model.h"

namespace {

enum { ColumnField, RowField, HexCharacters = 3 };

bool placeField(NumberForm &form, int field, const char *name, int count, int &value)
{
    if (FormNumber(form, field, value) && value >= 0 && value < count)
        return true;
    snprintf(form.message, sizeof form.message, "%s: a number from 0 to %d", name, count - 1);
    return false;
}

bool readHex(NumberForm &form, HexPosition &hex)
{
    return placeField(form, ColumnField, "Column", mapColumns(), hex.column) &&
           placeField(form, RowField, "Row", mapRows(), hex.row);
}

bool checkGoTo(NumberForm &form)
{
    HexPosition hex;
    return readHex(form, hex);
}

NumberForm goToForm = {
    "Go to hex", "The view is centred on the hex,\nwhich stays outlined until a\nclick on the map", 2,
    HexCharacters, {"Column", "Row"}, {}, checkGoTo, "", false};

}  // namespace

int StartGoToForm(HexPosition start)
{
    snprintf(goToForm.texts[ColumnField], sizeof goToForm.texts[ColumnField], "%d", start.column);
    snprintf(goToForm.texts[RowField], sizeof goToForm.texts[RowField], "%d", start.row);
    return PrepareNumberForm(goToForm);
}

bool GoToFormResult(HexPosition &hex)
{
    return goToForm.accepted && readHex(goToForm, hex);
}
