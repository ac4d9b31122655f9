// The journal of a group write, the same on both systems: before the first
// of its renames a group write leaves, beside the current folder's files, a
// held file naming each new file, where it lies and where it goes, so that
// the next program of ours to open the folder after a kill (or a stop of
// the machine) finishes the group when every new file is there whole, and
// undoes it otherwise. The same start removes the temporary files no running
// program holds, here and in the recovery copies' folder.
//
// A journal is text and its file names, with a checksum of it all, so one
// cut short is known:
//
//   thessedit save journal 1
//   file SIZE CHECKSUM            (for each file: its new bytes' length and
//   NAME\0TEMPORARY\0TARGET\0     checksum; the game file's name, the
//                                 temporary file and the file it replaces)
//   end CHECKSUM                  (of every byte before "end")
#include "platform/platform_internal.h"

#include <cinttypes>
#include <cstring>
#include <string>

const char TemporarySuffix[] = ".thessedit-new";
const char JournalSuffix[] = ".thessedit-journal";

namespace {

const char JournalMagic[] = "thessedit save journal 1\n";

void append(std::vector<uint8_t> &out, const char *text, size_t length)
{
    out.insert(out.end(), text, text + length);
}

void appendText(std::vector<uint8_t> &out, const char *text) { append(out, text, strlen(text) + 1); }

struct JournalEntry {
    std::string name, temporary, target;
    size_t size;
    uint64_t checksum;
};

// Reads the text at from up to its zero; false when there is none.
bool takeText(const std::vector<uint8_t> &bytes, size_t &at, size_t end, std::string &text)
{
    const void *zero = memchr(bytes.data() + at, 0, end - at);
    if (!zero)
        return false;
    size_t length = size_t(static_cast<const uint8_t *>(zero) - (bytes.data() + at));
    text.assign(reinterpret_cast<const char *>(bytes.data() + at), length);
    at += length + 1;
    return true;
}

// A line of at most 64 characters, without its line break.
bool takeLine(const std::vector<uint8_t> &bytes, size_t &at, size_t end, char *line)
{
    size_t length = 0;
    while (at + length < end && bytes[at + length] != '\n' && length < 64)
        length++;
    if (at + length == end || bytes[at + length] != '\n')
        return false;
    memcpy(line, bytes.data() + at, length);
    line[length] = '\0';
    at += length + 1;
    return true;
}

// The entries of a whole journal; false for one cut short, changed or of
// another kind.
bool readJournal(const std::vector<uint8_t> &bytes, std::vector<JournalEntry> &entries)
{
    size_t magic = sizeof JournalMagic - 1;
    if (bytes.size() < magic || memcmp(bytes.data(), JournalMagic, magic) != 0)
        return false;
    // The last line: "end" and the checksum of everything before it.
    size_t end = bytes.size();
    if (end < magic + 1 || bytes[end - 1] != '\n')
        return false;
    size_t last = end - 1;
    while (last > magic && bytes[last - 1] != '\n')
        last--;
    char line[65];
    size_t at = last;
    uint64_t stated = 0;
    if (!takeLine(bytes, at, end, line) || sscanf(line, "end %" SCNx64, &stated) != 1 ||
        stated != checksumOf(bytes.data(), last))
        return false;
    at = magic;
    while (at < last) {
        JournalEntry entry;
        unsigned long long size = 0;
        if (!takeLine(bytes, at, last, line) || sscanf(line, "file %llu %" SCNx64, &size, &entry.checksum) != 2 ||
            !takeText(bytes, at, last, entry.name) || !takeText(bytes, at, last, entry.temporary) ||
            !takeText(bytes, at, last, entry.target) || at >= last || bytes[at++] != '\n')
            return false;
        entry.size = size_t(size);
        entries.push_back(entry);
    }
    return !entries.empty();
}

// Whether the file at path holds the entry's new bytes.
bool holdsNewBytes(const std::string &path, const JournalEntry &entry)
{
    std::vector<uint8_t> bytes;
    return readOldBytes(path.c_str(), bytes) && bytes.size() == entry.size &&
           checksumOf(bytes.data(), bytes.size()) == entry.checksum;
}

// The folder of a path as SaveTarget.folder names it, for syncFolder.
std::string folderOf(const std::string &path)
{
    size_t separator = path.find_last_of(FolderSeparator == '/' ? "/" : "/\\");
    if (separator == std::string::npos)
        return SaveFolderHere;
    return FolderSeparator == '/' ? path.substr(0, separator == 0 ? 1 : separator) : path.substr(0, separator + 1);
}

// "Game000.scn, Map00.stm and Map00.set".
std::string namesOf(const std::vector<JournalEntry> &entries)
{
    std::string names;
    for (size_t i = 0; i < entries.size(); i++) {
        if (i > 0)
            names += i + 1 == entries.size() ? " and " : ", ";
        names += entries[i].name;
    }
    return names;
}

// The file's own name, after its last separator.
const char *ownName(const char *path)
{
    const char *name = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == FolderSeparator)
            name = p + 1;
    return name;
}

// The folder part of a path, "./" for the current folder being "".
std::string folderPartOf(const std::string &path)
{
    std::string folder = path.substr(0, size_t(ownName(path.c_str()) - path.c_str()));
    return folder == "./" || folder == ".\\" ? "" : folder;
}

// An entry a save in this folder writes: its game file's plain name, the
// file that name is saved to now, and a temporary file beside that file,
// named after it. A journal that names anything else (one brought from
// elsewhere, or made to do harm) is not acted on: no file it names is moved
// or removed.
bool entryOfThisFolder(const JournalEntry &entry)
{
    SaveTarget target;
    if (!findSaveTarget(entry.name.c_str(), target) || entry.target != target.path)
        return false;
    const std::string temporary = ownName(entry.temporary.c_str());
    const std::string prefix = std::string(".") + target.base + ".";
    size_t suffix = strlen(TemporarySuffix);
    return folderPartOf(entry.temporary) == folderPartOf(entry.target) &&
           temporary.size() > prefix.size() + suffix && temporary.compare(0, prefix.size(), prefix) == 0 &&
           temporary.compare(temporary.size() - suffix, suffix, TemporarySuffix) == 0;
}

// A journal no program holds: its writer ended before it removed it.
void finishJournal(HeldFile &journal, void (*tell)(const char *line))
{
    std::vector<uint8_t> bytes;
    std::vector<JournalEntry> entries;
    bool whole = readOldBytes(journal.path, bytes) && readJournal(bytes, entries);
    for (const JournalEntry &entry : entries) {
        if (entryOfThisFolder(entry))
            continue;
        removeHeldFile(journal);
        if (tell)
            tell("A save's journal left in this folder names files that are not its game files: it was "
                 "removed unused.");
        return;
    }
    // Every new file is either still beside its target or in its place
    // already: the renames that were left are done. Otherwise (a journal cut
    // short: no rename had begun) the group is undone.
    bool forward = whole;
    for (const JournalEntry &entry : entries)
        forward = forward && (holdsNewBytes(entry.temporary, entry) || holdsNewBytes(entry.target, entry));
    for (const JournalEntry &entry : entries) {
        if (forward && fileExists(entry.temporary.c_str()) && !holdsNewBytes(entry.target, entry))
            replaceFile(entry.temporary.c_str(), entry.target.c_str());
        else
            removeFile(entry.temporary.c_str());
        syncFolder(folderOf(entry.target).c_str());
    }
    removeHeldFile(journal);
    syncFolder(SaveFolderHere);
    std::string line;
    if (forward)
        line = "A save that was cut off has been completed: " + namesOf(entries) + " hold what it wrote.";
    else if (whole)
        line = "A save that was cut off has been undone: " + namesOf(entries) + " are as they were.";
    else
        line = "A save that was cut off has been undone: the files it was writing are as they were.";
    if (tell)
        tell(line.c_str());
}

enum { MaxLeftFiles = 64 };

// folder/name; false when it does not fit.
bool joinName(char *out, size_t size, const char *folder, const char *name)
{
    int length = strcmp(folder, ".") == 0 ? snprintf(out, size, "%s", name)
                                          : snprintf(out, size, "%s%c%s", folder, FolderSeparator, name);
    return length >= 0 && size_t(length) < size;
}

// Temporary files of ours in folder that no running program holds, unless
// a journal another program is finishing names them (inUse, by their own
// names).
void removeTemporaries(const char *folder, const std::vector<std::string> &inUse)
{
    static FileName names[MaxLeftFiles];
    int count = listFolder(folder, ".", TemporarySuffix, names, MaxLeftFiles);
    for (int i = 0; i < count; i++) {
        bool used = false;
        for (const std::string &name : inUse)
            used = used || name == names[i].text;
        char path[TemporaryPathSize];
        if (!used && joinName(path, sizeof path, folder, names[i].text))
            removeUnheldFile(path);
    }
}

}  // namespace

bool writeSaveJournal(HeldFile &journal, const PreparedSave *saves, const GameFileBytes *files, int count)
{
    std::vector<uint8_t> text;
    append(text, JournalMagic, strlen(JournalMagic));
    for (int i = 0; i < count; i++) {
        char line[80];
        int length = snprintf(line, sizeof line, "file %zu %016" PRIx64 "\n", files[i].size,
                              checksumOf(files[i].data, files[i].size));
        append(text, line, size_t(length));
        appendText(text, files[i].name);
        appendText(text, saves[i].temporary.path);
        appendText(text, saves[i].target.path);
        append(text, "\n", 1);
    }
    char end[40];
    int length = snprintf(end, sizeof end, "end %016" PRIx64 "\n", checksumOf(text.data(), text.size()));
    append(text, end, size_t(length));
    if (!makeHeldFile(journal, SaveFolderHere, "save", JournalSuffix))
        return false;
    if (!writeHeldFile(journal, text.data(), text.size(), false)) {
        removeHeldFile(journal);
        return false;
    }
    // The new files and the journal are on disk before the first rename.
    syncFolder(SaveFolderHere);
    for (int i = 0; i < count; i++) {
        bool synced = strcmp(saves[i].target.folder, SaveFolderHere) == 0;
        for (int j = 0; j < i && !synced; j++)
            synced = strcmp(saves[i].target.folder, saves[j].target.folder) == 0;
        if (!synced)
            syncFolder(saves[i].target.folder);
    }
    return true;
}

void finishInterruptedSaves(void (*tell)(const char *line))
{
    static FileName names[MaxLeftFiles];
    int count = listFolder(".", ".", JournalSuffix, names, MaxLeftFiles);
    std::vector<std::string> inUse;
    for (int i = 0; i < count; i++) {
        HeldFile journal;
        if (holdLeftFile(journal, names[i].text)) {
            finishJournal(journal, tell);
            continue;
        }
        // A running program writes it, or finishes it: its files are left
        // to that program.
        std::vector<uint8_t> bytes;
        std::vector<JournalEntry> entries;
        if (readOldBytes(names[i].text, bytes) && readJournal(bytes, entries))
            for (const JournalEntry &entry : entries)
                inUse.push_back(ownName(entry.temporary.c_str()));
    }
    removeTemporaries(".", inUse);
}

void removeStrayTemporaries(const char *folder) { removeTemporaries(folder, {}); }
