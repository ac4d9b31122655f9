// The recovery copy: its file format and what a damaged or hostile copy
// does to the reader, the user's state folder and the marks of processes,
// the files written in the background, and the editor's copy kept while
// there are unsaved edits, found after a crash, restored by Ctrl+R, kept
// aside, and never destroyed when it cannot be read.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// A process that ended long ago: no process has a number this high.
const char GoneWriter[] = "pid 2000000000";

// smallCopy fills this one object and hands out a reference to it, so a test that changes the copy
// changes what earlier references see, until the next smallCopy call resets it.
RecoveryCopy sampleCopy;  // large: kept out of the stack

// Fills the shared sample with values picked to be awkward for a text header: a line break, a
// negative number, counts above 255. The writer is a process that is gone, so a copy made from it
// counts as left behind rather than as a running editor's.
const RecoveryCopy &smallCopy()
{
    RecoveryCopy &copy = sampleCopy;
    copy = RecoveryCopy{};
    snprintf(copy.writer, sizeof copy.writer, "%s", GoneWriter);
    // The header gives each field one line, so a raw line break here would start a line of its
    // own. The encoder has to replace it; the read-back test expects a question mark in its place.
    snprintf(copy.folder, sizeof copy.folder, "/games/data\nwith a line break");
    copy.writtenAt = 1700000000;
    copy.writtenNs = 123456789;
    // The two numbers differ so that a reader mixing up the scenario edited and the number to be
    // stored would be noticed; the negative one also checks that the sign survives.
    copy.editedScenario = 12;
    copy.scenarioNumber = -3;
    const uint8_t scenario[] = {1, 2, 3}, set[] = {4, 5}, stm[] = {6};
    WholeScenario &whole = copy.scenario;
    memcpy(whole.scenario, scenario, sizeof scenario);
    whole.scenarioSize = sizeof scenario;
    // In the order core, auxiliary, allied, then deployment entries. 300 and 1000 do not fit a
    // single count byte, while the 307 units in all stay below the 401 that the header test
    // expects to be refused.
    whole.layout = {{300, 0, 7}, 1000};  // more than the game's format holds
    memcpy(whole.set, set, sizeof set);
    whole.setSize = sizeof set;
    memcpy(whole.stm, stm, sizeof stm);
    whole.stmSize = sizeof stm;
    return copy;
}

// Encodes into a buffer of full capacity, then cuts it to the size returned. The encoder returns 0
// for a copy that does not fit, so an empty vector means failure.
std::vector<uint8_t> encoded(const RecoveryCopy &copy)
{
    std::vector<uint8_t> bytes(RecoveryCopyCapacity);
    bytes.resize(EncodeRecoveryCopy(copy, bytes.data(), bytes.size()));
    return bytes;
}

// Where every decode in these tests lands: decodeFailure, copyHoldsTheModel and killEditor all
// overwrite it, so its fields have to be read before the next of them is called.
RecoveryCopy decodedCopy;
// Gives "" for a copy that was read and the decoder's reason for one that was refused, leaving the
// result in decodedCopy. A refusal that filled in no reason would look like success here, so the
// tests also hold the decoder to naming one.
std::string decodeFailure(const std::vector<uint8_t> &bytes)
{
    char why[128] = "";
    return DecodeRecoveryCopy(bytes.data(), bytes.size(), decodedCopy, why, sizeof why) ? "" : why;
}

// The body after the first line with its checksum made right again, as a
// writer of that version that meant it would have written it.
std::vector<uint8_t> withBody(const std::string &body, int version = 2)
{
    char first[64];
    // The checksum covers the body alone, not this first line, and is padded to 16 hex digits. The
    // line takes 43 characters with a one-digit version, so it fits the buffer.
    snprintf(first, sizeof first, "thessedit recovery copy %d %016llx\n", version,
             static_cast<unsigned long long>(
                 RecoveryCopyChecksum(reinterpret_cast<const uint8_t *>(body.data()), body.size())));
    std::string whole = first + body;
    return std::vector<uint8_t>(whole.begin(), whole.end());
}

TEST(RecoveryCopyFile, ReadsBackWhatWasWritten)
{
    // Encodes and decodes once, then compares field by field. The three file blocks have different
    // lengths and bytes (1 2 3, then 4 5, then 6), so a block read from the wrong offset shows up.
    std::vector<uint8_t> bytes = encoded(smallCopy());
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(decodeFailure(bytes), "");
    const RecoveryCopy &copy = decodedCopy;
    EXPECT_STREQ(copy.writer, GoneWriter);
    EXPECT_STREQ(copy.folder, "/games/data?with a line break");
    EXPECT_EQ(copy.writtenAt, 1700000000);
    EXPECT_EQ(copy.writtenNs, 123456789);
    EXPECT_EQ(copy.editedScenario, 12);
    EXPECT_EQ(copy.scenarioNumber, -3);
    const WholeScenario &whole = copy.scenario;
    EXPECT_EQ(std::vector<uint8_t>(whole.scenario, whole.scenario + whole.scenarioSize),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(whole.layout.unitCounts, whole.layout.unitCounts + 3),
              (std::vector<int32_t>{300, 0, 7}));
    EXPECT_EQ(whole.layout.deploymentEntries, 1000);
    EXPECT_EQ(std::vector<uint8_t>(whole.set, whole.set + whole.setSize), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(std::vector<uint8_t>(whole.stm, whole.stm + whole.stmSize), std::vector<uint8_t>{6});
    // One byte less than the copy needs: the encoder must return 0 and not a shortened copy, which
    // a caller could take for a whole one.
    std::vector<uint8_t> room(bytes.size() - 1);
    EXPECT_EQ(EncodeRecoveryCopy(smallCopy(), room.data(), room.size()), 0u) << "a copy that does not fit";
}

TEST(RecoveryCopyFile, EveryCutAndEveryChangedByteIsRefused)
{
    const std::vector<uint8_t> whole = encoded(smallCopy());
    // Tries each proper prefix, from the empty file up to one byte short of the whole.
    for (size_t length = 0; length < whole.size(); length++)
        EXPECT_NE(decodeFailure(std::vector<uint8_t>(whole.begin(), whole.begin() + long(length))), "") << length;
    // Flips the lowest and then the highest bit of each byte in turn, in the first line as well as
    // in the body. A change in the checksum's own digits has to be refused just like one in the
    // data it covers.
    for (size_t at = 0; at < whole.size(); at++)
        for (uint8_t flip : {0x01, 0x80}) {
            std::vector<uint8_t> changed = whole;
            changed[at] ^= flip;
            EXPECT_NE(decodeFailure(changed), "") << "byte " << at;
        }
}

TEST(RecoveryCopyFile, AHeaderThatLiesIsRefusedWhateverItsChecksum)
{
    // The header is put together from parts so that a case can swap a single line and leave the
    // rest valid. withBody then computes a matching checksum, which means a refusal has to come
    // from the check of the values themselves.
    const std::string start = "writer pid 1\nfolder /x\nwritten 5\nnanoseconds 7\nscenario 1\nnumber 1\n";
    const std::string layout = "core 1\nauxiliary 0\nallied 0\ndeployment 1\n";
    const std::string good = start + layout;
    // Three empty files and the empty line that ends the header; the bytes of the files would
    // follow directly after it.
    const std::string files = "Game000.scn 0\nMap00.set 0\nMap00.stm 0\n\n";
    // The first version's header has neither the nanoseconds line nor the four layout lines, so
    // cases of version 1 start from here.
    const std::string version1 = "writer pid 1\nfolder /x\nwritten 5\nscenario 1\nnumber 1\n";
    struct Case {
        const char *what;
        std::string body;
        int version;
    };
    // Several cases sit just past a limit: 300 core and 101 allied units make 401 although the
    // single counts are smaller, 1000000000 nanoseconds is one more than a second's last,
    // 999999999, and 99999999999 is past the 2147483647 of a signed 32-bit number. The last body
    // is valid for version 2 and is refused for its version number alone.
    const Case cases[] = {
        {"a scenario longer than any", good + "Game000.scn 99999\nMap00.set 0\nMap00.stm 0\n\n", 2},
        {"a scenario file longer than a game file", version1 + "Game000.scn 7000\nMap00.set 0\nMap00.stm 0\n\n",
         1},
        {"a negative size", good + "Game000.scn -1\nMap00.set 0\nMap00.stm 0\n\n", 2},
        {"files shorter than said", good + "Game000.scn 3\nMap00.set 0\nMap00.stm 0\n\nab", 2},
        {"files longer than said", good + "Game000.scn 1\nMap00.set 0\nMap00.stm 0\n\nab", 2},
        {"a number that is none", "writer pid 1\nfolder /x\nwritten soon\nnanoseconds 7\nscenario 1\nnumber 1\n" +
                                      layout + files, 2},
        {"a second of more than a billion nanoseconds",
         "writer pid 1\nfolder /x\nwritten 5\nnanoseconds 1000000000\nscenario 1\nnumber 1\n" + layout + files, 2},
        {"a scenario beyond 32 bits",
         "writer pid 1\nfolder /x\nwritten 5\nnanoseconds 7\nscenario 99999999999\nnumber 1\n" + layout + files, 2},
        {"more units than the table holds", start + "core 300\nauxiliary 0\nallied 101\ndeployment 1\n" + files, 2},
        {"more deployment entries than hexes", start + "core 0\nauxiliary 0\nallied 0\ndeployment 3836\n" + files,
         2},
        {"a line missing", "writer pid 1\nwritten 5\nnanoseconds 7\nscenario 1\nnumber 1\n" + layout + files, 2},
        {"the layout missing", start + files, 2},
        {"no empty line", good + "Game000.scn 0\nMap00.set 0\nMap00.stm 0\n", 2},
        {"a writer too long", "writer " + std::string(200, 'w') +
                                  "\nfolder /x\nwritten 5\nnanoseconds 7\nscenario 1\nnumber 1\n" + layout + files, 2},
        {"a version to come", good + files, 3},
    };
    for (const Case &c : cases)
        EXPECT_NE(decodeFailure(withBody(c.body, c.version)), "") << c.what;
    // The counterpart to the refusals: the same header with sizes 1, 0 and 1 for the two bytes
    // "ab" is accepted. Without it a mistake in the shared header text would make all the cases
    // above pass for the wrong reason.
    ASSERT_EQ(decodeFailure(withBody(good + "Game000.scn 1\nMap00.set 0\nMap00.stm 1\n\nab")), "");
    EXPECT_EQ(decodedCopy.scenario.layout.unitCounts[CategoryCore], 1);
    EXPECT_EQ(decodedCopy.writtenNs, 7);
}

// A copy an earlier editor wrote: its scenario is a file, whose count bytes
// give the layout, and it has no nanoseconds.
TEST(RecoveryCopyFile, ACopyOfTheFirstVersionIsStillRead)
{
    // The size has to agree with the counts set below: 3 deployment entries of 4 bytes each and 5
    // unit records, for 2 core, 2 auxiliary and 1 allied unit. The rest of the image stays zero.
    std::string scenario(ScenarioHeaderSize + 2 + 4 * 3 + ResourceBlockSize + UnitRecordSize * 5, '\0');
    scenario[HeaderCoreUnitCount] = 2;
    scenario[HeaderAlliedUnitCount] = 1;
    scenario[HeaderAuxUnitCount] = 2;
    scenario[HeaderDeploymentCount] = 3;
    std::string body = "writer pid 1\nfolder /x\nwritten 5\nscenario 1\nnumber 1\nGame000.scn " +
                       std::to_string(scenario.size()) + "\nMap00.set 0\nMap00.stm 0\n\n" + scenario;
    ASSERT_EQ(decodeFailure(withBody(body, 1)), "");
    const ScenarioLayout &layout = decodedCopy.scenario.layout;
    // The layout is ordered core, auxiliary, allied, whatever the order of the count bytes in the
    // file; the single allied unit therefore comes out last.
    EXPECT_EQ(std::vector<int32_t>(layout.unitCounts, layout.unitCounts + 3), (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(layout.deploymentEntries, 3);
    EXPECT_EQ(decodedCopy.writtenAt, 5);
    EXPECT_EQ(decodedCopy.writtenNs, 0);
}

// ---- the state folder and processes ---------------------------------------------

TEST(StateFolder, XdgStateHomeWhenAbsoluteElseTheHomeFolder)
{
    ScratchFolder folder;
    std::string home = folder.path + "/home", state = folder.path + "/xdg";
    struct Case {
        const char *xdg;
        const char *home;
        std::string expected;  // "" for none
    };
    // A relative, empty or unset XDG_STATE_HOME falls back to the home folder. With neither
    // variable set the function returns false and leaves the buffer empty.
    const Case cases[] = {
        {state.c_str(), home.c_str(), state + "/thessedit"},
        {"relative/state", home.c_str(), home + "/.local/state/thessedit"},
        {"", home.c_str(), home + "/.local/state/thessedit"},
        {nullptr, home.c_str(), home + "/.local/state/thessedit"},
        {nullptr, nullptr, ""},
    };
    // Copied before the loop changes HOME, because the pointer getenv returns need not stay valid
    // after setenv.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        c.xdg ? setenv("XDG_STATE_HOME", c.xdg, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char found[4096] = "";
        EXPECT_EQ(programStateFolder(found, sizeof found), !c.expected.empty());
        EXPECT_EQ(std::string(found), c.expected);
        struct stat info;
        if (!c.expected.empty()) {
            // The test makes none of these folders itself, so the function must have created the
            // whole path, down to .local/state where needed. Mode 0700 keeps other users out of
            // the unsaved work stored there.
            ASSERT_EQ(stat(found, &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
}

TEST(StateFolder, OneFolderPerGameFolder)
{
    ScratchFolder folder;
    setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
    mkdir("game one", 0700);
    mkdir("other", 0700);
    mkdir("other/game one", 0700);
    // Both game folders are called "game one" and differ only in their parent, so the name alone
    // cannot keep their copies apart.
    std::string names[2];
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(chdir(i == 0 ? "game one" : "other/game one"), 0);
        char state[4096], game[4096];
        ASSERT_TRUE(gameFolderState(state, sizeof state, game, sizeof game));
        EXPECT_EQ(std::string(game), folder.path + (i == 0 ? "/game one" : "/other/game one"));
        names[i] = state;
        // Back to the scratch folder, since the next round's chdir uses a relative path.
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
    }
    // The state folder's name is the game folder's last part, with the blank turned into an
    // underscore, then a dash and 16 characters. Those characters must differ between the two
    // paths, as the readable part is the same.
    std::string prefix = folder.path + "/state/thessedit/game_one-";
    for (const std::string &name : names) {
        EXPECT_EQ(name.substr(0, prefix.size()), prefix);
        EXPECT_EQ(name.size(), prefix.size() + 16);
    }
    EXPECT_NE(names[0], names[1]) << "two folders of the same name share a state folder";
    unsetenv("XDG_STATE_HOME");
}

TEST(ProcessMarks, ThisProcessRunsAndOneThatEndedDoesNot)
{
    char mark[ProcessMarkSize];
    thisProcessMark(mark, sizeof mark);
    // The mark is stored on the header's writer line, so a line break inside it would break the
    // format.
    EXPECT_EQ(strchr(mark, '\n'), nullptr);
    EXPECT_TRUE(processRuns(mark)) << mark;

    // The child sends its own mark through the pipe, as the parent needs the mark of a real
    // process that has since ended, not just an invented number.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    if (child == 0) {
        char childMark[ProcessMarkSize];
        thisProcessMark(childMark, sizeof childMark);
        // The terminating zero is sent too, so what the parent reads is already a complete string.
        ssize_t written = write(pipeEnds[1], childMark, strlen(childMark) + 1);
        // Leaves the child at once: a normal exit would run the exit handlers and flush the output
        // buffers it inherited from the test program.
        _exit(written > 0 ? 0 : 1);
    }
    // With the parent's write end still open, the read below would block for good if the child
    // ended without writing; closed, it returns 0 and the assertion fails instead.
    close(pipeEnds[1]);
    char childMark[ProcessMarkSize] = "";
    ASSERT_GT(read(pipeEnds[0], childMark, sizeof childMark), 0);
    close(pipeEnds[0]);
    int status = 0;
    // The child must be reaped before its mark is checked, because an ended child keeps its
    // process number until its parent has waited for it.
    waitpid(child, &status, 0);
    EXPECT_STRNE(childMark, mark);
    EXPECT_FALSE(processRuns(childMark)) << childMark;
    EXPECT_FALSE(processRuns(GoneWriter));
    // A mark of a form this system does not write, and an empty one, count as processes that do
    // not run.
    EXPECT_FALSE(processRuns("windows 12 34"));
    EXPECT_FALSE(processRuns(""));
}

// ---- files written in the background ---------------------------------------------

std::string textOf(const std::string &path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Callers pass literals, so the string built from one is gone when this returns, while the write
// may wait a minute. The background writer therefore has to take its own copy of the bytes and the
// path.
void ask(const std::string &path, const std::string &text)
{
    writeInBackground(path.c_str(), reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

TEST(BackgroundFiles, DoneInTheOrderAskedAndAWaitingWriteTakesNewerBytes)
{
    ScratchFolder folder;
    // Writes wait a minute: what reaches the disk here comes from the flush.
    setBackgroundTiming(60000, 60000);
    // The second request replaces the bytes of the first, which is still waiting. The third comes
    // after the move and must not be merged into the write before it: the move carries "second" to
    // b, and "third" then makes a new a.
    ask("a", "first");
    ask("a", "second");
    EXPECT_FALSE(fileExists("a")) << "a write did not wait";
    moveInBackground("a", "b");
    ask("a", "third");
    flushBackgroundFiles();
    EXPECT_EQ(textOf("b"), "second");
    EXPECT_EQ(textOf("a"), "third");

    ask("a", "fourth");
    removeInBackground("a", false);  // the waiting write is dropped
    ask("c", "x");
    // b already holds "second", so the move does nothing and c keeps its "x".
    moveInBackground("c", "b");      // never over a file that exists
    flushBackgroundFiles();
    EXPECT_FALSE(fileExists("a"));
    EXPECT_EQ(textOf("b"), "second");
    EXPECT_EQ(textOf("c"), "x");

    // A removal that depends on a write stays when the write failed.
    ask("no such folder/d", "y");
    removeInBackground("c", true);
    flushBackgroundFiles();
    EXPECT_TRUE(fileExists("c"));
    // The count adds up over the life of the process, so the test remembers its value here and
    // later checks that the successful write of e did not raise it.
    int failed = failedBackgroundWrites();
    EXPECT_GE(failed, 1);
    ask("e", "z");
    removeInBackground("c", true);
    // Stopping carries out what still waits, just as a flush does: no flush comes between the
    // removal and the check that c is gone.
    stopBackgroundFiles();
    EXPECT_FALSE(fileExists("c"));
    EXPECT_EQ(failedBackgroundWrites(), failed);
    // The timing belongs to the process, not to this test; left at a minute it would hold up the
    // background writes of later tests.
    setBackgroundTiming(500, 2000);
}

// ---- the editor's copy ----------------------------------------------------------------

int noButtons() { return 0; }

// Flips the flag within one edit step, so a second call on the same hex puts the map back as it
// was. The round that follows stands for the main loop after a user's edit; the tests flush the
// background files after such a round, not straight after the step.
void editVictoryHex(int column = 2, int row = 3)
{
    BeginEditStep("victory hex");
    cellAt(column, row).isVictory ^= 1;
    EndEditStep();
    MainScreenRound();
}

// What a Done of the scenario dialog stores: a setting and "Scen #".
void dialogLikeChange()
{
    // Both changes belong to one step, so that one undo takes back the setting and the number
    // together. The number becomes 5 although scenario 1 was read, which lets a test see whether a
    // restore brings the number back as well.
    BeginEditStep("scenario settings");
    ScenarioImage[HeaderTurns] = uint8_t(ScenarioImage[HeaderTurns] + 3);
    ScenarioNumber = 5;
    EndEditStep();
    MainScreenRound();
}

// The model as copyHoldsTheModel last built it; a global because of its size, and overwritten by
// each call.
WholeScenario builtFiles;

// Gives each test a scratch folder with the demo game data and a state folder of its own. A run of
// the editor is played by startEditor, followed by killEditor for a crash or EndRecovery for a
// normal end; several such runs can follow each other within one test, sharing what is on disk.
class RecoveryCopies : public ::testing::Test {
protected:
    MemoryScreen display;
    ScratchFolder folder;
    int (*stockMouseB)() = nullptr;
    std::string stateFolder;

    void SetUp() override
    {
        // Has to come before anything asks for the state folder, or the test would work in the
        // user's real one.
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        ASSERT_TRUE(demo::writeDemoData(folder.path));
        ASSERT_EQ(loadEquipment(), 0);
        // Allegro's hook for the mouse buttons is replaced so that no real button state reaches
        // the code under test; TearDown puts the kept pointer back.
        stockMouseB = gui_mouse_b;
        gui_mouse_b = noButtons;
        ForgetMainScreenKeys();
        char state[4096], game[4096];
        // Asked for here so that tests can look into the state folder, or plant copies in it, by
        // its path.
        ASSERT_TRUE(gameFolderState(state, sizeof state, game, sizeof game));
        stateFolder = state;
    }
    void TearDown() override
    {
        // Recovery ends first, while the environment still points at the test's state folder and
        // the scratch folder still exists; members are destroyed after TearDown.
        EndRecovery();
        ClearEditHistory();
        gui_mouse_b = stockMouseB;
        unsetenv("XDG_STATE_HOME");
    }
    // Start-up on scenario 1 (or on none).
    static void startEditor(bool withScenario = true)
    {
        // The globals outlive a simulated run, so the map, units and scroll limits are emptied by
        // hand to look like a fresh process before the files are read.
        ScenarioNumber = withScenario ? 1 : 0;
        clearGrid();
        mapGrid.width = mapGrid.height = 0;
        unitTable = UnitTable{};
        SetScrollLimits(0, 0);
        if (withScenario) {
            ASSERT_EQ(loadMap(1), 0);
            ASSERT_EQ(LoadScenario(), 0);
        }
        // Forgets the steps of the run before, then records the state just read as the one without
        // unsaved edits; -1 stands for no scenario.
        ClearEditHistory();
        ScenarioFilesRead(withScenario ? 1 : -1);
        // A marker set before the search for copies, whose message replaces it. A test that still
        // finds "start" knows that no copy was offered or reported.
        setStatusText("start");
        FindRecoveryCopies();
        MainScreenRound();
    }
    // The editor is killed: its copy stays, written by a process that is gone.
    void killEditor()
    {
        // The copy may still be waiting to be written, so it is brought to disk first.
        flushBackgroundFiles();
        std::string own = OwnRecoveryCopy();
        std::vector<uint8_t> bytes = readBytes(own);
        char why[128];
        ASSERT_TRUE(DecodeRecoveryCopy(bytes.data(), bytes.size(), decodedCopy, why, sizeof why)) << why;
        // The copy names this test process, which is still running, and would be taken for a live
        // editor's. Naming a process that is gone and encoding again, which also renews the
        // checksum, makes it one left by a crash.
        snprintf(decodedCopy.writer, sizeof decodedCopy.writer, "%s", GoneWriter);
        ASSERT_TRUE(writeBytes(own, encoded(decodedCopy)));
        // EndRecovery is not called here: it is the normal end and would remove the copy that the
        // crash is meant to leave.
        stopBackgroundFiles();
        ClearEditHistory();
    }
    std::vector<std::string> copiesNamed(const char *prefix) const
    {
        // Lists at most 8 files and gives their full paths. The prefix "recovery-" picks copies
        // that can be offered, "kept-" those put aside, and "" takes both.
        FileName names[8];
        int count = listFolder(stateFolder.c_str(), prefix, ".copy", names, 8);
        std::vector<std::string> paths;
        for (int i = 0; i < count; i++)
            paths.push_back(stateFolder + "/" + names[i].text);
        return paths;
    }
};

// Compares the copy on disk with the model as it is at the moment of the call, so the background
// files must be flushed first and no edit may come in between. A copy that cannot be decoded gives
// false. The scenario number is compared separately because it is not part of the whole scenario.
bool copyHoldsTheModel(const std::string &path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    char why[128];
    if (!DecodeRecoveryCopy(bytes.data(), bytes.size(), decodedCopy, why, sizeof why))
        return false;
    BuildWholeScenario(builtFiles);
    return SameWholeScenario(decodedCopy.scenario, builtFiles) && decodedCopy.scenarioNumber == ScenarioNumber;
}

TEST_F(RecoveryCopies, KeptWhileThereAreUnsavedEditsAndGoneWithout)
{
    startEditor();
    flushBackgroundFiles();
    std::string own = OwnRecoveryCopy();
    EXPECT_FALSE(fileExists(own.c_str())) << "a copy without unsaved edits";
    editVictoryHex();
    flushBackgroundFiles();
    EXPECT_TRUE(copyHoldsTheModel(own));
    // Undo returns to the state that was read, so nothing is unsaved and the copy has to go; the
    // redo after it must bring it back.
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    flushBackgroundFiles();
    EXPECT_FALSE(fileExists(own.c_str())) << "undone back, the copy stays";
    pressMainScreenKey(KEY_Y, KB_CTRL_FLAG);
    flushBackgroundFiles();
    EXPECT_TRUE(copyHoldsTheModel(own));
    ASSERT_TRUE(SaveScenarioAs(0));
    MainScreenRound();
    flushBackgroundFiles();
    EXPECT_FALSE(fileExists(own.c_str())) << "saved, the copy stays";
    // No flush follows this edit: ending has to deal with a copy that may still be waiting, not
    // just with one already on disk.
    editVictoryHex();
    EndRecovery();
    EXPECT_FALSE(fileExists(own.c_str())) << "a normal end leaves the copy";
    EXPECT_TRUE(copiesNamed("").empty());
}

// Why no copy can be kept is said at once, in the status box with the
// system's reason, and again by the question before the editor ends; the
// console says it once however many edits follow.
TEST_F(RecoveryCopies, ACopyThatCannotBeKeptIsSaidAtOnceWithItsReason)
{
    // The two hooks let a case break the state folder either before start-up looks for it or after
    // it was found, since the two failures are noticed at different places.
    struct Case {
        const char *what;
        std::function<void()> beforeStart, afterStart;
        const char *reason;
    };
    // The reasons are the system's own error texts, for a path that runs through a file, a missing
    // folder, and a folder standing where the file should be written.
    const Case cases[] = {
        {"the state folder's place is a file",
         [this] {
             ASSERT_TRUE(writeBytes(folder.path + "/file", {1}));
             setenv("XDG_STATE_HOME", (folder.path + "/file").c_str(), 1);
         },
         [] {}, "Not a directory"},
        {"the state folder went away", [] {},
         [this] { ASSERT_EQ(rmdir(stateFolder.c_str()), 0); }, "No such file or directory"},
        {"a folder where the copy goes", [] {},
         [] { ASSERT_EQ(mkdir(OwnRecoveryCopy(), 0700), 0); }, "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.beforeStart();
        // Captured from before start-up, because in the first case the folder already fails there
        // and the one console message may come that early.
        testing::internal::CaptureStdout();
        startEditor();
        c.afterStart();
        // Each edit flips another hex, so no edit undoes an earlier one and there is something new
        // to keep each time. The flush lets the write fail at once, and the round after it can
        // then show the result in the status box.
        for (int edit = 0; edit < 3; edit++) {
            editVictoryHex(2 + edit, 3);
            flushBackgroundFiles();
            MainScreenRound();
            if (edit == 0) {
                EXPECT_EQ(std::string(StatusText), std::string("Unsaved edits are not\nkept for recovery:\n") + c.reason);
            }
        }
        std::string said = testing::internal::GetCapturedStdout();
        size_t first = said.find("Unsaved edits cannot be kept for recovery: ");
        EXPECT_NE(first, std::string::npos) << said;
        // Searching on from just past the first message shows that the later edits did not repeat
        // it.
        EXPECT_EQ(said.find("Unsaved edits cannot be kept", first + 1), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // The first Esc asks and keeps the editor open; the second, with no edit between them,
        // closes it.
        EXPECT_EQ(pressMainScreenKey(KEY_ESC), RoundBusy);
        EXPECT_EQ(std::string(StatusText),
                  std::string("Unsaved edits, no copy:\n") + c.reason + "\nEXIT or Esc again quits\nwithout saving.");
        EXPECT_EQ(pressMainScreenKey(KEY_ESC), RoundClose);
        // Clears away the folder that the third case put in the copy's place. In the other cases
        // there is none to remove, and the result is ignored.
        rmdir(OwnRecoveryCopy());
        EndRecovery();
        ClearEditHistory();
        // Undoes the first case's change of the variable; asking for the state folder below then
        // has it in place for the next case after the second one removed it.
        setenv("XDG_STATE_HOME", (folder.path + "/state").c_str(), 1);
        char state[4096], game[4096];
        ASSERT_TRUE(gameFolderState(state, sizeof state, game, sizeof game));
    }
}

// Root may write anywhere: the read-only state folder is tried as nobody.
TEST_F(RecoveryCopies, AReadOnlyStateFolderIsNamedAsSuch)
{
    ASSERT_EQ(mkdir("read-only", 0555), 0);
    // The other user must be able to pass through the scratch folder to reach the read-only one,
    // or the failure would come from the wrong folder.
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    setenv("XDG_STATE_HOME", (folder.path + "/read-only").c_str(), 1);
    // The function reports by the text it returns, "" for success, and the single check after it
    // shows that text when something went wrong.
    std::string result = runAsNobody([] {
        testing::internal::CaptureStdout();
        startEditor();
        std::string said = testing::internal::GetCapturedStdout();
        if (said.find("read-only/thessedit: Permission denied") == std::string::npos)
            return "start-up said: " + said;
        editVictoryHex();
        std::string status = StatusText;
        if (status != "Unsaved edits are not\nkept for recovery:\nPermission denied")
            return "the status box said: " + status;
        return std::string();
    });
    EXPECT_EQ(result, "");
}

TEST_F(RecoveryCopies, ACopyLeftBehindIsRestoredAsOneStep)
{
    startEditor();
    editVictoryHex(2, 3);
    dialogLikeChange();
    // Kept before the crash, to compare with what the restore brings back in the next run.
    MapGrid edited = mapGrid;
    killEditor();

    startEditor();
    EXPECT_STREQ(StatusText, "Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them");
    std::vector<std::string> left = copiesNamed("recovery-");
    ASSERT_EQ(left.size(), 1u);
    std::vector<uint8_t> leftBytes = readBytes(left[0]);
    MapGrid unedited = mapGrid;
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Recovery copy restored\nCtrl+Z takes it back");
    EXPECT_TRUE(sameGrid(mapGrid, edited));
    EXPECT_EQ(ScenarioNumber, 5);
    EXPECT_TRUE(HasUnsavedEdits());
    // The lost run had made two steps, but the restore counts as one, so a single Ctrl+Z takes all
    // of it back.
    EXPECT_EQ(UndoableEditSteps(), 1);
    flushBackgroundFiles();
    // Restored edits are unsaved edits of this run too, so the run writes a copy of its own beside
    // the old one.
    EXPECT_TRUE(copyHoldsTheModel(OwnRecoveryCopy()));

    // Taken back, the restore leaves the old copy where it was.
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_TRUE(sameGrid(mapGrid, unedited));
    EXPECT_EQ(ScenarioNumber, 1);
    EXPECT_FALSE(HasUnsavedEdits());
    flushBackgroundFiles();
    EXPECT_EQ(readBytes(left[0]), leftBytes);
    pressMainScreenKey(KEY_Y, KB_CTRL_FLAG);
    EXPECT_TRUE(sameGrid(mapGrid, edited));
    // Saved, it goes.
    ASSERT_TRUE(SaveScenarioAs(0));
    MainScreenRound();
    flushBackgroundFiles();
    EXPECT_TRUE(copiesNamed("").empty());
}

// Over unsaved edits of this run Ctrl+R asks first, as EXIT does; the copy
// kept aside by the edit is restored by the second press and stays on disk
// when the restore is taken back.
TEST_F(RecoveryCopies, CtrlRAsksBeforeItRestoresOverUnsavedEdits)
{
    startEditor();
    editVictoryHex(2, 3);
    MapGrid edited = mapGrid;
    killEditor();

    startEditor();
    // Another hex than in the lost run, so the two grids differ and the checks below can tell
    // which one is shown. The edit also moves the offered copy aside under a "kept-" name.
    editVictoryHex(5, 5);
    MapGrid thisRun = mapGrid;
    flushBackgroundFiles();
    std::vector<std::string> kept = copiesNamed("kept-");
    ASSERT_EQ(kept.size(), 1u);
    std::vector<uint8_t> keptBytes = readBytes(kept[0]);
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "Unsaved edits!\nCtrl+R again restores\nthe copy over them.\nSAVE keeps the edits.");
    // The first press has only asked: the map is still this run's.
    EXPECT_TRUE(sameGrid(mapGrid, thisRun));
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_TRUE(sameGrid(mapGrid, edited));
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_TRUE(sameGrid(mapGrid, thisRun));
    EndRecovery();
    EXPECT_EQ(readBytes(kept[0]), keptBytes);
}

// Copies of editors that ended in the same second are told apart by their
// nanoseconds: the newest is offered first, the status box says how many
// more wait, and each is offered in turn. One the user went on without
// goes aside; the others wait for the next start.
TEST_F(RecoveryCopies, CopiesAreOfferedInTurnNewestFirst)
{
    startEditor();
    editVictoryHex(2, 3);
    killEditor();
    std::string own = copiesNamed("recovery-").at(0);
    std::vector<uint8_t> bytes = readBytes(own);
    char why[128];
    ASSERT_TRUE(DecodeRecoveryCopy(bytes.data(), bytes.size(), decodedCopy, why, sizeof why)) << why;
    // The real copy now serves only as a template in decodedCopy; its file goes so that just the
    // three made below are found.
    removeFile(own.c_str());
    // Two passes with the first two times swapped, so an order taken from the names or from the
    // folder listing would fail in one of them.
    for (bool firstNamedNewer : {true, false}) {
        SCOPED_TRACE(firstNamedNewer ? "the first name newer" : "the second name newer");
        const char *names[] = {"/recovery-a.copy", "/recovery-b.copy", "/recovery-c.copy"};
        const int32_t nanoseconds[] = {firstNamedNewer ? 900 : 100, firstNamedNewer ? 100 : 900, 500};
        for (int i = 0; i < 3; i++) {
            decodedCopy.writtenNs = nanoseconds[i];
            // The number tells which copy was restored: 900 nanoseconds gives 10 + 9 = 19, 500
            // gives 15 and 100 gives 11. The checks below expect 19 first and then 15.
            decodedCopy.scenarioNumber = 10 + nanoseconds[i] / 100;
            ASSERT_TRUE(writeBytes(stateFolder + names[i], encoded(decodedCopy)));
        }
        startEditor();
        EXPECT_STREQ(StatusText, "Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them\n2 more copies wait");
        pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
        EXPECT_EQ(ScenarioNumber, 19);
        EXPECT_STREQ(StatusText,
                     "Recovery copy restored\nCtrl+Z takes it back\n2 more copies wait:\nCtrl+R restores the next");
        pressMainScreenKey(KEY_R, KB_CTRL_FLAG);  // asks: the restore is an unsaved edit
        pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
        EXPECT_EQ(ScenarioNumber, 15);
        EXPECT_STREQ(StatusText, "Recovery copy restored\nCtrl+Z takes it back\n1 more copy waits:\nCtrl+R restores it");
        // An edit goes on without the oldest: it goes aside.
        editVictoryHex(6, 6);
        flushBackgroundFiles();
        EXPECT_EQ(copiesNamed("kept-").size(), 1u);
        EndRecovery();
        ClearEditHistory();
        // The two restored but not saved are offered again.
        startEditor();
        // Two of the three are left to offer, so one more waits behind the first; the copy put
        // aside is not counted.
        EXPECT_STREQ(StatusText, "Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them\n1 more copy waits");
        EndRecovery();
        for (const std::string &path : copiesNamed(""))
            removeFile(path.c_str());
    }
}

// What SAVE refuses is kept all the same: a unit or a deployment hex that
// takes the scenario past what a game file may hold, or past what its
// counts can say.
TEST_F(RecoveryCopies, TheCopyHoldsWhatSaveWouldRefuse)
{
    struct Case {
        const char *what;
        int units, deploymentHexes;
    };
    // Each case goes past a limit of saving in another way: by the number of units, by the size of
    // the file, and by counts such as 256 and 300 that one byte cannot hold.
    const Case cases[] = {
        {"a 348th unit", 348, 0},
        {"a deployment hex past 4999 bytes", 300, 166},
        {"a 256th core unit and 300 deployment hexes", 256 + 100, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startEditor();
        BeginEditStep("many");
        int column = 0, row = 0;
        // Walks the map row by row, going to column 0 of the next row after the last column.
        auto nextHex = [&column, &row] {
            if (++column == mapColumns())
                column = 0, row++;
        };
        // The units that scenario 1 brought count towards the total. A hex with a unit in either
        // layer is skipped, so no existing unit is covered.
        while (unitTable.unitCount < c.units) {
            HexCell &cell = cellAt(column, row);
            if (cell.groundUnit < 0 && cell.airUnit < 0) {
                UnitSlot slot{};
                slot.equipment = 1;
                slot.x = int16_t(column);
                slot.y = int16_t(row);
                slot.strength = 10;
                slot.category = unitTable.unitCount < 256 ? CategoryCore : CategoryAux;
                // The table entry and the hex refer to each other: the unit carries its position,
                // the hex the unit's index, in the field for the layer of its equipment.
                int16_t index = int16_t(appendUnit(slot));
                (equipmentAt(1).layer ? cell.airUnit : cell.groundUnit) = index;
            }
            nextHex();
        }
        // Counts again in each round, because a hex that already was a deployment hex adds nothing
        // when it is set once more. With 0 wanted the loop does not run.
        for (int hex = 0; countDeploymentHexes() < c.deploymentHexes; hex++)
            cellAt(hex % mapColumns(), hex / mapColumns()).isDeployment = 1;
        EndEditStep();
        MainScreenRound();
        // A case that could be saved after all would prove nothing about the copy, so the refusal
        // is checked first.
        ASSERT_NE(scenarioUnsavableReason(), nullptr) << "SAVE would write it";
        // Static for their size, and two of them because the state before the crash has to last
        // until the restored one is built.
        static WholeScenario edited, restored;
        BuildWholeScenario(edited);
        int deploymentHexes = countDeploymentHexes();
        flushBackgroundFiles();
        EXPECT_TRUE(copyHoldsTheModel(OwnRecoveryCopy()));
        killEditor();
        startEditor();
        pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
        // As a save and a load would: the units in their categories' order.
        BuildWholeScenario(restored);
        EXPECT_TRUE(SameWholeScenario(restored, edited));
        EXPECT_EQ(unitTable.unitCount, c.units);
        EXPECT_EQ(countDeploymentHexes(), deploymentHexes);
        EndRecovery();
        ClearEditHistory();
        for (const std::string &path : copiesNamed(""))
            removeFile(path.c_str());
    }
}

TEST_F(RecoveryCopies, RestoredOnAnEditorStartedWithoutAMap)
{
    startEditor();
    editVictoryHex();
    killEditor();

    startEditor(false);
    ASSERT_EQ(mapGrid.width, 0);
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_EQ(mapGrid.width, 40);
    EXPECT_EQ(mapGrid.height, 30);
    // The furthest scroll position is 27: the map's 40 columns less the 13 in view.
    EXPECT_EQ(maxLeft, 40 - 13);
    EXPECT_EQ(ScenarioNumber, 1);
    // Scrolls into the restored map first. Undoing takes that map away, so the view must go back
    // to 0, 0 along with the scroll limits, or it would point outside the empty grid.
    ViewOrigin = {20, 15};
    pressMainScreenKey(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(mapGrid.width, 0);
    EXPECT_EQ(mapGrid.height, 0);
    EXPECT_EQ(maxLeft, 0);  // as start-up left it
    EXPECT_EQ(ViewOrigin.left, 0);
    EXPECT_EQ(ViewOrigin.top, 0);
    pressMainScreenKey(KEY_Y, KB_CTRL_FLAG);
    EXPECT_EQ(mapGrid.width, 40);
}

TEST_F(RecoveryCopies, AnEditOrLoadKeepsTheOldCopyAside)
{
    for (bool byLoad : {false, true}) {
        SCOPED_TRACE(byLoad ? "LOAD" : "an edit");
        startEditor();
        editVictoryHex();
        killEditor();
        std::string left = copiesNamed("recovery-").at(0);
        std::vector<uint8_t> bytes = readBytes(left);

        startEditor();
        if (byLoad) {
            ScenarioFilesRead(1);  // as LOAD does once it has read
            KeepRecoveryCopiesAside();
        } else {
            editVictoryHex(4, 4);
        }
        flushBackgroundFiles();
        EXPECT_FALSE(fileExists(left.c_str()));
        std::vector<std::string> kept = copiesNamed("kept-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), bytes);
        EndRecovery();
        startEditor();
        // The marker is still there, so the new run found the copy put aside but did not offer it.
        EXPECT_STREQ(StatusText, "start") << "a copy kept aside is offered again";
        // Removed so that the second pass, which expects exactly one kept copy, does not count
        // this one.
        removeFile(kept[0].c_str());
        EndRecovery();
    }
}

TEST_F(RecoveryCopies, ACopyThatCannotBeReadIsReportedAndLeftAsItIs)
{
    startEditor();
    editVictoryHex();
    killEditor();
    std::string left = copiesNamed("recovery-").at(0);
    std::vector<uint8_t> damaged = readBytes(left);
    // One changed bit in the middle is enough, as the checksum no longer fits.
    damaged[damaged.size() / 2] ^= 0x10;
    ASSERT_TRUE(writeBytes(left, damaged));

    startEditor();
    EXPECT_STREQ(StatusText, "A recovery copy is\ndamaged: left as it is\n(see the console)");
    MapGrid before = mapGrid;
    // With no readable copy to offer, the key changes neither the map nor the history.
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_TRUE(sameGrid(mapGrid, before));
    EXPECT_EQ(UndoableEditSteps(), 0);
    // An edit, a load and a normal end would each move or remove a copy that can be read; the
    // damaged one must come through all three byte for byte.
    editVictoryHex();
    ScenarioFilesRead(1);
    KeepRecoveryCopiesAside();
    EndRecovery();
    EXPECT_EQ(readBytes(left), damaged);
    EXPECT_TRUE(copiesNamed("kept-").empty());
}

// A copy whose checksum is right but whose scenario the reader refuses
// changes nothing and stays.
TEST_F(RecoveryCopies, ACopyTheReadersRefuseChangesNothing)
{
    RecoveryCopy &copy = sampleCopy;
    // copy is a reference to the very object that smallCopy fills, so this assigns it to itself;
    // what counts is the call, which resets the fields and sets a writer that is gone.
    copy = smallCopy();
    startEditor();
    BuildWholeScenario(copy.scenario);
    // Set before encoding, so the checksum covers the wrong count and the decoder's limits allow
    // it. The mismatch with the unit records shows up only when the restore reads the scenario.
    copy.scenario.layout.unitCounts[CategoryCore] = 200;  // records the copy does not hold
    std::string path = stateFolder + "/recovery-77.copy";
    ASSERT_TRUE(writeBytes(path, encoded(copy)));
    startEditor();
    // The copy is offered like a good one, because finding it checks the file and not the scenario
    // inside.
    EXPECT_STREQ(StatusText, "Unsaved edits of an\nearlier run were kept:\nCtrl+R restores them");
    MapGrid before = mapGrid;
    UnitTable unitsBefore = unitTable;
    pressMainScreenKey(KEY_R, KB_CTRL_FLAG);
    EXPECT_STREQ(StatusText, "The recovery copy is\ndamaged: left as it is\n(see the console)");
    // The refusal comes in the middle of a restore, so map, units, number and history are each
    // checked for traces of a half-done one.
    EXPECT_TRUE(sameGrid(mapGrid, before));
    EXPECT_TRUE(sameUnits(unitTable, unitsBefore));
    EXPECT_EQ(ScenarioNumber, 1);
    EXPECT_EQ(UndoableEditSteps(), 0);
    EndRecovery();
    EXPECT_TRUE(fileExists(path.c_str()));
}

TEST_F(RecoveryCopies, AnotherRunningEditorsCopyIsLeftToIt)
{
    startEditor();
    editVictoryHex();
    flushBackgroundFiles();
    // This process stands for the other editor: its copy has a live writer.
    std::string other = stateFolder + "/recovery-other.copy";
    // The copy is moved to another name and keeps its writer, this running process. killEditor
    // would not do here, since it names a writer that is gone.
    ASSERT_EQ(rename(OwnRecoveryCopy(), other.c_str()), 0);
    std::vector<uint8_t> bytes = readBytes(other);
    EndRecovery();
    ClearEditHistory();

    startEditor();
    EXPECT_STREQ(StatusText, "start");
    // An edit puts offered copies aside and the end removes the run's own; neither may touch the
    // copy of an editor still running.
    editVictoryHex(5, 5);
    EndRecovery();
    EXPECT_EQ(readBytes(other), bytes);
}

}  // namespace
