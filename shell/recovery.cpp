// The recovery copy: while there are unsaved edits a copy of the whole model
// (the scenario and its map as SAVE would write them, beyond the format's
// limits where the model passes them, and the scenario number) is kept in
// the user's state folder, one folder per game folder, written in the
// background a short moment after the last change (and during a long press,
// at most every two seconds) and removed when the edits are saved or undone,
// and when the editor ends normally. When the system ends the editor (a
// termination signal, the display lost) the copy is written at once and
// left for the next start.
//
// The copies left behind by editors that are gone (killed, crashed, their X
// session ended) are found at start-up and offered one at a time, newest
// first: Ctrl+R restores the one on offer as one edit step (asking first
// over unsaved edits of this run), and the status box says how many more
// wait. A copy on offer that the user goes on without (an edit, LOAD) is
// kept aside under a name of its own (kept-...), where no later start looks
// (Ctrl+R in this run still restores it); those not offered yet wait for
// their turn. A copy restored stays where it is until what it restored is
// saved, so a restore taken back leaves it as it was; a copy that cannot be
// read is only reported. A copy is never overwritten.
#include "shell/shell.h"

#include <algorithm>
#include <chrono>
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

enum { MaxCopiesLooked = 32, CopyPathSize = PATH_MAX, ReasonSize = 128 };

const char CopyPrefix[] = "recovery-", KeptPrefix[] = "kept-", CopySuffix[] = ".copy";

char copyFolder[CopyPathSize];  // this game folder's state folder, "" when there is none
char gameFolder[CopyPathSize];
char ownCopy[CopyPathSize];     // where this editor keeps its copy
char ownMark[ProcessMarkSize];
bool ownCopyAsked = false;      // a write of it was asked for and it was not removed since
WholeScenario lastCopied;       // what the write asked for last holds
int failuresSeen = 0;           // failed writes of the background thread noticed so far
bool writesFailing = false;     // the last write failed, and the status box said so
bool noFolderSaid = false;      // the status box said there is no state folder

// Copies of gone editors found at start-up that can be read, newest first.
struct Leftover {
    enum State { Waiting, Restored, Aside, Saved, Damaged } state;
    char path[CopyPathSize];
    int64_t writtenAt;
    int32_t writtenNs;
    int32_t editedScenario;
    unsigned restoreStep;  // Restored: the edit step of the restore
};
Leftover leftovers[MaxCopiesLooked];
int leftoverCount = 0;
int damagedCount = 0;
bool onOffer = false;     // the status box offered the first waiting copy
unsigned offeredAtStep;   // NewestEditStepId then: a newer step is the user going on without it

RecoveryCopy readCopy;     // a copy being looked at or restored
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
    if (!localtime_r(&when, &local) || strftime(out, size, "%Y-%m-%d %H:%M:%S", &local) == 0)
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
    Leftover &leftover = leftovers[leftoverCount++];
    leftover = Leftover{};
    leftover.state = Leftover::Waiting;
    copyText(leftover.path, sizeof leftover.path, path);
    leftover.writtenAt = readCopy.writtenAt;
    leftover.writtenNs = readCopy.writtenNs;
    leftover.editedScenario = readCopy.editedScenario;
}

// Newest first, to the nanosecond; copies of one moment by their names.
bool newerLeftover(const Leftover &a, const Leftover &b)
{
    if (a.writtenAt != b.writtenAt)
        return a.writtenAt > b.writtenAt;
    if (a.writtenNs != b.writtenNs)
        return a.writtenNs > b.writtenNs;
    return strcmp(a.path, b.path) < 0;
}

// Waiting in place, or kept aside in this run: Ctrl+R may restore it.
bool restorable(const Leftover &leftover)
{
    return leftover.state == Leftover::Waiting || leftover.state == Leftover::Aside;
}

// The copy whose turn it is, the newest not restored yet.
Leftover *nextInTurn()
{
    for (int i = 0; i < leftoverCount; i++)
        if (restorable(leftovers[i]))
            return &leftovers[i];
    return nullptr;
}

int restorableCount()
{
    int count = 0;
    for (int i = 0; i < leftoverCount; i++)
        count += restorable(leftovers[i]);
    return count;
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

// "1 more copy waits" or "3 more copies wait", after a line break.
void appendWaiting(char *text, size_t size, int waiting, const char *then)
{
    size_t used = strlen(text);
    if (waiting == 1)
        snprintf(text + used, size - used, "\n1 more copy waits%s", then);
    else if (waiting > 1)
        snprintf(text + used, size - used, "\n%d more copies wait%s", waiting, then);
}

// The copy whose turn it is is on offer: the console names it, and the
// status box offers it (first, what it says after a restore).
void offerNextCopy(const char *statusFirst)
{
    onOffer = false;
    Leftover *next = nextInTurn();
    if (!next)
        return;
    char scenario[32], when[32];
    describeScenario(next->editedScenario, scenario, sizeof scenario);
    describeTime(next->writtenAt, when, sizeof when);
    printf("Unsaved edits of %s from %s, left by an editor that ended without saving them,\n"
           "are kept in %s: Ctrl+R in the editor restores them.\n",
           scenario, when, next->path);
    int more = restorableCount() - 1;
    if (more > 0)
        printf("%d older %s wait%s after it, offered in turn.\n", more, more == 1 ? "copy" : "copies",
               more == 1 ? "s" : "");
    char status[TextBufferSize];
    if (statusFirst) {
        snprintf(status, sizeof status, "%s", statusFirst);
        appendWaiting(status, sizeof status, more + 1, more == 0 ? ":\nCtrl+R restores it" : ":\nCtrl+R restores the next");
    } else {
        snprintf(status, sizeof status, "Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them");
        appendWaiting(status, sizeof status, more, "");
    }
    setStatusText("%s", status);
    onOffer = true;
    offeredAtStep = NewestEditStepId();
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

// The user went on without the copy on offer: it moves aside, where nothing
// reads or removes it. The copies after it wait for their turn.
void keepOfferedCopyAside()
{
    Leftover *offered = onOffer ? nextInTurn() : nullptr;
    onOffer = false;
    if (!offered || offered->state != Leftover::Waiting)
        return;
    char kept[CopyPathSize];
    chooseKeptName(kept);
    moveInBackground(offered->path, kept);
    printf("The recovery copy %s is kept aside as %s.\n", offered->path, kept);
    copyText(offered->path, sizeof offered->path, kept);
    offered->state = Leftover::Aside;
}

// Said at once, in the status box and on the console, and again by the
// question before the editor ends: unsaved edits have no copy.
void sayNoCopy(const char *reason, const char *detail)
{
    printf("Unsaved edits cannot be kept for recovery: %s.\n", detail);
    fflush(stdout);
    setStatusText("Unsaved edits are not\nkept for recovery:\n%s", reason);
    RedrawStatusBox();
}

// A write of the background thread that failed after one that did not,
// as soon as the round sees it (not at every failure: the edits go on).
void noticeFailedWrites()
{
    int failures = failedBackgroundWrites();
    char why[ReasonSize];
    if (failures == failuresSeen) {
        if (writesFailing && !lastBackgroundWriteFailed(why, sizeof why))
            writesFailing = false;  // written again since
        return;
    }
    failuresSeen = failures;
    bool failing = lastBackgroundWriteFailed(why, sizeof why);
    if (failing && !writesFailing) {
        char detail[CopyPathSize + ReasonSize + 32];
        snprintf(detail, sizeof detail, "%s could not be written (%s)", ownCopy, why);
        sayNoCopy(why, detail);
    }
    writesFailing = failing;
}

void writeOwnCopy(const WholeScenario &whole, int editedScenario)
{
    if (ownCopyAsked && SameWholeScenario(whole, lastCopied))
        return;  // a long press that changed nothing since
    static RecoveryCopy copy;
    copyText(copy.writer, sizeof copy.writer, ownMark);
    copyText(copy.folder, sizeof copy.folder, gameFolder);
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since1970);
    copy.writtenAt = int64_t(seconds.count());
    copy.writtenNs = int32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(since1970 - seconds).count());
    copy.editedScenario = editedScenario;
    copy.scenarioNumber = ScenarioNumber;
    copy.scenario = whole;
    size_t size = EncodeRecoveryCopy(copy, copyBytes, sizeof copyBytes);
    if (size == 0)
        return;
    writeInBackground(ownCopy, copyBytes, size);
    ownCopyAsked = true;
    lastCopied = whole;
}

}  // namespace

void FindRecoveryCopies()
{
    copyFolder[0] = '\0';
    leftoverCount = damagedCount = 0;
    onOffer = writesFailing = noFolderSaid = false;
    ownCopyAsked = false;
    failuresSeen = failedBackgroundWrites();
    if (!gameFolderState(copyFolder, sizeof copyFolder, gameFolder, sizeof gameFolder)) {
        copyFolder[0] = '\0';
        printf("There is no state folder for recovery copies (%s): unsaved edits are not kept for recovery.\n",
               stateFolderFailure());
        fflush(stdout);
        return;
    }
    thisProcessMark(ownMark, sizeof ownMark);
    removeStrayTemporaries(copyFolder);  // what writes of killed editors left
    static FileName names[MaxCopiesLooked];
    int count = listFolder(copyFolder, CopyPrefix, CopySuffix, names, MaxCopiesLooked);
    for (int i = 0; i < count; i++) {
        char path[CopyPathSize];
        joinPath(path, copyFolder, names[i].text);
        lookAtCopy(path);
    }
    std::sort(leftovers, leftovers + leftoverCount, newerLeftover);
    chooseOwnCopy();
    if (nextInTurn())
        offerNextCopy(nullptr);
    else if (damagedCount > 0)
        setStatusText("A recovery copy is\ndamaged: left as it is\n(see the console)");
    fflush(stdout);
}

void KeepRecoveryCopiesAside()
{
    if (copyFolder[0])
        keepOfferedCopyAside();
}

void RecoveryCopyFollows(bool unsavedEdits, const WholeScenario *whole, int editedScenario)
{
    if (!copyFolder[0]) {
        if (unsavedEdits && !noFolderSaid)
            sayNoCopy(stateFolderFailureReason(), stateFolderFailure());
        noFolderSaid = noFolderSaid || unsavedEdits;
        return;
    }
    noticeFailedWrites();
    if (onOffer && NewestEditStepId() != offeredAtStep)
        keepOfferedCopyAside();
    if (unsavedEdits && whole) {
        writeOwnCopy(*whole, editedScenario);
    } else if (!unsavedEdits && ownCopyAsked) {
        removeInBackground(ownCopy, false);
        ownCopyAsked = false;
    }
}

void NoticeRecoveryCopyFailures()
{
    if (copyFolder[0])
        noticeFailedWrites();
}

const char *RecoveryCopyMissing()
{
    if (!copyFolder[0])
        return stateFolderFailureReason();
    static char why[ReasonSize];
    return lastBackgroundWriteFailed(why, sizeof why) ? why : nullptr;
}

void RecoveryCopiesSaved()
{
    for (int i = 0; i < leftoverCount; i++) {
        Leftover &leftover = leftovers[i];
        if (leftover.state != Leftover::Restored || !EditStepDone(leftover.restoreStep))
            continue;
        removeInBackground(leftover.path, false);
        leftover.state = Leftover::Saved;
    }
}

void RestoreRecoveryCopy()
{
    Leftover *next = nextInTurn();
    if (!next) {
        if (damagedCount > 0)
            setStatusText("The recovery copy is\ndamaged: left as it is\n(see the console)");
        else
            setStatusText("No recovery copy\nto restore");
        RedrawStatusBox();
        return;
    }
    if (!MayRestoreRecoveryCopy())
        return;  // the status box asks
    char why[128];
    int status = 0;
    unsigned stepBefore = NewestEditStepId();
    if (!readCopyFile(next->path, readCopy, why, sizeof why)) {
        printf("The recovery copy %s cannot be read (%s); it is left as it is.\n", next->path, why);
        status = -1;
    } else {
        KeepModelBeforeRead();
        BeginEditStep("recovery copy");
        status = ReadWholeScenario(readCopy.scenario, "the recovery copy");
        if (status == 0)
            ScenarioNumber = readCopy.scenarioNumber;
        else
            PutModelBackAfterRead();
        EndEditStep();
        if (status != 0)
            printf("The recovery copy %s cannot be restored: %s\n", next->path, ReaderMessage);
    }
    onOffer = false;
    if (status != 0) {
        next->state = Leftover::Damaged;
        damagedCount++;
        setStatusText("The recovery copy is\ndamaged: left as it is\n(see the console)");
        RedrawStatusBox();
        fflush(stdout);
        return;
    }
    next->state = Leftover::Restored;
    next->restoreStep = NewestEditStepId() != stepBefore ? NewestEditStepId() : 0;
    KeepViewOnMap();
    HoverHex.column = -1;  // the next idle message reports the hex anew
    DrawMap();
    // This editor's copy takes over what was restored; the old one stays
    // until that is saved.
    FollowUnsavedEdits();
    const char restored[] = "Recovery copy restored\nCtrl+Z takes it back";
    setStatusText("%s", restored);
    offerNextCopy(restored);
    RedrawMainScreen();
    fflush(stdout);
}

void KeepRecoveryCopyNow() { flushBackgroundFiles(); }

void EndRecovery()
{
    if (copyFolder[0] && ownCopyAsked)
        removeInBackground(ownCopy, false);
    ownCopyAsked = false;
    stopBackgroundFiles();
}

const char *OwnRecoveryCopy() { return ownCopy; }
