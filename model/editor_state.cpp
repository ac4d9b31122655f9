// The editor state shared by all subsystems, and decimal text conversion.
#include "model/model.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

// Holds the editor's shared state as plain globals with start values, and converts between text
// and numbers without signed overflow on input or a write past the status buffer on output.
int EditMode = ModeNone;
int MapLayer = LayerGround;
char StatusText[TextBufferSize] = "Tovin's Thessarn Editor\nVersion 0.1";
char HoverText[TextBufferSize] = "";
int ScenarioNumber = 0;

int decimalValue(const char *text)
{
    if (!text)
        return 0;
    // isdigit is undefined for negative values, so bytes above 127 must be read as unsigned.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    // Unsigned arithmetic wraps where int would overflow: 4294967297 gives 1.
    uint32_t value = 0;
    while (isdigit(*p)) {
        value = value * 10u + uint32_t(*p - '0');
        p++;
    }
    if (negative)
        value = 0u - value;
    return int32_t(value);
}

void setStatusText(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(StatusText, sizeof StatusText, format, args);
    va_end(args);
}
