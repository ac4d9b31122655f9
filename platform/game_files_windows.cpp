// Finding the game's files on Windows, where the file system itself matches
// names without regard to letter case, and the system's part of saving
// (game_files.cpp holds the rest): the target of a save (never one that is
// not a regular file), its bytes complete on disk in a temporary file beside
// the old one, which replaces it only once it is wholly written and flushed
// (MoveFileEx), or, in a folder where no file may be made, the file
// rewritten in place with its old bytes kept to put back; every failure's
// reason in the same words as on Linux.
#include "platform/platform_internal.h"

#include <cerrno>
#include <cstring>

// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

static_assert(SystemPathSize == MAX_PATH, "a save's paths are as long as the system's");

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
    if (!writeFailsOnRequest())
        return writeAll(file, data, size);
    writeAll(file, data, size / 2);
    SetLastError(ERROR_WRITE_FAULT);
    return false;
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

// The folder keeps its separator ("" for the current folder): the
// temporary file's name is the folder's followed by a name.
static void splitPath(SaveTarget &target)
{
    const char *slash = strrchr(target.path, '\\');
    const char *forward = strrchr(target.path, '/');
    if (!slash || (forward && forward > slash))
        slash = forward;
    snprintf(target.folder, sizeof target.folder, "%.*s", slash ? int(slash - target.path + 1) : 0, target.path);
    target.base = target.path + strlen(target.folder);
}

// A file marked read-only is not the user's to write (as the write bits
// say on Linux).
bool targetAtPath(const char *path, SaveTarget &target)
{
    if (snprintf(target.path, sizeof target.path, "%s", path) >= int(sizeof target.path))
        return failBecause(strerror(ENAMETOOLONG));
    splitPath(target);
    if (!*target.base)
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

bool findSaveTarget(const char *name, SaveTarget &target)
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

// A new file beside the target, named after it and this process.
static HANDLE createTemporary(PreparedSave &save)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        snprintf(save.temporary, sizeof save.temporary, "%s~%s.%lu.%u.tmp", save.target.folder, save.target.base,
                 GetCurrentProcessId(), attempt);
        file = CreateFileA(save.temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return file;
}

bool prepareSave(PreparedSave &save, const uint8_t *data, size_t size)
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

bool commitSave(PreparedSave &save)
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

bool readOldBytes(const char *path, std::vector<uint8_t> &old)
{
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWithLastError();
    bool ok = readAll(file, old) || failWithLastError();
    CloseHandle(file);
    return ok;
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
