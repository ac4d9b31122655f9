// The recovery copy: while there are unsaved edits a copy of the whole model
// (the three files SAVE would write, and the scenario number) is kept in the
// user's state folder, one folder per game folder, written in the background
// a short moment after the last change and removed when the edits are saved
// or undone, and when the editor ends normally. A copy left behind by an
// editor that is gone (killed, crashed, its X session ended) is reported at
// start-up and restored by Ctrl+R as one edit step. Such a copy is never
// overwritten: the first edit or LOAD keeps it aside under a name of its
// own (kept-...), a restore removes it only once this editor's own copy
// holds what it restored, and a copy that cannot be read is only reported.
#include "shell/shell.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

enum { MaxCopiesLooked = 32, CopyPathSize = PATH_MAX };

const char CopyPrefix[] = "recovery-", KeptPrefix[] = "kept-", CopySuffix[] = ".copy";

char copyFolder[CopyPathSize];  // this game folder's state folder, "" when there is none
char gameFolder[CopyPathSize];
char ownCopy[CopyPathSize];     // where this editor keeps its copy
char ownMark[ProcessMarkSize];
bool ownCopyAsked = false;      // a write of it was asked for and it was not removed since
int failuresBefore = 0;         // failed writes of the background thread before this run
bool failureReported = false;

// Copies of gone editors found at start-up that can be read: where each
// lies now, and whether it still lies where it was found.
struct Leftover {
    char path[CopyPathSize];
    bool inPlace;
    bool restored;
};
Leftover leftovers[MaxCopiesLooked];
int leftoverCount = 0;
int offered = -1;         // the newest of them, which Ctrl+R restores
int damagedCount = 0;

RecoveryCopy offeredCopy;  // its contents
RecoveryCopy readCopy;     // a copy being looked at
uint8_t copyBytes[RecoveryCopyCapacity + 1];

// Text copied, cut short where it does not fit.
void copyText(char *out, size_t size, const char *text)
{
    // (A loop, not strnlen: with Windows' short PATH_MAX the compiler
    // warns about a bound longer than the source, which stops at its zero.)
    size_t length = 0;
    while (length + 1 < size && text[length])
        length++;
    memcpy(out, text, length);
    out[length] = '\0';
}

// The state folder's names are short: a path that would not fit is cut
// short and then names no file.
void joinPath(char *out, const char *folder, const char *name)
{
    int length = snprintf(out, CopyPathSize, "%s/%s", folder, name);
    if (length < 0 || length >= CopyPathSize)
        out[0] = '\0';
}

void describeTime(int64_t seconds, char *out, size_t size)
{
    time_t when = time_t(seconds);
    struct tm local;
    if (!localtime_r(&when, &local) || strftime(out, size, "%Y-%m-%d %H:%M", &local) == 0)
        snprintf(out, size, "an unknown time");
}

void describeScenario(int number, char *out, size_t size)
{
    if (number < 0)
        snprintf(out, size, "a new scenario");
    else
        snprintf(out, size, "scenario %d", number);
}

// Reads and checks one copy; false with why when it cannot be used.
bool readCopyFile(const char *path, RecoveryCopy &copy, char *why, size_t whySize)
{
    long size = readWholeFile(path, copyBytes, sizeof copyBytes);
    if (size < 0) {
        snprintf(why, whySize, "it cannot be opened");
        return false;
    }
    if (size > long(RecoveryCopyCapacity)) {
        snprintf(why, whySize, "it is larger than any copy the editor writes");
        return false;
    }
    return DecodeRecoveryCopy(copyBytes, size_t(size), copy, why, whySize);
}

void lookAtCopy(const char *path)
{
    char why[128];
    if (!readCopyFile(path, readCopy, why, sizeof why)) {
        printf("The recovery copy %s cannot be read (%s); it is left as it is.\n", path, why);
        damagedCount++;
        return;
    }
    if (processRuns(readCopy.writer) || leftoverCount == MaxCopiesLooked)
        return;  // another editor works in this folder and keeps its own
    Leftover &leftover = leftovers[leftoverCount];
    copyText(leftover.path, sizeof leftover.path, path);
    leftover.inPlace = true;
    leftover.restored = false;
    if (offered < 0 || readCopy.writtenAt > offeredCopy.writtenAt) {
        offered = leftoverCount;
        offeredCopy = readCopy;
    }
    leftoverCount++;
}

// recovery-PID.copy, or with a further number should a gone editor of the
// same process number have left one.
void chooseOwnCopy()
{
    char name[64];
    long pid = long(getpid());
    snprintf(name, sizeof name, "%s%ld%s", CopyPrefix, pid, CopySuffix);
    joinPath(ownCopy, copyFolder, name);
    for (int n = 2; fileExists(ownCopy); n++) {
        snprintf(name, sizeof name, "%s%ld-%d%s", CopyPrefix, pid, n, CopySuffix);
        joinPath(ownCopy, copyFolder, name);
    }
}

void reportFindings()
{
    if (offered >= 0) {
        char scenario[32], when[32];
        describeScenario(offeredCopy.editedScenario, scenario, sizeof scenario);
        describeTime(offeredCopy.writtenAt, when, sizeof when);
        printf("Unsaved edits of %s from %s, left by an editor that ended without saving them,\n"
               "are kept in %s: Ctrl+R in the editor restores them.\n",
               scenario, when, leftovers[offered].path);
        if (leftoverCount > 1)
            printf("%d older copies lie beside it; the first edit keeps them aside with it.\n", leftoverCount - 1);
        setStatusText("Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them");
    } else if (damagedCount > 0) {
        setStatusText("A recovery copy is\ndamaged: left as it is\n(see the console)");
    }
}

// kept-YYYYMMDD-HHMMSS-PID.copy, with a further number where that is taken.
void chooseKeptName(char *out)
{
    char stamp[32], name[96];
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        snprintf(stamp, sizeof stamp, "%lld", static_cast<long long>(now));
    for (int n = 1;; n++) {
        if (n == 1)
            snprintf(name, sizeof name, "%s%s-%ld%s", KeptPrefix, stamp, long(getpid()), CopySuffix);
        else
            snprintf(name, sizeof name, "%s%s-%ld-%d%s", KeptPrefix, stamp, long(getpid()), n, CopySuffix);
        joinPath(out, copyFolder, name);
        bool chosen = fileExists(out);
        for (int i = 0; i < leftoverCount && !chosen; i++)
            chosen = strcmp(leftovers[i].path, out) == 0;
        if (!chosen)
            return;
    }
}

// The copies of gone editors are not offered again once the user went on
// without them: they move aside, where nothing reads or removes them.
void keepLeftoversAside()
{
    for (int i = 0; i < leftoverCount; i++) {
        Leftover &leftover = leftovers[i];
        if (!leftover.inPlace || leftover.restored)
            continue;
        char kept[CopyPathSize];
        chooseKeptName(kept);
        moveInBackground(leftover.path, kept);
        printf("The recovery copy %s is kept aside as %s.\n", leftover.path, kept);
        copyText(leftover.path, sizeof leftover.path, kept);
        leftover.inPlace = false;
    }
}

// Said once: the console is no place for a line at every edit.
void reportFailedWrites()
{
    if (failureReported || failedBackgroundWrites() == failuresBefore)
        return;
    printf("The recovery copy could not be written to %s: unsaved edits may not be kept.\n", ownCopy);
    fflush(stdout);
    failureReported = true;
}

void writeOwnCopy(const ScenarioFiles &files, int editedScenario)
{
    static RecoveryCopy copy;
    copyText(copy.writer, sizeof copy.writer, ownMark);
    copyText(copy.folder, sizeof copy.folder, gameFolder);
    copy.writtenAt = int64_t(time(nullptr));
    copy.editedScenario = editedScenario;
    copy.scenarioNumber = ScenarioNumber;
    copy.files = files;
    size_t size = EncodeRecoveryCopy(copy, copyBytes, sizeof copyBytes);
    if (size == 0)
        return;
    writeInBackground(ownCopy, copyBytes, size);
    ownCopyAsked = true;
}

}  // namespace

void FindRecoveryCopies()
{
    copyFolder[0] = '\0';
    leftoverCount = damagedCount = 0;
    offered = -1;
    ownCopyAsked = false;
    if (!gameFolderState(copyFolder, sizeof copyFolder, gameFolder, sizeof gameFolder)) {
        copyFolder[0] = '\0';
        printf("There is no state folder (XDG_STATE_HOME or HOME): unsaved edits are not kept for recovery.\n");
        return;
    }
    thisProcessMark(ownMark, sizeof ownMark);
    removeStrayTemporaries(copyFolder);  // what writes of killed editors left
    failuresBefore = failedBackgroundWrites();
    failureReported = false;
    static FileName names[MaxCopiesLooked];
    int count = listFolder(copyFolder, CopyPrefix, CopySuffix, names, MaxCopiesLooked);
    for (int i = 0; i < count; i++) {
        char path[CopyPathSize];
        joinPath(path, copyFolder, names[i].text);
        lookAtCopy(path);
    }
    chooseOwnCopy();
    reportFindings();
    fflush(stdout);
}

void KeepRecoveryCopiesAside()
{
    if (copyFolder[0])
        keepLeftoversAside();
}

void RecoveryCopyFollows(bool unsavedEdits, const ScenarioFiles *files, int editedScenario)
{
    if (!copyFolder[0])
        return;
    reportFailedWrites();
    if (unsavedEdits && files) {
        keepLeftoversAside();
        writeOwnCopy(*files, editedScenario);
    } else if (!unsavedEdits && ownCopyAsked) {
        removeInBackground(ownCopy, false);
        ownCopyAsked = false;
    }
}

void RestoreRecoveryCopy()
{
    if (offered < 0) {
        if (damagedCount > 0)
            setStatusText("The recovery copy is\ndamaged: left as it is\n(see the console)");
        else
            setStatusText("No recovery copy\nto restore");
        RedrawStatusBox();
        return;
    }
    KeepModelBeforeRead();
    BeginEditStep("recovery copy");
    int status = ReadScenarioFiles(offeredCopy.files, "the recovery copy");
    if (status == 0)
        ScenarioNumber = offeredCopy.scenarioNumber;
    else
        PutModelBackAfterRead();
    EndEditStep();
    Leftover &leftover = leftovers[offered];
    if (status != 0) {
        printf("The recovery copy %s cannot be restored: %s\n", leftover.path, ReaderMessage);
        setStatusText("The recovery copy is\ndamaged: left as it is\n(see the console)");
        RedrawStatusBox();
        return;
    }
    KeepViewOnMap();
    HoverHex.column = -1;  // the next idle message reports the hex anew
    DrawMap();
    setStatusText("Recovery copy restored\nCtrl+Z takes it back");
    RedrawMainScreen();
    // This editor's copy takes over what was restored; the old one goes
    // only once that is written, and the other copies move aside.
    bool firstRestore = !leftover.restored;
    leftover.restored = true;
    FollowUnsavedEdits();
    if (firstRestore)
        removeInBackground(leftover.path, true);
    keepLeftoversAside();
    fflush(stdout);
}

void EndRecovery()
{
    if (copyFolder[0] && ownCopyAsked)
        removeInBackground(ownCopy, false);
    ownCopyAsked = false;
    stopBackgroundFiles();
}

const char *OwnRecoveryCopy() { return ownCopy; }
