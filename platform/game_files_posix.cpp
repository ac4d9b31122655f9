// Finding the game's files by name without regard to letter case on Linux,
// and the system's part of saving (game_files.cpp holds the rest): the
// target of a save (beside the file a symbolic link names; never one that is
// not a regular file), its bytes complete on disk in a temporary file, put in
// place by a rename or, in a folder where no file may be made, by rewriting
// the file in place with its old bytes kept to put back; and every failure's
// reason in the system's words.
#include "platform/platform_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(SystemPathSize == PATH_MAX, "a save's paths are as long as the system's");

// The system's reason for the failure that set errno.
static bool failWithErrno() { return failBecause(strerror(errno)); }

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
    if (!writeFailsOnRequest())
        return writeAll(fd, data, size);
    writeAll(fd, data, size / 2);
    errno = EIO;
    return false;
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

// The usual permissions of a new file: mkstemp makes it private.
static mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

static const char *kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory, not a regular file";
    if (S_ISFIFO(mode))
        return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

// Splits path into its folder and its own name.
static bool splitPath(SaveTarget &target)
{
    char *slash = strrchr(target.path, '/');
    if (!slash) {
        snprintf(target.folder, sizeof target.folder, ".");
        target.base = target.path;
        return true;
    }
    target.base = slash + 1;
    if (!*target.base)
        return failBecause("names a folder, not a file");
    snprintf(target.folder, sizeof target.folder, "%.*s", slash == target.path ? 1 : int(slash - target.path),
             target.path);
    return true;
}

// A symbolic link that names no file yet: the file is made where it points,
// as a shell's redirection makes it.
static bool linkToNothing(const char *path, SaveTarget &target)
{
    char current[PATH_MAX];
    snprintf(current, sizeof current, "%s", path);
    for (int depth = 0; depth < 16; depth++) {
        char named[PATH_MAX];
        ssize_t length = readlink(current, named, sizeof named - 1);
        if (length < 0)
            return failWithErrno();
        named[length] = '\0';
        const char *slash = strrchr(current, '/');
        char next[PATH_MAX];
        int written = named[0] == '/' || !slash
                          ? snprintf(next, sizeof next, "%s", named)
                          : snprintf(next, sizeof next, "%.*s/%s", int(slash - current), current, named);
        if (written < 0 || size_t(written) >= sizeof next)
            return failBecause("name too long");
        memcpy(current, next, sizeof current);
        struct stat link;
        if (lstat(current, &link) != 0) {
            if (errno != ENOENT)
                return failWithErrno();
            target.exists = false;
            memcpy(target.path, current, sizeof target.path);
            return splitPath(target);
        }
        if (!S_ISLNK(link.st_mode))
            return failBecause("names a file that changed meanwhile");
    }
    return failBecause(strerror(ELOOP));
}

// A symbolic link leads to the file it names. Root may write anything; the
// file's own bits say what the user meant.
bool targetAtPath(const char *path, SaveTarget &target)
{
    target.mode = newFileMode();
    struct stat link;
    if (lstat(path, &link) != 0) {
        if (errno != ENOENT)
            return failWithErrno();
        target.exists = false;
        if (snprintf(target.path, sizeof target.path, "%s", path) >= int(sizeof target.path))
            return failBecause("name too long");
        return splitPath(target);
    }
    struct stat info;
    if (stat(path, &info) != 0)
        return errno == ENOENT && S_ISLNK(link.st_mode) ? linkToNothing(path, target) : failWithErrno();
    if (!S_ISREG(info.st_mode))
        return failBecause(kindOfFile(info.st_mode));
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0)
        return failBecause(strerror(EACCES));
    target.exists = true;
    target.mode = info.st_mode & 07777;
    if (!S_ISLNK(link.st_mode)) {
        snprintf(target.path, sizeof target.path, "%s", path);
        return splitPath(target);
    }
    if (!realpath(path, target.path))
        return failWithErrno();
    return splitPath(target);
}

bool findSaveTarget(const char *name, SaveTarget &target)
{
    if (!name || !*name || strchr(name, '/'))
        return failBecause("not a game file's name");
    char found[256];
    if (findGameFile(name, found, sizeof found))
        return targetAtPath(found, target);
    // Something of that name that is no regular file is in the way.
    struct stat info;
    if (stat(name, &info) == 0 && !S_ISREG(info.st_mode))
        return failBecause(kindOfFile(info.st_mode));
    target.mode = newFileMode();
    target.exists = false;
    snprintf(target.path, sizeof target.path, "%s", name);
    return splitPath(target);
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
        return failWithErrno();
    std::vector<uint8_t> old;
    if (!readAll(fd, old)) {
        failWithErrno();
        close(fd);
        return false;
    }
    bool ok = writeWholeFile(fd, data, size, true);
    if (!ok) {
        failWithErrno();
        writeWholeFile(fd, old.data(), old.size(), false);
    }
    if (close(fd) != 0 && ok)
        ok = failWithErrno();
    return ok;
}

bool prepareSave(PreparedSave &save, const uint8_t *data, size_t size)
{
    save.data = data;
    save.size = size;
    save.inPlace = false;
    int length = snprintf(save.temporary, sizeof save.temporary, "%s/.%s.XXXXXX", save.target.folder,
                          save.target.base);
    if (length < 0 || size_t(length) >= sizeof save.temporary)
        return failBecause("name too long");
    int fd = mkstemp(save.temporary);
    if (fd < 0) {
        bool locked = errno == EACCES || errno == EPERM;
        save.inPlace = locked && save.target.exists;
        return save.inPlace || failWithErrno();
    }
    bool ok = writeAllOrFailOnRequest(fd, data, size) && fsync(fd) == 0 && fchmod(fd, save.target.mode) == 0;
    if (!ok)
        failWithErrno();
    if (close(fd) != 0 && ok)
        ok = failWithErrno();
    if (!ok)
        unlink(save.temporary);
    return ok;
}

bool commitSave(PreparedSave &save)
{
    if (save.inPlace)
        return rewriteInPlace(save.target.path, save.data, save.size);
    if (rename(save.temporary, save.target.path) != 0) {
        failWithErrno();
        unlink(save.temporary);
        return false;
    }
    syncFolder(save.target.folder);
    return true;
}

bool readOldBytes(const char *path, std::vector<uint8_t> &old)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return failWithErrno();
    bool ok = readAll(fd, old) || failWithErrno();
    close(fd);
    return ok;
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
