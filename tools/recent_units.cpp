// The units placed or picked up last, newest first, which the unit picker
// offers under "Recent": twelve at most, each once. The list lasts for the
// run and is kept in the user's state folder between runs, as a few lines
// of text; a file that is not such a list is ignored.
#include "tools/tools.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

RecentUnitList RecentUnits;

namespace {

const char RecentFileName[] = "recent-units";
const char FirstLine[] = "thessedit recent units 1\n";

enum { RecentPathSize = 4096, RecentFileCapacity = 512 };

char recentPath[RecentPathSize];  // "" until start-up found the state folder
bool changedSinceKept = false;

bool sameUnit(const RecentUnit &a, const RecentUnit &b)
{
    return a.equipment == b.equipment && a.transport == b.transport && a.auxTransport == b.auxTransport &&
           a.country == b.country && a.category == b.category;
}

// A whole decimal number from text, within low .. high; text moves past it.
bool readNumber(const char *&text, const char *end, long low, long high, long &value)
{
    bool negative = text < end && *text == '-';
    const char *digits = negative ? text + 1 : text;
    const char *p = digits;
    long magnitude = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 6)
        magnitude = magnitude * 10 + (*p++ - '0');
    if (p == digits || (p < end && *p >= '0' && *p <= '9'))
        return false;
    value = negative ? -magnitude : magnitude;
    text = p;
    return value >= low && value <= high;
}

bool readUnitLine(const char *&text, const char *end, RecentUnit &unit)
{
    long values[5];
    const long lows[5] = {-32768, -32768, -32768, 0, CategoryCore};
    const long highs[5] = {32767, 32767, 32767, 255, CategoryAllied};
    for (int i = 0; i < 5; i++) {
        if (i > 0 && (text >= end || *text++ != ' '))
            return false;
        if (!readNumber(text, end, lows[i], highs[i], values[i]))
            return false;
    }
    if (text >= end || *text++ != '\n')
        return false;
    unit = RecentUnit{int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), uint8_t(values[3]),
                      int8_t(values[4])};
    return true;
}

}  // namespace

void NoteRecentUnit(const UnitSlot &slot)
{
    const RecentUnit unit = {slot.equipment, slot.transport, slot.auxTransport, slot.country,
                             int8_t(slot.category >= CategoryCore && slot.category <= CategoryAllied
                                        ? slot.category
                                        : CategoryCore)};
    if (RecentUnits.count > 0 && sameUnit(RecentUnits.units[0], unit))
        return;
    // The unit leaves its old place (or the oldest leaves a full list), the
    // ones before it move down one, and it comes first.
    int from = 0;
    while (from < RecentUnits.count && !sameUnit(RecentUnits.units[from], unit))
        from++;
    if (from == MaxRecentUnits)
        from = MaxRecentUnits - 1;
    else if (from == RecentUnits.count)
        RecentUnits.count++;
    memmove(&RecentUnits.units[1], &RecentUnits.units[0], size_t(from) * sizeof RecentUnits.units[0]);
    RecentUnits.units[0] = unit;
    changedSinceKept = true;
}

size_t EncodeRecentUnits(const RecentUnitList &list, char *out, size_t capacity)
{
    int used = snprintf(out, capacity, "%s", FirstLine);
    for (int i = 0; i < list.count && i < MaxRecentUnits; i++) {
        if (used < 0 || size_t(used) >= capacity)
            return 0;
        const RecentUnit &u = list.units[i];
        used += snprintf(out + used, capacity - size_t(used), "%d %d %d %d %d\n", u.equipment, u.transport,
                         u.auxTransport, u.country, u.category);
    }
    return used < 0 || size_t(used) >= capacity ? 0 : size_t(used);
}

bool DecodeRecentUnits(const char *bytes, size_t size, RecentUnitList &list)
{
    list.count = 0;
    const size_t firstLength = sizeof FirstLine - 1;
    if (size < firstLength || memcmp(bytes, FirstLine, firstLength) != 0)
        return false;
    const char *text = bytes + firstLength, *end = bytes + size;
    RecentUnitList read = {};
    while (text < end) {
        if (read.count == MaxRecentUnits || !readUnitLine(text, end, read.units[read.count]))
            return false;
        for (int i = 0; i < read.count; i++)
            if (sameUnit(read.units[i], read.units[read.count]))
                return false;
        read.count++;
    }
    list = read;
    return true;
}

void LoadRecentUnits()
{
    RecentUnits.count = 0;
    changedSinceKept = false;
    char folder[RecentPathSize];
    recentPath[0] = '\0';
    if (!programStateFolder(folder, sizeof folder))
        return;
    int length = snprintf(recentPath, sizeof recentPath, "%s/%s", folder, RecentFileName);
    if (length < 0 || size_t(length) >= sizeof recentPath) {
        recentPath[0] = '\0';
        return;
    }
    uint8_t bytes[RecentFileCapacity];
    long size = readWholeFile(recentPath, bytes, sizeof bytes);
    // A damaged list is as good as none; it is replaced at the next keep.
    if (size < 0 || size > long(sizeof bytes) ||
        !DecodeRecentUnits(reinterpret_cast<const char *>(bytes), size_t(size), RecentUnits))
        RecentUnits.count = 0;
}

void KeepRecentUnits()
{
    if (!recentPath[0] || !changedSinceKept)
        return;
    char bytes[RecentFileCapacity];
    size_t size = EncodeRecentUnits(RecentUnits, bytes, sizeof bytes);
    // Not kept is no failure of the user's work: the list stays for the run.
    if (size > 0 && writeFileReplacing(recentPath, reinterpret_cast<const uint8_t *>(bytes), size))
        changedSinceKept = false;
}
