// Opening and replacing the game's files by name without regard to letter
// case, and saving through a temporary file so the old file survives any
// failed save.
#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static int failingWrites = 0;

void failNextGameFileWrites(int count) { failingWrites = count; }

bool findGameFile(const char *name, char *found, size_t foundSize)
{
    if (!name || !*name || strchr(name, '/'))
        return false;
    struct stat info;
    if (stat(name, &info) == 0 && S_ISREG(info.st_mode)) {
        snprintf(found, foundSize, "%s", name);
        return true;
    }
    DIR *dir = opendir(".");
    if (!dir)
        return false;
    bool matched = false;
    while (struct dirent *entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) != 0)
            continue;
        if (stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        snprintf(found, foundSize, "%s", entry->d_name);
        matched = true;
        break;
    }
    closedir(dir);
    return matched;
}

FILE *openGameFile(const char *name)
{
    char found[256];
    if (!findGameFile(name, found, sizeof found))
        return nullptr;
    return fopen(found, "rb");
}

static bool writeAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a save that is already in place.
static void syncCurrentFolder()
{
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

bool writeGameFile(const char *name, const uint8_t *data, size_t size)
{
    if (!name || !*name || strchr(name, '/'))
        return false;
    char target[256];
    // mkstemp makes the file private; a new game file gets the usual
    // permissions, a replaced one keeps those it had.
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    if (findGameFile(name, target, sizeof target)) {
        // Root may write anything; the file's own bits say what the user meant.
        struct stat info;
        if (stat(target, &info) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            access(target, W_OK) != 0)
            return false;
        mode = info.st_mode & 07777;
    } else {
        snprintf(target, sizeof target, "%s", name);
    }

    char temporary[300];
    snprintf(temporary, sizeof temporary, ".%s.XXXXXX", target);
    int fd = mkstemp(temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    if (failingWrites > 0) {
        failingWrites--;
        writeAll(fd, data, size / 2);
        ok = false;
    } else {
        ok = writeAll(fd, data, size) && fsync(fd) == 0;
    }
    if (ok)
        ok = fchmod(fd, mode) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok)
        ok = rename(temporary, target) == 0;
    if (!ok) {
        unlink(temporary);
        return false;
    }
    syncCurrentFolder();
    return true;
}
