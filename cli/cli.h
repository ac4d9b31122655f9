// The command-line tools for scenario makers: the whole map as one PNG
// picture (thessedit-render), a check of a scenario against the game's
// limits (thessedit-check), a stable text form of a scenario and its map
// (thessedit-dump) and the way back from that text to the game's files
// (thessedit-build). Each reads the game's data in the current folder with
// start-up's own ReadDataFiles and needs no display; these are the pieces
// their mains share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/model.h"

struct BITMAP;

// Exit statuses of the tools besides 0 and the readers' own codes (10 to
// 121, as the editor's start-up ends with them).
enum ToolStatus {
    ToolFailed = 1,         // render: no memory for the picture; build: the text has errors
    ToolFindings = 1,       // check: something was found
    ToolUsage = 2,          // wrong arguments
    ToolOutputFailed = 3,   // the output could not be written whole, or OUT is no regular file
};

// ---- what every tool does ---------------------------------------------------

// Names the tool in its messages and sends the readers' messages to
// standard error: standard output carries only what the tool makes.
void StartTool(const char *name);
extern const char *ToolName;

// "NAME: " and the message, a line on standard error.
void ToolMessage(const char *format, ...) PRINTF_LIKE(1, 2);

// A scenario number argument: a whole number from 0 to MaxScenarioNumber,
// as many as the names GameNNN.scn and MapNN.set allow. False (with a
// message naming the argument) for anything else.
enum { MaxScenarioNumber = 999 };
bool ScenarioNumberArgument(const char *text, int &number);

// Reads the game's data files and, for number >= 0, that map and scenario,
// as start-up does. On failure the readers' messages are out, followed by a
// line naming the file and the reason; returns the status to end with.
int ReadToolData(int number);
// The same for one more scenario once the data files are in.
int ReadToolScenario(int number);

// Flushes standard output and checks that all of it was written; a failure
// is reported and gives ToolOutputFailed, else status stays.
int FinishOutput(int status);

// --help: the usage and what the tool does on standard output; returns the
// status to end with. UsageError: the usage on standard error, ToolUsage.
int ShowHelp(const char *usage, const char *help);
int UsageError(const char *usage);
// --version, the only argument: "NAME VERSION" on standard output, as the
// editor's --version prints it.
bool VersionAsked(int argc, char **argv);
int ShowVersion();

// ---- thessedit-render -------------------------------------------------------

// Writes an 8-bit bitmap as an indexed PNG whose palette is EditorPalette,
// each 6-bit component v as (v << 2) | (v >> 4), the colours the screen
// shows, with the safe writing of writeOutputFile. False on any failure,
// with the reason in fileFailureReason().
bool WritePng(const char *path, BITMAP *picture);

// ---- thessedit-check --------------------------------------------------------

// Where findings go: one line each, or one JSON object a line; prefixed by
// the scenario file's name when several are checked.
struct CheckOutput {
    FILE *out;
    const char *file;  // the scenario file's name, for the prefix and JSON
    bool json;
    bool prefix;
};

// Reports what the game's limits or common sense forbid in the map and
// scenario the readers loaded without failure; returns how many findings.
int CheckScenario(const CheckOutput &output);

// After the scenario reader refused a unit off the map (the unit table
// then holds every unit of the file): one finding for each unit off the map.
int ReportUnitsOffMap(const CheckOutput &output);

// In JSON, a scenario that could not be read: its status and the reason.
void ReportUnreadable(const CheckOutput &output, int status, const char *reason);

// ---- thessedit-dump and thessedit-build --------------------------------------

// The text form's version, named in its first line.
enum { ScenarioTextVersion = 1 };

// The loaded scenario and its map as line-oriented text: the same data give
// the same bytes, and one changed field changes one or two lines.
void DumpScenario(FILE *out);

// Reads the text DumpScenario writes (or one a person edited) into the
// model: map grid, unit table, scenario header and resource block, as the
// readers would leave them for the files a save makes of it. Errors and
// warnings go to messages (nullptr: nowhere) as "FILE:LINE: what", in line
// order. Returns the number of errors; the model is whole only without.
int ReadScenarioText(const char *text, size_t size, const char *fileName, FILE *messages);

// The fields of the header and of the resource block as the text names
// them, with the scenario dialog's words for the enumerated settings.
enum { FieldDate = 3 };  // day, month and year bytes, shown month first
struct TextField {
    const char *name;
    int offset;
    int size;                    // 1: unsigned byte; 2: 16-bit, little-endian; FieldDate
    const char *(*label)(int);   // the dialog's words for a value, or nullptr
    bool derived = false;        // a save sets it from the model: shown, not read
};
extern const TextField HeaderTextFields[];
extern const int HeaderTextFieldCount;
extern const TextField ResourceTextFields[];
extern const int ResourceTextFieldCount;
// The header's words that are not plain fields.
enum { HeaderUnusedPair = 10, HeaderUnusedByte = 36, CountryCodes = 10 };
int TextFieldValue(const uint8_t *bytes, const TextField &field);
// The date as the scenario dialog shows it: month, day and year, "%02d" each.
void FormatScenarioDate(char *out, size_t size, int month, int day, int year);

// A name from the game's files as printable text between double quotes:
// bytes outside printable ASCII, the quote and the backslash as \xNN.
const char *QuotedName(const char *name, char *out, size_t size);
