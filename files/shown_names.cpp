// How the game's data are shown as text, in the editor and by the tools
// alike: a country by its code, a name from the game's files between double
// quotes (its bytes are raw, so what is not printable ASCII is written as an
// escape), and the scenario's date month first, as the scenario dialog
// shows it.
#include "files/files.h"

#include <cstdio>

const char CountryNames[CountryCount][CountryNameSize] = {
    "None",    "Austria",       "Belgium", "Bulgaria",   "Holland", "Denmark",      "Finland",
    "France",  "Germany",       "Greece",  "United States", "Hungary", "Turkey",    "Italy",
    "Luxembourg", "Norway",     "Poland",  "Portugal",   "Rumania", "Spain",        "Soviet Union",
    "Sweden",  "Switzerland",   "United Kingdom", "Yugoslavia",
};

const char *countryName(int code) { return code >= 0 && code < CountryCount ? CountryNames[code] : ""; }

const char *QuotedName(const char *name, char *out, size_t size)
{
    if (size == 0)
        return out;
    size_t at = 0;
    auto put = [&](char c) {
        if (at + 1 < size)
            out[at++] = c;
    };
    put('"');
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c; c++) {
        if (*c >= 0x20 && *c <= 0x7e && *c != '"' && *c != '\\') {
            put(char(*c));
            continue;
        }
        char escaped[5];
        snprintf(escaped, sizeof escaped, "\\x%02X", *c);
        for (const char *e = escaped; *e; e++)
            put(*e);
    }
    put('"');
    out[at] = '\0';
    return out;
}

void FormatScenarioDate(char *out, size_t size, int month, int day, int year)
{
    snprintf(out, size, "%02d/%02d/%02d", month, day, year);
}
