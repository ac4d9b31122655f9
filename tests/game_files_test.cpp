// The platform file layer: names found without regard to case, saves that
// replace the file of any spelling, keep its permissions, refuse read-only
// files, write through symbolic links (also those that name no file yet),
// rewrite files in place in folders where no file may be made, and leave the
// old file whole when a write fails; a group of files replaced all or none,
// also when its writer is killed at any step, and what a killed writer left
// finished by the next start while a running writer's files are left to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "tests/test_support.h"

namespace {

// Gives every entry but "." and "..", in whatever order readdir returns them, so a caller
// expecting more than one name has to sort first. A folder that cannot be opened gives an empty
// list, the same answer as an empty folder.
std::vector<std::string> folderEntries(const char *path = ".")
{
    std::vector<std::string> names;
    DIR *dir = opendir(path);
    if (!dir)
        return names;
    while (struct dirent *entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

// The mask 07777 drops the file type bits, so only the mode that chmod sets is compared. stat
// follows links, so a link's path reports its target's mode. A path that cannot be read gives 0,
// which no test here expects as a mode.
mode_t permissions(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 ? info.st_mode & 07777 : 0;
}

// Takes the vector by value so that a call can pass a braced list of bytes; an empty list becomes
// a write of size 0.
bool write(const char *name, std::vector<uint8_t> bytes)
{
    return writeGameFile(name, bytes.data(), bytes.size());
}

class GameFiles : public ::testing::Test {
protected:
    // The tests use relative names and compare whole folder listings, so each one needs a folder
    // of its own; gtest builds a new fixture object for every test.
    ScratchFolder folder;
};

TEST_F(GameFiles, FindsNamesWithoutRegardToCase)
{
    writeBytes("TACMAP.SHP", {1});
    mkdir("flags.shp", 0755);  // a folder is not a game file
    char found[64];
    ASSERT_TRUE(findGameFile("tacmap.shp", found, sizeof found));
    EXPECT_STREQ(found, "TACMAP.SHP");
    EXPECT_FALSE(findGameFile("flags.shp", found, sizeof found));
    EXPECT_FALSE(findGameFile("tacicons.shp", found, sizeof found));
    EXPECT_FALSE(findGameFile("", found, sizeof found));
    EXPECT_FALSE(findGameFile("../TACMAP.SHP", found, sizeof found));
    {
        GameFile file("TacMap.Shp");
        ASSERT_TRUE(file);
        EXPECT_EQ(getc(file.file), 1);
    }

    // The exact spelling wins when several exist.
    writeBytes("tacmap.shp", {2});
    ASSERT_TRUE(findGameFile("tacmap.shp", found, sizeof found));
    EXPECT_STREQ(found, "tacmap.shp");

}

TEST_F(GameFiles, SavesCreateAndReplaceOneFileOfAnySpelling)
{
    ASSERT_TRUE(write("Game000.scn", {1, 2, 3}));
    EXPECT_EQ(readBytes("Game000.scn"), std::vector<uint8_t>({1, 2, 3}));
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the new file should have 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissions("Game000.scn"), 0666 & ~mask) << "not the temporary file's private mode";

    // The rename gives the file on disk another spelling than the name saved next, and 0640 is a
    // mode that a new file would not get under the common mask 022, so a file made afresh instead
    // of replaced shows up in both checks.
    rename("Game000.scn", "GAME000.SCN");
    chmod("GAME000.SCN", 0640);
    ASSERT_TRUE(write("Game000.scn", {4, 5}));
    EXPECT_EQ(folderEntries(), std::vector<std::string>({"GAME000.SCN"})) << "no second file, no temporary";
    EXPECT_EQ(readBytes("GAME000.SCN"), std::vector<uint8_t>({4, 5}));
    EXPECT_EQ(permissions("GAME000.SCN"), mode_t(0640)) << "the replaced file keeps its permissions";

    // An empty save is a success that leaves an empty file. The return value has to be checked as
    // well, because an empty result from readBytes does not tell an empty file from a missing one.
    ASSERT_TRUE(write("GAME000.SCN", {}));
    EXPECT_TRUE(readBytes("GAME000.SCN").empty());
    EXPECT_FALSE(write("sub/Game000.scn", {1}));
}

TEST_F(GameFiles, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    // The old and the refused contents differ in both length and value, 3000 sevens against 5000
    // ones, so a write that got partly through cannot pass for the old file.
    std::vector<uint8_t> old(3000, 7);
    writeBytes("Map00.set", old);
    // Two failures are ordered and two writes use them up: one that would replace a file and one
    // that would make a new file. The third write therefore succeeds without a reset.
    failNextGameFileWrites(2);
    EXPECT_FALSE(write("Map00.set", std::vector<uint8_t>(5000, 1)));
    EXPECT_FALSE(write("Map00.stm", std::vector<uint8_t>(10, 1)));
    EXPECT_TRUE(write("Map00.stm", {9}));
    EXPECT_EQ(readBytes("Map00.set"), old);
    EXPECT_EQ(readBytes("Map00.stm"), std::vector<uint8_t>({9}));
    std::vector<std::string> entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, std::vector<std::string>({"Map00.set", "Map00.stm"}));
}

TEST_F(GameFiles, AReadOnlyFileIsNotReplacedEvenByRoot)
{
    writeBytes("game000.scn", {1, 2});
    // Root may open a 0444 file for writing, so when the tests run as root the refusal has to come
    // from the mode bits and not from a failed open.
    chmod("game000.scn", 0444);
    EXPECT_FALSE(write("Game000.scn", {3}));
    EXPECT_EQ(readBytes("game000.scn"), std::vector<uint8_t>({1, 2}));
    EXPECT_EQ(folderEntries().size(), 1u);
}

// Uses lstat because stat would follow the link and describe its target, which is never a link
// itself.
bool isLink(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

// readlink adds no terminating zero, so the string is built from the returned length. A path that
// is no link gives an empty string, and a text longer than 511 bytes is cut.
std::string linkText(const char *path)
{
    char text[512];
    ssize_t length = readlink(path, text, sizeof text - 1);
    return length < 0 ? std::string() : std::string(text, size_t(length));
}

std::vector<std::string> sortedEntries(const char *path = ".")
{
    std::vector<std::string> entries = folderEntries(path);
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(GameFiles, SavesWriteThroughSymbolicLinks)
{
    // A relative link of another spelling, and an absolute link to a link.
    ASSERT_EQ(mkdir("store", 0755), 0);
    writeBytes("store/real.scn", {1, 2, 3});
    chmod("store/real.scn", 0640);
    writeBytes("store/map.set", {4});
    ASSERT_EQ(symlink("store/real.scn", "GAME000.SCN"), 0);
    ASSERT_EQ(symlink("map.set", "store/chain"), 0);
    ASSERT_EQ(symlink((folder.path + "/store/chain").c_str(), "Map00.set"), 0);
    ASSERT_EQ(symlink("store/new.stm", "MAP00.STM"), 0);  // names no file yet

    ASSERT_TRUE(write("Game000.scn", {5, 6}));
    ASSERT_TRUE(write("Map00.set", {7, 8, 9}));
    ASSERT_TRUE(write("Map00.stm", {4, 2}));
    EXPECT_TRUE(isLink("GAME000.SCN"));
    EXPECT_EQ(linkText("GAME000.SCN"), "store/real.scn");
    EXPECT_TRUE(isLink("Map00.set"));
    EXPECT_TRUE(isLink("store/chain"));
    EXPECT_EQ(readBytes("store/real.scn"), std::vector<uint8_t>({5, 6}));
    EXPECT_EQ(readBytes("store/map.set"), std::vector<uint8_t>({7, 8, 9}));
    EXPECT_EQ(permissions("store/real.scn"), mode_t(0640)) << "the target keeps its permissions";
    EXPECT_TRUE(isLink("MAP00.STM"));
    EXPECT_EQ(readBytes("store/new.stm"), std::vector<uint8_t>({4, 2}));
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissions("store/new.stm"), 0666 & ~mask) << "a new file's usual permissions";
    EXPECT_EQ(sortedEntries(), std::vector<std::string>({"GAME000.SCN", "MAP00.STM", "Map00.set", "store"}));
    EXPECT_EQ(sortedEntries("store"), std::vector<std::string>({"chain", "map.set", "new.stm", "real.scn"}))
        << "no temporary file left beside the targets";

    // The target's own write bits still refuse the save.
    chmod("store/real.scn", 0444);
    EXPECT_FALSE(write("Game000.scn", {1}));
    EXPECT_EQ(readBytes("store/real.scn"), std::vector<uint8_t>({5, 6}));
}

// Inside "locked" no file may be made, but Game000.scn may be written.
std::string saveInLockedFolder()
{
    // Each failing step returns its own sentence and the caller compares the result with "", so
    // the test's output names the first step that went wrong. The steps build on each other: each
    // one starts from the bytes the previous one left.
    if (chdir("locked") != 0)
        return "folder not reachable";
    if (!write("Game000.scn", {7, 7}) || readBytes("Game000.scn") != std::vector<uint8_t>({7, 7}))
        return "the writable file was not saved in place";
    if (permissions("Game000.scn") != 0666)
        return "the file lost its permissions";
    // One byte over the two saved before: writing in place has to cut the file to its new length,
    // or the second 7 would stay behind.
    if (!write("Game000.scn", {5}) || readBytes("Game000.scn") != std::vector<uint8_t>({5}))
        return "a shorter save left old bytes behind";
    // Without a temporary file the old bytes are at risk during the write, so a failure must put
    // back {5}. The reset to 0 afterwards keeps an unused failure from hitting a later save.
    failNextGameFileWrites(1);
    bool saved = write("Game000.scn", std::vector<uint8_t>(4000, 9));
    failNextGameFileWrites(0);
    if (saved || readBytes("Game000.scn") != std::vector<uint8_t>({5}))
        return "a failed write in place did not put the old bytes back";
    if (write("Map00.set", {1}))
        return "a new file was made in the locked folder";
    if (folderEntries().size() != 1)
        return "the folder holds more than the game file";
    // Linked.scn lies in the scratch folder, where this user can make nothing either, so the save
    // has to reach the target's folder and write in place there.
    if (chdir("..") != 0 || !write("Linked.scn", {3, 3}) ||
        readBytes("locked/Game000.scn") != std::vector<uint8_t>({3, 3}) || !isLink("Linked.scn"))
        return "a link into the locked folder was not written through";
    return "";
}

TEST_F(GameFiles, ALockedFolderSavesItsWritableFilesInPlace)
{
    ASSERT_EQ(mkdir("locked", 0755), 0);
    writeBytes("locked/Game000.scn", {1, 2, 3});
    chmod("locked/Game000.scn", 0666);
    ASSERT_EQ(symlink("locked/Game000.scn", "Linked.scn"), 0);
    // The folder is locked only after its file exists, because 0555 stops an ordinary owner from
    // adding one.
    chmod("locked", 0555);
    chmod(".", 0755);  // nobody may pass through the scratch folder, and make nothing there
    // Root ignores a folder's missing write bits, so the steps run as a user for whom the lock
    // counts.
    EXPECT_EQ(runAsNobody(saveInLockedFolder), "");
    EXPECT_EQ(readBytes("locked/Game000.scn"), std::vector<uint8_t>({3, 3}));
    EXPECT_EQ(sortedEntries("locked"), std::vector<std::string>({"Game000.scn"}));
}

// A game folder that takes no new file, with links into one that does: the
// group is saved through the links all the same, with no journal.
std::string groupThroughLinksOfALockedFolder()
{
    const std::vector<uint8_t> a = {1, 2}, b = {3};
    const GameFileBytes group[] = {{"Game000.scn", a.data(), a.size()}, {"Map00.set", b.data(), b.size()}};
    if (chdir("game") != 0)
        return "folder not reachable";
    if (!writeGameFileGroup(group, 2))
        return std::string("the group was not saved: ") + fileFailureReason();
    if (readBytes("../store/a.scn") != a || readBytes("../store/b.set") != b || !isLink("Game000.scn"))
        return "the links' files do not hold the group";
    return "";
}

TEST_F(GameFiles, AGroupIsSavedThroughLinksOfAFolderThatTakesNoFile)
{
    ASSERT_EQ(mkdir("game", 0755), 0);
    ASSERT_EQ(mkdir("store", 0777), 0);
    chmod("store", 0777);
    writeBytes("store/a.scn", {9});
    chmod("store/a.scn", 0666);
    ASSERT_EQ(symlink("../store/a.scn", "game/Game000.scn"), 0);
    ASSERT_EQ(symlink("../store/b.set", "game/Map00.set"), 0);
    chmod("game", 0555);
    chmod(".", 0755);
    EXPECT_EQ(runAsNobody(groupThroughLinksOfALockedFolder), "");
    EXPECT_EQ(sortedEntries("game"), std::vector<std::string>({"Game000.scn", "Map00.set"}));
    EXPECT_EQ(sortedEntries("store"), std::vector<std::string>({"a.scn", "b.set"}));
}

// A group of files is replaced all or none: a write that fails on the third
// file leaves the first two as they were, makes no new file and leaves no
// temporary file; a file without write permission stops the group before
// anything is replaced.
TEST_F(GameFiles, AGroupIsReplacedAllOrNone)
{
    writeBytes("Game004.scn", {1});
    writeBytes("Map04.stm", {2});
    const std::vector<uint8_t> a = {10, 11}, b = {20, 21}, c = {30, 31};
    // The group holds only pointers into a, b and c, so the vectors must stay alive and unchanged
    // through all three group writes below.
    const GameFileBytes group[] = {{"Game004.scn", a.data(), a.size()},
                                   {"Map04.stm", b.data(), b.size()},
                                   {"Map04.set", c.data(), c.size()}};
    // Lets two writes through and fails the one after them, so the error strikes when the first
    // two files' new bytes have already been written somewhere.
    failNextGameFileWrites(1, 2);
    EXPECT_FALSE(writeGameFileGroup(group, 3));
    failNextGameFileWrites(0);
    EXPECT_STREQ(fileFailureReason(), "Map04.set: Input/output error");
    EXPECT_EQ(readBytes("Game004.scn"), std::vector<uint8_t>({1}));
    EXPECT_EQ(readBytes("Map04.stm"), std::vector<uint8_t>({2}));
    std::vector<std::string> entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, std::vector<std::string>({"Game004.scn", "Map04.stm"}));

    // The read-only file comes last in the group, so a check made file by file during replacement
    // would already have changed the first two. The reason gives the name as the caller spelled
    // it, not as it stands on disk.
    writeBytes("MAP04.SET", {3});
    chmod("MAP04.SET", 0444);
    EXPECT_FALSE(writeGameFileGroup(group, 3));
    EXPECT_STREQ(fileFailureReason(), "Map04.set: Permission denied");
    EXPECT_EQ(readBytes("Game004.scn"), std::vector<uint8_t>({1}));
    EXPECT_EQ(folderEntries().size(), 3u);

    chmod("MAP04.SET", 0644);
    ASSERT_TRUE(writeGameFileGroup(group, 3));
    EXPECT_EQ(readBytes("Game004.scn"), a);
    EXPECT_EQ(readBytes("Map04.stm"), b);
    EXPECT_EQ(readBytes("MAP04.SET"), c) << "the file of another spelling is the one replaced";
    EXPECT_EQ(folderEntries().size(), 3u);
}

// A group of three as SAVE writes it: Game004.scn, Map04.stm, Map04.set,
// with old bytes in the folder and new ones to write.
struct GroupOfThree {
    const std::vector<uint8_t> oldBytes[3] = {{1}, {2, 2}, {3, 3, 3}};
    const std::vector<uint8_t> newBytes[3] = {{10, 11, 12, 13}, {20, 21, 22}, {30, 31}};
    const char *names[3] = {"Game004.scn", "Map04.stm", "Map04.set"};

    void writeOld() const
    {
        for (int i = 0; i < 3; i++)
            writeBytes(names[i], oldBytes[i]);
    }
    bool write() const
    {
        GameFileBytes files[3];
        for (int i = 0; i < 3; i++)
            files[i] = {names[i], newBytes[i].data(), newBytes[i].size()};
        return writeGameFileGroup(files, 3);
    }
    // "old", "new", or what else the folder holds.
    std::string folderHolds() const
    {
        if (sortedEntries() != std::vector<std::string>({"Game004.scn", "Map04.set", "Map04.stm"}))
            return "entries: " + testing::PrintToString(sortedEntries());
        bool old = true, fresh = true;
        for (int i = 0; i < 3; i++) {
            old = old && readBytes(names[i]) == oldBytes[i];
            fresh = fresh && readBytes(names[i]) == newBytes[i];
        }
        return old ? "old" : fresh ? "new" : "some old, some new";
    }
};

int stepToStopAt = 0;
int stopPipe[2], goOnPipe[2];

void killAtStep(int step)
{
    if (step == stepToStopAt)
        raise(SIGKILL);
}

// Says so through stopPipe and waits for a byte on goOnPipe.
void holdAtStep(int step)
{
    if (step != stepToStopAt)
        return;
    char byte = 's';
    if (::write(stopPipe[1], &byte, 1) != 1 || read(goOnPipe[0], &byte, 1) != 1)
        _exit(3);
}

// Runs the group write in a child process with that hook; returns its wait
// status.
int writeInChild(const GroupOfThree &group, void (*hook)(int))
{
    pid_t child = fork();
    if (child == 0) {
        setGroupWriteStepHook(hook);
        _exit(group.write() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> told;
void keepTold(const char *line) { told.push_back(line); }

// Killed at each step in turn, the writer leaves what the next start makes
// the old three files (before the journal is whole) or the new three (from
// then on), with no temporary file or journal left.
TEST_F(GameFiles, AKillAtAnyStepOfAGroupWriteLeavesTheOldFilesOrTheNew)
{
    GroupOfThree group;
    int kills = 0;
    for (stepToStopAt = 1;; stepToStopAt++) {
        SCOPED_TRACE(stepToStopAt);
        group.writeOld();
        int status = writeInChild(group, killAtStep);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(group.folderHolds(), "new");
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        kills++;
        told.clear();
        finishInterruptedSaves(keepTold);
        bool journalWhole = stepToStopAt > 4;  // steps 1 to 3 write the files, 4 the journal
        EXPECT_EQ(group.folderHolds(), journalWhole ? "new" : "old");
        if (journalWhole)
            EXPECT_EQ(told, std::vector<std::string>({"A save that was cut off has been completed: Game004.scn, "
                                                      "Map04.stm and Map04.set hold what it wrote."}));
        else
            EXPECT_TRUE(told.empty()) << "nothing was replaced yet";
    }
    EXPECT_EQ(kills, 8);
}

// Killed after the renames of a file through a link that named no file
// before: the journal still names the file the link now names, and the
// group is completed through it.
TEST_F(GameFiles, AKilledGroupIsCompletedThroughALinkItsSaveMade)
{
    GroupOfThree group;
    group.writeOld();
    ASSERT_EQ(mkdir("store", 0755), 0);
    remove("Map04.stm");
    ASSERT_EQ(symlink("store/new.stm", "Map04.stm"), 0);
    stepToStopAt = 7;  // Game004.scn and Map04.stm in place, Map04.set not yet
    int status = writeInChild(group, killAtStep);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(readBytes("store/new.stm"), group.newBytes[1]);
    finishInterruptedSaves(nullptr);
    EXPECT_TRUE(isLink("Map04.stm"));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(readBytes(group.names[i]), group.newBytes[i]) << group.names[i];
    EXPECT_EQ(sortedEntries(), std::vector<std::string>({"Game004.scn", "Map04.set", "Map04.stm", "store"}));
}

// A journal that names files other than the folder's game files and their
// temporary files (brought from elsewhere, or made to do harm) moves and
// removes nothing.
TEST_F(GameFiles, AJournalNamingOtherFilesIsNotActedOn)
{
    GroupOfThree group;
    group.writeOld();
    stepToStopAt = 5;
    ASSERT_TRUE(WIFSIGNALED(writeInChild(group, killAtStep)));
    std::string journal;
    for (const std::string &name : sortedEntries())
        if (name.find(".thessedit-journal") != std::string::npos)
            journal = name;
    ASSERT_FALSE(journal.empty());
    // The first temporary file renamed to notes.txt, and named so in the
    // journal (its checksum still right).
    std::vector<uint8_t> bytes = readBytes(journal);
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find("./.Game004.scn.");
    ASSERT_NE(at, std::string::npos);
    std::string temporary = text.substr(at, text.find('\0', at) - at);
    ASSERT_EQ(rename(temporary.c_str(), "notes.txt"), 0);
    text.replace(at, temporary.size(), "notes.txt");
    text.erase(text.rfind("end "));
    uint64_t sum = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        sum = (sum ^ c) * 0x100000001b3ull;
    char end[40];
    snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(sum));
    text += end;
    writeBytes(journal, std::vector<uint8_t>(text.begin(), text.end()));
    told.clear();
    finishInterruptedSaves(keepTold);
    EXPECT_EQ(readBytes("notes.txt"), group.newBytes[0]) << "neither moved nor removed";
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(readBytes(group.names[i]), group.oldBytes[i]) << group.names[i];
    EXPECT_EQ(sortedEntries(), std::vector<std::string>({"Game004.scn", "Map04.set", "Map04.stm", "notes.txt"}));
    EXPECT_EQ(told.size(), 1u);
}

// A journal cut short (the machine stopped while it was written) undoes the
// group: no rename can have begun.
TEST_F(GameFiles, AJournalCutShortUndoesTheGroup)
{
    GroupOfThree group;
    group.writeOld();
    stepToStopAt = 5;  // the journal whole, before the first rename
    int status = writeInChild(group, killAtStep);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string journal;
    for (const std::string &name : sortedEntries())
        if (name.size() > 18 && name.substr(name.size() - 18) == ".thessedit-journal")
            journal = name;
    ASSERT_FALSE(journal.empty());
    std::vector<uint8_t> bytes = readBytes(journal);
    bytes.resize(bytes.size() - 5);
    writeBytes(journal, bytes);
    told.clear();
    finishInterruptedSaves(keepTold);
    EXPECT_EQ(group.folderHolds(), "old");
    EXPECT_EQ(told, std::vector<std::string>(
                        {"A save that was cut off has been undone: the files it was writing are as they were."}));
}

// A start while another program writes: its new files and journal are left
// to it, and it completes the group.
TEST_F(GameFiles, ARunningWritersFilesAreLeftToIt)
{
    GroupOfThree group;
    for (int step : {2, 6}) {  // new files being written; renames under way
        SCOPED_TRACE(step);
        group.writeOld();
        stepToStopAt = step;
        ASSERT_EQ(pipe(stopPipe), 0);
        ASSERT_EQ(pipe(goOnPipe), 0);
        pid_t child = fork();
        if (child == 0) {
            setGroupWriteStepHook(holdAtStep);
            _exit(group.write() ? 0 : 1);
        }
        char byte;
        ASSERT_EQ(read(stopPipe[0], &byte, 1), 1);
        std::vector<std::string> during = sortedEntries();
        told.clear();
        finishInterruptedSaves(keepTold);
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(sortedEntries(), during);
        ASSERT_EQ(::write(goOnPipe[1], &byte, 1), 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(group.folderHolds(), "new");
        for (int fd : {stopPipe[0], stopPipe[1], goOnPipe[0], goOnPipe[1]})
            close(fd);
    }
}

// Temporary files that no running program holds go, in the game folder and
// in the recovery copies' folder; other hidden files stay.
TEST_F(GameFiles, LeftTemporaryFilesAreRemoved)
{
    ASSERT_EQ(mkdir("state", 0700), 0);
    for (const char *name : {".Game000.scn.4242-0.thessedit-new", ".notes", "state/.recovery-7.copy.7-1.thessedit-new",
                             "state/recovery-7.copy"})
        writeBytes(name, {1});
    finishInterruptedSaves(nullptr);
    EXPECT_EQ(sortedEntries(), std::vector<std::string>({".notes", "state"}));
    removeStrayTemporaries((folder.path + "/state").c_str());
    EXPECT_EQ(sortedEntries("state"), std::vector<std::string>({"recovery-7.copy"}));
}

}  // namespace
