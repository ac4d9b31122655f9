// The user's state folder on Linux ($XDG_STATE_HOME/thessedit, else
// ~/.local/state/thessedit) and the making of folders in it (state_folder.cpp
// names the one of each game folder), marks that tell whether the process
// that wrote a file there still runs, and the plain file operations the
// recovery copy needs there.
#include "platform/platform_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(SystemPathSize == PATH_MAX, "a state folder's paths are as long as the system's");

// Every missing folder is private to the user.
bool makeFolders(const char *path)
{
    char partial[PATH_MAX];
    size_t length = strlen(path);
    if (length == 0 || length >= sizeof partial)
        return false;
    memcpy(partial, path, length + 1);
    for (char *p = partial + 1; *p; p++) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (mkdir(partial, 0700) != 0 && errno != EEXIST)
            return false;
        *p = '/';
    }
    if (mkdir(partial, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (stat(partial, &info) != 0)
        return false;
    errno = S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    return S_ISDIR(info.st_mode);
}

bool currentFolder(char *out, size_t size) { return getcwd(out, size) != nullptr; }

const char *lastPartOf(const char *folder)
{
    const char *last = strrchr(folder, '/');
    return last ? last + 1 : folder;
}

// Letter case tells folders apart.
void foldedFolderName(const char *folder, char *out, size_t size) { snprintf(out, size, "%s", folder); }

namespace {

bool readSmallFile(const char *path, char *out, size_t size)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    ssize_t got = read(fd, out, size - 1);
    close(fd);
    if (got <= 0)
        return false;
    out[got] = '\0';
    return true;
}

// The boot's identity, which changes with every start of the machine.
bool bootId(char *out, size_t size)
{
    if (!readSmallFile("/proc/sys/kernel/random/boot_id", out, size))
        return false;
    out[strcspn(out, "\n")] = '\0';
    return out[0] != '\0';
}

// When process pid started, in clock ticks since the boot (field 22 of its
// stat file, the 20th after the command's name in parentheses).
bool processStart(long pid, unsigned long long &start)
{
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    if (!readSmallFile(path, text, sizeof text))
        return false;
    const char *p = strrchr(text, ')');
    if (!p)
        return false;
    p++;
    for (int field = 3; field < 22; field++) {
        p = strchr(p + 1, ' ');
        if (!p)
            return false;
    }
    char *stop = nullptr;
    start = strtoull(p + 1, &stop, 10);
    return stop != p + 1;
}

}  // namespace

bool programStateFolder(char *out, size_t size)
{
    const char *state = getenv("XDG_STATE_HOME");
    const char *home = getenv("HOME");
    // Only an absolute name counts, as the XDG rules say.
    if (state && state[0] == '/')
        return makeStateFolder(out, size, state, "thessedit");
    if (home && home[0] == '/')
        return makeStateFolder(out, size, home, ".local/state/thessedit");
    noteStateFolderFailure(nullptr, "neither XDG_STATE_HOME nor HOME names a folder");
    return false;
}

// "linux BOOT PID START" where the boot and the start time can be read:
// neither a process after a restart nor a later one with the same number
// has that mark. "pid PID" elsewhere.
void thisProcessMark(char *out, size_t size)
{
    char boot[64];
    unsigned long long start = 0;
    long pid = long(getpid());
    if (bootId(boot, sizeof boot) && processStart(pid, start))
        snprintf(out, size, "linux %s %ld %llu", boot, pid, start);
    else
        snprintf(out, size, "pid %ld", pid);
}

bool processRuns(const char *mark)
{
    char boot[64], markBoot[64];
    long pid = 0;
    unsigned long long markStart = 0, start = 0;
    if (sscanf(mark, "linux %63s %ld %llu", markBoot, &pid, &markStart) == 3)
        return pid > 0 && bootId(boot, sizeof boot) && strcmp(boot, markBoot) == 0 && processStart(pid, start) &&
               start == markStart;
    if (sscanf(mark, "pid %ld", &pid) == 1 && pid > 0)
        return kill(pid_t(pid), 0) == 0 || errno == EPERM;
    return false;
}

int listRegularFiles(const char *folder, const char *prefix, const char *suffix, bool foldCase, FileName *names,
                     int capacity)
{
    DIR *dir = opendir(folder);
    if (!dir)
        return 0;
    int count = 0;
    while (struct dirent *entry = readdir(dir)) {
        int before = count;
        if (!addListedName(entry->d_name, prefix, suffix, foldCase, names, count, capacity))
            break;
        // Only a name that matched is looked at on the disk.
        char path[PATH_MAX];
        struct stat info;
        if (count > before && (snprintf(path, sizeof path, "%s/%s", folder, entry->d_name) >= int(sizeof path) ||
                               stat(path, &info) != 0 || !S_ISREG(info.st_mode)))
            count = before;
    }
    closedir(dir);
    return count;
}

long readWholeFile(const char *path, uint8_t *bytes, size_t capacity)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    size_t used = 0;
    ssize_t got = 1;
    while (used < capacity && got != 0) {
        got = read(fd, bytes + used, capacity - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        used += size_t(got);
    }
    // One byte more tells a file that fills the room from a longer one.
    if (got > 0) {
        uint8_t extra;
        do
            got = read(fd, &extra, 1);
        while (got < 0 && errno == EINTR);
    }
    close(fd);
    if (got < 0)
        return -1;
    return long(used) + (got > 0 ? 1 : 0);
}

bool fileExists(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0;
}

bool moveFile(const char *from, const char *to)
{
    // Nothing of ours is ever replaced by a move.
    return !fileExists(to) && rename(from, to) == 0;
}

bool removeFile(const char *path) { return unlink(path) == 0 || errno == ENOENT; }
