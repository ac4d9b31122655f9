// Opening and replacing the game's files by name without regard to letter
// case, and saving through a temporary file so the old file survives any
// failed save: beside the file a symbolic link names, and, in a folder where
// no file may be made, by rewriting the file in place with its old bytes kept
// to put back.
#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A test may ask for a failure: then only half of the bytes are written.
static bool writeAllOrFailOnRequest(int fd, const uint8_t *data, size_t size)
{
    if (failingWrites > 0) {
        failingWrites--;
        writeAll(fd, data, size / 2);
        return false;
    }
    return writeAll(fd, data, size);
}

static bool readAll(int fd, std::vector<uint8_t> &bytes)
{
    uint8_t buffer[1 << 14];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

// Makes a rename in that folder durable; a folder that cannot be synced
// does not undo a save that is already in place.
static void syncFolder(const char *folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Where a save goes: the file itself, and the folder that holds it. For a
// game file that is a symbolic link both are those of the link's target, so
// the link stays a link and the file it names gets the new bytes.
struct SaveTarget {
    char path[PATH_MAX];
    char folder[PATH_MAX];
    const char *base;  // the file's own name, inside path
    bool exists;
    mode_t mode;       // permissions the saved file gets
};

static bool findSaveTarget(const char *name, SaveTarget &target)
{
    // mkstemp makes the file private; a new game file gets the usual
    // permissions, a replaced one keeps those it had.
    mode_t mask = umask(0);
    umask(mask);
    target.mode = 0666 & ~mask;
    char found[256];
    target.exists = findGameFile(name, found, sizeof found);
    if (!target.exists) {
        snprintf(target.path, sizeof target.path, "%s", name);
        snprintf(target.folder, sizeof target.folder, ".");
        target.base = target.path;
        return true;
    }
    // Root may write anything; the file's own bits say what the user meant.
    struct stat info;
    if (stat(found, &info) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        access(found, W_OK) != 0)
        return false;
    target.mode = info.st_mode & 07777;

    struct stat link;
    if (lstat(found, &link) != 0 || !S_ISLNK(link.st_mode)) {
        snprintf(target.path, sizeof target.path, "%s", found);
        snprintf(target.folder, sizeof target.folder, ".");
        target.base = target.path;
        return true;
    }
    if (!realpath(found, target.path))
        return false;
    char *slash = strrchr(target.path, '/');
    if (!slash)
        return false;
    target.base = slash + 1;
    snprintf(target.folder, sizeof target.folder, "%.*s", slash == target.path ? 1 : int(slash - target.path),
             target.path);
    return true;
}

// Makes the open file hold exactly these bytes, on disk.
static bool writeWholeFile(int fd, const uint8_t *data, size_t size, bool mayFailOnRequest)
{
    if (lseek(fd, 0, SEEK_SET) != 0)
        return false;
    bool written = mayFailOnRequest ? writeAllOrFailOnRequest(fd, data, size) : writeAll(fd, data, size);
    return written && ftruncate(fd, off_t(size)) == 0 && fsync(fd) == 0;
}

// Where no file may be made beside the target, the file is rewritten where
// it lies. Its old bytes are kept first and written back when any step
// fails, so a failed save still leaves the old file as it was.
static bool rewriteInPlace(const char *path, const uint8_t *data, size_t size)
{
    int fd = open(path, O_RDWR);
    if (fd < 0)
        return false;
    std::vector<uint8_t> old;
    if (!readAll(fd, old)) {
        close(fd);
        return false;
    }
    bool ok = writeWholeFile(fd, data, size, true);
    if (!ok)
        writeWholeFile(fd, old.data(), old.size(), false);
    if (close(fd) != 0)
        ok = false;
    return ok;
}

bool writeGameFile(const char *name, const uint8_t *data, size_t size)
{
    if (!name || !*name || strchr(name, '/'))
        return false;
    SaveTarget target;
    if (!findSaveTarget(name, target))
        return false;

    char temporary[PATH_MAX + 16];
    int length = snprintf(temporary, sizeof temporary, "%s/.%s.XXXXXX", target.folder, target.base);
    if (length < 0 || size_t(length) >= sizeof temporary)
        return false;
    int fd = mkstemp(temporary);
    if (fd < 0) {
        bool locked = errno == EACCES || errno == EPERM;
        return locked && target.exists && rewriteInPlace(target.path, data, size);
    }
    bool ok = writeAllOrFailOnRequest(fd, data, size) && fsync(fd) == 0 && fchmod(fd, target.mode) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok)
        ok = rename(temporary, target.path) == 0;
    if (!ok) {
        unlink(temporary);
        return false;
    }
    syncFolder(target.folder);
    return true;
}

bool writeFileReplacing(const char *path, const uint8_t *data, size_t size)
{
    if (!path || !*path)
        return false;
    char folder[PATH_MAX];
    const char *slash = strrchr(path, '/');
    if (!slash)
        snprintf(folder, sizeof folder, ".");
    else
        snprintf(folder, sizeof folder, "%.*s", slash == path ? 1 : int(slash - path), path);
    char temporary[PATH_MAX + 16];
    int length = snprintf(temporary, sizeof temporary, "%s.XXXXXX", path);
    if (length < 0 || size_t(length) >= sizeof temporary)
        return false;
    int fd = mkstemp(temporary);
    if (fd < 0)
        return false;
    // The file stays private, as mkstemp makes it (and the process's umask,
    // which a save on another thread may be reading, is not touched).
    bool ok = writeAll(fd, data, size) && fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok)
        ok = rename(temporary, path) == 0;
    if (!ok) {
        unlink(temporary);
        return false;
    }
    syncFolder(folder);
    return true;
}
