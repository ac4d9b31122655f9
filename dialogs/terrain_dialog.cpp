// The terrain brush dialog: a small window over the map in which the five
// TerrainBrush texts are typed in place, with the hex name of the Name
// value and the side of the Side value beside them as they are typed.
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "tools/tools.h"

namespace {

enum TerrainObject {
    TypeField = 3, RoadField = 5, TileField = 7, NameField = 9, SideField = 11, NameWords = 12, SideWords = 13
};
enum { TerrainText = 15, FrameGround = 88, FieldGround = 33, BrushFieldLength = 4 };
// The words stand right of the fields, in a frame made wide enough for the
// longest hex name.
enum { WordsX = 332, WordsWidth = NameSize * 8, FrameWidth = WordsX + WordsWidth + 8 - 200 };
enum BrushWordsKind { HexNameWords, SideCodeWords };

void *constantText(const char *text) { return const_cast<char *>(text); }

}  // namespace

#define LABEL(y, text) {d_text_proc, 210, y, 50, 15, TerrainText, FrameGround, 0, 0, 0, 0, constantText(text), nullptr, nullptr}
#define FIELD(y, text) \
    {BrushFieldProc, 274, y, 50, 15, TerrainText, FieldGround, 0, 0, BrushFieldLength, 0, text, nullptr, nullptr}

// The fields point at the brush texts from the first message on; the frame
// binds them again every time the dialog starts.
DIALOG TerrainDialog[TerrainDialogObjects + 1] = {
    {TerrainFrameProc, 200, 200, FrameWidth, 150, TerrainText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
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
    {BrushWordsProc, WordsX, 255, WordsWidth, 15, TerrainText, FrameGround, 0, 0, HexNameWords, 0,
     TerrainBrush.nameText, nullptr, nullptr},
    {BrushWordsProc, WordsX, 270, WordsWidth, 15, TerrainText, FrameGround, 0, 0, SideCodeWords, 0,
     TerrainBrush.sideText, nullptr, nullptr},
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
        TerrainDialog[NameWords].dp = TerrainBrush.nameText;
        TerrainDialog[SideWords].dp = TerrainBrush.sideText;
    }
    return d_textbox_proc(msg, d, c);
}

// The stock field keeps a character cell free after the last character for
// the cursor, and scrolls the text to make room for it: in a 50-pixel
// field a six-character text such as "-23456", which the terrain tool's
// right click writes, would show as "23456". A text that fits the field is
// shown whole from its first character instead; a cursor after its last
// character is what is left of the field's width.
static bool fitsOnlyWithoutCursorCell(const DIALOG *d)
{
    const char *text = static_cast<const char *>(d->dp);
    int width = text_length(font, text);
    return d->d2 >= ustrlen(text) && width <= d->w && width + text_length(font, " ") > d->w;
}

static void drawWholeText(const DIALOG *d)
{
    BITMAP *target = gui_get_screen();
    const char *text = static_cast<const char *>(d->dp);
    int fg = (d->flags & D_DISABLED) ? gui_mg_color : d->fg;
    int right = d->x + text_length(font, text);
    textout_ex(target, font, text, d->x, d->y, fg, d->bg);
    int cursor = (d->flags & D_GOTFOCUS) ? fg : d->bg;
    rectfill(target, right, d->y, d->x + d->w - 1, d->y + text_height(font) - 1, cursor);
}

// The stock edit field counts characters, not bytes: in the library's
// default UTF-8 text format four accented letters would take 8 bytes and
// their terminator a ninth, past the end of an 8-byte brush text. A typed
// character that would not fit in the buffer's bytes is swallowed; every
// other message, and every character that fits, is the stock field's.
// The words of the field that edits that text, drawn again whenever the
// field is (so after every change of it).
static void redrawWordsOf(const char *text)
{
    for (DIALOG *words = &TerrainDialog[NameWords]; words <= &TerrainDialog[SideWords]; words++)
        if (words->dp == text)
            object_message(words, MSG_DRAW, 0);
}

int BrushFieldProc(int msg, DIALOG *d, int c)
{
    if (!d->dp)
        return d_edit_proc(msg, d, c);
    const char *text = static_cast<const char *>(d->dp);
    if (msg == MSG_UCHAR && c >= ' ' && ustrsizez(text) + ucwidth(c) > BrushTextSize)
        return D_USED_CHAR;
    if (msg == MSG_DRAW && fitsOnlyWithoutCursorCell(d)) {
        drawWholeText(d);
        redrawWordsOf(text);
        return D_O_K;
    }
    // The stock field places a click on the text as it would show it; with
    // the cursor away from the end it shows a fitting text unscrolled.
    if (msg == MSG_CLICK && text_length(font, text) <= d->w)
        d->d2 = 0;
    const int result = d_edit_proc(msg, d, c);
    if (msg == MSG_DRAW)
        redrawWordsOf(text);
    return result;
}

// What the value paints, in words: the hex name of a name index, the side
// of a side code; nothing for a value with no words.
static const char *wordsOf(const DIALOG *d)
{
    const char *text = static_cast<const char *>(d->dp);
    return d->d1 == HexNameWords ? hexName(BrushWord(text)) : SideWord(BrushByte(text));
}

int BrushWordsProc(int msg, DIALOG *d, int c)
{
    (void)c;
    if (msg != MSG_DRAW || !d->dp)
        return D_O_K;
    BITMAP *target = gui_get_screen();
    // Cut to the room: the name table's names fit it, a hostile one may not.
    char words[NameSize * 4 + 1];
    ustrzcpy(words, sizeof words, wordsOf(d));
    while (ustrlen(words) > 0 && text_length(font, words) > d->w)
        usetat(words, ustrlen(words) - 1, 0);
    rectfill(target, d->x, d->y, d->x + d->w - 1, d->y + text_height(font) - 1, d->bg);
    textout_ex(target, font, words, d->x, d->y, d->fg, d->bg);
    return D_O_K;
}
