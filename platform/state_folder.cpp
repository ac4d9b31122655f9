// What the state folder is on both systems, over each system's making of
// folders and naming of the current one: the folder of a game folder (its
// last part and a checksum of its whole name), and which names listFolder
// and listGameFiles give.
#include "platform/platform_internal.h"

#include <cerrno>
#include <cstring>

// Both texts start empty and nothing here clears them, so after a later success they still hold
// the last failure.
static char failure[SystemPathSize + 128] = "";
static char failureReason[128] = "";

// Both texts are copied, so strerror's buffer may be passed as the reason. Neither argument may
// point into the two buffers being written.
void noteStateFolderFailure(const char *folder, const char *reason)
{
    snprintf(failureReason, sizeof failureReason, "%s", reason);
    if (folder)
        snprintf(failure, sizeof failure, "%s: %s", folder, reason);
    else
        snprintf(failure, sizeof failure, "%s", reason);
}

const char *stateFolderFailure() { return failure; }
const char *stateFolderFailureReason() { return failureReason; }

// 64-bit FNV-1a: xor first, then a multiplication that wraps. The result becomes part of a
// folder's name on disk, so a change here would leave existing state folders unfound.
uint64_t checksumOf(const uint8_t *bytes, size_t size)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// The folder's last part with only letters, digits, '.', '-' and '_' kept,
// at most 32 of them, so the state folder's names stay plain.
static void plainFolderName(const char *lastPart, char *out, size_t size)
{
    size_t used = 0;
    for (const char *p = lastPart; *p && used + 1 < size && used < 32; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        // Other bytes are replaced, not dropped: "My Game" gives "My_Game". Names that become
        // alike this way are told apart by the checksum.
        out[used++] = plain ? c : '_';
    }
    out[used] = '\0';
    // On Linux the folder "/" has an empty last part.
    if (used == 0)
        snprintf(out, size, "root");
}

bool makeStateFolder(char *out, size_t size, const char *parent, const char *name)
{
    char folder[SystemPathSize];
    int length = snprintf(folder, sizeof folder, "%s%c%s", parent, FolderSeparator, name);
    // snprintf returns the length it wanted, so a cut name is caught here, before any folder is
    // made.
    if (length < 0 || size_t(length) >= sizeof folder || size_t(length) >= size) {
        noteStateFolderFailure(parent, "the state folder's name is too long");
        return false;
    }
    // makeFolders can fail without setting errno, and an older error would then be reported as the
    // reason.
    errno = 0;
    if (!makeFolders(folder)) {
        noteStateFolderFailure(folder, errno ? strerror(errno) : "it cannot be made");
        return false;
    }
    snprintf(out, size, "%s", folder);
    return true;
}

bool gameFolderState(char *out, size_t size, char *gameFolder, size_t gameFolderSize)
{
    char here[SystemPathSize], state[SystemPathSize], folded[SystemPathSize], lastPart[40], name[64];
    if (!currentFolder(here, sizeof here)) {
        noteStateFolderFailure(nullptr, "the current folder's name cannot be told");
        return false;
    }
    // programStateFolder has already noted its own reason.
    if (!programStateFolder(state, sizeof state))
        return false;
    // The checksum takes the folded name, the readable part the name as it stands.
    foldedFolderName(here, folded, sizeof folded);
    plainFolderName(lastPartOf(here), lastPart, sizeof lastPart);
    // At most 32 + 1 + 16 characters, which fits name.
    snprintf(name, sizeof name, "%s-%016llx", lastPart, static_cast<unsigned long long>(checksumOf(reinterpret_cast<const uint8_t *>(folded), strlen(folded))));
    if (!makeStateFolder(out, size, state, name))
        return false;
    snprintf(gameFolder, gameFolderSize, "%s", here);
    return true;
}

static bool sameText(const char *a, const char *b, size_t length, bool foldCase)
{
    for (size_t i = 0; i < length; i++) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (foldCase && x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (foldCase && y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// False means only that the array is full; a name that doesn't match is skipped with true.
bool addListedName(const char *name, const char *prefix, const char *suffix, bool foldCase, FileName *names,
                   int &count, int capacity)
{
    size_t length = strlen(name), prefixLength = strlen(prefix), suffixLength = strlen(suffix);
    // The first test keeps prefix and suffix from overlapping: "abc" does not match "ab" and "bc".
    // An overlong name is skipped, since a cut one would name another file.
    if (length < prefixLength + suffixLength || length >= sizeof names[0].text ||
        !sameText(name, prefix, prefixLength, foldCase) ||
        !sameText(name + length - suffixLength, suffix, suffixLength, foldCase))
        return true;
    // Tested after the match, so exactly capacity matches still give true.
    if (count == capacity)
        return false;
    snprintf(names[count++].text, sizeof names[0].text, "%s", name);
    return true;
}

int listFolder(const char *folder, const char *prefix, const char *suffix, FileName *names, int capacity)
{
    return listRegularFiles(folder, prefix, suffix, false, names, capacity);
}

int listGameFiles(const char *prefix, const char *suffix, FileName *names, int capacity)
{
    // Here "SAVE.DAT" matches the suffix ".dat"; listFolder wants the exact case.
    return listRegularFiles(".", prefix, suffix, true, names, capacity);
}
