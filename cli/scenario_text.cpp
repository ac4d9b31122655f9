// Reading the text form of a scenario back into the model, for
// thessedit-build. The text is for people: '#' starts a comment, blank lines
// and the order of lines within a section do not matter, names next to
// numbers may be left out or be wrong (the numbers count; a wrong name is a
// warning), and units may be added or removed: each category's units take
// their slots in the order their lines stand. Whatever does not parse, lies
// outside its field's range or off the map, or does not fit the game's files
// is an error, reported with its line; every error of the text is reported.
#include "cli/cli.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"

namespace {

// ---- problems ------------------------------------------------------------

struct Problem {
    int line;
    bool warning;
    std::string text;
};

// What ReadScenarioText found in the text it reads (one text at a time).
std::vector<Problem> problems;
int *errorsInSection;  // where errors of the section being read are counted

void report(int line, bool warning, const char *format, va_list arguments)
{
    char text[512];
    vsnprintf(text, sizeof text, format, arguments);
    problems.push_back({line, warning, text});
}

void error(int line, const char *format, ...) PRINTF_LIKE(2, 3);
void error(int line, const char *format, ...)
{
    if (errorsInSection)
        ++*errorsInSection;
    va_list arguments;
    va_start(arguments, format);
    report(line, false, format, arguments);
    va_end(arguments);
}

void warning(int line, const char *format, ...) PRINTF_LIKE(2, 3);
void warning(int line, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    report(line, true, format, arguments);
    va_end(arguments);
}

// A word of the text as a message shows it: between double quotes, what is
// not printable ASCII escaped as the names of warnings are, so that no byte
// of the text reaches the terminal raw. Each call has a buffer of its own,
// a few calls to a message.
const char *shown(const std::string &word)
{
    enum { Buffers = 4, Size = 4 * 256 + 3 };
    static char buffers[Buffers][Size];
    static int next = 0;
    char *out = buffers[next++ % Buffers];
    return QuotedName(word.c_str(), out, Size);
}

// The same without the quotes, for a word that stands alone.
const char *shownBare(const std::string &word)
{
    char *text = const_cast<char *>(shown(word));
    text[strlen(text) - 1] = '\0';
    return text + 1;
}

int errorCount()
{
    return int(std::count_if(problems.begin(), problems.end(), [](const Problem &p) { return !p.warning; }));
}

// ---- words of a line -------------------------------------------------------

struct Token {
    std::string text;  // a quoted token's bytes, escapes decoded
    bool quoted;
};

struct Line {
    int number;
    std::vector<Token> tokens;
    const std::string &word(size_t i) const { return tokens[i].text; }
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A name between double quotes, as QuotedName writes it: \xNN for a byte,
// and \" and \\ as well for people who type them. False when it is not closed.
bool readQuoted(const char *&c, const char *end, std::string &out)
{
    for (c++; c < end; c++) {
        if (*c == '"') {
            c++;
            return true;
        }
        if (*c != '\\' || c + 1 >= end) {
            out += *c;
            continue;
        }
        if ((c[1] == 'x' || c[1] == 'X') && c + 3 < end && hexDigit(c[2]) >= 0 && hexDigit(c[3]) >= 0) {
            out += char(hexDigit(c[2]) * 16 + hexDigit(c[3]));
            c += 3;
        } else if (c[1] == '"' || c[1] == '\\') {
            out += c[1];
            c++;
        } else
            out += *c;
    }
    return false;
}

// Splits a line into words and quoted names; '#' outside a name ends it.
bool tokenize(const char *c, const char *end, Line &line)
{
    while (c < end) {
        if (*c == ' ' || *c == '\t' || *c == '\r') {
            c++;
            continue;
        }
        if (*c == '#')
            break;
        Token token = {"", *c == '"'};
        if (token.quoted) {
            if (!readQuoted(c, end, token.text)) {
                error(line.number, "a name's closing quote is missing");
                return false;
            }
        } else {
            const char *start = c;
            while (c < end && *c != ' ' && *c != '\t' && *c != '\r' && *c != '#' && *c != '"')
                c++;
            token.text.assign(start, c);
        }
        line.tokens.push_back(std::move(token));
    }
    return true;
}

// ---- numbers ---------------------------------------------------------------

// A whole number in decimal, with an optional sign, and nothing else.
bool parseWhole(const std::string &text, long long &value)
{
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i >= text.size() || text.size() - i > 12)
        return false;
    value = 0;
    for (; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = 10 * value + (text[i] - '0');
    }
    if (text[0] == '-')
        value = -value;
    return true;
}

// One range for each width of field, as the dump writes the values: a byte
// takes 0 to 255, a 16-bit field -32768 to 32767.
struct FieldRange {
    long long low, high;
};
FieldRange rangeOf(int size) { return size == 1 ? FieldRange{0, 255} : FieldRange{-32768, 32767}; }

// The number of what, between low and high; an error on the line otherwise.
bool number(const Line &line, size_t at, const char *what, long long low, long long high, long long &value)
{
    if (at >= line.tokens.size() || line.tokens[at].quoted) {
        error(line.number, "%s: a number is missing", what);
        return false;
    }
    if (!parseWhole(line.word(at), value)) {
        error(line.number, "%s: %s is not a whole number", what, shown(line.word(at)));
        return false;
    }
    if (value < low || value > high) {
        error(line.number, "%s %lld is outside %lld to %lld", what, value, low, high);
        return false;
    }
    return true;
}

// "C,R" as a hex.
bool parseHex(const Line &line, size_t at, const char *what, int &column, int &row)
{
    const std::string text = at < line.tokens.size() ? line.word(at) : "";
    size_t comma = text.find(',');
    long long c = 0, r = 0;
    if (comma == std::string::npos || !parseWhole(text.substr(0, comma), c) || !parseWhole(text.substr(comma + 1), r)) {
        error(line.number, "%s: %s is no hex (column,row)", what, shown(text));
        return false;
    }
    if (c < 0 || c >= MaxMapColumns || r < 0 || r >= MaxMapRows) {
        error(line.number, "%s %lld,%lld is outside every map (at most %d x %d)", what, c, r, int(MaxMapColumns),
              int(MaxMapRows));
        return false;
    }
    column = int(c);
    row = int(r);
    return true;
}

// A name given with a number is checked against what the number names.
void checkGivenName(int line, const char *what, long long value, const std::string &given, const char *expected)
{
    char shown[4 * 64 + 3], wanted[4 * 64 + 3];
    QuotedName(given.c_str(), shown, sizeof shown);
    if (!expected)
        warning(line, "%s %lld names nothing, not %s", what, value, shown);
    else if (given != expected)
        warning(line, "%s %lld is %s, not %s", what, value, QuotedName(expected, wanted, sizeof wanted), shown);
}

// The same for the name, if any, at a position of the line.
void checkName(const Line &line, size_t at, const char *what, long long value, const char *expected)
{
    if (at < line.tokens.size() && line.tokens[at].quoted)
        checkGivenName(line.number, what, value, line.word(at), expected);
}

// ---- what the text holds ----------------------------------------------------

enum Section {
    SectionUnknown = -1,  // after a heading that names no section: its lines are skipped
    SectionTop, SectionHeader, SectionResources, SectionVictory, SectionDeployment, SectionCore, SectionAux,
    SectionAllied, SectionPlanes,  // one per plane from here on
};

enum { PlaneCount = 6 };

struct Plane {
    const char *name;
    const char *heading;
    int size;  // 1: unsigned byte; 2: signed 16-bit
};
const Plane Planes[PlaneCount] = {
    {"nameIndex", "[nameIndex]", 2}, {"roads", "[roads]", 1},         {"ownerCountry", "[ownerCountry]", 1},
    {"side", "[side]", 1},           {"tileIndex", "[tileIndex]", 2}, {"terrainType", "[terrainType]", 2}};
enum { PlaneNameIndex = 0, PlaneOwnerCountry = 2 };

void setPlaneValue(HexCell &cell, int plane, int value)
{
    switch (plane) {
    case 0: cell.nameIndex = int16_t(value); break;
    case 1: cell.roads = uint8_t(value); break;
    case 2: cell.ownerCountry = uint8_t(value); break;
    case 3: cell.side = uint8_t(value); break;
    case 4: cell.tileIndex = int16_t(value); break;
    default: cell.terrainType = int16_t(value); break;
    }
}

const char *sectionName(int section)
{
    static const char *const names[] = {"the top", "[header]", "[resources]", "[victory hexes]",
                                        "[deployment hexes]", "[core units]", "[auxiliary units]",
                                        "[allied units]"};
    return section >= SectionPlanes ? Planes[section - SectionPlanes].heading : names[section];
}

struct Marker {
    int column, row, line;
    int owner;         // -1 when the line gives none
    bool named;
    std::string name;
};

struct UnitLine {
    UnitSlot slot;
    int line;
};

struct Text {
    int width = 0, height = 0, sizeLine = 0;
    bool sizeKnown = false;  // a size line that was understood
    int section = SectionTop;
    int sectionLines[SectionPlanes + PlaneCount] = {};
    int sectionErrors[SectionPlanes + PlaneCount] = {};
    bool unknownHeading = false;
    int countriesLine = 0, unusedPairLine = 0;
    int headerLines[64] = {}, resourceLines[64] = {};
    int rowLines[PlaneCount][MaxMapRows] = {};
    bool rowStored[PlaneCount][MaxMapRows] = {};  // every value of the row read into the grid
    int scenarioLine = 0;
    std::vector<Marker> victory, deployment;
    std::vector<UnitLine> units[3];
};

Text *text;  // the text ReadScenarioText is reading

bool once(int &seenLine, const Line &line, const char *what)
{
    if (seenLine) {
        error(line.number, "%s is given twice (first on line %d)", what, seenLine);
        return false;
    }
    seenLine = line.number;
    return true;
}

// Between low and high words on the line, or an error saying what belongs there.
bool tokenCount(const Line &line, size_t low, size_t high, const char *what, const char *expected)
{
    if (line.tokens.size() >= low && line.tokens.size() <= high)
        return true;
    error(line.number, "%s takes %s", what, expected);
    return false;
}

// ---- lines by kind ---------------------------------------------------------

void readMapSize(const Line &line)
{
    if (!once(text->sizeLine, line, "the map's size"))
        return;
    long long width = 0, height = 0;
    if (line.tokens.size() != 4 || line.word(2) != "x") {
        error(line.number, "the map's size reads \"map W x H\"");
        return;
    }
    if (number(line, 1, "map width", 1, MaxMapColumns, width) && number(line, 3, "map height", 1, MaxMapRows, height)) {
        text->width = int(width);
        text->height = int(height);
        text->sizeKnown = true;
    }
}

void readField(const Line &line, const TextField &field, uint8_t *bytes, int &seenLine)
{
    if (!once(seenLine, line, field.name))
        return;
    if (field.size == FieldDate) {
        unsigned month = 0, day = 0, year = 0;
        char end = 0;
        if (line.tokens.size() != 2 ||
            sscanf(line.word(1).c_str(), "%3u/%3u/%3u%c", &month, &day, &year, &end) != 3 || month > 255 ||
            day > 255 || year > 255) {
            error(line.number, "%s reads month/day/year, each 0 to 255 (05/10/40)", field.name);
            return;
        }
        bytes[HeaderScenarioMonth] = uint8_t(month);
        bytes[HeaderScenarioDay] = uint8_t(day);
        bytes[HeaderScenarioYear] = uint8_t(year);
        return;
    }
    if (!tokenCount(line, 2, field.label ? 3 : 2, field.name,
                    field.label ? "a number and, if you like, the dialog's words for it" : "one number"))
        return;
    long long value = 0;
    if (!number(line, 1, field.name, rangeOf(field.size).low, rangeOf(field.size).high, value))
        return;
    if (line.tokens.size() == 3) {
        const char *shown = field.label(int(field.size == 1 ? value : int16_t(value)));
        if (!line.tokens[2].quoted)
            error(line.number, "%s: the setting's words go in double quotes", field.name);
        else
            checkName(line, 2, field.name, value, shown);
    }
    if (field.derived)
        return;
    bytes[field.offset] = uint8_t(value & 0xff);
    if (field.size == 2)
        bytes[field.offset + 1] = uint8_t(value >> 8 & 0xff);
}

// A fixed list of byte values: the countries, the unused pair.
void readBytes(const Line &line, int &seenLine, int offset, int count)
{
    char expected[32];
    snprintf(expected, sizeof expected, "%d numbers", count);
    if (!once(seenLine, line, line.word(0).c_str()) ||
        !tokenCount(line, count + 1, count + 1, line.word(0).c_str(), expected))
        return;
    for (int i = 0; i < count; i++) {
        long long value = 0;
        if (!number(line, i + 1, line.word(0).c_str(), 0, 255, value))
            return;
        ScenarioImage[offset + i] = uint8_t(value);
    }
}

bool readHeaderLine(const Line &line)
{
    const std::string &word = line.word(0);
    if (word == "countries")
        readBytes(line, text->countriesLine, HeaderCountries, CountryCodes);
    else if (word == "unused10")
        readBytes(line, text->unusedPairLine, HeaderUnusedPair, 2);
    else if (word == "deploymentCount") {
        long long ignored = 0;  // a save counts the hexes
        if (tokenCount(line, 2, 2, "deploymentCount", "one number"))
            number(line, 1, "deploymentCount", 0, 65535, ignored);
    } else {
        for (int i = 0; i < HeaderTextFieldCount; i++)
            if (word == HeaderTextFields[i].name) {
                readField(line, HeaderTextFields[i], ScenarioImage, text->headerLines[i]);
                return true;
            }
        return false;
    }
    return true;
}

bool readResourceLine(const Line &line)
{
    for (int i = 0; i < ResourceTextFieldCount; i++)
        if (line.word(0) == ResourceTextFields[i].name) {
            readField(line, ResourceTextFields[i], ResourceBlock, text->resourceLines[i]);
            return true;
        }
    return false;
}

// "victory C,R [owner K] [NAME]" and "deployment C,R [NAME]".
void readMarker(const Line &line, std::vector<Marker> &markers, bool withOwner)
{
    Marker marker = {0, 0, line.number, -1, false, ""};
    const char *what = line.word(0).c_str();
    if (!parseHex(line, 1, what, marker.column, marker.row))
        return;
    size_t at = 2;
    long long owner = 0;
    if (withOwner && at < line.tokens.size() && line.word(at) == "owner" && !line.tokens[at].quoted) {
        if (!number(line, at + 1, "owner", 0, 255, owner))
            return;
        marker.owner = int(owner);
        at += 2;
    }
    if (at < line.tokens.size() && line.tokens[at].quoted) {
        marker.named = true;
        marker.name = line.word(at);
        at++;
    }
    if (at != line.tokens.size()) {
        error(line.number, "%s %d,%d: %s is not understood here", what, marker.column, marker.row,
              shown(line.word(at)));
        return;
    }
    markers.push_back(marker);
}

// "unit [N] at C,R equipment E [NAME] transport T [NAME] auxTransport A
// [NAME] country K [NAME] strength S entrenchment N experience X": the keys
// in any order; equipment and country must be there, the others default to
// what PLACE gives a new unit.
void readUnit(const Line &line, int category)
{
    size_t at = 1;
    long long value = 0;
    if (at < line.tokens.size() && line.word(at) != "at" && !number(line, at++, "unit", 0, 99999, value))
        return;
    if (at >= line.tokens.size() || line.word(at) != "at") {
        error(line.number, "a unit reads \"unit N at C,R equipment E ... country K ...\"");
        return;
    }
    int column = 0, row = 0;
    if (!parseHex(line, at + 1, "unit at", column, row))
        return;
    UnitSlot slot = {};
    slot.x = int16_t(column);
    slot.y = int16_t(row);
    slot.strength = 10;
    slot.category = category;
    enum Key { Equipment, Transport, AuxTransport, Country, Strength, Entrenchment, Experience, KeyCount };
    static const char *const keys[KeyCount] = {"equipment", "transport", "auxTransport", "country",
                                               "strength", "entrenchment", "experience"};
    bool seen[KeyCount] = {};
    for (at += 2; at < line.tokens.size();) {
        const char *key = line.word(at).c_str();
        int k = 0;
        while (k < KeyCount && (line.tokens[at].quoted || strcmp(key, keys[k]) != 0))
            k++;
        if (k == KeyCount) {
            error(line.number, "unit at %d,%d: %s is no field of a unit", column, row, shown(line.word(at)));
            return;
        }
        if (seen[k]) {
            error(line.number, "unit at %d,%d: %s is given twice", column, row, key);
            return;
        }
        seen[k] = true;
        bool wide = k <= AuxTransport;
        if (!number(line, at + 1, key, rangeOf(wide ? 2 : 1).low, rangeOf(wide ? 2 : 1).high, value))
            return;
        at += 2;
        switch (k) {
        case Equipment: slot.equipment = int16_t(value); break;
        case Transport: slot.transport = int16_t(value); break;
        case AuxTransport: slot.auxTransport = int16_t(value); break;
        case Country: slot.country = uint8_t(value); break;
        case Strength: slot.strength = uint8_t(value); break;
        case Entrenchment: slot.entrenchment = uint8_t(value); break;
        default: slot.experience = uint8_t(value); break;
        }
        if (k == Country)
            checkName(line, at, key, value, countryName(int(value)));  // "" for a code beyond the table
        else if (wide)
            checkName(line, at, key, value, value >= 0 && value < equipmentCount ? equipmentName(int(value)) : nullptr);
        if (at < line.tokens.size() && line.tokens[at].quoted) {
            if (k > AuxTransport && k != Country) {
                error(line.number, "unit at %d,%d: %s takes no name", column, row, key);
                return;
            }
            at++;
        }
    }
    for (int k : {Equipment, Country})
        if (!seen[k]) {
            error(line.number, "unit at %d,%d: its %s is missing", column, row, keys[k]);
            return;
        }
    text->units[category].push_back({slot, line.number});
}

// "PLANE ROW: V V V ...", one value per column.
void readPlaneRow(const Line &line, int plane)
{
    const Plane &p = Planes[plane];
    size_t at = 1;
    std::string rowText = at < line.tokens.size() ? line.word(at) : "";
    if (!rowText.empty() && rowText.back() == ':')
        rowText.pop_back();
    else if (at + 1 < line.tokens.size() && line.word(at + 1) == ":")
        at++;
    else {
        error(line.number, "a row of %s reads \"%s ROW: V V ...\"", p.name, p.name);
        return;
    }
    long long row = 0;
    if (!parseWhole(rowText, row) || row < 0 || row >= MaxMapRows) {
        error(line.number, "%s: %s is no row of a map", p.name, shown(rowText));
        return;
    }
    if (!once(text->rowLines[plane][row], line, (std::string(p.name) + " row " + std::to_string(row)).c_str()))
        return;
    if (!text->sizeKnown)
        return;  // without the map's size the row cannot be judged
    if (row >= text->height) {
        error(line.number, "%s row %lld is below the map's %d rows", p.name, row, text->height);
        return;
    }
    size_t values = line.tokens.size() - at - 1;
    if (values != size_t(text->width)) {
        error(line.number, "%s row %lld has %zu values, not the map's %d columns", p.name, row, values, text->width);
        return;
    }
    for (int column = 0; column < text->width; column++) {
        long long value = 0;
        if (!number(line, at + 1 + column, p.name, rangeOf(p.size).low, rangeOf(p.size).high, value))
            return;
        setPlaneValue(cellAt(column, int(row)), plane, int(value));
    }
    text->rowStored[plane][row] = true;
}

// ---- sections --------------------------------------------------------------

int sectionOf(const std::string &heading)
{
    for (int s = SectionHeader; s < SectionPlanes + PlaneCount; s++)
        if (heading == sectionName(s))
            return s;
    return SectionUnknown;
}

// The section a line's first word belongs in, or -1 for no known word.
int homeOf(const std::string &word)
{
    if (word == "scenario" || word == "map")
        return SectionTop;
    if (word == "countries" || word == "unused10" || word == "deploymentCount")
        return SectionHeader;
    for (int i = 0; i < HeaderTextFieldCount; i++)
        if (word == HeaderTextFields[i].name)
            return SectionHeader;
    for (int i = 0; i < ResourceTextFieldCount; i++)
        if (word == ResourceTextFields[i].name)
            return SectionResources;
    if (word == "victory")
        return SectionVictory;
    if (word == "deployment")
        return SectionDeployment;
    if (word == "unit")
        return SectionCore;  // any of the three
    for (int p = 0; p < PlaneCount; p++)
        if (word == Planes[p].name)
            return SectionPlanes + p;
    return -1;
}

void readLine(const Line &line)
{
    const std::string &word = line.word(0);
    if (!line.tokens[0].quoted && word.size() >= 2 && word.front() == '[') {
        std::string heading = word;
        for (size_t i = 1; i < line.tokens.size(); i++)
            heading += " " + line.word(i);
        int section = sectionOf(heading);
        text->section = section;
        if (section == SectionUnknown) {
            errorsInSection = nullptr;
            text->unknownHeading = true;
            error(line.number, "%s is no section of a scenario's text", shownBare(heading));
            return;
        }
        errorsInSection = &text->sectionErrors[section];
        if (!text->sectionLines[section])
            text->sectionLines[section] = line.number;
        return;
    }
    if (text->section == SectionUnknown)
        return;  // the heading's error covers its lines
    int home = line.tokens[0].quoted ? -1 : homeOf(word);
    int section = text->section;
    bool unitSection = section == SectionCore || section == SectionAux || section == SectionAllied;
    if (home < 0) {
        error(line.number, "%s is not understood in %s", shown(word), sectionName(section));
        return;
    }
    if (home == SectionCore ? !unitSection : home != section) {
        error(line.number, "%s belongs in %s, not in %s", shown(word),
              home == SectionCore ? "a units section" : sectionName(home), sectionName(section));
        return;
    }
    switch (section) {
    case SectionTop:
        if (word == "map")
            readMapSize(line);
        else {
            long long ignored = 0;  // where the text came from; the command line says where it goes
            if (once(text->scenarioLine, line, "scenario") && tokenCount(line, 2, 2, "scenario", "one number"))
                number(line, 1, "scenario", 0, MaxScenarioNumber, ignored);
        }
        break;
    case SectionHeader: readHeaderLine(line); break;
    case SectionResources: readResourceLine(line); break;
    case SectionVictory: readMarker(line, text->victory, true); break;
    case SectionDeployment: readMarker(line, text->deployment, false); break;
    case SectionCore: readUnit(line, CategoryCore); break;
    case SectionAux: readUnit(line, CategoryAux); break;
    case SectionAllied: readUnit(line, CategoryAllied); break;
    default: readPlaneRow(line, section - SectionPlanes); break;
    }
}

// ---- the whole -------------------------------------------------------------

// Where a missing line is reported: its section's heading, or line 1.
int headingLine(int section) { return text->sectionLines[section] ? text->sectionLines[section] : 1; }

// A section with an error of its own may hold the missing line, misspelt,
// and a misspelt heading the missing section: only sections without errors
// are asked for what they lack.
bool judged(int section)
{
    return text->sectionErrors[section] == 0 && (text->sectionLines[section] || !text->unknownHeading);
}

void checkComplete()
{
    errorsInSection = nullptr;
    if (!text->sizeLine)
        error(1, "the map's size is missing (\"map W x H\" before the first section)");
    if (!text->sizeKnown)
        return;
    if (judged(SectionHeader)) {
        if (!text->countriesLine)
            error(headingLine(SectionHeader), "[header] has no countries line");
        if (!text->unusedPairLine)
            error(headingLine(SectionHeader), "[header] has no unused10 line");
        for (int i = 0; i < HeaderTextFieldCount; i++)
            if (!HeaderTextFields[i].derived && !text->headerLines[i])
                error(headingLine(SectionHeader), "[header] has no %s line", HeaderTextFields[i].name);
    }
    for (int i = 0; i < ResourceTextFieldCount && judged(SectionResources); i++)
        if (!text->resourceLines[i])
            error(headingLine(SectionResources), "[resources] has no %s line", ResourceTextFields[i].name);
    for (int p = 0; p < PlaneCount; p++)
        for (int row = 0; row < text->height && judged(SectionPlanes + p); row++)
            if (!text->rowLines[p][row]) {
                error(headingLine(SectionPlanes + p), "%s has no row %d of the map's %d", Planes[p].name, row,
                      text->height);
                break;
            }
}

// Markers on the map, each hex once, as many as the file holds; the owner
// and place name a line repeats are the planes' to say, where the text gave
// the plane's row.
void checkMarkers(std::vector<Marker> &markers, const char *what, size_t limit)
{
    for (size_t i = 0; i < markers.size(); i++) {
        const Marker &m = markers[i];
        if (!isOnMap(m.column, m.row)) {
            error(m.line, "%s %d,%d is off the %d x %d map", what, m.column, m.row, text->width, text->height);
            continue;
        }
        auto same = [&](const Marker &o) { return o.column == m.column && o.row == m.row; };
        auto first = std::find_if(markers.begin(), markers.begin() + long(i), same);
        if (first != markers.begin() + long(i)) {
            error(m.line, "%s %d,%d is listed twice (first on line %d)", what, m.column, m.row, first->line);
            continue;
        }
        if (i == limit)
            error(m.line, "%s %d,%d is one more than the %zu the scenario file holds", what, m.column, m.row, limit);
        const HexCell &cell = cellAt(m.column, m.row);
        if (m.owner >= 0 && text->rowStored[PlaneOwnerCountry][m.row] && m.owner != cell.ownerCountry)
            warning(m.line, "%s %d,%d: the ownerCountry plane gives owner %d, not %d", what, m.column, m.row,
                    cell.ownerCountry, m.owner);
        if (m.named && text->rowStored[PlaneNameIndex][m.row])
            checkGivenName(m.line, "the hex's name index", cell.nameIndex, m.name, hexName(cell.nameIndex));
    }
}

// Units on the map, no more of a category than its count byte holds, no more
// than the unit table holds, and all in a scenario file the reader takes.
void checkUnits()
{
    enum { HeaderAndLists = ScenarioHeaderSize + 2 + ResourceBlockSize };
    size_t size = HeaderAndLists + 4 * (std::min(text->deployment.size(), size_t(MaxDeploymentHexes)) + 1);
    int total = 0;
    static const char *const names[3] = {"core", "auxiliary", "allied"};
    for (int category = CategoryCore; category <= CategoryAllied; category++) {
        int count = 0;
        for (const UnitLine &unit : text->units[category]) {
            const UnitSlot &slot = unit.slot;
            if (!isOnMap(slot.x, slot.y))
                error(unit.line, "unit at %d,%d is off the %d x %d map", slot.x, slot.y, text->width, text->height);
            count++;
            total++;
            size += UnitRecordSize;
            if (count == MaxUnitsPerCategory + 1)
                error(unit.line, "%s unit %d: the scenario file holds at most %d of a category", names[category], count,
                      int(MaxUnitsPerCategory));
            if (total == MaxUnits + 1)
                error(unit.line, "unit %d: the editor holds at most %d units", total, int(MaxUnits));
            if (size >= ScenarioImageSize && size - UnitRecordSize < ScenarioImageSize)
                error(unit.line, "unit %d makes the scenario file %zu bytes long; the game reads at most %d", total,
                      size, int(ScenarioImageSize) - 1);
        }
    }
}

// The model as the readers would leave it for the files a save makes.
void applyToModel()
{
    mapGrid.width = text->width;
    mapGrid.height = text->height;
    for (const Marker &m : text->victory)
        cellAt(m.column, m.row).isVictory = 1;
    for (const Marker &m : text->deployment)
        cellAt(m.column, m.row).isDeployment = 1;
    resetUnitSlots();
    for (int category = CategoryCore; category <= CategoryAllied; category++)
        for (const UnitLine &unit : text->units[category])
            appendUnit(unit.slot);
    PlaceUnitsOnMap();
    RebuildVictoryHexList();
}

void printProblems(const char *fileName, FILE *messages)
{
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) { return a.line < b.line; });
    if (!messages)
        return;
    for (const Problem &p : problems)
        fprintf(messages, "%s:%d: %s%s\n", fileName, p.line, p.warning ? "warning: " : "", p.text.c_str());
}

}  // namespace

int ReadScenarioText(const char *bytes, size_t size, const char *fileName, FILE *messages)
{
    Text whole;
    text = &whole;
    problems.clear();
    errorsInSection = &whole.sectionErrors[SectionTop];
    clearGrid();
    mapGrid.width = mapGrid.height = 0;
    unitTable = UnitTable{};
    memset(ScenarioImage, 0, sizeof ScenarioImage);
    memset(ResourceBlock, 0, sizeof ResourceBlock);

    const char *end = bytes + size;
    const char *c = bytes;
    if (size >= 3 && memcmp(c, "\xEF\xBB\xBF", 3) == 0)
        c += 3;  // the mark some editors put before UTF-8 text
    for (int number = 1; c < end; number++) {
        const char *lineEnd = static_cast<const char *>(memchr(c, '\n', size_t(end - c)));
        if (!lineEnd)
            lineEnd = end;
        Line line = {number, {}};
        if (memchr(c, '\0', size_t(lineEnd - c)))
            error(number, "a zero byte: this is no text");
        else if (tokenize(c, lineEnd, line) && !line.tokens.empty())
            readLine(line);
        c = lineEnd + 1;
    }
    checkComplete();
    if (text->sizeKnown) {
        mapGrid.width = text->width;
        mapGrid.height = text->height;
        checkMarkers(text->victory, "victory", MaxVictoryHexes);
        checkMarkers(text->deployment, "deployment", MaxDeploymentHexes);
        checkUnits();
    }
    int errors = errorCount();
    if (errors == 0)
        applyToModel();
    printProblems(fileName, messages);
    text = nullptr;
    return errors;
}
