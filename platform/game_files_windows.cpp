// Finding the game's files on Windows, where the file system itself matches
// names without regard to letter case, and the system's part of saving
// (game_files.cpp holds the rest): the target of a save (never one that is
// not a regular file), its bytes complete on disk in a temporary file beside
// the old one, held open so that no one else may delete it, which replaces
// it only once it is wholly written and flushed (renamed through its own
// handle), or, in a folder where no file may be made, the file rewritten in
// place with its old bytes kept to put back; every failure's reason in the
// same words as on Linux.
#include "platform/platform_internal.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>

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

bool prepareSave(PreparedSave &save, const uint8_t *data, size_t size)
{
    save.data = data;
    save.size = size;
    save.inPlace = false;
    if (!makeHeldFile(save.temporary, save.target.folder, save.target.base, TemporarySuffix)) {
        DWORD error = GetLastError();
        bool locked = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        save.inPlace = locked && save.target.exists;
        return save.inPlace || failWithLastError();
    }
    if (writeHeldFile(save.temporary, data, size, true))
        return true;
    failWithLastError();
    removeHeldFile(save.temporary);
    return false;
}

bool commitSave(PreparedSave &save)
{
    if (save.inPlace)
        return rewriteInPlace(save.target.path, save.data, save.size);
    if (!renameHeldFile(save.temporary, save.target.path)) {
        failWithLastError();
        removeHeldFile(save.temporary);
        return false;
    }
    return true;
}

bool readOldBytes(const char *path, std::vector<uint8_t> &old)
{
    // A held file (a journal) may be read while its holder writes or
    // removes it.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    SaveTarget target;
    if (snprintf(target.path, sizeof target.path, "%s", path) >= int(sizeof target.path))
        return false;
    splitPath(target);
    HeldFile temporary;
    if (!makeHeldFile(temporary, target.folder, target.base, TemporarySuffix))
        return false;
    if (!writeHeldFile(temporary, data, size, false) || !renameHeldFile(temporary, target.path)) {
        removeHeldFile(temporary);
        return false;
    }
    return true;
}

// ---- held files -----------------------------------------------------------
//
// A held file is open through a handle that shares reading alone: while it
// is open no one else may delete, rename or write it, and the handle goes
// with the process, however it ends. It is renamed and removed through that
// same handle, so it is held until it is in place.

static HANDLE heldHandle(const HeldFile &file) { return reinterpret_cast<HANDLE>(file.handle); }

static std::atomic<unsigned> heldFilesMade{0};

bool makeHeldFile(HeldFile &file, const char *folder, const char *base, const char *suffix)
{
    file.handle = -1;
    for (int attempt = 0; attempt < 100; attempt++) {
        int length = snprintf(file.path, sizeof file.path, "%s.%s.%lu-%u%s", folder, base,
                              static_cast<unsigned long>(GetCurrentProcessId()), heldFilesMade++, suffix);
        if (length < 0 || size_t(length) >= sizeof file.path) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        HANDLE handle = CreateFileA(file.path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.handle = reinterpret_cast<intptr_t>(handle);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

bool writeHeldFile(HeldFile &file, const uint8_t *data, size_t size, bool mayFailOnRequest)
{
    HANDLE handle = heldHandle(file);
    bool written = mayFailOnRequest ? writeAllOrFailOnRequest(handle, data, size) : writeAll(handle, data, size);
    return written && FlushFileBuffers(handle);
}

// The target is named by its whole path: a name alone is taken relative to
// the current folder by some implementations of the rename, not to the
// held file's folder, and a file of the state folder would land in the
// game folder.
bool renameHeldFile(HeldFile &file, const char *targetPath)
{
    union {
        FILE_RENAME_INFO info;
        uint8_t room[sizeof(FILE_RENAME_INFO) + MAX_PATH * sizeof(WCHAR)];
    } rename;
    memset(&rename, 0, sizeof rename);
    WCHAR given[MAX_PATH];
    int characters = MultiByteToWideChar(CP_ACP, 0, targetPath, -1, given, MAX_PATH);
    DWORD length = characters > 1 ? GetFullPathNameW(given, MAX_PATH, rename.info.FileName, nullptr) : 0;
    if (length == 0 || length >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    characters = int(length) + 1;
    rename.info.ReplaceIfExists = TRUE;
    rename.info.RootDirectory = nullptr;
    rename.info.FileNameLength = DWORD((characters - 1) * sizeof(WCHAR));
    HANDLE handle = heldHandle(file);
    if (!SetFileInformationByHandle(handle, FileRenameInfo, &rename, sizeof rename))
        return false;
    FlushFileBuffers(handle);  // the rename reaches the disk as MOVEFILE_WRITE_THROUGH would make it
    closeHeldFile(file);
    return true;
}

void removeHeldFile(HeldFile &file)
{
    if (file.handle == -1)
        return;
    DWORD saved = GetLastError();
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(heldHandle(file), FileDispositionInfo, &disposition, sizeof disposition);
    closeHeldFile(file);
    SetLastError(saved);
}

void closeHeldFile(HeldFile &file)
{
    if (file.handle != -1)
        CloseHandle(heldHandle(file));
    file.handle = -1;
}

// Asking to delete it fails while another handle that shares no deleting
// holds it.
bool holdLeftFile(HeldFile &file, const char *path)
{
    file.handle = -1;
    if (snprintf(file.path, sizeof file.path, "%s", path) >= int(sizeof file.path))
        return false;
    HANDLE handle = CreateFileA(path, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    file.handle = reinterpret_cast<intptr_t>(handle);
    return true;
}

void removeUnheldFile(const char *path) { DeleteFileA(path); }

bool replaceFile(const char *from, const char *to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// MoveFileEx and the renames through a handle reach the disk themselves.
void syncFolder(const char *) {}
