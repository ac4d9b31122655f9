// The game's files opened and saved the same way on both systems, over each
// system's finding of a file and its target, preparing and committing of a
// save: a game file or a tool's output replaced through a temporary file, a
// group of files replaced all or none (its journal in save_journal.cpp), the
// failure's reason in words, and the failures and steps a test asks for.
#include "platform/platform_internal.h"

#include <cerrno>
#include <cstring>

static int failingWrites = 0;
static int writesBeforeFailing = 0;

void failNextGameFileWrites(int count, int skip)
{
    failingWrites = count;
    writesBeforeFailing = skip;
}

bool writeFailsOnRequest()
{
    if (failingWrites > 0 && writesBeforeFailing > 0) {
        writesBeforeFailing--;
        return false;
    }
    if (failingWrites <= 0)
        return false;
    failingWrites--;
    return true;
}

static void (*groupStepHook)(int step) = nullptr;
static int groupStep = 0;

void setGroupWriteStepHook(void (*hook)(int step)) { groupStepHook = hook; }

static void stepReached()
{
    if (groupStepHook)
        groupStepHook(++groupStep);
}

static char failureReason[160];
static GroupFailure groupFailure;

const char *fileFailureReason() { return failureReason; }
const GroupFailure &lastGroupFailure() { return groupFailure; }

bool failBecause(const char *reason)
{
    // Cut to the buffer's size: a reason is read by people, not parsed.
    snprintf(failureReason, sizeof failureReason, "%.*s", int(sizeof failureReason - 1), reason);
    return false;
}

FILE *openGameFile(const char *name)
{
    char found[SystemPathSize];
    if (!findGameFile(name, found, sizeof found)) {
        errno = ENOENT;
        return nullptr;
    }
    return fopen(found, "rb");
}

static void discardSave(PreparedSave &save)
{
    if (!save.inPlace)
        removeHeldFile(save.temporary);
}

static bool saveTo(PreparedSave &save, const uint8_t *data, size_t size)
{
    return prepareSave(save, data, size) && commitSave(save);
}

bool writeGameFile(const char *name, const uint8_t *data, size_t size)
{
    PreparedSave save;
    return findSaveTarget(name, save.target) && saveTo(save, data, size);
}

bool writeOutputFile(const char *path, const uint8_t *data, size_t size)
{
    if (!path || !*path)
        return failBecause("no file name");
    PreparedSave save;
    return targetAtPath(path, save.target) && saveTo(save, data, size);
}

// ---- a group of files -------------------------------------------------------

enum { MaxGroup = 8 };

// The bytes a file of the group had before, to put back when a later file
// of the group cannot be replaced.
static bool keepOldBytes(const SaveTarget &target, std::vector<uint8_t> &old)
{
    return !target.exists || readOldBytes(target.path, old);
}

static bool putBack(PreparedSave &save, const std::vector<uint8_t> &old)
{
    if (!save.target.exists)
        return removeFile(save.target.path);
    PreparedSave undo;
    undo.target = save.target;
    return saveTo(undo, old.data(), old.size());
}

// Keeps what the group failed on (name "" for the group as a whole) and
// the reason, with the file's name first, as fileFailureReason's text.
static bool failGroup(const char *name, const char *reason, bool oldFilesKept)
{
    snprintf(groupFailure.file, sizeof groupFailure.file, "%s", name);
    snprintf(groupFailure.reason, sizeof groupFailure.reason, "%s", reason);
    groupFailure.oldFilesKept = oldFilesKept;
    char text[sizeof groupFailure.file + sizeof groupFailure.reason + 2];
    snprintf(text, sizeof text, "%s%s%s", name, *name ? ": " : "", reason);
    return failBecause(text);
}

// A commit failed: the files after it are not written, those before it get
// their old bytes back. Their putting back may fail for reasons of its own,
// so the commit's reason is kept first.
static bool undoGroup(PreparedSave *saves, std::vector<uint8_t> *old, const GameFileBytes *files, int failed,
                      int count)
{
    char reason[sizeof failureReason];
    snprintf(reason, sizeof reason, "%s", failureReason);
    for (int j = failed + 1; j < count; j++)
        discardSave(saves[j]);
    bool kept = true;
    for (int j = 0; j < failed; j++)
        kept = putBack(saves[j], old[j]) && kept;
    return failGroup(files[failed].name, reason, kept);
}

// Where a file is rewritten in place (its folder takes no new file) there is
// no rename a journal could finish: the files are committed in turn, the old
// bytes put back when one fails.
static bool commitInTurn(PreparedSave *saves, std::vector<uint8_t> *old, const GameFileBytes *files, int count)
{
    for (int i = 0; i < count; i++)
        if (!commitSave(saves[i]))
            return undoGroup(saves, old, files, i, count);
    return true;
}

// The journal names every rename before the first is made and goes after
// the last, so a kill at any moment leaves what the next start finishes or
// undoes.
static bool commitWithJournal(PreparedSave *saves, std::vector<uint8_t> *old, const GameFileBytes *files,
                              int count)
{
    HeldFile journal;
    stepReached();
    // A folder that takes no journal (no new file, though the folders its
    // links lead to do) saves as one whose files are rewritten in place.
    if (!writeSaveJournal(journal, saves, files, count))
        return commitInTurn(saves, old, files, count);
    for (int i = 0; i < count; i++) {
        stepReached();
        if (!commitSave(saves[i])) {
            bool undone = undoGroup(saves, old, files, i, count);
            removeHeldFile(journal);
            return undone;
        }
    }
    stepReached();
    removeHeldFile(journal);
    syncFolder(SaveFolderHere);
    return true;
}

bool writeGameFileGroup(const GameFileBytes *files, int count)
{
    groupFailure = GroupFailure{};
    groupFailure.oldFilesKept = true;
    if (count < 0 || count > MaxGroup)
        return failGroup("", "too many files at once", true);
    groupStep = 0;
    PreparedSave saves[MaxGroup];
    std::vector<uint8_t> old[MaxGroup];
    bool anyInPlace = false;
    for (int i = 0; i < count; i++) {
        stepReached();
        bool ready = findSaveTarget(files[i].name, saves[i].target) && keepOldBytes(saves[i].target, old[i]) &&
                     prepareSave(saves[i], files[i].data, files[i].size);
        if (!ready) {
            for (int j = 0; j < i; j++)
                discardSave(saves[j]);
            return failGroup(files[i].name, failureReason, true);
        }
        anyInPlace = anyInPlace || saves[i].inPlace;
    }
    if (anyInPlace || count == 1)
        return commitInTurn(saves, old, files, count);
    return commitWithJournal(saves, old, files, count);
}
