// Opening and replacing the game's files on Windows, where the file system
// itself matches names without regard to letter case: saving through a
// temporary file beside the old one, which replaces it only once it is
// wholly written and flushed, and, in a folder where no file may be made, by
// rewriting the file in place with its old bytes kept to put back.
#include "platform/platform.h"

#include <cstring>
#include <vector>
// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

static int failingWrites = 0;

void failNextGameFileWrites(int count) { failingWrites = count; }

// A game file's name is a plain name in the current folder.
static bool plainName(const char *name)
{
    return name && *name && !strpbrk(name, "/\\:*?\"<>|");
}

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
    if (!findGameFile(name, found, sizeof found))
        return nullptr;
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
    if (failingWrites > 0) {
        failingWrites--;
        writeAll(file, data, size / 2);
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
        return false;
    std::vector<uint8_t> old;
    bool ok = readAll(file, old);
    if (ok) {
        ok = writeWholeFile(file, data, size, true);
        if (!ok)
            writeWholeFile(file, old.data(), old.size(), false);
    }
    if (!CloseHandle(file))
        ok = false;
    return ok;
}

// The folder part of path, with its separator ("" for a plain name).
static void folderOf(const char *path, char *folder, size_t size)
{
    const char *slash = strrchr(path, '\\');
    const char *forward = strrchr(path, '/');
    if (!slash || (forward && forward > slash))
        slash = forward;
    snprintf(folder, size, "%.*s", slash ? int(slash - path + 1) : 0, path);
}

// Writes the bytes to a new temporary file beside path and puts it in place
// of path. False when it could not be done; locked is then set when the
// folder let no file be made at all.
static bool replaceThroughTemporary(const char *path, const uint8_t *data, size_t size, bool &locked)
{
    locked = false;
    char folder[MAX_PATH], temporary[MAX_PATH + 32];
    folderOf(path, folder, sizeof folder);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        snprintf(temporary, sizeof temporary, "%s~%s.%lu.%u.tmp", folder, path + strlen(folder),
                 GetCurrentProcessId(), attempt);
        file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        locked = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        return false;
    }
    bool ok = writeAllOrFailOnRequest(file, data, size) && FlushFileBuffers(file);
    if (!CloseHandle(file))
        ok = false;
    if (ok)
        ok = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok)
        DeleteFileA(temporary);
    return ok;
}

// A file marked read-only is not replaced: that is what the user meant.
static bool readOnly(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool writeGameFile(const char *name, const uint8_t *data, size_t size)
{
    if (!plainName(name))
        return false;
    char target[MAX_PATH];
    bool exists = findGameFile(name, target, sizeof target);
    if (!exists)
        snprintf(target, sizeof target, "%s", name);
    else if (readOnly(target))
        return false;
    bool locked;
    if (replaceThroughTemporary(target, data, size, locked))
        return true;
    return locked && exists && rewriteInPlace(target, data, size);
}

bool writeFileReplacing(const char *path, const uint8_t *data, size_t size)
{
    if (!path || !*path || readOnly(path))
        return false;
    bool locked;
    return replaceThroughTemporary(path, data, size, locked);
}
