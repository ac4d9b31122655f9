// Readers and writers of the game's own files: the three shape files, the
// equipment database, the hex names, the two map files and the scenario
// file. Every reader returns 0 or a small failure code; on failure it prints
// its message (on standard output, or where the caller chose) and keeps the
// same text in ReaderMessage, and names the file and the reason in
// ReaderFailure. No reader trusts a count, offset or box value it finds in a
// file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/model.h"

struct BITMAP;

// Text of the last failure a reader printed (empty after a success).
extern char ReaderMessage[TextBufferSize];

// Formats ReaderMessage; printReaderMessage puts it on the readers' stream.
void setReaderMessage(const char *format, ...) PRINTF_LIKE(1, 2);
void printReaderMessage();

// Where the readers print: standard output for the editor, whose start-up
// messages stand there; the tools set standard error, since their standard
// output carries what they make.
void setReaderMessageStream(FILE *stream);
FILE *readerMessageStream();

// The file the last failing reader could not use and why, in words for a
// tool's message: "Map999.set" and "no such file".
struct ReaderFailureNote {
    char file[64];
    char reason[192];
};
extern ReaderFailureNote ReaderFailure;
void setReaderFailure(const char *file, const char *format, ...) PRINTF_LIKE(2, 3);
// The reason a game file could not be opened, from errno just after.
void setOpenFailure(const char *file);

// ---- shape files -----------------------------------------------------------

enum { ShapeWidth = 60, ShapeHeight = 50, MaxTiles = 256, MaxUnitIcons = 300, MaxFlags = 256,
       MaxShapeOffsets = 300 };

extern BITMAP *TileBitmaps[MaxTiles];
extern int tileCount;
extern BITMAP *UnitIconBitmaps[MaxUnitIcons];
extern int unitIconCount;
extern BITMAP *FlagBitmaps[MaxFlags];
extern int flagCount;

struct ShapeHeader {
    int16_t unused[4];
    int32_t boxLeft;
    int32_t boxTop;
    int32_t boxRight;
    int32_t boxBottom;
};

// "tacmap.shp", "tacicons.shp", "flags.shp": 0, or 10-12, 20-22, 50-52.
int loadTiles();
int loadUnitIcons();
int loadFlags();

// The bytes of an open shape file, held in memory: byte at(position), or -1
// before the start or past the end of the file. One instance at a time (it
// shares one large window).
struct ShapeFileBytes {
    explicit ShapeFileBytes(FILE *file);
    int at(int64_t position)
    {
        int64_t offset = position - start;
        return offset >= 0 && offset < int64_t(length) ? window[offset] : refill(position);
    }
    // The count bytes from position on, when they all lie in the file.
    const uint8_t *span(int64_t position, size_t count);
    // The same when they lie in the window already (nothing is read).
    const uint8_t *inWindow(int64_t position, size_t count) const
    {
        int64_t offset = position - start;
        return offset >= 0 && offset + int64_t(count) <= int64_t(length) ? window + offset : nullptr;
    }

private:
    FILE *file;
    const uint8_t *window;
    int64_t start;   // file position of window[0]
    size_t length;   // bytes in the window
    int64_t end;     // the file's size, as far as is known
    void fill(int64_t position);
    int refill(int64_t position);
};

// Reads the 24-byte image header at imageOffset; bytes beyond the end of
// the file read as 0. Returns false when nothing could be read.
bool readShapeHeader(ShapeFileBytes &bytes, int32_t imageOffset, ShapeHeader &header);

// Decodes the run-length pixel data at imageOffset + 24 into the cleared
// 8-bit 60 x 50 bitmap, using the box of the header just read.
void decodeShape(BITMAP *bitmap, ShapeFileBytes &bytes, int32_t imageOffset, const ShapeHeader &header);

// ---- equipment and hex names ------------------------------------------------

enum { MaxEquipment = 500, EquipmentRecordSize = 50, MaxHexNames = 1200, NameSize = 20 };

enum UnitClassCode {
    ClassInfantry = 0, ClassTank, ClassRecon, ClassAntiTank, ClassArtillery, ClassAntiAircraft,
    ClassAirDefense, ClassFortification, ClassFighter, ClassTacticalBomber, ClassLevelBomber,
    ClassSubmarine, ClassDestroyer, ClassCapitalShip, ClassAircraftCarrier, ClassLandTransport,
    ClassAirTransport, ClassSeaTransport, UnitClassCount
};

struct EquipmentRecord {
    char name[NameSize + 1];  // always terminated, even when the file fills all 20 bytes
    uint8_t unitClass;
    uint8_t softAttack;
    uint8_t hardAttack;
    uint8_t airAttack;
    uint8_t navalAttack;
    uint8_t groundDefence;
    uint8_t airDefence;
    uint8_t closeDefence;
    uint8_t bomberRole;
    uint8_t initiative;
    uint8_t range;
    uint8_t spotting;
    uint8_t layer;
    uint8_t movementType;
    uint8_t movement;
    uint8_t fuel;
    uint8_t ammo;
    uint8_t cost;
    uint16_t iconIndex;
    uint8_t availMonth;
    uint8_t availYear;
    uint8_t endYear;
};

extern EquipmentRecord EquipmentTable[MaxEquipment];
extern int32_t equipmentCount;
extern char HexNameTable[MaxHexNames][NameSize + 1];
extern int hexNameCount;  // names the file supplied, at most MaxHexNames

// "thesequp.eqp": 0, 30 (missing) or 31 (more than 500 records).
int loadEquipment();
// "Mapnames.str": 0 or 70.
int loadHexNames();

// Fills a record from its 50 file bytes.
void parseEquipmentRecord(const uint8_t *bytes, EquipmentRecord &record);

// Record e, or an all-zero record (empty name) for an index outside the table.
const EquipmentRecord &equipmentAt(int index);
const char *equipmentName(int index);
// The layer a unit of that equipment stands on: LayerAir for any nonzero
// layer byte, else LayerGround (also outside the table). The scenario
// reader, placing, the selection's copy and thessedit-check all go by it,
// so a unit stands after a save and a load where it stood before.
int equipmentLayer(int index);
// Whether the record is available at a scenario date (month 1 to 12, year in
// two digits): from its first month up to its end year's bound.
bool availableAt(const EquipmentRecord &record, int month, int year);
// Name of a hex-name index, or "" outside the table.
const char *hexName(int index);

// ---- map files -----------------------------------------------------------

enum {
    SetHeaderSize = 123,
    // The largest map files: every plane of a 71 x 54 map.
    SetFileCapacity = SetHeaderSize + 7 * MaxMapColumns * MaxMapRows,
    StmFileCapacity = 2 * MaxMapColumns * MaxMapRows,
};

// The header every saved .set file begins with; its patches persist.
extern uint8_t SetHeaderTemplate[SetHeaderSize];

// Reads "Map%02d.set" and "Map%02d.stm": 0, 20 (no .set), 25 (no .stm), or
// MapTooLarge when the .set names a map above 71 x 54 (then nothing of the
// grid has changed; start-up ends the process with that status).
enum { MapTooLarge = 121 };
int loadMap(int number);

// "Map%02d.set" / "Map%02d.stm" for a number and extension ("set", "stm").
void mapFileName(char *out, size_t size, int number, const char *extension);

// The bytes a save writes, built from the grid in the writers' own buffers
// (valid until the next build): the .set file with the template patched for
// ScenarioNumber (the patches stay in it), and the .stm file.
struct SavedBytes {
    const uint8_t *data;
    size_t size;
};
SavedBytes buildMapSetBytes();
SavedBytes buildMapStmBytes();
// The same bytes put into bytes (SetFileCapacity and StmFileCapacity bytes
// of room), the template and everything else left as they are; returns
// their length.
size_t putMapSetBytes(uint8_t *bytes);
size_t putMapStmBytes(uint8_t *bytes);

// Reads a map's two files (found as game files are) into grid as loadMap
// reads them into the loaded map, and says nothing: 0, 20 (no such .set, or
// one too short to hold a map), 25 (no such .stm) or MapTooLarge; grid is
// unchanged unless 0. Its unit references are left as they are. Like
// loadMap it reads through the buffers the map writers build their bytes
// in.
int ReadMapFilesInto(const char *setName, const char *stmName, MapGrid &grid);

// loadMap on the bytes of the two map files, named "Map00.set of SOURCE"
// in messages.
int ReadMapBytes(const uint8_t *set, size_t setSize, const uint8_t *stm, size_t stmSize, const char *source);

// ---- scenario file --------------------------------------------------------

enum {
    ScenarioImageSize = 5000,
    ScenarioHeaderSize = 117,
    ResourceBlockSize = 16,
    MaxVictoryHexes = 20,
    UnitRecordSize = 14,
    MaxUnitsPerCategory = 255,
    MaxDeploymentHexes = 254,
};

// Offsets of the scenario header fields in ScenarioImage.
enum { CountryCodes = 10 };
enum ScenarioHeaderOffset {
    HeaderCountries = 0,            // CountryCodes country codes, Axis at even offsets
    HeaderAxisIconDirection = 12,   // 16-bit: 1 "-->", 0xFFFF "<--"
    HeaderAxisStance = 14,
    HeaderAlliedStance = 15,
    HeaderWeatherFront = 16,
    HeaderScenarioLocale = 17,
    HeaderMaxCoreUnits = 18,
    HeaderMaxAuxUnits = 19,
    HeaderMaxAlliedUnits = 20,
    HeaderTurns = 21,
    HeaderScenarioDay = 22,
    HeaderScenarioMonth = 23,
    HeaderScenarioYear = 24,
    HeaderTurnsPerDay = 25,
    HeaderDaysPerTurn = 26,
    HeaderAxisAiPrestigeAmount = 27,    // 16-bit
    HeaderAlliedAiPrestigeAmount = 29,  // 16-bit
    HeaderAxisAiPrestigeTurns = 31,
    HeaderAlliedAiPrestigeTurns = 32,
    HeaderCoreUnitCount = 33,
    HeaderAlliedUnitCount = 34,
    HeaderAuxUnitCount = 35,
    HeaderVictoryHexes = 37,            // 20 entries of x, y (16-bit each)
    HeaderDeploymentCount = 117,
};

// Offsets in ResourceBlock.
enum ResourceOffset {
    ResourceAxisStartPrestige = 0,      // 16-bit
    ResourceAlliedStartPrestige = 2,    // 16-bit
    ResourceAxisAirTransportNumber = 4,
    ResourceAlliedAirTransportNumber = 5,
    ResourceAxisSeaTransportNumber = 6,
    ResourceAlliedSeaTransportNumber = 7,
    ResourceAxisAirTransportType = 8,   // 16-bit
    ResourceAlliedAirTransportType = 10,
    ResourceAxisSeaTransportType = 12,
    ResourceAlliedSeaTransportType = 14,
};

struct VictoryHex {
    int16_t x;
    int16_t y;
    uint8_t owner;
};

extern uint8_t ScenarioImage[ScenarioImageSize];
extern uint8_t ResourceBlock[ResourceBlockSize];
extern VictoryHex VictoryHexList[MaxVictoryHexes];

// Codes of LoadScenario besides 0.
enum {
    ScenarioMissing = 40,
    ScenarioTooLarge = 41,
    ScenarioTruncated = 42,   // its counts promise records beyond the bytes read
    ScenarioUnitOffMap = 44,
};

// The largest file a save writes: header, count, every deployment hex and
// the closing entry, the resource block and every unit.
enum {
    ScenarioFileCapacity = ScenarioHeaderSize + 2 + 4 * (MaxDeploymentHexes + 1) + ResourceBlockSize +
                           UnitRecordSize * MaxUnits,
};

// Reads "Game%03d.scn" for ScenarioNumber.
int LoadScenario();
// Puts every unit of the table on the hex its slot names, on its
// equipmentLayer, as the reader does (a later unit of a hex and layer hides
// an earlier one); returns the first unit off the map, where it stops, or
// -1.
int PlaceUnitsOnMap();
// The same for one hex: its two references name the units standing on it,
// after one of them left the table.
void PlaceUnitsOnHex(int column, int row);
// Bytes the last LoadScenario read (at most ScenarioImageSize).
extern size_t scenarioFileSize;
// "Game%03d.scn" for a number.
void scenarioFileName(char *out, size_t size, int number);
// Why the format cannot hold the model's scenario (more than 255 units of a
// category, more than 254 deployment hexes, a file past 4999 bytes: too many
// units, or too many deployment hexes where the units alone would fit), or
// nullptr when it can.
const char *scenarioUnsavableReason();
// What a save writes as the scenario file, built in its own buffer after it
// has updated the live header (unit counts, victory list) from the model; no
// bytes at all when scenarioUnsavableReason() names a reason.
SavedBytes buildScenarioBytes();
void RebuildVictoryHexList();
// The bytes of buildScenarioBytes put into bytes (ScenarioFileCapacity of
// room), the live header left as it is; returns their length, 0 when
// scenarioUnsavableReason() names a reason.
size_t putScenarioBytes(uint8_t *bytes);
// How a scenario's bytes are laid out: the unit records of each category
// (core, auxiliary, allied) and the deployment entries, the closing one
// included. A scenario file says it in its count bytes.
struct ScenarioLayout {
    int32_t unitCounts[3];
    int32_t deploymentEntries;
};
ScenarioLayout LayoutOfScenarioFile(const uint8_t *bytes, size_t size);
// Writes the 14-byte record of a slot at out.
void WriteUnitRecord(uint8_t *out, const UnitSlot &slot);

// ---- a scenario as SAVE writes it ------------------------------------------

// The one way the editor and thessedit-build save: scenario number's
// "Game%03d.scn", "Map%02d.stm" and "Map%02d.set" built as above, all three
// replaced or none (writeGameFileGroup, whose lastGroupFailure() then says
// why). Nothing is written when scenarioUnsavableReason() names a reason.
bool SaveScenarioFiles(int number);

// ---- the whole scenario, beyond what the format holds -------------------------

// What the editor holds of a scenario, whatever the game's format can hold:
// the scenario laid out as SAVE lays it out, with every unit and every
// deployment hex of the model and its layout beside it (the file's count
// bytes cannot hold more than 255), and the two map files. Of a model SAVE
// can write, the scenario's bytes are the bytes SAVE writes. The recovery
// copy holds it, and unsaved edits are told by it.
enum {
    WholeScenarioCapacity = ScenarioHeaderSize + 2 + 4 * (MaxMapColumns * MaxMapRows + 1) + ResourceBlockSize +
                            UnitRecordSize * MaxUnits,
};
struct WholeScenario {
    uint8_t scenario[WholeScenarioCapacity];
    size_t scenarioSize;
    ScenarioLayout layout;
    uint8_t set[SetFileCapacity];
    size_t setSize;
    uint8_t stm[StmFileCapacity];
    size_t stmSize;
};
void BuildWholeScenario(WholeScenario &whole);
bool SameWholeScenario(const WholeScenario &a, const WholeScenario &b);
// Replaces the map and the scenario with the ones it holds, as LOAD's
// readers do (source names them in messages): 0 or the reader's code. The
// layout is checked against the bytes as a file's counts are.
// ScenarioNumber is not changed.
int ReadWholeScenario(const WholeScenario &whole, const char *source);

// ---- the game's data shown as text ---------------------------------------------

enum { CountryCount = 25, CountryNameSize = 16 };
// The countries by code, 0 "None"; the unit picker and the scenario dialog
// list them.
extern const char CountryNames[CountryCount][CountryNameSize];
// Name of a country code, or "" outside 0 .. 24.
const char *countryName(int code);
// A name from the game's files as printable text between double quotes:
// bytes outside printable ASCII, the quote and the backslash as \xNN.
const char *QuotedName(const char *name, char *out, size_t size);
// The date as the scenario dialog shows it: month, day and year, "%02d" each.
void FormatScenarioDate(char *out, size_t size, int month, int day, int year);

// ---- the scenario check ---------------------------------------------------------

// What the game's limits or common sense forbid in the map and scenario
// the readers loaded or the editor holds: the rules behind thessedit-check,
// thessedit-build's warnings and the editor's list of problems. A finding
// names its hex as C,R and a unit by its slot in the unit table; its kind
// is a short name that stays the same for scripts.
struct ScenarioFinding {
    const char *kind;
    int unit;             // the unit's slot, or -1
    HexPosition hex;      // {-1, -1} when the finding names no hex
    const char *message;  // the whole line, valid during the call
};
typedef void (*FindingSink)(const ScenarioFinding &finding, void *context);

// The scenario file as it was read, for what only the file holds: its
// victory and deployment entries and any bytes after its last unit.
struct ReadScenarioFile {
    const uint8_t *bytes;  // ScenarioImageSize bytes, the file's first size
    size_t size;
};

// Hands every finding to sink, in a fixed order: units in table order, then
// the limits of the scenario and the game, then the scenario's settings,
// then (with file) the file's own lists, then the hexes row by row; returns
// how many. Units off the map never get this far: the scenario reader
// refuses them, and FindUnitsOffMap lists them.
int FindScenarioProblems(const ReadScenarioFile *file, FindingSink sink, void *context);
// After the scenario reader refused a unit off the map (the unit table then
// holds every unit of the file): one finding for each unit off the map.
int FindUnitsOffMap(FindingSink sink, void *context);
// No scenario gives more findings: at most 11 for each unit and one over
// each category's maximum, 2 limits, the date, 4 resource transports, every
// victory and deployment entry, trailing bytes, and 4 for each hex.
enum {
    MostScenarioFindings = 11 * MaxUnits + 3 + 2 + 1 + 4 + MaxVictoryHexes + 255 + 1 +
                           4 * MaxMapColumns * MaxMapRows,
    // No finding's line is longer.
    FindingMessageSize = 320,
};
// The layer a used unit stands on: the one whose reference on its hex names
// it, else (a unit another one hides) its equipment's (equipmentLayer).
int UnitLayer(int slot);

// ---- the recovery copy -------------------------------------------------------

// What the editor keeps outside the game's folder while there are unsaved
// edits: the whole scenario (what SAVE would write, or would if the format
// had room) and what restoring it needs. On disk: a line naming the format
// and its version with a checksum of everything after it, lines of "key
// value", an empty line, then the bytes of the scenario and the two map
// files. Version 1 (written by earlier editors) holds three files SAVE could
// write and the time in seconds; version 2 adds the nanoseconds and the
// scenario's layout, which may pass the format's limits.
enum { ProcessMarkSize = 96, CopyFolderSize = 512 };
struct RecoveryCopy {
    char writer[ProcessMarkSize];  // the process that wrote it, as the platform marks processes
    char folder[CopyFolderSize];   // the game folder it belongs to, for people to read
    int64_t writtenAt;             // seconds since 1970
    int32_t writtenNs;             // and nanoseconds (0 in a copy of version 1)
    int32_t editedScenario;        // the scenario the edits were made on, -1 for none
    int32_t scenarioNumber;        // ScenarioNumber ("Scen #") as it was
    WholeScenario scenario;
};
enum { RecoveryCopyCapacity = 1024 + CopyFolderSize + WholeScenarioCapacity + SetFileCapacity + StmFileCapacity };
// The checksum of a copy's first line: of the size bytes after that line.
uint64_t RecoveryCopyChecksum(const uint8_t *bytes, size_t size);

// Writes the copy into out (capacity bytes, RecoveryCopyCapacity suffice);
// returns its length, 0 when it does not fit.
size_t EncodeRecoveryCopy(const RecoveryCopy &copy, uint8_t *out, size_t capacity);
// Reads a copy back; false, with why (whySize bytes) saying what is wrong,
// when the bytes are not a whole, unchanged copy.
bool DecodeRecoveryCopy(const uint8_t *bytes, size_t size, RecoveryCopy &copy, char *why, size_t whySize);
