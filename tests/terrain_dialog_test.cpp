// The terrain brush dialog: its fields bound to the brush texts, the limit
// of 4 typed characters, longer texts written by the terrain tool,
// multi-byte characters that must stay inside the 8-byte brush buffers, and
// the words beside the Name and Side values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "tests/test_support.h"
#include "tools/tools.h"

namespace {

const int FieldObjects[] = {3, 5, 7, 9, 11};

class TerrainDialogTest : public ::testing::Test {
protected:
    MemoryScreen display;
    BITMAP *canvas = display.bitmap;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        TerrainBrush = TerrainBrushTexts{"0", "0", "0", "0", "0"};
    }
    void TearDown() override
    {
    }
};

void startDialog()
{
    for (int i = 0; i < TerrainDialogObjects; i++)
        TerrainDialog[i].proc(MSG_START, &TerrainDialog[i], 0);
}

void typeKeys(int object, const int *keys, int count)
{
    DIALOG *d = &TerrainDialog[object];
    for (int i = 0; i < count; i++)
        d->proc(MSG_UCHAR, d, keys[i]);
}

void backspace(int object, int times)
{
    DIALOG *d = &TerrainDialog[object];
    for (int i = 0; i < times; i++)
        d->proc(MSG_CHAR, d, KEY_BACKSPACE << 8);
}

// True when the strip of the words object shows exactly that text on its
// ground.
bool wordsShow(BITMAP *canvas, const DIALOG &words, const char *text)
{
    BITMAP *expected = create_bitmap(words.w, text_height(font));
    clear_to_color(expected, words.bg);
    textout_ex(expected, font, text, 0, 0, words.fg, words.bg);
    int differences = 0;
    for (int y = 0; y < expected->h; y++)
        for (int x = 0; x < expected->w; x++)
            differences += getpixel(expected, x, y) != getpixel(canvas, words.x + x, words.y + y);
    destroy_bitmap(expected);
    return differences == 0;
}

}  // namespace

TEST_F(TerrainDialogTest, NameAndSideShowTheirWordsAsTheyAreTyped)
{
    memset(HexNameTable, 0, sizeof HexNameTable);
    snprintf(HexNameTable[2], sizeof HexNameTable[2], "Kessel Ford");
    snprintf(HexNameTable[12], sizeof HexNameTable[12], "Marrow Hill Crossing");  // the longest a name can be
    hexNameCount = 13;
    clear_to_color(canvas, 1);
    startDialog();
    for (int i = 0; i < TerrainDialogObjects; i++)
        TerrainDialog[i].proc(MSG_DRAW, &TerrainDialog[i], 0);
    const DIALOG &nameWords = TerrainDialog[12], &sideWords = TerrainDialog[13];
    EXPECT_TRUE(wordsShow(canvas, nameWords, ""));  // index 0 has no name here
    EXPECT_TRUE(wordsShow(canvas, sideWords, "Axis"));

    // Each key typed into a field shows the words of what it now paints:
    // the low 8 bits of a side, the low 16 of a name index.
    struct Case {
        int field;
        const char *typed;
        const char *words;
    };
    const Case cases[] = {
        {9, "2", "Kessel Ford"},  {9, "12", "Marrow Hill Crossing"}, {9, "13", ""}, {9, "-1", ""},
        {11, "1", "Allied"}, {11, "3", "Neutral"}, {11, "259", "Neutral"},     {11, "2", ""},
        {11, "-255", "Allied"}, {11, "ab", "Axis"},
    };
    for (const Case &c : cases) {
        backspace(c.field, 8);
        for (const char *p = c.typed; *p; p++)
            TerrainDialog[c.field].proc(MSG_UCHAR, &TerrainDialog[c.field], *p);
        EXPECT_TRUE(wordsShow(canvas, c.field == 9 ? nameWords : sideWords, c.words)) << c.typed;
    }
    hexNameCount = 0;
}

TEST_F(TerrainDialogTest, FieldsEditTheBrushTextsInPlace)
{
    char *texts[] = {TerrainBrush.typeText, TerrainBrush.roadText, TerrainBrush.tileText, TerrainBrush.nameText,
                     TerrainBrush.sideText};
    for (int object : FieldObjects)
        TerrainDialog[object].dp = nullptr;
    startDialog();
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(TerrainDialog[FieldObjects[i]].dp, texts[i]);
        EXPECT_STREQ(texts[i], "0");
    }
    const int keys[] = {'3', '7'};
    typeKeys(7, keys, 2);
    EXPECT_STREQ(TerrainBrush.tileText, "037");
}

TEST_F(TerrainDialogTest, TypingStopsAtFourCharactersAndLongerTextsStayWhole)
{
    snprintf(TerrainBrush.typeText, BrushTextSize, "12");
    snprintf(TerrainBrush.roadText, BrushTextSize, "%d", -1000);
    snprintf(TerrainBrush.tileText, BrushTextSize, "%d", -32768);
    startDialog();
    const int keys[] = {'a', 'b', 'c', 'd'};
    typeKeys(3, keys, 4);
    EXPECT_STREQ(TerrainBrush.typeText, "12ab");

    typeKeys(5, keys, 4);
    typeKeys(7, keys, 4);
    EXPECT_STREQ(TerrainBrush.roadText, "-1000");
    EXPECT_STREQ(TerrainBrush.tileText, "-32768");

    // Shortened below 4 characters, the field takes typing again, up to 4.
    backspace(7, 3);
    EXPECT_STREQ(TerrainBrush.tileText, "-32");
    typeKeys(7, keys, 4);
    EXPECT_STREQ(TerrainBrush.tileText, "-32a");
    EXPECT_STREQ(TerrainBrush.nameText, "0");
}

// The library's default text format is UTF-8, where the stock field's
// limit of 4 characters could mean 16 bytes. Wide characters are taken
// only while they fit: the buffers and their neighbours stay intact.
TEST_F(TerrainDialogTest, WideCharactersNeverLeaveTheBrushBuffer)
{
    ASSERT_EQ(get_uformat(), U_UTF8);
    const struct { int character; const char *expected; } cases[] = {
        {0xE9, "\xC3\xA9\xC3\xA9\xC3\xA9"},                  // three of four fit
        {0x20AC, "\xE2\x82\xAC\xE2\x82\xAC"},                // two
        {0x1F600, "\xF0\x9F\x98\x80"},                       // one
    };
    for (const auto &c : cases) {
        TerrainBrush = TerrainBrushTexts{"", "0", "0", "0", ""};
        startDialog();
        const int keys[] = {c.character, c.character, c.character, c.character};
        typeKeys(3, keys, 4);
        typeKeys(11, keys, 4);
        EXPECT_STREQ(TerrainBrush.typeText, c.expected);
        EXPECT_STREQ(TerrainBrush.sideText, c.expected);
        EXPECT_STREQ(TerrainBrush.roadText, "0");
        EXPECT_LE(strlen(TerrainBrush.sideText), size_t(BrushTextSize - 1));
    }
    // An ASCII character after a wide one still fits.
    TerrainBrush = TerrainBrushTexts{"", "0", "0", "0", "0"};
    startDialog();
    const int mixed[] = {0xE9, 0xE9, 0xE9, '5'};
    typeKeys(3, mixed, 4);
    EXPECT_STREQ(TerrainBrush.typeText, "\xC3\xA9\xC3\xA9\xC3\xA9" "5");
}

// The stock field scrolls its text to make room for the cursor after the
// last character: "-23456" would show as "23456". A text that fits the
// field is shown whole, sign first, wherever the cursor is.
TEST_F(TerrainDialogTest, SixCharacterTextsShowWholeSignFirst)
{
    snprintf(TerrainBrush.typeText, BrushTextSize, "%d", -23456);
    startDialog();
    DIALOG *field = &TerrainDialog[3];
    auto showsWhole = [&](int cursorCell) {
        BITMAP *expected = create_bitmap(640, 480);
        blit(canvas, expected, 0, 0, 0, 0, 640, 480);
        rectfill(expected, field->x, field->y, field->x + field->w - 1, field->y + 7, field->bg);
        textout_ex(expected, font, "-23456", field->x, field->y, field->fg, field->bg);
        if (cursorCell >= 0) {
            int x = field->x + 8 * cursorCell;
            int right = std::min(x + 7, field->x + field->w - 1);
            rectfill(expected, x, field->y, right, field->y + 7, field->fg);
            if (cursorCell < 6)
                textout_ex(expected, font, std::string(1, "-23456"[cursorCell]).c_str(), x, field->y, field->bg,
                           field->fg);
        }
        bool same = true;
        for (int y = field->y; y < field->y + field->h && same; y++)
            for (int x = field->x; x < field->x + field->w && same; x++)
                same = getpixel(expected, x, y) == getpixel(canvas, x, y);
        destroy_bitmap(expected);
        return same;
    };
    clear_to_color(canvas, 1);
    field->proc(MSG_DRAW, field, 0);
    EXPECT_TRUE(showsWhole(-1));

    // With the input focus, the cursor after the last character is the two
    // pixels left of the field's width.
    field->flags |= D_GOTFOCUS;
    field->proc(MSG_DRAW, field, 0);
    EXPECT_TRUE(showsWhole(6));
    field->d2 = 2;
    field->proc(MSG_DRAW, field, 0);
    EXPECT_TRUE(showsWhole(2));

    // A click on the sign puts the cursor before it.
    field->d2 = 6;
    mouse_x = field->x + 2;
    mouse_y = field->y + 2;
    field->proc(MSG_CLICK, field, 0);
    EXPECT_EQ(field->d2, 0);
    field->flags &= ~D_GOTFOCUS;
    mouse_x = mouse_y = 0;
}

TEST_F(TerrainDialogTest, FrameDrawsOverTheScreenWithoutText)
{
    clear_to_color(canvas, 1);
    startDialog();
    for (int i = 0; i < TerrainDialogObjects; i++)
        TerrainDialog[i].proc(MSG_DRAW, &TerrainDialog[i], 0);
    EXPECT_EQ(getpixel(canvas, 199, 199), 1);   // outside: the main screen stays
    EXPECT_EQ(getpixel(canvas, 200, 200), 15);  // the frame
    EXPECT_EQ(getpixel(canvas, 205, 300), 88);  // inside
}

TEST_F(TerrainDialogTest, TableHoldsTheObjectsInTheirPlaces)
{
    ASSERT_EQ(TerrainDialog[TerrainDialogObjects].proc, nullptr);
    const DIALOG &frame = TerrainDialog[0];
    EXPECT_EQ(frame.proc, TerrainFrameProc);
    EXPECT_EQ(frame.x, 200);
    EXPECT_EQ(frame.y, 200);
    EXPECT_EQ(frame.w, 300);  // room for a hex name of 20 characters beside the Name field
    EXPECT_EQ(frame.h, 150);
    EXPECT_EQ(frame.bg, 88);
    EXPECT_EQ(frame.dp, nullptr);
    const DIALOG &done = TerrainDialog[1];
    EXPECT_EQ(done.proc, d_button_proc);
    EXPECT_EQ(done.flags, D_EXIT);
    EXPECT_EQ(done.x, 250);
    EXPECT_EQ(done.y, 320);
    EXPECT_EQ(done.bg, 33);
    EXPECT_STREQ(static_cast<const char *>(done.dp), "Done");
    const char *labels[] = {"Type", "Road", "Tile#", "Name", "Side"};
    for (int i = 0; i < 5; i++) {
        const DIALOG &label = TerrainDialog[2 + 2 * i];
        const DIALOG &field = TerrainDialog[3 + 2 * i];
        EXPECT_EQ(label.proc, d_text_proc);
        EXPECT_EQ(label.x, 210);
        EXPECT_EQ(label.y, 210 + 15 * i);
        EXPECT_EQ(label.bg, 88);
        EXPECT_STREQ(static_cast<const char *>(label.dp), labels[i]);
        EXPECT_EQ(field.proc, BrushFieldProc);
        EXPECT_EQ(field.x, 274);
        EXPECT_EQ(field.y, 210 + 15 * i);
        EXPECT_EQ(field.w, 50);
        EXPECT_EQ(field.bg, 33);
        EXPECT_EQ(field.d1, 4);
    }
    for (int words : {12, 13}) {
        const DIALOG &d = TerrainDialog[words];
        EXPECT_EQ(d.proc, BrushWordsProc);
        EXPECT_EQ(d.x, 332);
        EXPECT_EQ(d.y, words == 12 ? 255 : 270);
        EXPECT_EQ(d.w, 160);
        EXPECT_EQ(d.bg, 88);
    }
    for (int i = 0; i < TerrainDialogObjects; i++) {
        EXPECT_EQ(TerrainDialog[i].fg, 15);
        EXPECT_EQ(TerrainDialog[i].h, i == 0 ? 150 : 15);
        EXPECT_EQ(TerrainDialog[i].key, 0);
    }
}
