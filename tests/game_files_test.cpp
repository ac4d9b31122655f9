// The platform file layer: names found without regard to case, saves that
// replace the file of any spelling, keep its permissions, refuse read-only
// files and folders, and leave the old file whole when a write fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "tests/test_support.h"

namespace {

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

mode_t permissions(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 ? info.st_mode & 07777 : 0;
}

bool write(const char *name, std::vector<uint8_t> bytes)
{
    return writeGameFile(name, bytes.data(), bytes.size());
}

class GameFiles : public ::testing::Test {
protected:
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
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissions("Game000.scn"), 0666 & ~mask) << "not the temporary file's private mode";

    rename("Game000.scn", "GAME000.SCN");
    chmod("GAME000.SCN", 0640);
    ASSERT_TRUE(write("Game000.scn", {4, 5}));
    EXPECT_EQ(folderEntries(), std::vector<std::string>({"GAME000.SCN"})) << "no second file, no temporary";
    EXPECT_EQ(readBytes("GAME000.SCN"), std::vector<uint8_t>({4, 5}));
    EXPECT_EQ(permissions("GAME000.SCN"), mode_t(0640)) << "the replaced file keeps its permissions";

    ASSERT_TRUE(write("GAME000.SCN", {}));
    EXPECT_TRUE(readBytes("GAME000.SCN").empty());
    EXPECT_FALSE(write("sub/Game000.scn", {1}));
}

TEST_F(GameFiles, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    std::vector<uint8_t> old(3000, 7);
    writeBytes("Map00.set", old);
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
    chmod("game000.scn", 0444);
    EXPECT_FALSE(write("Game000.scn", {3}));
    EXPECT_EQ(readBytes("game000.scn"), std::vector<uint8_t>({1, 2}));
    EXPECT_EQ(folderEntries().size(), 1u);
}

// Tries to replace a writable file inside a folder without write
// permission; 0 when the save was refused and the file kept.
int saveIntoReadOnlyFolder()
{
    if (chdir("locked") != 0)
        return 2;
    bool saved = write("Game000.scn", {7, 7});
    bool kept = readBytes("Game000.scn") == std::vector<uint8_t>({1, 2, 3}) && folderEntries().size() == 1;
    return !saved && kept ? 0 : 1;
}

TEST_F(GameFiles, AReadOnlyFolderRefusesTheSave)
{
    ASSERT_EQ(mkdir("locked", 0755), 0);
    writeBytes("locked/Game000.scn", {1, 2, 3});
    chmod("locked/Game000.scn", 0666);
    chmod("locked", 0555);
    if (geteuid() != 0) {
        EXPECT_EQ(saveIntoReadOnlyFolder(), 0);
        return;
    }
    // Root ignores folder permissions: the attempt runs as nobody.
    chmod(".", 0755);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(3);
        _exit(saveIntoReadOnlyFolder());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: folder not reachable, 3: could not drop to nobody, 1: saved";
    EXPECT_EQ(readBytes("locked/Game000.scn"), std::vector<uint8_t>({1, 2, 3}));
}

}  // namespace
