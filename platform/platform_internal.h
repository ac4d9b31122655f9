// What the platform layer's own files share and nothing outside platform/
// includes: each piece written once for both systems (game_files.cpp,
// state_folder.cpp, dialog_loop.cpp) stands on the few primitives declared
// here, which each system's file (*_posix.cpp, *_x11.cpp, *_windows.cpp)
// defines its own way.
#pragma once
#include "platform/platform.h"

#include <vector>

// ---- paths and saving files -------------------------------------------------

// The longest path the system's calls take, its final zero included,
// room for a temporary file's name made from one, and what parts a path's
// folders.
#ifdef _WIN32
enum { SystemPathSize = 260, TemporaryPathSize = SystemPathSize + 64 };  // MAX_PATH
const char FolderSeparator = '\\';
#else
enum { SystemPathSize = 4096, TemporaryPathSize = SystemPathSize + 64 };  // PATH_MAX
const char FolderSeparator = '/';
#endif

// A file of ours that this process holds from the moment it makes it until
// it closes it (a lock on Linux, a handle that lets no one else delete it on
// Windows): a temporary file being written, a save's journal. One that no
// process holds was left by a program that ended mid-way; the next program
// of ours that opens the folder finishes or removes it. Its name is
// ".BASE.PID-N" and a suffix: TemporarySuffix or JournalSuffix.
struct HeldFile {
    intptr_t handle;  // -1: none
    char path[TemporaryPathSize];
};
extern const char TemporarySuffix[], JournalSuffix[];

// Where a save goes. For a symbolic link on Linux it is the file the link
// names, so the link stays a link.
struct SaveTarget {
    char path[SystemPathSize];
    char folder[SystemPathSize];  // where the temporary file goes, as the system's side names it
    const char *base;             // the file's own name, inside path
    bool exists;
    unsigned mode;                // Linux: the permissions the saved file gets
};

// The current folder as SaveTarget.folder names it.
#ifdef _WIN32
const char SaveFolderHere[] = "";
#else
const char SaveFolderHere[] = ".";
#endif

// A save made ready: the new bytes complete on disk in a temporary file
// beside the target, held, or, where the folder takes no new file, kept to
// be written over the target in place.
struct PreparedSave {
    SaveTarget target;
    HeldFile temporary;
    bool inPlace;
    const uint8_t *data;
    size_t size;
};

// Keeps reason as fileFailureReason's text; returns false.
bool failBecause(const char *reason);
// Whether this write is one a test asked to fail (failNextGameFileWrites);
// the caller then writes half of its bytes and fails.
bool writeFailsOnRequest();

// Each system's side: every one keeps the reason of its failure.
// A game file: the file of that name in the current folder, of whatever
// spelling, or a new one of this spelling.
bool findSaveTarget(const char *name, SaveTarget &target);
// The file at path; an existing one must be a regular file the user may write.
bool targetAtPath(const char *path, SaveTarget &target);
bool prepareSave(PreparedSave &save, const uint8_t *data, size_t size);
// Puts the prepared bytes in place of the target.
bool commitSave(PreparedSave &save);
// The whole file (a file a program of ours holds too), to put back when a
// later file of a group cannot be replaced, or to read a journal.
bool readOldBytes(const char *path, std::vector<uint8_t> &old);

// Each system's side of held files. None of these keeps a failure's reason
// or counts a test's failures (a thread of its own writes through them
// while a save runs), except writeHeldFile when mayFailOnRequest is set;
// the system's own error (errno, GetLastError) tells why one failed.
// folder is named as in SaveTarget.folder.
bool makeHeldFile(HeldFile &file, const char *folder, const char *base, const char *suffix);
// Writes the whole file and makes it reach the disk.
bool writeHeldFile(HeldFile &file, const uint8_t *data, size_t size, bool mayFailOnRequest);
// The held file replaces the file at targetPath, in the same folder; it is
// closed afterwards.
bool renameHeldFile(HeldFile &file, const char *targetPath);
// Removes the held file and closes it.
void removeHeldFile(HeldFile &file);
void closeHeldFile(HeldFile &file);
// Takes hold of a file of ours no process holds (one left behind); false
// when one does, or when there is no such regular file.
bool holdLeftFile(HeldFile &file, const char *path);
// Removes the file at path when no process holds it.
void removeUnheldFile(const char *path);
// Renames a left temporary file over its target.
bool replaceFile(const char *from, const char *to);
// Makes the renames in that folder (SaveTarget.folder's naming) durable.
void syncFolder(const char *folder);

// The journal of a group write (save_journal.cpp), made and held in the
// current folder once every new file is on disk, before the first rename.
bool writeSaveJournal(HeldFile &journal, const PreparedSave *saves, const GameFileBytes *files, int count);

// ---- the state folder -------------------------------------------------------

// Keeps why the state folder failed (folder may be nullptr) for
// stateFolderFailure.
void noteStateFolderFailure(const char *folder, const char *reason);
// Makes the folder parent/name (with the system's separator) when missing
// and writes its name into out; false when the name does not fit or the
// folder cannot be made.
bool makeStateFolder(char *out, size_t size, const char *parent, const char *name);
// listFolder's and listGameFiles' test of one name: added to names when it
// begins with prefix, ends with suffix (letter case folded when asked) and
// fits. False when names is full.
bool addListedName(const char *name, const char *prefix, const char *suffix, bool foldCase, FileName *names,
                   int &count, int capacity);
// FNV-1a of the bytes: one changed byte changes the sum. It names a game
// folder's state folder and checks a save's journal, so it never changes.
uint64_t checksumOf(const uint8_t *bytes, size_t size);
// Each system's listing of the regular files of a folder, through
// addListedName: what listFolder and listGameFiles both are.
int listRegularFiles(const char *folder, const char *prefix, const char *suffix, bool foldCase, FileName *names,
                     int capacity);

// Each system's side.
// Makes every missing folder of path; errno says why it could not.
bool makeFolders(const char *path);
// The current folder's absolute name; false when it does not fit.
bool currentFolder(char *out, size_t size);
// The last part of a folder's absolute name.
const char *lastPartOf(const char *folder);
// The folder's name as every spelling of it writes it.
void foldedFolderName(const char *folder, char *out, size_t size);

// ---- the dialog loop --------------------------------------------------------

// The input as an update of the dialog found it: the mouse, whether a key
// waits, and how many inputs hooks took (NoteInputTaken).
struct InputState {
    int x, y, z, buttons;
    bool key;
    unsigned taken;
    static InputState now();
    bool same(const InputState &o) const
    {
        return x == o.x && y == o.y && z == o.z && buttons == o.buttons && key == o.key && taken == o.taken;
    }
};

// Makes what was drawn reach the window: what changed on the GUI screen,
// the pointer at the mouse, then sendDrawingToWindow.
void showDrawing();

// Each system's side.
// Before a dialog runs: whatever the system needs to hear input arrive.
void listenForInput();
// The last step of showDrawing: whatever the system still holds back.
void sendDrawingToWindow();
// While a button is held the loop does not sleep: reads input that has come
// meanwhile, where the system leaves that to rounds of its own.
void readInputWhileBusy();
// The loop found nothing to do: waits until input arrives (or a while
// passes), unless the input already differs from what the dialog saw.
void waitForInput(const InputState &seen);
// A hook took input (NoteInputTaken): a loop that waits wakes.
void wakeForInputTaken();

// ---- an end the system asks for ----------------------------------------------

// Each system's side: the termination signals, and the display's loss,
// turned into requestEnd.
void listenForEndSignals();
void listenForDisplayLoss();
