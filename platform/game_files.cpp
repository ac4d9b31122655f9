// The game's files opened and saved the same way on both systems, over each
// system's finding of a file and its target, preparing and committing of a
// save: a game file or a tool's output replaced through a temporary file, a
// group of files replaced all or none, the failure's reason in words, and
// the failures a test asks for.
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

static char failureReason[160];

const char *fileFailureReason() { return failureReason; }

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

static void discardSave(const PreparedSave &save)
{
    if (!save.inPlace)
        removeFile(save.temporary);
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

// The bytes a file of the group had before, to put back when a later file
// of the group cannot be replaced.
static bool keepOldBytes(const SaveTarget &target, std::vector<uint8_t> &old)
{
    return !target.exists || readOldBytes(target.path, old);
}

static void putBack(PreparedSave &save, const std::vector<uint8_t> &old)
{
    if (!save.target.exists) {
        removeFile(save.target.path);
        return;
    }
    PreparedSave undo;
    undo.target = save.target;
    saveTo(undo, old.data(), old.size());
}

// The reason of the failure, with the name of the file it concerns first.
static bool failFor(const char *name)
{
    char reason[sizeof failureReason + 64];
    snprintf(reason, sizeof reason, "%s: %s", name, failureReason);
    return failBecause(reason);
}

bool writeGameFileGroup(const GameFileBytes *files, int count)
{
    enum { MaxGroup = 8 };
    if (count < 0 || count > MaxGroup)
        return failBecause("too many files at once");
    PreparedSave saves[MaxGroup];
    std::vector<uint8_t> old[MaxGroup];
    for (int i = 0; i < count; i++) {
        bool ready = findSaveTarget(files[i].name, saves[i].target) && keepOldBytes(saves[i].target, old[i]) &&
                     prepareSave(saves[i], files[i].data, files[i].size);
        if (ready)
            continue;
        for (int j = 0; j < i; j++)
            discardSave(saves[j]);
        return failFor(files[i].name);
    }
    for (int i = 0; i < count; i++) {
        if (commitSave(saves[i]))
            continue;
        // Kept before the putting back, which may fail for reasons of its own.
        char reason[sizeof failureReason + 64];
        snprintf(reason, sizeof reason, "%s: %s", files[i].name, failureReason);
        for (int j = i + 1; j < count; j++)
            discardSave(saves[j]);
        for (int j = 0; j < i; j++)
            putBack(saves[j], old[j]);
        return failBecause(reason);
    }
    return true;
}
