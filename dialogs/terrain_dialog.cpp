// The terrain brush dialog: a small window over the map in which the five
// TerrainBrush texts are typed in place.
#include "dialogs/dialogs.h"
#include "tools/tools.h"

namespace {

enum TerrainObject { TypeField = 3, RoadField = 5, TileField = 7, NameField = 9, SideField = 11 };
enum { TerrainText = 15, FrameGround = 88, FieldGround = 33, BrushFieldLength = 4 };

void *constantText(const char *text) { return const_cast<char *>(text); }

}  // namespace

#define LABEL(y, text) {d_text_proc, 210, y, 50, 15, TerrainText, FrameGround, 0, 0, 0, 0, constantText(text), nullptr, nullptr}
#define FIELD(y, text) \
    {BrushFieldProc, 274, y, 50, 15, TerrainText, FieldGround, 0, 0, BrushFieldLength, 0, text, nullptr, nullptr}

// The fields point at the brush texts from the first message on; the frame
// binds them again every time the dialog starts.
DIALOG TerrainDialog[TerrainDialogObjects + 1] = {
    {TerrainFrameProc, 200, 200, 160, 150, TerrainText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 250, 320, 50, 15, TerrainText, FieldGround, 0, D_EXIT, 0, 0, constantText("Done"), nullptr,
     nullptr},
    LABEL(210, "Type"),
    FIELD(210, TerrainBrush.typeText),
    LABEL(225, "Road"),
    FIELD(225, TerrainBrush.roadText),
    LABEL(240, "Tile#"),
    FIELD(240, TerrainBrush.tileText),
    LABEL(255, "Name"),
    FIELD(255, TerrainBrush.nameText),
    LABEL(270, "Side"),
    FIELD(270, TerrainBrush.sideText),
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

#undef LABEL
#undef FIELD

int TerrainFrameProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START) {
        TerrainDialog[TypeField].dp = TerrainBrush.typeText;
        TerrainDialog[RoadField].dp = TerrainBrush.roadText;
        TerrainDialog[TileField].dp = TerrainBrush.tileText;
        TerrainDialog[NameField].dp = TerrainBrush.nameText;
        TerrainDialog[SideField].dp = TerrainBrush.sideText;
    }
    return d_textbox_proc(msg, d, c);
}

// The stock edit field counts characters, not bytes: in the library's
// default UTF-8 text format four accented letters would take 8 bytes and
// their terminator a ninth, past the end of an 8-byte brush text. A typed
// character that would not fit in the buffer's bytes is swallowed; every
// other message, and every character that fits, is the stock field's.
int BrushFieldProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_UCHAR && c >= ' ' && d->dp) {
        const char *text = static_cast<const char *>(d->dp);
        if (ustrsizez(text) + ucwidth(c) > BrushTextSize)
            return D_USED_CHAR;
    }
    return d_edit_proc(msg, d, c);
}
