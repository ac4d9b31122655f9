// Small layers of our own between the editor and the operating system and
// library: game files opened by name without regard to letter case, saves
// that replace a file only once the new one is wholly written (a group of
// files all or none, what a killed save left finished at the next start),
// and a dialog
// loop that sleeps while nothing happens and shows every change at once,
// the ends the system asks for (termination signals, a lost display), the
// screen shown enlarged by a whole factor on large displays, the user's
// state folder, files written in the background, and the console of
// start-up.
//
// Each system has its side of this header in files of its own: *_posix.cpp
// and *_x11.cpp on Linux, *_windows.cpp on Windows (the build compiles only
// those of the system it builds for); the other files serve both. A piece
// written once for both (game_files.cpp, state_folder.cpp, dialog_loop.cpp)
// stands on a few primitives each system's side gives it, declared in
// platform_internal.h, which nothing outside platform/ includes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct BITMAP;
struct DIALOG;

// Finds the file of that name in the current directory, matching without
// regard to letter case (an exact match wins). Writes the name as it stands
// on disk into found (size foundSize) and returns true, or false when no
// such file exists.
bool findGameFile(const char *name, char *found, size_t foundSize);

// Opens a game file for reading as raw bytes, matching the name without
// regard to letter case. Returns nullptr when there is none.
FILE *openGameFile(const char *name);

// Closes the file when it goes out of scope.
struct GameFile {
    FILE *file;
    explicit GameFile(const char *name) : file(openGameFile(name)) {}
    ~GameFile() { if (file) fclose(file); }
    GameFile(const GameFile &) = delete;
    GameFile &operator=(const GameFile &) = delete;
    explicit operator bool() const { return file != nullptr; }
};

// The game files of the current folder whose names begin with prefix and end
// with suffix, matching without regard to letter case (regular files only),
// at most capacity of them, in no particular order; returns how many.
struct FileName;
int listGameFiles(const char *prefix, const char *suffix, FileName *names, int capacity);

// A number that changes whenever the file at path is replaced or written:
// from its size, its time of last change and, where the system has one, its
// identity on the disk; 0 when there is no such file.
uint64_t fileChangeStamp(const char *path);

// Writes size bytes as the game file of that name. An existing file whose
// name matches without regard to letter case is the one replaced (it keeps
// its spelling). The bytes go to a temporary file in the same folder, are
// flushed to disk, and only then renamed over the old file, so a failed or
// interrupted save leaves the old file exactly as it was. A game file that
// is a symbolic link stays one: the file it names is replaced (or made,
// where it names no file yet), through a temporary file in that file's
// folder. Where the folder lets no file be made but the file itself is
// writable, the file is rewritten in place, and its old bytes are written
// back when any step fails. A file without write permission is not
// replaced. Returns true when the whole file was written and is in place.
//
// A temporary file is named ".NAME.PID-N.thessedit-new" and held by the
// process writing it (locked, on Windows open with no deleting shared)
// until it is in place: one that no running program holds was left by a
// program that was killed, and finishInterruptedSaves removes it.
bool writeGameFile(const char *name, const uint8_t *data, size_t size);

// A tool's output at any path, written as a game file is: complete in a
// temporary file beside it, then renamed over it; a symbolic link is written
// through. An OUT that exists and is not a regular file (a directory, FIFO,
// device or socket) is refused and left alone, whoever runs the tool.
bool writeOutputFile(const char *path, const uint8_t *data, size_t size);

// Replaces a group of game files all or none: every new file is written
// whole beside its target first; then a journal naming them
// (".save.PID-N.thessedit-journal" in the current folder, held as a
// temporary file is) is written and flushed to disk, the files are put in
// place, and the journal is removed. When one cannot be put in place, those
// already replaced get their old bytes back and files that were new are
// removed. A kill at any moment leaves the old files or, once the journal
// is whole, what finishInterruptedSaves completes. (Where the current
// folder takes no new file, files are rewritten in place or through links,
// in turn, with no journal: a kill there may leave some files replaced.)
struct GameFileBytes {
    const char *name;
    const uint8_t *data;
    size_t size;
};
bool writeGameFileGroup(const GameFileBytes *files, int count);

// Why the last failed write failed, in words ("Permission denied", "a
// directory, not a regular file"); for a group, the file's name first.
const char *fileFailureReason();

// What the last failed group write failed on: the file's name as given (""
// when the group failed as a whole), the reason alone, and whether every old
// file is as it was (false only when a file already replaced could not be
// given its old bytes back).
struct GroupFailure {
    char file[64];
    char reason[160];
    bool oldFilesKept;
};
const GroupFailure &lastGroupFailure();

// Start-up of the editor and of every tool, before a game file is read: a
// group write left unfinished in the current folder by a program that ended
// mid-way is completed when every new file is there whole and undone
// otherwise, and the temporary files no running program holds are removed
// (a running program's journal and files are left to it). tell, when not
// nullptr, gets a line for each group completed or undone.
void finishInterruptedSaves(void (*tell)(const char *line));
// The temporary files in folder that no running program holds are removed
// (those of the recovery copies in their folder).
void removeStrayTemporaries(const char *folder);

// Tests only: make count writes fail, after skip more have gone well, once
// the new bytes were partly written (count 0 turns it off).
void failNextGameFileWrites(int count, int skip = 0);
// Tests only: hook is called at each step of a group write of n files
// (step 1 to n before each new file is written, n + 1 before the journal,
// n + 2 to 2n + 1 before each rename, 2n + 2 before the journal is removed),
// so that a test may end the process there as a kill would, or hold it
// there. nullptr turns it off.
void setGroupWriteStepHook(void (*hook)(int step));

// Writes size bytes as the file at path (in any folder), through a
// temporary file beside it that replaces it only once it is wholly written
// and on disk, as writeGameFile does. The file is private to the user. It
// touches no state of the process (no umask, no failure text, no test
// failures), so a thread of its own may call it while a save runs.
bool writeFileReplacing(const char *path, const uint8_t *data, size_t size);

// What the runner of a dialog does besides the dialog manager's updates,
// once before each of them: RoundIdle when it found nothing to do, RoundBusy
// when it acted (the loop then looks again before it sleeps), RoundClose to
// close the dialog as Esc would.
enum RoundResult { RoundIdle, RoundBusy, RoundClose };
typedef RoundResult (*DialogRound)();

// Runs a dialog as do_dialog does, but sleeps whenever an update of the
// dialog found no input to handle, so an idle editor costs almost no
// processor time, and sends what was drawn to the window after every update
// and reads input as soon as it comes instead of waiting for the library's
// next round, so every change shows at once.
// Returns the index of the object that closed the dialog (-1 for Esc).
int RunDialog(DIALOG *dialog, int focusObject);
// The same with everyRound run before every update (-1 too when a round
// closed the dialog). When an update would close the dialog (Esc, a key
// that types ASCII 27, an object with the exit flag), mayClose is asked
// first: while it says no, the dialog runs on. A round's RoundClose is the
// round's own decision and is not asked again.
typedef bool (*DialogCloseGuard)();
int RunDialogWithRound(DIALOG *dialog, int focusObject, DialogRound everyRound, DialogCloseGuard mayClose = nullptr);
// A hook that takes input out of the library's hands for a round to act
// on (a key out of the key buffer, a wheel notch) calls this, on whichever
// thread read it: the loop then counts it as input and does not sleep
// before its round has run.
void NoteInputTaken();

// ---- an end the system asks for ------------------------------------------------

// A termination signal (SIGTERM, SIGINT, SIGHUP) or the loss of the display
// (the X server gone, the window's connection killed) ends the editor only
// once it has kept what it would lose. After endWhenAsked(handler) these no
// longer end the process on their own: the dialog loop, on its own thread,
// calls handler at its next look (before each update, and while a widget
// follows a held button), with the status to end with (128 + the signal,
// 1 for a lost display) and what happened in words. The handler ends the
// process and does not return. Without a display the loss of one never
// comes; on Windows only the display's part applies (the system has no such
// signals for a window program).
typedef void (*EndRequestHandler)(int status, const char *what);
void endWhenAsked(EndRequestHandler handler);
// What a signal or the lost display does (safe in a signal handler): the
// request waits for the loop's next look. The first request counts.
void requestEnd(int status, const char *what);
// The loop's look: calls the handler when a request waits (tests call it
// too).
void takeEndRequest();

// ---- the screen enlarged by a whole factor ----------------------------------

enum { MaxScreenScale = 4 };

struct ScaleChoice {
    int factor;             // 1 .. MaxScreenScale
    bool settingRejected;   // a setting was given but is not 1 .. MaxScreenScale
};

// The factor for a display of that size (0 x 0 when unknown) and the value
// of THESSEDIT_SCALE (nullptr when unset): the setting when it is exactly
// one of the digits 1 to 4; otherwise (unset, empty or rejected) the
// largest factor whose window fits within 90% of the display's width and
// height, and 1 when none larger fits.
ScaleChoice ChooseScreenScale(int displayWidth, int displayHeight, const char *setting);

// ChooseScreenScale for this display and environment, after allegro_init;
// a rejected setting is reported on standard output.
int ScreenScaleForThisDisplay();

// Sets the graphics mode of 640 x 480 enlarged by factor, a window of that
// size on a desktop or, when fullscreen is asked, the whole display, falling
// back to smaller factors (and saying so on standard output) where the
// display refuses it. Returns the factor set, 0 when not even 640 x 480
// could be.
int SetScaledGraphicsMode(int factor, bool fullscreen);

// After the mouse is installed: at a factor above 1 (and on Windows at
// factor 1 too) the widgets draw on a 640 x 480 memory bitmap (the GUI
// screen) and see the pointer in its coordinates. Does nothing at factor 1
// on Linux. False when memory ran out.
bool UseScaledScreen(int factor);

// The factor in use (1 unless UseScaledScreen set another).
int ScreenScale();

// Moves the pointer to the editor's pixel (x, y), the middle of its block
// on an enlarged screen. Without a mouse driver (tests) it only sets
// mouse_x and mouse_y.
void MovePointer(int x, int y);

// Puts what changed on the GUI screen since the last call on the real
// screen, enlarged; does nothing when the widgets draw on the real screen
// or when nothing changed.
void ShowEditorScreen();

// Parts of the enlarging, for tests and benchmarks.
struct ScreenArea {
    int x, y, w, h;
};
// The smallest area holding every pixel where now differs from shown
// (bitmaps of the same size); false when none does.
bool ChangedArea(BITMAP *now, BITMAP *shown, ScreenArea &area);
// Writes area of source into target (factor times as large) with every
// pixel a factor x factor block.
void EnlargeArea(BITMAP *source, BITMAP *target, int factor, const ScreenArea &area);
// A copy of an 8-bit sprite enlarged factor times (the sprite itself at factor 1).
BITMAP *EnlargedSprite(BITMAP *sprite, int factor);

// ---- the user's state folder ---------------------------------------------------

// The folder the editor keeps its state in, made when missing:
// $XDG_STATE_HOME/thessedit (an absolute XDG_STATE_HOME only), else
// ~/.local/state/thessedit; on Windows %LOCALAPPDATA%\thessedit. False when
// there is none or it cannot be made.
bool programStateFolder(char *out, size_t size);

// The folder in it that belongs to the current folder (one per game
// folder: its last part and a checksum of its whole name), made when
// missing; gameFolder gets the current folder's absolute name.
bool gameFolderState(char *out, size_t size, char *gameFolder, size_t gameFolderSize);
// Why the last programStateFolder or gameFolderState failed, in words: the
// folder and the system's reason ("/home/ann/.local/state/thessedit:
// Read-only file system"), or which setting is missing.
const char *stateFolderFailure();
// The system's reason alone, as short as the status box needs it.
const char *stateFolderFailureReason();

// A text (one line) naming this process so that no other process has the
// same one, later ones with the same number and those after a restart of
// the machine included.
void thisProcessMark(char *out, size_t size);
// Whether the process of that mark runs still; a mark of no known form
// names none.
bool processRuns(const char *mark);

// Plain files by their path (no letter-case matching).
struct FileName {
    char text[256];
};
// The regular files in folder whose names begin with prefix and end with
// suffix, at most capacity of them; returns how many.
int listFolder(const char *folder, const char *prefix, const char *suffix, FileName *names, int capacity);
// Reads the file into bytes (capacity of room); returns its length, one
// more than capacity for a longer file, -1 when it cannot be read.
long readWholeFile(const char *path, uint8_t *bytes, size_t capacity);
bool fileExists(const char *path);
// Renames from to to, never over a file that exists.
bool moveFile(const char *from, const char *to);
// True when the file is gone (also when there was none).
bool removeFile(const char *path);

// ---- files written in the background ---------------------------------------------

// A thread of its own writes, moves and removes files in the order asked
// for, and sleeps while nothing waits. A write waits until quietMs after the
// last time its file was asked for, at most spacingMs after the first, and
// never sooner than spacingMs after the write before it; asked for again
// while it waits, it takes the newer bytes. Writes go through
// writeFileReplacing. The defaults: 500 ms and 2000 ms.
void setBackgroundTiming(int quietMs, int spacingMs);
void writeInBackground(const char *path, const uint8_t *data, size_t size);
// A move never replaces a file.
void moveInBackground(const char *from, const char *to);
// A write of that file still waiting is dropped. With onlyAfterGoodWrite
// the file stays when the write before the removal failed.
void removeInBackground(const char *path, bool onlyAfterGoodWrite);
// Does everything waiting at once and returns when it is done.
void flushBackgroundFiles();
// The same, then the thread ends (the next request starts it again).
void stopBackgroundFiles();
// How many writes failed so far (cheap: a look at a counter).
int failedBackgroundWrites();
// Whether the last write done failed; why in words ("No space left on
// device") when it did.
bool lastBackgroundWriteFailed(char *why, size_t size);

// ---- the console of start-up --------------------------------------------------

// At the start of every program's main: makes standard output reach the
// user. On Linux it does nothing. On Windows standard output and error then
// write their bytes as they are (a line ends in LF alone, as on Linux, so a
// dump is the same text on both systems), and a window program, which has
// no console of its own, writes to what it inherited (a pipe or a file) when
// there is one, else to the console of the program that started it (a
// command prompt), else into a file kept to be shown by EndConsole.
void StartConsole();
// At the end of main, with the exit status: on Windows, where standard
// output had nowhere to go, a failed start shows what was printed in a
// message box, so it is never silent.
void EndConsole(int status);

// A file dropped on the program on Windows arrives as its path: when
// argument is the path of a scenario file (a name of the form GameNNN.scn in
// any letter case, in any folder), the current folder becomes the file's
// folder, where the game's other files are, and the scenario number is
// written into number (size numberSize) and returned. Any other argument is
// returned as it is. On Linux every argument is returned as it is.
const char *ScenarioArgumentFromPath(const char *argument, char *number, size_t numberSize);
