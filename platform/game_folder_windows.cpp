// The game folder's own files on Windows, where the file system matches
// names without regard to letter case itself: the game files whose names
// match a beginning and an end, and a stamp that tells whether a file
// changed since it was last looked at.
#include "platform/platform_internal.h"

#include <cstring>

// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

static bool matchesFolded(const char *name, const char *prefix, const char *suffix)
{
    size_t length = strlen(name), prefixLength = strlen(prefix), suffixLength = strlen(suffix);
    return length >= prefixLength + suffixLength && _strnicmp(name, prefix, prefixLength) == 0 &&
           _stricmp(name + length - suffixLength, suffix) == 0;
}

int listGameFiles(const char *prefix, const char *suffix, FileName *names, int capacity)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s*%s", prefix, suffix) >= int(sizeof pattern))
        return 0;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // The system's patterns match short names too: only the names that
    // begin and end as asked count.
    int count = 0;
    do {
        if (count == capacity)
            break;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !matchesFolded(entry.cFileName, prefix, suffix) || strlen(entry.cFileName) >= sizeof names[0].text)
            continue;
        snprintf(names[count++].text, sizeof names[0].text, "%s", entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return count;
}

uint64_t fileChangeStamp(const char *path)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &info))
        return 0;
    const uint64_t parts[] = {info.nFileSizeLow, info.nFileSizeHigh, info.ftLastWriteTime.dwLowDateTime,
                              info.ftLastWriteTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime,
                              info.ftCreationTime.dwHighDateTime};
    uint64_t stamp = 0xcbf29ce484222325ull;
    for (uint64_t part : parts)
        stamp = (stamp ^ part) * 0x100000001b3ull;
    return stamp ? stamp : 1;
}
