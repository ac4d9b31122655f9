// Going to a hex: the view centred on it, as far as the map's edges allow.
#include "view/view.h"

#include "model/model.h"

// The hex's picture nearest the middle of the map window: left is even, so
// a hex of an even column stands in screen column 6, of an odd one in 5,
// and, half a hex lower, one screen row higher.
void GoToHex(HexPosition hex)
{
    if (!isOnMap(hex.column, hex.row))
        return;
    bool odd = hex.column % 2 != 0;
    ViewOrigin.left = hex.column - (odd ? 5 : 6);
    ViewOrigin.top = hex.row - (odd ? 3 : 4);
    KeepViewOnMap();
    ShowNewView();
}
