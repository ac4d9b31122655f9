// Finding the game's files by name without regard to letter case on Linux,
// and the system's part of saving (game_files.cpp holds the rest): the
// target of a save (beside the file a symbolic link names, also one that
// names no file yet; never one that is not a regular file), its bytes
// complete on disk in a temporary file this process holds locked until it is
// in place, put in place by a rename or, in a folder where no file may be
// made, by rewriting the file in place with its old bytes kept to put back;
// and every failure's reason in the system's words.
#include "platform/platform_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

static_assert(SystemPathSize == PATH_MAX, "a save's paths are as long as the system's");

// The system's reason for the failure that set errno.
static bool failWithErrno() { return failBecause(strerror(errno)); }

static bool isRegularFile(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// A symbolic link that names no file (yet).
static bool isDanglingLink(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && stat(path, &info) != 0 && errno == ENOENT;
}

// The entry of the current folder of that name that is what fits says,
// matching without regard to letter case (an exact match wins).
static bool findEntry(const char *name, bool (*fits)(const char *path), char *found, size_t foundSize)
{
    if (!name || !*name || strchr(name, '/'))
        return false;
    if (fits(name)) {
        snprintf(found, foundSize, "%s", name);
        return true;
    }
    DIR *dir = opendir(".");
    if (!dir)
        return false;
    bool matched = false;
    while (struct dirent *entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) != 0 || !fits(entry->d_name))
            continue;
        snprintf(found, foundSize, "%s", entry->d_name);
        matched = true;
        break;
    }
    closedir(dir);
    return matched;
}

bool findGameFile(const char *name, char *found, size_t foundSize)
{
    return findEntry(name, isRegularFile, found, foundSize);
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

// A folder that cannot be synced does not undo a save that is already in
// place.
void syncFolder(const char *folder)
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

// The path of a file that does not exist yet, as realpath will name it once
// it does (a save's journal names the same file before and after).
static bool namedAsWhenItExists(const char *path, SaveTarget &target)
{
    const char *slash = strrchr(path, '/');
    char folder[PATH_MAX], real[PATH_MAX];
    snprintf(folder, sizeof folder, "%.*s", slash ? (slash == path ? 1 : int(slash - path)) : 1, slash ? path : ".");
    if (!realpath(folder, real))
        return failWithErrno();
    int length = snprintf(target.path, sizeof target.path, "%s/%s", strcmp(real, "/") == 0 ? "" : real,
                          slash ? slash + 1 : path);
    if (length < 0 || size_t(length) >= sizeof target.path)
        return failBecause("name too long");
    return splitPath(target);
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
            return namedAsWhenItExists(current, target);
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
    // A symbolic link that names no file yet stands for the file it names,
    // as one that names a file does.
    if (findGameFile(name, found, sizeof found) || findEntry(name, isDanglingLink, found, sizeof found))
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
    if (!makeHeldFile(save.temporary, save.target.folder, save.target.base, TemporarySuffix)) {
        bool locked = errno == EACCES || errno == EPERM;
        save.inPlace = locked && save.target.exists;
        return save.inPlace || failWithErrno();
    }
    int fd = int(save.temporary.handle);
    if (writeHeldFile(save.temporary, data, size, true) && fchmod(fd, save.target.mode) == 0)
        return true;
    failWithErrno();
    removeHeldFile(save.temporary);
    return false;
}

bool commitSave(PreparedSave &save)
{
    if (save.inPlace)
        return rewriteInPlace(save.target.path, save.data, save.size);
    if (!renameHeldFile(save.temporary, save.target.path)) {
        failWithErrno();
        removeHeldFile(save.temporary);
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
    const char *base = slash ? slash + 1 : path;
    if (!slash)
        snprintf(folder, sizeof folder, ".");
    else
        snprintf(folder, sizeof folder, "%.*s", slash == path ? 1 : int(slash - path), path);
    // The file stays private, as a held file is made (and the process's
    // umask, which a save on another thread may be reading, is not touched).
    HeldFile temporary;
    if (!makeHeldFile(temporary, folder, base, TemporarySuffix))
        return false;
    if (!writeHeldFile(temporary, data, size, false) || !renameHeldFile(temporary, path)) {
        removeHeldFile(temporary);
        return false;
    }
    syncFolder(folder);
    return true;
}

// ---- held files -----------------------------------------------------------
//
// A held file carries a lock (flock) from its making to its closing: the
// lock goes with the process, however it ends. A program that finds such a
// file takes it for a left one only when it gets the lock itself and the
// name still names the file it locked, so a file made meanwhile, or one
// another program has just removed, is never taken for one.

static bool namesThisFile(int fd, const char *path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

static bool lockFile(int fd, int how)
{
    int result;
    do
        result = flock(fd, how);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

static std::atomic<unsigned> heldFilesMade{0};

bool makeHeldFile(HeldFile &file, const char *folder, const char *base, const char *suffix)
{
    file.handle = -1;
    for (int attempt = 0; attempt < 100; attempt++) {
        int length = snprintf(file.path, sizeof file.path, "%s/.%s.%ld-%u%s", folder, base, long(getpid()),
                              heldFilesMade++, suffix);
        if (length < 0 || size_t(length) >= sizeof file.path) {
            errno = ENAMETOOLONG;
            return false;
        }
        int fd = open(file.path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        if (lockFile(fd, LOCK_EX) && namesThisFile(fd, file.path)) {
            file.handle = fd;
            return true;
        }
        close(fd);  // taken for a left one and removed meanwhile: another name
    }
    errno = EEXIST;
    return false;
}

bool writeHeldFile(HeldFile &file, const uint8_t *data, size_t size, bool mayFailOnRequest)
{
    int fd = int(file.handle);
    bool written = mayFailOnRequest ? writeAllOrFailOnRequest(fd, data, size) : writeAll(fd, data, size);
    return written && fsync(fd) == 0;
}

bool renameHeldFile(HeldFile &file, const char *targetPath)
{
    if (rename(file.path, targetPath) != 0)
        return false;
    closeHeldFile(file);
    return true;
}

void removeHeldFile(HeldFile &file)
{
    if (file.handle < 0)
        return;
    int saved = errno;
    unlink(file.path);
    closeHeldFile(file);
    errno = saved;
}

void closeHeldFile(HeldFile &file)
{
    if (file.handle >= 0)
        close(int(file.handle));
    file.handle = -1;
}

bool holdLeftFile(HeldFile &file, const char *path)
{
    file.handle = -1;
    if (snprintf(file.path, sizeof file.path, "%s", path) >= int(sizeof file.path))
        return false;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && lockFile(fd, LOCK_EX | LOCK_NB) &&
        namesThisFile(fd, path)) {
        file.handle = fd;
        return true;
    }
    close(fd);
    return false;
}

void removeUnheldFile(const char *path)
{
    HeldFile file;
    if (holdLeftFile(file, path))
        removeHeldFile(file);
}

bool replaceFile(const char *from, const char *to) { return rename(from, to) == 0; }
