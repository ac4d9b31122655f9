// The recovery copy's file: a first line naming the format and its version
// and holding a 64-bit checksum of every byte after it, then "key value"
// lines in a fixed order, an empty line, and the bytes of the scenario,
// Map00.set and Map00.stm one after another. Version 2 is written; version
// 1, which earlier editors wrote, is still read: it has no nanoseconds and
// no layout lines, and its scenario is a file SAVE wrote, whose count bytes
// give its layout. Nothing in a copy is trusted before the checksum
// matches, and no size or count is used before it is checked against the
// file's own length and the formats' capacities.
#include "files/files.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

const char Magic[] = "thessedit recovery copy 2 ", MagicVersion1[] = "thessedit recovery copy 1 ";
enum { MagicLength = sizeof Magic - 1, ChecksumDigits = 16, FirstLineLength = MagicLength + ChecksumDigits + 1 };
static_assert(sizeof Magic == sizeof MagicVersion1, "both versions' first lines are as long");

}  // namespace

// FNV-1a over little-endian 64-bit words, the last few bytes one by one:
// each step is a bijection, so any one changed word changes the sum, and
// eight bytes a step keep the 60 KB of the largest copy cheap.
uint64_t RecoveryCopyChecksum(const uint8_t *bytes, size_t size)
{
    const uint64_t prime = 0x100000001b3ull;
    uint64_t hash = 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        for (int b = 0; b < 8; b++)
            word |= uint64_t(bytes[i + b]) << (8 * b);
        hash = (hash ^ word) * prime;
    }
    for (; i < size; i++)
        hash = (hash ^ bytes[i]) * prime;
    return hash;
}

namespace {

// Appends to a buffer of fixed size; full once anything did not fit.
struct Writer {
    uint8_t *out;
    size_t capacity;
    size_t used;
    bool full;

    void text(const char *format, ...) PRINTF_LIKE(2, 3)
    {
        if (full)
            return;
        va_list args;
        va_start(args, format);
        int length = vsnprintf(reinterpret_cast<char *>(out + used), capacity - used, format, args);
        va_end(args);
        if (length < 0 || size_t(length) >= capacity - used)
            full = true;
        else
            used += size_t(length);
    }
    void bytes(const uint8_t *data, size_t size)
    {
        if (full || size > capacity - used) {
            full = true;
            return;
        }
        memcpy(out + used, data, size);
        used += size;
    }
};

// A line's text may hold no line break: the folder's name is for reading.
void copyLineText(char *out, size_t size, const char *text)
{
    snprintf(out, size, "%s", text);
    for (char *p = out; *p; p++)
        if (*p == '\n' || *p == '\r')
            *p = '?';
}

// Reads the "key value" lines one by one.
struct LineReader {
    const char *at;
    const char *end;
    char *why;
    size_t whySize;

    bool fail(const char *reason)
    {
        snprintf(why, whySize, "%s", reason);
        return false;
    }
    // The value of the next line, which must begin with key and a blank.
    bool value(const char *key, char *out, size_t outSize)
    {
        size_t keyLength = strlen(key);
        const char *lineEnd = static_cast<const char *>(memchr(at, '\n', size_t(end - at)));
        if (!lineEnd || size_t(lineEnd - at) <= keyLength || memcmp(at, key, keyLength) != 0 ||
            at[keyLength] != ' ')
            return fail("a line of its header is missing");
        size_t length = size_t(lineEnd - at) - keyLength - 1;
        if (length >= outSize || memchr(at + keyLength + 1, '\0', length))
            return fail("a line of its header is too long");
        memcpy(out, at + keyLength + 1, length);
        out[length] = '\0';
        at = lineEnd + 1;
        return true;
    }
    bool number(const char *key, int64_t lowest, int64_t highest, int64_t &result)
    {
        char text[32];
        if (!value(key, text, sizeof text))
            return false;
        char *stop = nullptr;
        errno = 0;
        long long parsed = strtoll(text, &stop, 10);
        if (errno != 0 || stop == text || *stop != '\0' || parsed < lowest || parsed > highest)
            return fail("a number of its header is out of range");
        result = parsed;
        return true;
    }
};

}  // namespace

size_t EncodeRecoveryCopy(const RecoveryCopy &copy, uint8_t *out, size_t capacity)
{
    if (capacity < FirstLineLength)
        return 0;
    char folder[CopyFolderSize];
    copyLineText(folder, sizeof folder, copy.folder);
    char writer[ProcessMarkSize];
    copyLineText(writer, sizeof writer, copy.writer);
    Writer body{out + FirstLineLength, capacity - FirstLineLength, 0, false};
    body.text("writer %s\nfolder %s\nwritten %" PRId64 "\nnanoseconds %" PRId32 "\nscenario %" PRId32
              "\nnumber %" PRId32 "\n",
              writer, folder, copy.writtenAt, copy.writtenNs, copy.editedScenario, copy.scenarioNumber);
    const WholeScenario &whole = copy.scenario;
    const ScenarioLayout &layout = whole.layout;
    body.text("core %" PRId32 "\nauxiliary %" PRId32 "\nallied %" PRId32 "\ndeployment %" PRId32 "\n",
              layout.unitCounts[CategoryCore], layout.unitCounts[CategoryAux], layout.unitCounts[CategoryAllied],
              layout.deploymentEntries);
    body.text("Game000.scn %zu\nMap00.set %zu\nMap00.stm %zu\n\n", whole.scenarioSize, whole.setSize,
              whole.stmSize);
    body.bytes(whole.scenario, whole.scenarioSize);
    body.bytes(whole.set, whole.setSize);
    body.bytes(whole.stm, whole.stmSize);
    if (body.full)
        return 0;
    char first[FirstLineLength + 1];
    snprintf(first, sizeof first, "%s%016" PRIx64 "\n", Magic, RecoveryCopyChecksum(body.out, body.used));
    memcpy(out, first, FirstLineLength);
    return FirstLineLength + body.used;
}

bool DecodeRecoveryCopy(const uint8_t *bytes, size_t size, RecoveryCopy &copy, char *why, size_t whySize)
{
    LineReader lines{nullptr, nullptr, why, whySize};
    if (size < FirstLineLength || bytes[FirstLineLength - 1] != '\n')
        return lines.fail("it is not a recovery copy of this editor");
    bool version1 = memcmp(bytes, MagicVersion1, MagicLength) == 0;
    if (!version1 && memcmp(bytes, Magic, MagicLength) != 0)
        return lines.fail("it is not a recovery copy of this editor");
    char digits[ChecksumDigits + 1];
    memcpy(digits, bytes + MagicLength, ChecksumDigits);
    digits[ChecksumDigits] = '\0';
    char *stop = nullptr;
    uint64_t stated = strtoull(digits, &stop, 16);
    if (*stop != '\0' || stated != RecoveryCopyChecksum(bytes + FirstLineLength, size - FirstLineLength))
        return lines.fail("its checksum does not match: it was changed or cut short");

    lines.at = reinterpret_cast<const char *>(bytes) + FirstLineLength;
    lines.end = reinterpret_cast<const char *>(bytes) + size;
    static RecoveryCopy read;  // large: kept out of the stack
    read = RecoveryCopy{};
    int64_t writtenAt, writtenNs = 0, editedScenario, scenarioNumber, scenarioSize, setSize, stmSize;
    int64_t counts[3], deploymentEntries;
    if (!lines.value("writer", read.writer, sizeof read.writer) ||
        !lines.value("folder", read.folder, sizeof read.folder) ||
        !lines.number("written", INT64_MIN, INT64_MAX, writtenAt) ||
        (!version1 && !lines.number("nanoseconds", 0, 999999999, writtenNs)) ||
        !lines.number("scenario", INT32_MIN, INT32_MAX, editedScenario) ||
        !lines.number("number", INT32_MIN, INT32_MAX, scenarioNumber))
        return false;
    if (!version1 && (!lines.number("core", 0, MaxUnits, counts[CategoryCore]) ||
                      !lines.number("auxiliary", 0, MaxUnits, counts[CategoryAux]) ||
                      !lines.number("allied", 0, MaxUnits, counts[CategoryAllied]) ||
                      !lines.number("deployment", 0, MaxMapColumns * MaxMapRows + 1, deploymentEntries)))
        return false;
    if (!version1 && counts[0] + counts[1] + counts[2] > MaxUnits)
        return lines.fail("its unit counts pass what the unit table holds");
    if (!lines.number("Game000.scn", 0, version1 ? int64_t(ScenarioFileCapacity) : int64_t(WholeScenarioCapacity), scenarioSize) ||
        !lines.number("Map00.set", 0, SetFileCapacity, setSize) ||
        !lines.number("Map00.stm", 0, StmFileCapacity, stmSize))
        return false;
    if (lines.at == lines.end || *lines.at != '\n')
        return lines.fail("its header does not end where it should");
    const uint8_t *data = reinterpret_cast<const uint8_t *>(lines.at + 1);
    size_t left = size_t(reinterpret_cast<const uint8_t *>(lines.end) - data);
    if (left != size_t(scenarioSize + setSize + stmSize))
        return lines.fail("its files are not as long as its header says");
    read.writtenAt = writtenAt;
    read.writtenNs = int32_t(writtenNs);
    read.editedScenario = int32_t(editedScenario);
    read.scenarioNumber = int32_t(scenarioNumber);
    WholeScenario &whole = read.scenario;
    whole.scenarioSize = size_t(scenarioSize);
    whole.setSize = size_t(setSize);
    whole.stmSize = size_t(stmSize);
    memcpy(whole.scenario, data, whole.scenarioSize);
    memcpy(whole.set, data + whole.scenarioSize, whole.setSize);
    memcpy(whole.stm, data + whole.scenarioSize + whole.setSize, whole.stmSize);
    if (version1) {
        whole.layout = LayoutOfScenarioFile(whole.scenario, whole.scenarioSize);
    } else {
        for (int category = 0; category < 3; category++)
            whole.layout.unitCounts[category] = int32_t(counts[category]);
        whole.layout.deploymentEntries = int32_t(deploymentEntries);
    }
    copy = read;
    return true;
}
