// The game folder's own files on Linux: the game files whose names match a
// beginning and an end without regard to letter case, and a stamp that
// tells whether a file changed since it was last looked at.
#include "platform/platform_internal.h"

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

static bool matchesFolded(const char *name, const char *prefix, const char *suffix)
{
    size_t length = strlen(name), prefixLength = strlen(prefix), suffixLength = strlen(suffix);
    return length >= prefixLength + suffixLength && strncasecmp(name, prefix, prefixLength) == 0 &&
           strcasecmp(name + length - suffixLength, suffix) == 0;
}

int listGameFiles(const char *prefix, const char *suffix, FileName *names, int capacity)
{
    DIR *dir = opendir(".");
    if (!dir)
        return 0;
    int count = 0;
    while (struct dirent *entry = readdir(dir)) {
        if (count == capacity)
            break;
        struct stat info;
        if (!matchesFolded(entry->d_name, prefix, suffix) || strlen(entry->d_name) >= sizeof names[0].text ||
            stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        snprintf(names[count++].text, sizeof names[0].text, "%s", entry->d_name);
    }
    closedir(dir);
    return count;
}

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
