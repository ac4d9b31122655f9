// The command-line tools for scenario makers: the whole map as one PNG
// picture (thessedit-render), a check of a scenario against the game's
// limits (thessedit-check) and a stable text form of a scenario and its map
// (thessedit-dump). Each reads the game's data in the current folder with
// start-up's own ReadDataFiles and needs no display; these are the pieces
// their mains share.
#pragma once
#include <cstddef>
#include <cstdio>

struct BITMAP;

// Exit statuses of the tools besides 0 and the readers' own codes.
enum ToolStatus {
    ToolFailed = 1,    // render: the picture could not be made or written
    ToolFindings = 1,  // check: something was found
    ToolUsage = 2,
};

// ---- thessedit-render -------------------------------------------------------

// Writes an 8-bit bitmap as an indexed PNG whose palette is EditorPalette,
// each 6-bit component v as (v << 2) | (v >> 4), the colours the screen
// shows. The picture goes to a temporary file in path's folder that is
// renamed to path only once it is complete, so path is either the whole new
// picture or what it was before. False on any failure.
bool WritePng(const char *path, BITMAP *picture);

// ---- thessedit-check --------------------------------------------------------

// Reports, one line each on out, what the game's limits or common sense
// forbid in the map and scenario the readers loaded without failure;
// returns how many lines it wrote.
int CheckScenario(FILE *out);

// After the scenario reader refused a unit off the map (the unit table
// then holds every unit of the file): one line for each unit off the map.
int ReportUnitsOffMap(FILE *out);

// ---- thessedit-dump ---------------------------------------------------------

// The loaded scenario and its map as line-oriented text: the same data give
// the same bytes, and one changed field changes one or two lines.
void DumpScenario(FILE *out);

// A name from the game's files as printable text between double quotes:
// bytes outside printable ASCII, the quote and the backslash as \xNN.
const char *QuotedName(const char *name, char *out, size_t size);
