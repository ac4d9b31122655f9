// The scenario settings dialog: the header values of ScenarioImage, the
// ResourceBlock and the scenario number, edited as decimal texts that are
// filled when the dialog starts and stored back when it ends (not after
// Cancel). It also shows the unit counts and the victory hex list.
#include <cstdio>
#include <cstring>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"

// Goes true at MSG_START, goes false when Cancel closes the dialog, and is read at MSG_END to
// decide whether the texts are stored. Done leaves it alone, so closing with Done stores.
bool scenarioDialogAccepted;

namespace {

enum ScenarioObject {
    ObjCountryFirst = 7,  // 7 .. 16, header bytes 0 .. 9
    ObjCountryLast = 16,
    ObjCountryList = 17,
    ObjIconRight = 19,
    ObjIconLeft = 20,
    ObjWeatherYes = 22,
    ObjWeatherNo = 23,
    ObjAxisOffense = 25,
    ObjAxisDefense = 26,
    ObjAlliedOffense = 28,
    ObjAlliedDefense = 29,
    ObjLocaleFirst = 31,  // 31 .. 34, locales 0 .. 3
    ObjCurrentCore = 41,
    ObjCurrentAux = 42,
    ObjCurrentAllied = 43,
    ObjMonth = 48,
    ObjYear = 50,
    ObjFirstSlash = 52,  // 52, 53: the "/" after the month and after the day
    ObjSecondSlash = 53,
    ObjVictoryText = 90,
};

enum { CountryFields = 10, LocaleCount = 4 };
enum { LabelColour = 74, FieldColour = 14, DialogGround = 69, CountryNameColour = 7 };

// d_edit_proc accepts up to d1 characters, and in the library's multi-byte
// text formats one character takes up to 4 bytes; a buffer must also hold
// the longest number the start writes there (which may exceed d1).
constexpr int MaxCharacterBytes = 4;
// The result is the larger of two needs, each with room for the terminating zero. For the scenario
// number (11, 7) it is max(12, 32) = 32 bytes; for a date part (3, 2) it is max(4, 12) = 12.
constexpr int editBufferSize(int startCharacters, int maxCharacters)
{
    return startCharacters + 1 > (maxCharacters + 1) * MaxCharacterBytes ? startCharacters + 1
                                                                          : (maxCharacters + 1) * MaxCharacterBytes;
}
// These widths leave out the terminating zero, which editBufferSize and currentCountTexts add
// themselves.
constexpr int IntChars = 11;   // "-2147483648"
constexpr int ByteChars = 3;   // "255"
constexpr int WordChars = 5;   // "65535"

// "Victory Hexes\n  x, y, own\n" and 20 lines of at most
// " -32768,-32768,  255\n" (21 characters).
constexpr char VictoryHeading[] = "Victory Hexes\n  x, y, own\n";
constexpr int VictoryLineMax = 21;
// sizeof already counts the heading's terminating zero, so the whole text has room for its end
// without a further + 1.
constexpr int VictoryTextSize = sizeof VictoryHeading + MaxVictoryHexes * VictoryLineMax;

// In this buffer and the edit buffers below, the second argument repeats the length given in the
// matching EDIT row of ScenarioDialog. Raising a length there without raising it here would let
// typing run past the buffer.
char scenarioNumberText[editBufferSize(IntChars, 7)];
char countryTexts[CountryFields][editBufferSize(ByteChars, 7)];
char maxUnitTexts[3][editBufferSize(ByteChars, 7)];
char dateTexts[3][editBufferSize(ByteChars, 2)];
char turnTexts[3][editBufferSize(ByteChars, 2)];
char aiAmountTexts[2][editBufferSize(WordChars, 5)];
char aiTurnTexts[2][editBufferSize(ByteChars, 2)];
char startPrestigeTexts[2][editBufferSize(WordChars, 5)];
char axisAirNumberText[editBufferSize(ByteChars, 2)];
char alliedAirNumberText[editBufferSize(ByteChars, 4)];
char airTypeTexts[2][editBufferSize(WordChars, 4)];
char seaNumberTexts[2][editBufferSize(ByteChars, 4)];
char seaTypeTexts[2][editBufferSize(WordChars, 4)];
// Nobody types into these, so three digits and the terminating zero are enough.
char currentCountTexts[3][ByteChars + 1];
char victoryText[VictoryTextSize];

// Byte takes one byte of the block; Word takes two, low byte first.
enum FieldWidth { Byte, Word };

// One edited number: the object showing it, where it is kept, how wide it
// is there, and the field's own text buffer.
struct NumberField {
    // Position of the edit object in ScenarioDialog; startNumbers binds the text to it and
    // fieldOfObject searches by it.
    int object;
    uint8_t *block;
    int offset;
    FieldWidth width;
    // Used for showing only: "%02d" gives the date parts a leading zero, so month 6 appears as
    // "06".
    const char *format;
    char *text;
    int textSize;
};

// sizeof text gives the buffer's size only because each row passes a real array. A char pointer
// here would compile too, but would yield the size of the pointer.
#define FIELD(object, block, offset, width, format, text) {object, block, offset, width, format, text, sizeof text}

// This table drives filling, binding and storing, and lets a country field find its own buffer. A
// new number needs a buffer, a row here and an EDIT object at the position named in the row; the
// start and store loops then pick it up unchanged.
const NumberField NumberFields[] = {
    FIELD(7, ScenarioImage, HeaderCountries + 0, Byte, "%d", countryTexts[0]),
    FIELD(8, ScenarioImage, HeaderCountries + 1, Byte, "%d", countryTexts[1]),
    FIELD(9, ScenarioImage, HeaderCountries + 2, Byte, "%d", countryTexts[2]),
    FIELD(10, ScenarioImage, HeaderCountries + 3, Byte, "%d", countryTexts[3]),
    FIELD(11, ScenarioImage, HeaderCountries + 4, Byte, "%d", countryTexts[4]),
    FIELD(12, ScenarioImage, HeaderCountries + 5, Byte, "%d", countryTexts[5]),
    FIELD(13, ScenarioImage, HeaderCountries + 6, Byte, "%d", countryTexts[6]),
    FIELD(14, ScenarioImage, HeaderCountries + 7, Byte, "%d", countryTexts[7]),
    FIELD(15, ScenarioImage, HeaderCountries + 8, Byte, "%d", countryTexts[8]),
    FIELD(16, ScenarioImage, HeaderCountries + 9, Byte, "%d", countryTexts[9]),
    FIELD(44, ScenarioImage, HeaderMaxCoreUnits, Byte, "%d", maxUnitTexts[0]),
    FIELD(45, ScenarioImage, HeaderMaxAuxUnits, Byte, "%d", maxUnitTexts[1]),
    FIELD(46, ScenarioImage, HeaderMaxAlliedUnits, Byte, "%d", maxUnitTexts[2]),
    FIELD(48, ScenarioImage, HeaderScenarioMonth, Byte, "%02d", dateTexts[0]),
    FIELD(49, ScenarioImage, HeaderScenarioDay, Byte, "%02d", dateTexts[1]),
    FIELD(50, ScenarioImage, HeaderScenarioYear, Byte, "%02d", dateTexts[2]),
    FIELD(57, ScenarioImage, HeaderTurns, Byte, "%d", turnTexts[0]),
    FIELD(58, ScenarioImage, HeaderTurnsPerDay, Byte, "%d", turnTexts[1]),
    FIELD(59, ScenarioImage, HeaderDaysPerTurn, Byte, "%d", turnTexts[2]),
    FIELD(65, ScenarioImage, HeaderAxisAiPrestigeAmount, Word, "%d", aiAmountTexts[0]),
    FIELD(66, ScenarioImage, HeaderAlliedAiPrestigeAmount, Word, "%d", aiAmountTexts[1]),
    FIELD(67, ScenarioImage, HeaderAxisAiPrestigeTurns, Byte, "%d", aiTurnTexts[0]),
    FIELD(68, ScenarioImage, HeaderAlliedAiPrestigeTurns, Byte, "%d", aiTurnTexts[1]),
    FIELD(73, ResourceBlock, ResourceAxisStartPrestige, Word, "%d", startPrestigeTexts[0]),
    FIELD(74, ResourceBlock, ResourceAlliedStartPrestige, Word, "%d", startPrestigeTexts[1]),
    FIELD(82, ResourceBlock, ResourceAxisAirTransportNumber, Byte, "%d", axisAirNumberText),
    FIELD(83, ResourceBlock, ResourceAlliedAirTransportNumber, Byte, "%d", alliedAirNumberText),
    FIELD(84, ResourceBlock, ResourceAxisAirTransportType, Word, "%d", airTypeTexts[0]),
    FIELD(85, ResourceBlock, ResourceAlliedAirTransportType, Word, "%d", airTypeTexts[1]),
    FIELD(86, ResourceBlock, ResourceAxisSeaTransportNumber, Byte, "%d", seaNumberTexts[0]),
    FIELD(87, ResourceBlock, ResourceAlliedSeaTransportNumber, Byte, "%d", seaNumberTexts[1]),
    FIELD(88, ResourceBlock, ResourceAxisSeaTransportType, Word, "%d", seaTypeTexts[0]),
    FIELD(89, ResourceBlock, ResourceAlliedSeaTransportType, Word, "%d", seaTypeTexts[1]),
};

#undef FIELD

// The "Current" unit counts, shown only: header bytes core 33, aux 35, allied 34.
struct CountText {
    int object;
    int offset;
    char *text;
};
// These are kept out of NumberFields so that storeNumbers does not write the counts back.
const CountText CountTexts[] = {
    {ObjCurrentCore, HeaderCoreUnitCount, currentCountTexts[0]},
    {ObjCurrentAux, HeaderAuxUnitCount, currentCountTexts[1]},
    {ObjCurrentAllied, HeaderAlliedUnitCount, currentCountTexts[2]},
};

// DIALOG's dp is a plain void pointer, so literals need the const cast. It is used for labels,
// radios and buttons, whose procedures do not write to their text; an edit field must have a real
// buffer instead.
void *constantText(const char *text) { return const_cast<char *>(text); }

}  // namespace

#define LABEL(x, y, w, text) \
    {d_text_proc, x, y, w, 15, LabelColour, DialogGround, 0, 0, 0, 0, constantText(text), nullptr, nullptr}
#define SHOWN(x, y, w, text) {d_text_proc, x, y, w, 15, LabelColour, DialogGround, 0, 0, 0, 0, text, nullptr, nullptr}
// length lands in d1, which d_edit_proc takes as the highest number of characters, not bytes.
#define EDIT(proc, x, y, w, length, text) \
    {proc, x, y, w, 15, FieldColour, DialogGround, 0, 0, length, 0, text, nullptr, nullptr}
// group lands in d1: d_radio_proc deselects the other radios with the same number, so each set of
// choices needs a number of its own.
#define RADIO(x, y, group, text) \
    {d_radio_proc, x, y, 68, 15, FieldColour, DialogGround, 0, 0, group, 0, constantText(text), nullptr, nullptr}
// D_EXIT is what makes a pressed button close the dialog.
#define BUTTON(proc, x, y, text) \
    {proc, x, y, 56, 15, FieldColour, DialogGround, 0, D_EXIT, 0, 0, constantText(text), nullptr, nullptr}

// The edit fields point at their buffers from the first message on; the
// start fills the buffers and binds them again.
DIALOG ScenarioDialog[ScenarioDialogObjects + 1] = {
    {ScenarioDialogProc, 0, 0, 640, 480, LabelColour, DialogGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    BUTTON(d_button_proc, 560, 5, "Done"),
    LABEL(5, 5, 68, "Scen #"),
    EDIT(d_edit_proc, 73, 5, 68, 7, scenarioNumberText),
    LABEL(27, 35, 68, "Countries"),
    LABEL(5, 50, 68, "Axis"),
    LABEL(73, 50, 68, "Allied"),
    EDIT(CountryEditProc, 5, 65, 68, 7, countryTexts[0]),
    EDIT(CountryEditProc, 73, 65, 68, 7, countryTexts[1]),
    EDIT(CountryEditProc, 5, 80, 68, 7, countryTexts[2]),
    EDIT(CountryEditProc, 73, 80, 68, 7, countryTexts[3]),
    EDIT(CountryEditProc, 5, 95, 68, 7, countryTexts[4]),
    EDIT(CountryEditProc, 73, 95, 68, 7, countryTexts[5]),
    EDIT(CountryEditProc, 5, 110, 68, 7, countryTexts[6]),
    EDIT(CountryEditProc, 73, 110, 68, 7, countryTexts[7]),
    EDIT(CountryEditProc, 5, 125, 68, 7, countryTexts[8]),
    EDIT(CountryEditProc, 73, 125, 68, 7, countryTexts[9]),
    {ScenarioCountryListProc, 141, 35, 131, 225, FieldColour, DialogGround, 0, 0, 0, 0,
     reinterpret_cast<void *>(CountryListGetter), nullptr, nullptr},
    LABEL(5, 155, 68, "Axis Icons Point"),
    RADIO(5, 170, 100, "-->"),
    RADIO(73, 170, 100, "<--"),
    LABEL(5, 200, 68, "Weather Front"),
    RADIO(5, 215, 200, "Yes"),
    RADIO(73, 215, 200, "No"),
    LABEL(5, 350, 68, "Axis Stance"),
    RADIO(5, 365, 300, "Offense"),
    RADIO(93, 365, 300, "Defense"),
    LABEL(5, 385, 68, "Allied Stance"),
    RADIO(5, 395, 310, "Offense"),
    RADIO(93, 395, 310, "Defense"),
    LABEL(5, 250, 68, "Scenario Local"),
    RADIO(5, 260, 400, "North Africa"),
    RADIO(5, 275, 400, "South Europe"),
    RADIO(5, 290, 400, "North Europe"),
    RADIO(5, 305, 400, "East Europe"),
    LABEL(345, 20, 68, "Number of Units"),
    LABEL(335, 35, 68, "Core"),
    LABEL(403, 35, 68, "Aux"),
    LABEL(471, 35, 68, "Allied"),
    LABEL(277, 50, 68, "Maximum"),
    LABEL(277, 65, 68, "Current"),
    SHOWN(345, 65, 68, currentCountTexts[0]),
    SHOWN(413, 65, 68, currentCountTexts[1]),
    SHOWN(481, 65, 68, currentCountTexts[2]),
    EDIT(d_edit_proc, 345, 50, 68, 7, maxUnitTexts[0]),
    EDIT(d_edit_proc, 413, 50, 68, 7, maxUnitTexts[1]),
    EDIT(d_edit_proc, 481, 50, 68, 7, maxUnitTexts[2]),
    LABEL(141, 5, 36, "Date"),
    EDIT(DateFieldProc, 181, 5, 24, 2, dateTexts[0]),
    EDIT(DateFieldProc, 213, 5, 24, 2, dateTexts[1]),
    EDIT(DateFieldProc, 245, 5, 24, 2, dateTexts[2]),
    LABEL(181, 20, 36, "(mm/dd/yr)"),
    {SlashLabelProc, 201, 5, 36, 15, LabelColour, DialogGround, 0, 0, 0, 0, constantText("/"), nullptr, nullptr},
    {SlashLabelProc, 233, 5, 36, 15, LabelColour, DialogGround, 0, 0, 0, 0, constantText("/"), nullptr, nullptr},
    LABEL(345, 95, 36, "Turns"),
    LABEL(345, 110, 36, "T/Day"),
    LABEL(345, 125, 36, "Day/T"),
    EDIT(d_edit_proc, 413, 95, 36, 2, turnTexts[0]),
    EDIT(d_edit_proc, 413, 110, 36, 2, turnTexts[1]),
    EDIT(d_edit_proc, 413, 125, 36, 2, turnTexts[2]),
    LABEL(311, 155, 36, "AI Prestige Settings"),
    LABEL(345, 170, 36, "Axis"),
    LABEL(413, 170, 36, "Allied"),
    LABEL(277, 185, 36, "Amount"),
    LABEL(277, 200, 36, "Turns"),
    EDIT(d_edit_proc, 345, 185, 48, 5, aiAmountTexts[0]),
    EDIT(d_edit_proc, 413, 185, 48, 5, aiAmountTexts[1]),
    EDIT(d_edit_proc, 345, 200, 36, 2, aiTurnTexts[0]),
    EDIT(d_edit_proc, 413, 200, 36, 2, aiTurnTexts[1]),
    BUTTON(CancelButtonProc, 560, 35, "Cancel"),
    LABEL(311, 230, 36, "Starting Prestige"),
    LABEL(311, 245, 36, "Axis"),
    LABEL(311, 260, 36, "Allied"),
    EDIT(d_edit_proc, 379, 245, 48, 5, startPrestigeTexts[0]),
    EDIT(d_edit_proc, 379, 260, 48, 5, startPrestigeTexts[1]),
    LABEL(311, 290, 36, "Auxillary Transport"),
    LABEL(345, 305, 36, "Axis"),
    LABEL(413, 305, 36, "Allied"),
    LABEL(277, 320, 36, "Air #"),
    LABEL(277, 335, 36, "A/Type"),
    LABEL(277, 350, 36, "Sea #"),
    LABEL(277, 365, 36, "S/Type"),
    EDIT(d_edit_proc, 345, 320, 36, 2, axisAirNumberText),
    EDIT(d_edit_proc, 413, 320, 48, 4, alliedAirNumberText),
    EDIT(d_edit_proc, 345, 335, 48, 4, airTypeTexts[0]),
    EDIT(d_edit_proc, 413, 335, 48, 4, airTypeTexts[1]),
    EDIT(d_edit_proc, 345, 350, 48, 4, seaNumberTexts[0]),
    EDIT(d_edit_proc, 413, 350, 48, 4, seaNumberTexts[1]),
    EDIT(d_edit_proc, 345, 365, 48, 4, seaTypeTexts[0]),
    EDIT(d_edit_proc, 413, 365, 48, 4, seaTypeTexts[1]),
    {d_textbox_proc, 520, 100, 110, 192, LabelColour, DialogGround, 0, 0, 0, 0, victoryText, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

#undef LABEL
#undef SHOWN
#undef EDIT
#undef RADIO
#undef BUTTON

namespace {

// ---- radio groups ------------------------------------------------------------

void selectOnly(int chosen, int first, int last)
{
    // Both ends are included. Every object in the range is set or cleared, so a selection left
    // from the previous opening does not survive.
    for (int object = first; object <= last; object++) {
        if (object == chosen)
            ScenarioDialog[object].flags |= D_SELECTED;
        else
            ScenarioDialog[object].flags &= ~D_SELECTED;
    }
}

bool isSelected(int object) { return (ScenarioDialog[object].flags & D_SELECTED) != 0; }

void startRadios()
{
    const uint8_t *header = ScenarioImage;
    // Only 1 means right; every other value shows as left.
    selectOnly(header[HeaderAxisIconDirection] == 1 ? ObjIconRight : ObjIconLeft, ObjIconRight, ObjIconLeft);
    selectOnly(header[HeaderWeatherFront] == 0 ? ObjWeatherYes : ObjWeatherNo, ObjWeatherYes, ObjWeatherNo);
    // 0 is Defense and anything else is Offense, here and for the Allied side below. A stance of 2
    // therefore shows as Offense and is stored back as 1.
    selectOnly(header[HeaderAxisStance] == 0 ? ObjAxisDefense : ObjAxisOffense, ObjAxisOffense, ObjAxisDefense);
    selectOnly(header[HeaderAlliedStance] == 0 ? ObjAlliedDefense : ObjAlliedOffense, ObjAlliedOffense,
               ObjAlliedDefense);
    // A locale outside 0 .. 3 selects no button at all (chosen lies outside the range).
    const int locale = header[HeaderScenarioLocale];
    // The test keeps a large locale from selecting an object beyond the group: locale 2 gives
    // object 33, while locale 9 gives -1 and clears all four buttons.
    selectOnly(locale < LocaleCount ? ObjLocaleFirst + locale : -1, ObjLocaleFirst,
               ObjLocaleFirst + LocaleCount - 1);
}

void storeRadios()
{
    uint8_t *header = ScenarioImage;
    const bool pointsRight = isSelected(ObjIconRight);
    // The direction takes two bytes that must agree: right is 01 00 and left is FF FF, which read
    // as a signed 16-bit number, low byte first, are 1 and -1.
    header[HeaderAxisIconDirection] = pointsRight ? 1 : 0xFF;
    header[HeaderAxisIconDirection + 1] = pointsRight ? 0 : 0xFF;
    header[HeaderWeatherFront] = isSelected(ObjWeatherYes) ? 0 : 1;
    header[HeaderAxisStance] = isSelected(ObjAxisDefense) ? 0 : 1;
    header[HeaderAlliedStance] = isSelected(ObjAlliedDefense) ? 0 : 1;
    // With no locale button selected nothing is written, so a header value outside 0 .. 3 survives
    // Done unless the user picks a locale.
    for (int locale = 0; locale < LocaleCount; locale++) {
        if (isSelected(ObjLocaleFirst + locale))
            header[HeaderScenarioLocale] = static_cast<uint8_t>(locale);
    }
}

// ---- number fields -----------------------------------------------------------

int storedValue(const NumberField &field)
{
    // Bytes are read as unsigned, low byte first: 2C 01 gives 44 + 256 * 1 = 300. A result is
    // never negative, so a stored -5 (FB 00) comes back as 251.
    const uint8_t *at = field.block + field.offset;
    return field.width == Word ? at[0] + 256 * at[1] : at[0];
}

// A byte keeps the low 8 bits; a word's high byte is the low 8 bits of the
// value divided by 256, rounded toward zero, so -5 becomes FB 00.
void storeValue(const NumberField &field, int value)
{
    uint8_t *at = field.block + field.offset;
    // Values too large for the field wrap without a message: 300 in a byte field is kept as 44.
    at[0] = static_cast<uint8_t>(value & 0xFF);
    if (field.width == Word)
        at[1] = static_cast<uint8_t>((value / 256) & 0xFF);
}

void bindText(int object, char *text) { ScenarioDialog[object].dp = text; }

void startNumbers()
{
    // The scenario number is an int variable and not part of a byte block, so it has no row in
    // NumberFields and is filled here and stored in storeNumbers by hand.
    snprintf(scenarioNumberText, sizeof scenarioNumberText, "%d", ScenarioNumber);
    bindText(3, scenarioNumberText);
    for (const NumberField &field : NumberFields) {
        snprintf(field.text, field.textSize, field.format, storedValue(field));
        bindText(field.object, field.text);
    }
    for (const CountText &count : CountTexts) {
        // The count is an unsigned byte, at most "255", so it fits the ByteChars + 1 bytes of its
        // text.
        snprintf(count.text, ByteChars + 1, "%d", ScenarioImage[count.offset]);
        bindText(count.object, count.text);
    }
}

void storeNumbers()
{
    ScenarioNumber = decimalValue(scenarioNumberText);
    // Every field is written back, edited or not. Values the user left alone go through their text
    // too, so the buffers must have been filled by startNumbers first.
    for (const NumberField &field : NumberFields)
        storeValue(field, decimalValue(field.text));
}

void startVictoryText()
{
    // used is the length written so far and also the place where the next line starts, on top of
    // the previous terminating zero.
    int used = snprintf(victoryText, sizeof victoryText, "%s", VictoryHeading);
    for (const VictoryHex &hex : VictoryHexList) {
        // snprintf returns the length it wanted, which can exceed the room left. Without this
        // stop, the next write would start past the buffer and the remaining size would wrap to a
        // huge number.
        if (used < 0 || used >= static_cast<int>(sizeof victoryText))
            break;
        // Coordinates are padded to two places: x 5, y 12, owner 1 gives "  5,12,  1".
        used += snprintf(victoryText + used, sizeof victoryText - used, " %2d,%2d,  %d\n", int(hex.x), int(hex.y),
                         int(hex.owner));
    }
    bindText(ObjVictoryText, victoryText);
}

const NumberField *fieldOfObject(const DIALOG *d)
{
    // Objects are matched by address, so d must point into ScenarioDialog itself; a copy of the
    // object would not be found. The result is null for an object without a row in NumberFields.
    for (const NumberField &field : NumberFields) {
        if (d == &ScenarioDialog[field.object])
            return &field;
    }
    return nullptr;
}

}  // namespace

// Handles the opening and closing of the whole dialog from its background object. It has to stay
// the first object: the library sends MSG_START in table order, and the stock edit fields then set
// their cursor from the length of their text, which must already be filled in.
int ScenarioDialogProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START) {
        // Set afresh at each start, because an earlier Cancel leaves it false.
        scenarioDialogAccepted = true;
        startNumbers();
        startRadios();
        startVictoryText();
    } else if (msg == MSG_END && scenarioDialogAccepted) {
        // Cancel skips both calls, which leaves the blocks and ScenarioNumber as they were, since
        // typing changes only the text buffers.
        storeNumbers();
        storeRadios();
    }
    return d_clear_proc(msg, d, c);
}

// ---- the countries ------------------------------------------------------------

namespace {

bool isCountryField(const DIALOG *d)
{
    return d >= &ScenarioDialog[ObjCountryFirst] && d <= &ScenarioDialog[ObjCountryLast];
}

DIALOG *focusedCountryField()
{
    for (int object = ObjCountryFirst; object <= ObjCountryLast; object++)
        if (ScenarioDialog[object].flags & D_GOTFOCUS)
            return &ScenarioDialog[object];
    return nullptr;
}

void setCountryText(DIALOG *d, int code)
{
    if (const NumberField *field = fieldOfObject(d)) {
        snprintf(field->text, field->textSize, "%d", code);
        d->d2 = ustrlen(field->text);
    }
}

// The name of the country the field stores, in grey beside its code, two
// pixels after the code's cell (the code's own blank columns make the gap),
// where the cursor after the last character becomes a thin bar; it ends a
// few pixels before the field next to it. The short form of a long name
// stands where the whole one has no room, cut to the room left where
// neither has.
void drawCountryName(const DIALOG *d)
{
    BITMAP *target = gui_get_screen();
    const char *text = static_cast<const char *>(d->dp);
    const int codeEnd = d->x + text_length(font, text), cell = text_length(font, " ");
    if ((d->flags & D_GOTFOCUS) && d->d2 >= ustrlen(text) && codeEnd + cell <= d->x + d->w)
        rectfill(target, codeEnd + 1, d->y, codeEnd + cell - 1, d->y + text_height(font) - 1, d->bg);
    const int left = codeEnd + 2, room = d->x + d->w - 2 - left;
    const int code = decimalValue(text) & 0xFF;
    char name[CountryNameSize];
    snprintf(name, sizeof name, "%s", countryName(code));
    if (text_length(font, name) > room)
        snprintf(name, sizeof name, "%s", shortCountryName(code));
    for (size_t length = strlen(name); length > 0 && text_length(font, name) > room;)
        name[--length] = '\0';
    if (name[0])
        textout_ex(target, font, name, left, d->y, CountryNameColour, -1);
}

}  // namespace

int CountryEditProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_CLICK) {
        const NumberField *field = fieldOfObject(d);
        if (field)
            snprintf(field->text, field->textSize, "%d", ScenarioDialog[ObjCountryList].d1);
    }
    const int result = d_edit_proc(msg, d, c);
    if (msg == MSG_DRAW && d->dp)
        drawCountryName(d);
    return result;
}

// While a country field holds the focus the list leaves it there, so that a
// click on a name puts that country into the field.
int ScenarioCountryListProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_WANTFOCUS && focusedCountryField())
        return D_O_K;
    const int result = d_list_proc(msg, d, c);
    if (msg == MSG_CLICK) {
        DIALOG *field = focusedCountryField();
        if (field && d->d1 >= 0 && d->d1 < CountryCount && isCountryField(field)) {
            setCountryText(field, d->d1);
            object_message(field, MSG_DRAW, 0);
        }
    }
    return result;
}

// ---- the date --------------------------------------------------------------------

// The "/" labels reach over the day and the year field: they let the
// pointer through to the fields, and a field drawn again (its text edited)
// has the "/" that reaches over it drawn again too. A "/" has no
// background of its own, so the field's cursor stays under it.
int SlashLabelProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_WANTMOUSE)
        return D_DONTWANTMOUSE;
    if (msg == MSG_DRAW) {
        textout_ex(gui_get_screen(), font, static_cast<const char *>(d->dp), d->x, d->y, d->fg, -1);
        return D_O_K;
    }
    return d_text_proc(msg, d, c);
}

int DateFieldProc(int msg, DIALOG *d, int c)
{
    const int result = d_edit_proc(msg, d, c);
    if (msg != MSG_DRAW)
        return result;
    for (DIALOG *slash = &ScenarioDialog[ObjFirstSlash]; slash <= &ScenarioDialog[ObjSecondSlash]; slash++) {
        const int glyphEnd = slash->x + text_length(font, static_cast<const char *>(slash->dp));
        if (slash->x < d->x + d->w && glyphEnd > d->x)
            SlashLabelProc(MSG_DRAW, slash, 0);
    }
    return result;
}

// Cancel marks the dialog as not accepted only when it really closes it: a
// press dragged off the button and released elsewhere closes nothing, and
// must not throw away what Done stores later. A click whose button is
// already up when it arrives was released on the button, so it cancels.
int CancelButtonProc(int msg, DIALOG *d, int c)
{
    // The button runs first because its result tells whether the dialog closes. The flag is then
    // cleared before MSG_END reaches ScenarioDialogProc, which reads it there.
    const int result = ExitButtonProc(msg, d, c);
    if ((msg == MSG_CLICK || msg == MSG_KEY) && (result & D_CLOSE))
        scenarioDialogAccepted = false;
    return result;
}
