// Names from the game's files shown as text: a name is raw bytes, so what
// is not printable ASCII is written as an escape.
#include "cli/cli.h"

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
