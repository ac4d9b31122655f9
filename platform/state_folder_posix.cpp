// The user's state folder ($XDG_STATE_HOME/thessedit, else
// ~/.local/state/thessedit) with one folder in it per game folder, marks
// that tell whether the process that wrote a file there still runs, and the
// plain file operations the recovery copy needs there.
#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes every missing folder of path, private to the user.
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
    return stat(partial, &info) == 0 && S_ISDIR(info.st_mode);
}

uint64_t checksumOf(const char *text)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++)
        hash = (hash ^ *p) * 0x100000001b3ull;
    return hash;
}

// The folder's last part with only letters, digits, '.', '-' and '_' kept,
// at most 32 of them, so the state folder's names stay plain.
void plainLastPart(const char *path, char *out, size_t size)
{
    const char *last = strrchr(path, '/');
    last = last ? last + 1 : path;
    size_t used = 0;
    for (const char *p = last; *p && used + 1 < size && used < 32; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        out[used++] = plain ? c : '_';
    }
    out[used] = '\0';
    if (used == 0)
        snprintf(out, size, "root");
}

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
    char folder[PATH_MAX];
    const char *state = getenv("XDG_STATE_HOME");
    const char *home = getenv("HOME");
    int length;
    // Only an absolute name counts, as the XDG rules say.
    if (state && state[0] == '/')
        length = snprintf(folder, sizeof folder, "%s/thessedit", state);
    else if (home && home[0] == '/')
        length = snprintf(folder, sizeof folder, "%s/.local/state/thessedit", home);
    else
        return false;
    if (length < 0 || size_t(length) >= sizeof folder || size_t(length) >= size || !makeFolders(folder))
        return false;
    snprintf(out, size, "%s", folder);
    return true;
}

bool gameFolderState(char *out, size_t size, char *gameFolder, size_t gameFolderSize)
{
    char here[PATH_MAX], state[PATH_MAX], lastPart[40];
    if (!getcwd(here, sizeof here) || !programStateFolder(state, sizeof state))
        return false;
    plainLastPart(here, lastPart, sizeof lastPart);
    char folder[PATH_MAX];
    int length = snprintf(folder, sizeof folder, "%s/%s-%016llx", state, lastPart,
                          static_cast<unsigned long long>(checksumOf(here)));
    if (length < 0 || size_t(length) >= sizeof folder || size_t(length) >= size || !makeFolders(folder))
        return false;
    snprintf(out, size, "%s", folder);
    snprintf(gameFolder, gameFolderSize, "%s", here);
    return true;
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

int listFolder(const char *folder, const char *prefix, const char *suffix, FileName *names, int capacity)
{
    DIR *dir = opendir(folder);
    if (!dir)
        return 0;
    int count = 0;
    size_t prefixLength = strlen(prefix), suffixLength = strlen(suffix);
    while (struct dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        size_t length = strlen(name);
        if (length < prefixLength + suffixLength || length >= sizeof names[0].text ||
            strncmp(name, prefix, prefixLength) != 0 || strcmp(name + length - suffixLength, suffix) != 0)
            continue;
        if (count == capacity)
            break;
        snprintf(names[count++].text, sizeof names[0].text, "%s", name);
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
