// Opening and replacing the game's files on Windows, where the file system
// itself matches names without regard to letter case: saving through a
// temporary file beside the old one, which replaces it only once it is
// wholly written and flushed (MoveFileEx), and, in a folder where no file
// may be made, by rewriting the file in place with its old bytes kept to put
// back. The same writing serves the tools' outputs (any path, never one
// that is not a regular file) and groups of files replaced all or none;
// every failure keeps its reason in the same words as on Linux.
#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <vector>

// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

static int failingWrites = 0;
static int writesBeforeFailing = 0;

void failNextGameFileWrites(int count, int skip)
{
    failingWrites = count;
    writesBeforeFailing = skip;
}

static char failureReason[160];

const char *fileFailureReason() { return failureReason; }

static bool failBecause(const char *reason)
{
    snprintf(failureReason, sizeof failureReason, "%.*s", int(sizeof failureReason - 1), reason);
    return false;
}

// The system's reason for the last failed call, as the C library words it
// on Linux ("Permission denied", "No such file or directory").
static bool failWithLastError()
{
    DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return failBecause(strerror(ENOENT));
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return failBecause(strerror(EACCES));
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return failBecause(strerror(ENOSPC));
    case ERROR_FILENAME_EXCED_RANGE: return failBecause(strerror(ENAMETOOLONG));
    default: break;
    }
    char words[128] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, words,
                   sizeof words, nullptr);
    words[strcspn(words, "\r\n.")] = '\0';
    return failBecause(words[0] ? words : "the system refused");
}

// A game file's name is a plain name in the current folder.
static bool plainName(const char *name) { return name && *name && !strpbrk(name, "/\\:*?\"<>|"); }

bool findGameFile(const char *name, char *found, size_t foundSize)
{
    if (!plainName(name))
        return false;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(name, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    snprintf(found, foundSize, "%s", entry.cFileName);
    return true;
}

FILE *openGameFile(const char *name)
{
    char found[MAX_PATH];
    if (!findGameFile(name, found, sizeof found)) {
        errno = ENOENT;
        return nullptr;
    }
    return fopen(found, "rb");
}

static bool writeAll(HANDLE file, const uint8_t *data, size_t size)
{
    while (size > 0) {
        DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size), written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// A test may ask for a failure: then only half of the bytes are written.
static bool writeAllOrFailOnRequest(HANDLE file, const uint8_t *data, size_t size)
{
    if (failingWrites > 0 && writesBeforeFailing > 0)
        writesBeforeFailing--;
    else if (failingWrites > 0) {
        failingWrites--;
        writeAll(file, data, size / 2);
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return writeAll(file, data, size);
}

static bool readAll(HANDLE file, std::vector<uint8_t> &bytes)
{
    uint8_t buffer[1 << 14];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

// Where a save goes, and whether there is a file there already.
struct SaveTarget {
    char path[MAX_PATH];
    char folder[MAX_PATH];  // with its separator, "" for the current folder
    bool exists;
};

static void splitPath(SaveTarget &target)
{
    const char *slash = strrchr(target.path, '\\');
    const char *forward = strrchr(target.path, '/');
    if (!slash || (forward && forward > slash))
        slash = forward;
    snprintf(target.folder, sizeof target.folder, "%.*s", slash ? int(slash - target.path + 1) : 0, target.path);
}

// The file at path as a save target: an existing one must be a regular file
// not marked read-only (that is what the user meant, as the write bits are
// on Linux).
static bool targetAtPath(const char *path, SaveTarget &target)
{
    if (snprintf(target.path, sizeof target.path, "%s", path) >= int(sizeof target.path))
        return failBecause(strerror(ENAMETOOLONG));
    splitPath(target);
    if (!target.path[strlen(target.folder)])
        return failBecause("names a folder, not a file");
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return failWithLastError();
        target.exists = false;
        return true;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return failBecause("a directory, not a regular file");
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return failBecause("a device, not a regular file");
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return failBecause(strerror(EACCES));
    target.exists = true;
    return true;
}

// A game file: the file of that name in the current folder, of whatever
// spelling, or a new one of this spelling.
static bool findSaveTarget(const char *name, SaveTarget &target)
{
    if (!plainName(name))
        return failBecause("not a game file's name");
    char found[MAX_PATH];
    return targetAtPath(findGameFile(name, found, sizeof found) ? found : name, target);
}

// Makes the open file hold exactly these bytes, on disk.
static bool writeWholeFile(HANDLE file, const uint8_t *data, size_t size, bool mayFailOnRequest)
{
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    bool written = mayFailOnRequest ? writeAllOrFailOnRequest(file, data, size) : writeAll(file, data, size);
    return written && SetEndOfFile(file) && FlushFileBuffers(file);
}

// Where no file may be made beside the target, the file is rewritten where
// it lies. Its old bytes are kept first and written back when any step
// fails, so a failed save still leaves the old file as it was.
static bool rewriteInPlace(const char *path, const uint8_t *data, size_t size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWithLastError();
    std::vector<uint8_t> old;
    bool ok = readAll(file, old) || failWithLastError();
    if (ok && !writeWholeFile(file, data, size, true)) {
        ok = failWithLastError();
        writeWholeFile(file, old.data(), old.size(), false);
    }
    if (!CloseHandle(file) && ok)
        ok = failWithLastError();
    return ok;
}

// A save made ready: the new bytes complete on disk in a temporary file
// beside the target, or, where the folder takes no new file, kept to be
// written over the target in place.
struct PreparedSave {
    SaveTarget target;
    char temporary[MAX_PATH + 32];
    bool inPlace;
    const uint8_t *data;
    size_t size;
};

// A new file beside the target, named after it and this process.
static HANDLE createTemporary(PreparedSave &save)
{
    const char *base = save.target.path + strlen(save.target.folder);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        snprintf(save.temporary, sizeof save.temporary, "%s~%s.%lu.%u.tmp", save.target.folder, base,
                 GetCurrentProcessId(), attempt);
        file = CreateFileA(save.temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return file;
}

static bool prepareSave(PreparedSave &save, const uint8_t *data, size_t size)
{
    save.data = data;
    save.size = size;
    save.inPlace = false;
    HANDLE file = createTemporary(save);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        bool locked = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        save.inPlace = locked && save.target.exists;
        return save.inPlace || failWithLastError();
    }
    bool ok = (writeAllOrFailOnRequest(file, data, size) && FlushFileBuffers(file)) || failWithLastError();
    if (!CloseHandle(file) && ok)
        ok = failWithLastError();
    if (!ok)
        DeleteFileA(save.temporary);
    return ok;
}

// Puts the prepared bytes in place of the target.
static bool commitSave(PreparedSave &save)
{
    if (save.inPlace)
        return rewriteInPlace(save.target.path, save.data, save.size);
    if (!MoveFileExA(save.temporary, save.target.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failWithLastError();
        DeleteFileA(save.temporary);
        return false;
    }
    return true;
}

static void discardSave(const PreparedSave &save)
{
    if (!save.inPlace)
        DeleteFileA(save.temporary);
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
    if (!target.exists)
        return true;
    HANDLE file = CreateFileA(target.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWithLastError();
    bool ok = readAll(file, old) || failWithLastError();
    CloseHandle(file);
    return ok;
}

static void putBack(PreparedSave &save, const std::vector<uint8_t> &old)
{
    if (!save.target.exists) {
        DeleteFileA(save.target.path);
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

bool writeFileReplacing(const char *path, const uint8_t *data, size_t size)
{
    // Its own names and handles only: a save may run on another thread.
    if (!path || !*path)
        return false;
    char temporary[MAX_PATH + 32];
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        snprintf(temporary, sizeof temporary, "%s.%lu.%lu.%u.tmp", path, GetCurrentProcessId(),
                 GetCurrentThreadId(), attempt);
        file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = writeAll(file, data, size) && FlushFileBuffers(file);
    if (!CloseHandle(file))
        ok = false;
    if (ok)
        ok = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok)
        DeleteFileA(temporary);
    return ok;
}
