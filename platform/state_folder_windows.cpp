// The user's state folder on Windows (%LOCALAPPDATA%\thessedit) and the
// making of folders in it (state_folder.cpp names the one of each game
// folder), marks that tell whether the process that wrote a file there still
// runs (its number and the time it started, so a later process given the
// same number is not taken for it), and the plain file operations the
// recovery copy needs there.
#include "platform/platform_internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

static_assert(SystemPathSize == MAX_PATH, "a state folder's paths are as long as the system's");

static bool isFolder(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive or share at the path's start is there already.
bool makeFolders(const char *path)
{
    char partial[MAX_PATH];
    size_t length = strlen(path);
    if (length == 0 || length >= sizeof partial)
        return false;
    memcpy(partial, path, length + 1);
    for (char *p = partial + 1; *p; p++) {
        if (*p != '\\' && *p != '/')
            continue;
        char separator = *p;
        *p = '\0';
        if (p[-1] != ':' && !isFolder(partial) && !CreateDirectoryA(partial, nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            *p = separator;
            continue;  // a share's server or name: not made, not needed
        }
        *p = separator;
    }
    if ((CreateDirectoryA(partial, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) && isFolder(partial))
        return true;
    // The reason as the C library words it, for the editor's message.
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS: errno = ENOTDIR; break;
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: errno = EACCES; break;
    case ERROR_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
    }
    return false;
}

bool currentFolder(char *out, size_t size)
{
    DWORD length = GetCurrentDirectoryA(DWORD(size), out);
    return length != 0 && length < size;
}

// At a drive's root ("C:\") the whole name stands for the last part.
const char *lastPartOf(const char *folder)
{
    const char *last = strrchr(folder, '\\');
    return last && last[1] ? last + 1 : folder;
}

// The same folder by any spelling of its letters' case is one folder.
void foldedFolderName(const char *folder, char *out, size_t size)
{
    snprintf(out, size, "%s", folder);
    CharLowerA(out);
}

namespace {

enum ProcessLook { ProcessGone, ProcessRunning, ProcessUnknown };

ProcessLook lookedAt(HANDLE process, bool canWait, unsigned long long &start)
{
    FILETIME created, exited, kernel, user;
    bool timed = GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
    start = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    ProcessLook look = timed ? ProcessRunning : ProcessUnknown;
    if (canWait) {
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            look = ProcessGone;
    } else {
        // Without the right to wait, only the exit code tells; a process
        // that ended with the code that means "still running" (259) stays
        // one that may run.
        DWORD code = 0;
        if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE)
            look = ProcessGone;
    }
    CloseHandle(process);
    return look;
}

// Whether process pid runs, and when it started (in the system's 100 ns
// units). A process this user may not look at (another user's, an elevated
// one) is one that may run: its copy is left alone.
ProcessLook lookAtProcess(DWORD pid, unsigned long long &start)
{
    start = 0;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid))
        return lookedAt(process, true, start);
    if (GetLastError() == ERROR_INVALID_PARAMETER)
        return ProcessGone;  // no process of that number
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid))
        return lookedAt(process, false, start);
    return GetLastError() == ERROR_INVALID_PARAMETER ? ProcessGone : ProcessUnknown;
}

}  // namespace

bool programStateFolder(char *out, size_t size)
{
    const char *local = getenv("LOCALAPPDATA");
    if (!local || !local[0]) {
        noteStateFolderFailure(nullptr, "LOCALAPPDATA names no folder");
        return false;
    }
    return makeStateFolder(out, size, local, "thessedit");
}

// "windows PID START": a later process with the same number started later.
// The process's own times can always be read; a mark without a start time
// (0, from an editor that could not read it) names no process.
void thisProcessMark(char *out, size_t size)
{
    DWORD pid = GetCurrentProcessId();
    FILETIME created{}, exited, kernel, user;
    unsigned long long start = 0;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        start = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    snprintf(out, size, "windows %lu %llu", static_cast<unsigned long>(pid), start);
}

bool processRuns(const char *mark)
{
    unsigned long pid = 0;
    unsigned long long markStart = 0, start = 0;
    if (sscanf(mark, "windows %lu %llu", &pid, &markStart) != 2 || pid == 0 || markStart == 0)
        return false;
    switch (lookAtProcess(DWORD(pid), start)) {
    case ProcessGone: return false;
    case ProcessUnknown: return true;
    case ProcessRunning: return start == markStart;
    }
    return false;
}

int listRegularFiles(const char *folder, const char *prefix, const char *suffix, bool foldCase, FileName *names,
                     int capacity)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s\\%s*%s", folder, prefix, suffix) >= int(sizeof pattern))
        return 0;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // The system's patterns match short names and any case too: only the
    // names that begin and end as asked count.
    int count = 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (!addListedName(entry.cFileName, prefix, suffix, foldCase, names, count, capacity))
            break;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return count;
}

long readWholeFile(const char *path, uint8_t *bytes, size_t capacity)
{
    // Another editor may replace or remove the file meanwhile, as on Linux.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    size_t used = 0;
    bool failed = false;
    while (used < capacity) {
        DWORD chunk = capacity - used > (1u << 30) ? (1u << 30) : DWORD(capacity - used), got = 0;
        if (!ReadFile(file, bytes + used, chunk, &got, nullptr)) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        used += got;
    }
    // One byte more tells a file that fills the room from a longer one.
    uint8_t extra;
    DWORD more = 0;
    if (!failed && used == capacity && !ReadFile(file, &extra, 1, &more, nullptr))
        failed = true;
    CloseHandle(file);
    if (failed)
        return -1;
    return long(used) + (more > 0 ? 1 : 0);
}

bool fileExists(const char *path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool moveFile(const char *from, const char *to)
{
    // Nothing of ours is ever replaced by a move.
    return MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const char *path) { return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND; }
