// The scenario settings dialog driven through its procedures and through
// the dialog manager: the texts it shows at the start, what it stores at
// the end, Cancel, the country list and the names beside the country codes,
// the radio groups, the edit buffers, and clicks on the date.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"

namespace {

class ScenarioDialogTest : public ::testing::Test {
protected:
    MemoryScreen display;
    // Members are initialised in the order they are declared, so display has to stand above
    // canvas, which takes its bitmap.
    BITMAP *canvas = display.bitmap;

    void SetUp() override
    {
        initAllegroWithoutDisplay();
        // With the button up, a click sent to a procedure counts as already released, so a loop
        // waiting for the release ends at once.
        mouse_b = 0;
        memset(ScenarioImage, 0, sizeof ScenarioImage);
        memset(ResourceBlock, 0, sizeof ResourceBlock);
        // This is the empty entry, which the victory text shows as " -1,-1,  0".
        for (VictoryHex &hex : VictoryHexList)
            hex = VictoryHex{-1, -1, 0};
        ScenarioNumber = 0;
    }
    void TearDown() override
    {
    }
};

// Every object gets MSG_START in table order, as the dialog manager does.
void startDialog()
{
    // The entry at index ScenarioDialogObjects ends the table and has a null proc, so the loop
    // must stop before it.
    for (int i = 0; i < ScenarioDialogObjects; i++)
        ScenarioDialog[i].proc(MSG_START, &ScenarioDialog[i], 0);
}

void endDialog()
{
    // MSG_END is the step that writes texts and radio flags back to the blocks and to
    // ScenarioNumber; after Cancel the same messages store nothing.
    for (int i = 0; i < ScenarioDialogObjects; i++)
        ScenarioDialog[i].proc(MSG_END, &ScenarioDialog[i], 0);
}

// Valid only for objects whose dp holds text; object 17 keeps a function pointer there.
std::string textOf(int object) { return static_cast<const char *>(ScenarioDialog[object].dp); }

// Deletes the field's text with Backspace and types the new one, key by key.
void typeInto(int object, const char *text)
{
    DIALOG *d = &ScenarioDialog[object];
    // d2 is the cursor of an Allegro edit field, counted in characters. Backspace deletes what
    // stands before the cursor, so it has to start at the end or the loop below would never empty
    // the text.
    d->d2 = static_cast<int>(ustrlen(static_cast<char *>(d->dp)));
    while (ustrlen(static_cast<char *>(d->dp)) > 0)
        d->proc(MSG_CHAR, d, KEY_BACKSPACE << 8);
    // Goes byte by byte, so the text has to be ASCII. The field refuses characters beyond its d1,
    // so a longer text would be cut short.
    for (const char *p = text; *p; p++)
        d->proc(MSG_UCHAR, d, *p);
}

void selectRadio(int chosen, int first, int last)
{
    // The flags are set directly and the radio procedure never runs, so the range has to cover the
    // whole group for one choice to remain. Other flag bits are kept.
    for (int i = first; i <= last; i++) {
        if (i == chosen)
            ScenarioDialog[i].flags |= D_SELECTED;
        else
            ScenarioDialog[i].flags &= ~D_SELECTED;
    }
}

bool selected(int object) { return (ScenarioDialog[object].flags & D_SELECTED) != 0; }

// The edit fields: object, maximum length, and where the value lives.
struct EditField {
    int object;
    // Counted in characters, not bytes, and equal to the object's d1.
    int length;
    uint8_t *block;
    // A word field has its low byte here and its high byte at the next position.
    int offset;
    bool word;
};
// Object 65, for example, is a word of up to five characters at bytes 27 and 28. The scenario
// number, object 3, is absent because it lives in an int and not in a block.
const EditField EditFields[] = {
    {7, 7, ScenarioImage, 0, false},   {8, 7, ScenarioImage, 1, false},   {9, 7, ScenarioImage, 2, false},
    {10, 7, ScenarioImage, 3, false},  {11, 7, ScenarioImage, 4, false},  {12, 7, ScenarioImage, 5, false},
    {13, 7, ScenarioImage, 6, false},  {14, 7, ScenarioImage, 7, false},  {15, 7, ScenarioImage, 8, false},
    {16, 7, ScenarioImage, 9, false},  {44, 7, ScenarioImage, 18, false}, {45, 7, ScenarioImage, 19, false},
    {46, 7, ScenarioImage, 20, false}, {48, 2, ScenarioImage, 23, false}, {49, 2, ScenarioImage, 22, false},
    {50, 2, ScenarioImage, 24, false}, {57, 2, ScenarioImage, 21, false}, {58, 2, ScenarioImage, 25, false},
    {59, 2, ScenarioImage, 26, false}, {65, 5, ScenarioImage, 27, true},  {66, 5, ScenarioImage, 29, true},
    {67, 2, ScenarioImage, 31, false}, {68, 2, ScenarioImage, 32, false}, {73, 5, ResourceBlock, 0, true},
    {74, 5, ResourceBlock, 2, true},   {82, 2, ResourceBlock, 4, false},  {83, 4, ResourceBlock, 5, false},
    {84, 4, ResourceBlock, 8, true},   {85, 4, ResourceBlock, 10, true},  {86, 4, ResourceBlock, 6, false},
    {87, 4, ResourceBlock, 7, false},  {88, 4, ResourceBlock, 12, true},  {89, 4, ResourceBlock, 14, true},
};

void fillWithPattern()
{
    // 7 is odd, so the low byte takes 256 different values before it repeats: byte 36 is 255 and
    // byte 37 wraps to 6. A field that reads its neighbour's byte therefore shows a wrong number.
    for (int i = 0; i < ScenarioHeaderSize; i++)
        ScenarioImage[i] = static_cast<uint8_t>(i * 7 + 3);
    // Bytes 0 and 1 become 240 and 235, so object 73 has to show 240 + 256 * 235 = 60400; a signed
    // reading would give -5136.
    for (int i = 0; i < ResourceBlockSize; i++)
        ResourceBlock[i] = static_cast<uint8_t>(0xF0 - i * 5);
}

// The dialog run by the library's dialog manager one update at a time,
// with the test's own pointer: no mouse driver (the manager reads mouse_x
// and mouse_y), a button that goes down for one look and is up again at
// the next (so no widget waits for a release), and a timer driver that
// takes the manager's double-click timer without running it and rests not
// at all.
int pressLooks = 0;
int pressedOnce() { return pressLooks > 0 ? (pressLooks--, 1) : 0; }
int acceptTimer(void (*)(void), long) { return 0; }
void dropTimer(void (*)(void)) {}
void restNot(unsigned int, void (*)(void)) {}

struct DialogRun {
    TIMER_DRIVER timer{};
    TIMER_DRIVER *previousTimer = timer_driver;
    int (*previousButtons)() = gui_mouse_b;
    DIALOG_PLAYER *player;

    DialogRun()
    {
        timer.install_int = acceptTimer;
        timer.remove_int = dropTimer;
        timer.rest = restNot;  // the manager rests a little in each update
        timer_driver = &timer;
        gui_mouse_b = pressedOnce;
        player = init_dialog(ScenarioDialog, -1);
        update();
        // Without a graphics mode the background's clear leaves the screen
        // clipped to nothing: the first picture is drawn again here.
        set_clip_rect(gui_get_screen(), 0, 0, 639, 479);
        for (int i = 1; i < ScenarioDialogObjects; i++)
            object_message(&ScenarioDialog[i], MSG_DRAW, 0);
    }
    ~DialogRun()
    {
        shutdown_dialog(player);
        gui_mouse_b = previousButtons;
        timer_driver = previousTimer;
        mouse_x = mouse_y = 0;
    }
    void update() { update_dialog(player); }
    void moveTo(int x, int y)
    {
        mouse_x = x;
        mouse_y = y;
        update();
    }
    // A move of more than 8 pixels first ends the wait for a double click.
    void click(int x, int y)
    {
        moveTo(x > 320 ? 10 : 630, 470);
        update();
        moveTo(x, y);
        pressLooks = 1;
        update();
        update();
    }
    void type(const char *text)
    {
        for (const char *p = text; *p; p++)
            object_message(&ScenarioDialog[player->focus_obj], MSG_UCHAR, *p);
    }
    int focus() const { return player->focus_obj; }
};

// True when every pixel of the text, drawn at (x, y) in colour, shows it
// on the canvas (the pixels around it are not looked at).
bool inkShows(BITMAP *canvas, int x, int y, const char *text, int colour)
{
    const int w = text_length(font, text), h = text_height(font);
    BITMAP *glyphs = create_bitmap(w, h);
    clear_to_color(glyphs, 0);
    textout_ex(glyphs, font, text, 0, 0, 1, 0);
    bool shown = true;
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++)
            if (getpixel(glyphs, px, py) && getpixel(canvas, x + px, y + py) != colour)
                shown = false;
    destroy_bitmap(glyphs);
    return shown;
}

}  // namespace

// The "/" labels (36 pixels wide) lay over the day and the year field: a
// click there went to the label, and what was typed next into the field
// used before. Editing the month or the day erased part of a "/".
TEST_F(ScenarioDialogTest, DateFieldsTakeTheirClicksAndTheSlashesStayWhole)
{
    ScenarioImage[HeaderScenarioMonth] = 5;
    ScenarioImage[HeaderScenarioDay] = 3;
    ScenarioImage[HeaderScenarioYear] = 41;
    {
        DialogRun run;
        const struct {
            int x, field;
            const char *typed;
        } clicks[] = {{230, 49, "17"}, {262, 50, "43"}, {185, 48, "11"}};
        for (const auto &c : clicks) {
            run.click(383, 252);  // the Axis starting prestige first
            run.click(c.x, 10);
            EXPECT_EQ(run.focus(), c.field) << "a click at x " << c.x;
            typeInto(c.field, "");
            run.type(c.typed);
            // The "/" that reaches over the edited field is whole.
            EXPECT_TRUE(inkShows(canvas, 201, 5, "/", 74)) << c.field;
            EXPECT_TRUE(inkShows(canvas, 233, 5, "/", 74)) << c.field;
        }
        EXPECT_EQ(textOf(73), "0");
    }
    EXPECT_EQ(ScenarioImage[HeaderScenarioMonth], 11);
    EXPECT_EQ(ScenarioImage[HeaderScenarioDay], 17);
    EXPECT_EQ(ScenarioImage[HeaderScenarioYear], 43);
    EXPECT_EQ(ResourceBlock[ResourceAxisStartPrestige], 0);
}

// A click on a name in the list puts the country into the country field
// that has the focus, which keeps it, so the next click can put another;
// with the focus elsewhere the list takes it, as before, and the country
// goes into a field clicked afterwards.
TEST_F(ScenarioDialogTest, ClickOnANameFillsTheFocusedCountryField)
{
    const DIALOG &list = ScenarioDialog[17];
    auto rowY = [&list](int code) { return list.y + 2 + code * text_height(font) + 4; };
    {
        DialogRun run;
        run.click(100, 90);  // the second Allied country, object 10
        ASSERT_EQ(run.focus(), 10);
        run.click(180, rowY(20));  // "Soviet Union"
        EXPECT_EQ(textOf(10), "20");
        EXPECT_EQ(run.focus(), 10);
        run.click(180, rowY(23));  // "United Kingdom"
        EXPECT_EQ(textOf(10), "23");

        run.click(417, 102);  // Turns
        run.click(180, rowY(13));  // "Italy"
        EXPECT_EQ(run.focus(), 17);
        EXPECT_EQ(textOf(10), "23");
        run.click(20, 70);  // the first Axis country
        EXPECT_EQ(textOf(7), "13");
    }
    EXPECT_EQ(ScenarioImage[HeaderCountries + 3], 23);
    EXPECT_EQ(ScenarioImage[HeaderCountries], 13);
}

// Each country field shows the name of the country it stores in grey, two
// pixels after the code's cell, ending before the next field; a long name
// in its short form where the whole one has no room.
TEST_F(ScenarioDialogTest, CountryFieldsShowTheNameBesideTheCode)
{
    startDialog();
    struct Case {
        const char *code;
        const char *name;
    };
    const Case cases[] = {
        {"8", "Germany"}, {"3", "Bulg."}, {"13", "Italy"}, {"15", "Norway"}, {"23", "UK"},  {"20", "USSR"},
        {"0", "None"},    {"264", "Germa"}, {"300", ""},  {"", "None"},
    };
    for (const Case &c : cases) {
        DIALOG *field = &ScenarioDialog[9];
        typeInto(9, c.code);
        clear_to_color(canvas, 69);
        field->proc(MSG_DRAW, field, 0);
        const int left = field->x + text_length(font, c.code) + 2;
        EXPECT_TRUE(inkShows(canvas, left, field->y, c.name, 7)) << c.code;
        int grey = 0;
        for (int x = field->x; x < field->x + field->w + 8; x++)
            for (int y = field->y; y < field->y + 8; y++)
                grey += getpixel(canvas, x, y) == 7;
        int nameInk = 0;
        for (int x = left; x < field->x + field->w - 3; x++)
            for (int y = field->y; y < field->y + 8; y++)
                nameInk += getpixel(canvas, x, y) == 7;
        EXPECT_EQ(grey, nameInk) << c.code << ": grey beyond the field's end";
        EXPECT_EQ(grey > 0, c.name[0] != 0) << c.code;
    }
    // With the focus and the cursor after the code, the cursor is a bar of
    // one pixel, and the name stays where it was.
    DIALOG *field = &ScenarioDialog[9];
    typeInto(9, "8");
    field->flags |= D_GOTFOCUS;
    clear_to_color(canvas, 69);
    field->proc(MSG_DRAW, field, 0);
    field->flags &= ~D_GOTFOCUS;
    EXPECT_EQ(getpixel(canvas, field->x + 8, field->y + 3), 14);
    EXPECT_EQ(getpixel(canvas, field->x + 9, field->y + 3), 69);
    EXPECT_TRUE(inkShows(canvas, field->x + 10, field->y, "Germany", 7));
    endDialog();
}

TEST_F(ScenarioDialogTest, StartShowsEveryValueAsUnsignedDecimalText)
{
    fillWithPattern();
    ScenarioImage[HeaderScenarioMonth] = 5;
    ScenarioImage[HeaderScenarioDay] = 3;
    ScenarioImage[HeaderScenarioYear] = 41;
    ScenarioImage[HeaderTurns] = 200;
    ScenarioImage[HeaderAxisAiPrestigeAmount] = 0xFF;
    ScenarioImage[HeaderAxisAiPrestigeAmount + 1] = 0xFF;
    ScenarioImage[HeaderCoreUnitCount] = 12;
    ScenarioImage[HeaderAuxUnitCount] = 250;
    ScenarioImage[HeaderAlliedUnitCount] = 7;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // apply only after the literal has its type.
    ScenarioNumber = -2147483647 - 1;
    startDialog();

    EXPECT_TRUE(scenarioDialogAccepted);
    EXPECT_EQ(textOf(3), "-2147483648");  // longer than the field's 7 characters, shown whole
    EXPECT_EQ(textOf(48), "05");
    EXPECT_EQ(textOf(49), "03");
    EXPECT_EQ(textOf(50), "41");
    EXPECT_EQ(textOf(57), "200");
    EXPECT_EQ(textOf(65), "65535");
    // The screen order is core, aux, allied but the byte order is core, allied, aux, so copying
    // the three bytes in sequence would swap 250 and 7.
    EXPECT_EQ(textOf(41), "12");   // core, byte 33
    EXPECT_EQ(textOf(42), "250");  // aux, byte 35
    EXPECT_EQ(textOf(43), "7");    // allied, byte 34
    for (const EditField &f : EditFields) {
        // Month and day are padded to two digits, "05" where to_string gives "5"; these objects
        // were given their own values and checked above.
        if (f.object == 48 || f.object == 49 || f.object == 50 || f.object == 65)
            continue;
        const uint8_t *at = f.block + f.offset;
        const int value = f.word ? at[0] + 256 * at[1] : at[0];
        EXPECT_EQ(textOf(f.object), std::to_string(value)) << "object " << f.object;
    }
}

TEST_F(ScenarioDialogTest, DoneWithoutChangesNormalisesOnlyTheRadioBytes)
{
    struct Case {
        uint8_t icon0, icon1, weather, axisStance, alliedStance, locale;
        uint8_t icon0After, icon1After, weatherAfter, axisAfter, alliedAfter;
        // The button expected to be selected in each group; -1 means that no locale button is.
        int iconObject, weatherObject, axisObject, alliedObject, localeObject;
    };
    // In the second row the icon bytes 7 and 9 select object 20 and come back as FF FF, while
    // weather 5 and axis stance 3 come back as 1. The locale has no After column because it is
    // kept: 9 selects no button and stays 9.
    const Case cases[] = {
        {1, 5, 0, 0, 0, 2, 1, 0, 0, 0, 0, 19, 22, 26, 29, 33},
        {7, 9, 5, 3, 0, 0, 0xFF, 0xFF, 1, 1, 0, 20, 23, 25, 29, 31},
        {0xFF, 0xFF, 1, 1, 200, 9, 0xFF, 0xFF, 1, 1, 1, 20, 23, 25, 28, -1},
    };
    for (const Case &c : cases) {
        fillWithPattern();
        uint8_t *h = ScenarioImage;
        h[12] = c.icon0, h[13] = c.icon1, h[16] = c.weather, h[14] = c.axisStance, h[15] = c.alliedStance;
        h[17] = c.locale;
        uint8_t header[ScenarioHeaderSize], resources[ResourceBlockSize];
        // Copied after the case's own bytes are set, so the copy with its five radio bytes
        // replaced is exactly what the end has to leave.
        memcpy(header, ScenarioImage, sizeof header);
        memcpy(resources, ResourceBlock, sizeof resources);
        ScenarioNumber = 17;

        startDialog();
        // The two buttons of a pair have neighbouring numbers, so their sum minus one gives the
        // other: 39 - 19 = 20. The sums for the pairs below are 45, 51 and 57.
        EXPECT_TRUE(selected(c.iconObject) && !selected(39 - c.iconObject));
        EXPECT_TRUE(selected(c.weatherObject) && !selected(45 - c.weatherObject));
        EXPECT_TRUE(selected(c.axisObject) && !selected(51 - c.axisObject));
        EXPECT_TRUE(selected(c.alliedObject) && !selected(57 - c.alliedObject));
        for (int locale = 31; locale <= 34; locale++)
            EXPECT_EQ(selected(locale), locale == c.localeObject) << locale;
        endDialog();

        // Byte 17 is left out on purpose of the comparison below, which thereby demands an
        // unchanged locale.
        header[12] = c.icon0After, header[13] = c.icon1After, header[16] = c.weatherAfter;
        header[14] = c.axisAfter, header[15] = c.alliedAfter;
        EXPECT_EQ(0, memcmp(header, ScenarioImage, sizeof header)) << "locale " << int(c.locale);
        EXPECT_EQ(0, memcmp(resources, ResourceBlock, sizeof resources));
        EXPECT_EQ(ScenarioNumber, 17);
    }
}

TEST_F(ScenarioDialogTest, CancelKeepsEverythingWhateverWasEdited)
{
    fillWithPattern();
    ScenarioNumber = 4;
    uint8_t image[ScenarioImageSize], resources[ResourceBlockSize];
    memcpy(image, ScenarioImage, sizeof image);
    memcpy(resources, ResourceBlock, sizeof resources);

    startDialog();
    typeInto(3, "9");
    // Two characters fit even the shortest fields, so the text goes whole into every one.
    for (const EditField &f : EditFields)
        typeInto(f.object, "12");
    selectRadio(20, 19, 20);
    selectRadio(34, 31, 34);
    // A click whose mouse button is already up was released on the button.
    EXPECT_EQ(CancelButtonProc(MSG_CLICK, &ScenarioDialog[69], 0) & D_CLOSE, D_CLOSE);
    // MSG_END still reaches every object after a Cancel, and with this flag false nothing may be
    // stored.
    EXPECT_FALSE(scenarioDialogAccepted);
    endDialog();

    EXPECT_EQ(0, memcmp(image, ScenarioImage, sizeof image));
    EXPECT_EQ(0, memcmp(resources, ResourceBlock, sizeof resources));
    EXPECT_EQ(ScenarioNumber, 4);

    // Cancel chosen from the keyboard cancels too.
    startDialog();
    // The new start has set the accepted flag to true again, so this pass depends on MSG_KEY alone
    // to cancel.
    typeInto(3, "9");
    EXPECT_EQ(CancelButtonProc(MSG_KEY, &ScenarioDialog[69], 0) & D_CLOSE, D_CLOSE);
    endDialog();
    EXPECT_EQ(ScenarioNumber, 4);
}

// The button is held for a few polls of the stock tracking loop, then released.
static int heldPolls;
// With heldPolls at 3, three calls return 1 and the following ones 0. The counter goes on below
// zero, so the button stays up until a test sets it again.
static int fakeMouseButton() { return heldPolls-- > 0 ? 1 : 0; }

TEST_F(ScenarioDialogTest, CancelDraggedOffTheButtonCancelsNothing)
{
    DIALOG *cancel = &ScenarioDialog[69];
    struct Case {
        int x, y;
        bool closes;
    };
    const Case cases[] = {
        {cancel->x + 5, cancel->y + 5, true},     // released on the button
        {cancel->x - 40, cancel->y + 5, false},   // dragged off and released beside it
    };
    // The hook is global to the library, so the real one has to be put back or later tests would
    // poll the fake.
    int (*realMouseButton)() = gui_mouse_b;
    gui_mouse_b = fakeMouseButton;
    for (const Case &c : cases) {
        // The case that does not close stores 9, so the number is set anew for each case.
        ScenarioNumber = 4;
        startDialog();
        typeInto(3, "9");
        // The pointer already stands at the release position before the click, since the tracking
        // loop compares it with the button's rectangle.
        mouse_x = c.x;
        mouse_y = c.y;
        heldPolls = 3;
        const int result = CancelButtonProc(MSG_CLICK, cancel, 0);
        EXPECT_EQ((result & D_CLOSE) != 0, c.closes) << c.x;
        EXPECT_EQ(scenarioDialogAccepted, !c.closes) << c.x;
        // The library marks a held button with D_SELECTED; left set, it would show the button
        // pressed at the next opening.
        EXPECT_EQ(cancel->flags & D_SELECTED, 0) << c.x;
        endDialog();
        EXPECT_EQ(ScenarioNumber, c.closes ? 4 : 9) << "a later Done stores what was typed";
    }
    gui_mouse_b = realMouseButton;
}

TEST_F(ScenarioDialogTest, EndStoresTypedValuesWithTheirLowBits)
{
    struct Case {
        int object;
        const char *typed;
        uint8_t *block;
        int offset;
        // For negative numbers the expected high byte follows division by 256 toward zero: -5
        // gives 0, and -300 gives -1, stored as 0xFF.
        uint8_t low, high;  // high only for 16-bit fields
        bool word;
    };
    // 70000 is 0x11170, of which 0x1170 is kept, and 300 in a byte leaves 300 - 256 = 44. Reading
    // skips leading spaces, takes a sign and stops at the first other character, so " +12x" is 12
    // and "abc" is 0.
    const Case cases[] = {
        {65, "-5", ScenarioImage, 27, 0xFB, 0x00, true},
        {66, "40000", ScenarioImage, 29, 0x40, 0x9C, true},
        {73, "-300", ResourceBlock, 0, 0xD4, 0xFF, true},
        {74, "70000", ResourceBlock, 2, 0x70, 0x11, true},
        {89, "abc", ResourceBlock, 14, 0, 0, true},
        {7, "300", ScenarioImage, 0, 44, 0, false},
        {8, " +12x", ScenarioImage, 1, 12, 0, false},
        {44, "-1", ScenarioImage, 18, 0xFF, 0, false},
        {48, "12", ScenarioImage, 23, 12, 0, false},
        {82, "7", ResourceBlock, 4, 7, 0, false},
        {87, "", ResourceBlock, 7, 0, 0, false},
    };
    // The pattern puts nonzero bytes where 0 is expected, such as 205 at resource byte 7, so a
    // zero there shows that the empty text was stored.
    fillWithPattern();
    startDialog();
    for (const Case &c : cases)
        typeInto(c.object, c.typed);
    typeInto(3, "  42");
    EXPECT_EQ(ScenarioNumber, 0) << "the number changes only at the end";
    endDialog();
    for (const Case &c : cases) {
        EXPECT_EQ(c.block[c.offset], c.low) << "object " << c.object << " typed '" << c.typed << "'";
        // After a byte field the next byte belongs to another field, so it is not compared.
        if (c.word) {
            EXPECT_EQ(c.block[c.offset + 1], c.high) << "object " << c.object;
        }
    }
    EXPECT_EQ(ScenarioNumber, 42);
}

TEST_F(ScenarioDialogTest, RadioChoicesAreStoredAtTheEnd)
{
    // No button stands for 9, so the 3 expected below can only come from the chosen button, 34 -
    // 31.
    ScenarioImage[HeaderScenarioLocale] = 9;
    startDialog();
    selectRadio(19, 19, 20);
    selectRadio(23, 22, 23);
    selectRadio(26, 25, 26);
    selectRadio(28, 28, 29);
    selectRadio(34, 31, 34);
    endDialog();
    EXPECT_EQ(ScenarioImage[12], 1);
    EXPECT_EQ(ScenarioImage[13], 0);
    EXPECT_EQ(ScenarioImage[HeaderWeatherFront], 1);
    EXPECT_EQ(ScenarioImage[HeaderAxisStance], 0);
    EXPECT_EQ(ScenarioImage[HeaderAlliedStance], 1);
    EXPECT_EQ(ScenarioImage[HeaderScenarioLocale], 3);
}

TEST_F(ScenarioDialogTest, CountryChosenInTheListGoesIntoTheClickedField)
{
    startDialog();
    // d1 is the list's selected index, and a click on a country field copies that index into the
    // field as text.
    ScenarioDialog[17].d1 = 8;  // "Germany"
    EXPECT_STREQ(CountryListGetter(8, nullptr), "Germany");
    CountryEditProc(MSG_CLICK, &ScenarioDialog[8], 0);
    EXPECT_EQ(textOf(8), "8");
    EXPECT_EQ(textOf(7), "0");
    endDialog();
    EXPECT_EQ(ScenarioImage[1], 8);

    // The list's choice stays for the next opening.
    startDialog();
    EXPECT_EQ(ScenarioDialog[17].d1, 8);
    endDialog();
}

TEST_F(ScenarioDialogTest, VictoryTextListsAllTwentyEntries)
{
    VictoryHexList[0] = VictoryHex{3, 12, 8};
    VictoryHexList[1] = VictoryHex{70, 53, 255};
    // The limits of a 16-bit value: x is padded to two places after one space, and longer numbers
    // widen the line and are not cut.
    VictoryHexList[19] = VictoryHex{-32768, 32767, 200};
    startDialog();
    std::string expected = "Victory Hexes\n  x, y, own\n  3,12,  8\n 70,53,  255\n";
    for (int i = 2; i < 19; i++)
        expected += " -1,-1,  0\n";
    expected += " -32768,32767,  200\n";
    EXPECT_EQ(textOf(90), expected);
}

// In the library's UTF-8 format a character may take 4 bytes: every field
// must take its whole length of such characters without overrunning its
// buffer (AddressSanitizer watches the buffers).
TEST_F(ScenarioDialogTest, EditBuffersHoldTheirLengthInWideCharacters)
{
    // The byte count checked below holds only in UTF-8, where character 0x1F600 takes 4 bytes.
    ASSERT_EQ(get_uformat(), U_UTF8);
    startDialog();
    for (const EditField &f : EditFields) {
        typeInto(f.object, "");
        // Tries two characters more than allowed, which the field must refuse: a seven-character
        // field ends at 28 bytes plus its terminator.
        for (int i = 0; i < f.length + 2; i++)
            ScenarioDialog[f.object].proc(MSG_UCHAR, &ScenarioDialog[f.object], 0x1F600);
        EXPECT_EQ(ustrlen(static_cast<char *>(ScenarioDialog[f.object].dp)), f.length) << f.object;
        EXPECT_EQ(strlen(static_cast<char *>(ScenarioDialog[f.object].dp)), size_t(4 * f.length));
    }
    endDialog();
    EXPECT_EQ(ScenarioImage[0], 0);
}

TEST_F(ScenarioDialogTest, TableHoldsTheObjectsInTheirPlaces)
{
    ASSERT_EQ(ScenarioDialog[ScenarioDialogObjects].proc, nullptr);
    const DIALOG &background = ScenarioDialog[0];
    EXPECT_EQ(background.proc, ScenarioDialogProc);
    EXPECT_EQ(background.w, 640);
    EXPECT_EQ(background.h, 480);
    EXPECT_EQ(background.bg, 69);

    struct Row { int object, x, y, w; const char *text; };
    const Row labels[] = {
        {2, 5, 5, 68, "Scen #"},          {4, 27, 35, 68, "Countries"},      {18, 5, 155, 68, "Axis Icons Point"},
        {21, 5, 200, 68, "Weather Front"}, {24, 5, 350, 68, "Axis Stance"},  {27, 5, 385, 68, "Allied Stance"},
        {30, 5, 250, 68, "Scenario Local"}, {35, 345, 20, 68, "Number of Units"}, {47, 141, 5, 36, "Date"},
        {51, 181, 20, 36, "(mm/dd/yr)"},  {60, 311, 155, 36, "AI Prestige Settings"},
        {70, 311, 230, 36, "Starting Prestige"}, {75, 311, 290, 36, "Auxillary Transport"},
        {78, 277, 320, 36, "Air #"},      {81, 277, 365, 36, "S/Type"},
    };
    for (const Row &r : labels) {
        const DIALOG &d = ScenarioDialog[r.object];
        EXPECT_EQ(d.proc, d_text_proc) << r.object;
        EXPECT_EQ(d.x, r.x) << r.object;
        EXPECT_EQ(d.y, r.y) << r.object;
        EXPECT_EQ(d.w, r.w) << r.object;
        EXPECT_EQ(d.fg, 74) << r.object;
        EXPECT_STREQ(static_cast<const char *>(d.dp), r.text) << r.object;
    }
    const Row radios[] = {
        {19, 5, 170, 100, "-->"},          {20, 73, 170, 100, "<--"},        {22, 5, 215, 200, "Yes"},
        {23, 73, 215, 200, "No"},          {25, 5, 365, 300, "Offense"},     {26, 93, 365, 300, "Defense"},
        {28, 5, 395, 310, "Offense"},      {29, 93, 395, 310, "Defense"},    {31, 5, 260, 400, "North Africa"},
        {32, 5, 275, 400, "South Europe"}, {33, 5, 290, 400, "North Europe"}, {34, 5, 305, 400, "East Europe"},
    };
    for (const Row &r : radios) {
        const DIALOG &d = ScenarioDialog[r.object];
        EXPECT_EQ(d.proc, d_radio_proc) << r.object;
        EXPECT_EQ(d.x, r.x) << r.object;
        EXPECT_EQ(d.y, r.y) << r.object;
        EXPECT_EQ(d.d1, r.w) << r.object;  // the group
        EXPECT_STREQ(static_cast<const char *>(d.dp), r.text) << r.object;
    }
    for (const EditField &f : EditFields) {
        const DIALOG &d = ScenarioDialog[f.object];
        const bool date = f.object >= 48 && f.object <= 50;
        EXPECT_EQ(d.proc, f.object <= 16 ? CountryEditProc : date ? DateFieldProc : d_edit_proc) << f.object;
        EXPECT_EQ(d.d1, f.length) << f.object;
        EXPECT_EQ(d.fg, 14) << f.object;
        EXPECT_EQ(d.bg, 69) << f.object;
    }
    EXPECT_EQ(ScenarioDialog[3].d1, 7);
    EXPECT_EQ(ScenarioDialog[82].w, 36);
    EXPECT_EQ(ScenarioDialog[83].w, 48);
    EXPECT_EQ(ScenarioDialog[1].flags, D_EXIT);
    EXPECT_EQ(ScenarioDialog[69].proc, CancelButtonProc);
    EXPECT_EQ(ScenarioDialog[69].flags, D_EXIT);
    EXPECT_EQ(ScenarioDialog[17].proc, ScenarioCountryListProc);
    for (int slash : {52, 53}) {
        const DIALOG &d = ScenarioDialog[slash];
        EXPECT_EQ(d.proc, SlashLabelProc);
        EXPECT_EQ(d.x, slash == 52 ? 201 : 233);
        EXPECT_EQ(d.y, 5);
        EXPECT_EQ(d.w, 36);
        EXPECT_STREQ(static_cast<const char *>(d.dp), "/");
    }
    EXPECT_EQ(ScenarioDialog[17].dp, reinterpret_cast<void *>(CountryListGetter));
    EXPECT_EQ(ScenarioDialog[90].proc, d_textbox_proc);
    for (int i = 0; i < ScenarioDialogObjects; i++) {
        EXPECT_EQ(ScenarioDialog[i].key, 0) << i;
        EXPECT_EQ(ScenarioDialog[i].bg, 69) << i;
        EXPECT_EQ(ScenarioDialog[i].h, i == 0 ? 480 : i == 17 ? 225 : i == 90 ? 192 : 15) << i;
    }
}

// Object 0 clears the whole screen (clipped to nothing without a graphics
// mode, so it is left out here); the others draw their texts.
TEST_F(ScenarioDialogTest, FieldsAndVictoryBoxDraw)
{
    fillWithPattern();
    startDialog();
    for (int i = 1; i < ScenarioDialogObjects; i++)
        ScenarioDialog[i].proc(MSG_DRAW, &ScenarioDialog[i], 0);
    endDialog();
    EXPECT_EQ(getpixel(canvas, 520, 100), 74);  // the victory box's frame
}
