// The platform file layer: names found without regard to case, saves that
// replace the file of any spelling, keep its permissions, refuse read-only
// files, write through symbolic links, rewrite files in place in folders
// where no file may be made, and leave the old file whole when a write fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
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
    // A relative link is resolved from the folder that holds the link, not from the current one:
    // "map.set" inside store/chain means store/map.set. Saving Map00.set thus has to follow two
    // links, while Game000.scn first has to be matched to GAME000.SCN and then followed.
    ASSERT_EQ(symlink("store/real.scn", "GAME000.SCN"), 0);
    ASSERT_EQ(symlink("map.set", "store/chain"), 0);
    ASSERT_EQ(symlink((folder.path + "/store/chain").c_str(), "Map00.set"), 0);

    ASSERT_TRUE(write("Game000.scn", {5, 6}));
    ASSERT_TRUE(write("Map00.set", {7, 8, 9}));
    // Renaming a temporary file over the link would also make the new bytes readable under the
    // saved name, but would turn the link into a plain file and leave the target old. Hence the
    // links and the targets are checked separately.
    EXPECT_TRUE(isLink("GAME000.SCN"));
    EXPECT_EQ(linkText("GAME000.SCN"), "store/real.scn");
    EXPECT_TRUE(isLink("Map00.set"));
    EXPECT_TRUE(isLink("store/chain"));
    EXPECT_EQ(readBytes("store/real.scn"), std::vector<uint8_t>({5, 6}));
    EXPECT_EQ(readBytes("store/map.set"), std::vector<uint8_t>({7, 8, 9}));
    EXPECT_EQ(permissions("store/real.scn"), mode_t(0640)) << "the target keeps its permissions";
    EXPECT_EQ(sortedEntries(), std::vector<std::string>({"GAME000.SCN", "Map00.set", "store"}));
    EXPECT_EQ(sortedEntries("store"), std::vector<std::string>({"chain", "map.set", "real.scn"}))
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

}  // namespace
