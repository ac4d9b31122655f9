// A stamp that tells whether a file changed since it was last looked at, on
// Windows.
#include "platform/platform_internal.h"

// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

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
