// A stamp that tells whether a file changed since it was last looked at, on
// Linux.
#include "platform/platform_internal.h"

#include <sys/stat.h>

uint64_t fileChangeStamp(const char *path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return 0;
    // A save replaces a file by renaming a new one over it: a new inode,
    // whatever the size and the clock's grain say.
    const uint64_t parts[] = {uint64_t(info.st_size), uint64_t(info.st_mtim.tv_sec), uint64_t(info.st_mtim.tv_nsec),
                              uint64_t(info.st_ino), uint64_t(info.st_dev)};
    uint64_t stamp = 0xcbf29ce484222325ull;
    for (uint64_t part : parts)
        stamp = (stamp ^ part) * 0x100000001b3ull;
    return stamp ? stamp : 1;
}
