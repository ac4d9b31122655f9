// SAVE onto real disk faults, through the SAVE button's own procedure: a full
// file system (a small tmpfs mounted for the test), a read-only folder,
// read-only files, the folder removed from under the editor, and game files
// that are symbolic links. A failure names the file it failed on and the
// reason in the status box and no text claims what did not happen; the
// three files are replaced together or not at all, so the files that were
// there stay byte for byte as they were and no temporary file is left; once
// the fault is gone the same SAVE writes what a save into a sound folder
// writes. Steps that need root (the mount) are skipped with the reason.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"

namespace {

using Folder = std::map<std::string, std::vector<uint8_t>>;

const char *const SavedFiles[] = {"Game000.scn", "Map00.stm", "Map00.set"};
// A map of unknown tiles and names: a save names its problems too.
const char *const AllSaved = "Scenario 0 Saved\nPick an Operation\n266 problems: F7 lists them";

// The status of a save that replaced nothing.
std::string failedOn(const char *file, const char *reason)
{
    return std::string("Save of ") + file + " FAILED\n" + reason + "\nNothing was replaced";
}

// Every entry of a folder (hidden ones too, so a temporary file shows), with
// the bytes of the regular files and links and an empty value for the rest.
Folder contentsOf(const std::string &path)
{
    Folder contents;
    DIR *dir = opendir(path.c_str());
    if (!dir)
        return contents;
    while (struct dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            contents[name] = readBytes(path + "/" + name);
    }
    closedir(dir);
    return contents;
}

bool isLink(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The SAVE button clicked with the mouse button let go at once; it is left
// unselected again, so the next press saves too. Returns the status text.
std::string pressSave()
{
    DIALOG *button = &MainDialog[ObjSaveButton];
    button->flags &= ~D_SELECTED;
    OperationButtonProc(MSG_CLICK, button, 0);
    button->flags &= ~D_SELECTED;
    return StatusText;
}

// A small scenario with something in every part of the three files.
void makeScenario()
{
    freshMap(14, 9);
    for (int column = 0; column < 14; column++)
        for (int row = 0; row < 9; row++) {
            HexCell &cell = cellAt(column, row);
            cell.tileIndex = int16_t(column * 9 + row);
            cell.terrainType = int16_t(-column);
            cell.ownerCountry = uint8_t(row);
            cell.nameIndex = int16_t(column + 100 * row);
        }
    cellAt(3, 4).isVictory = 1;
    cellAt(5, 2).isDeployment = 1;
    for (int i = 0; i < 5; i++) {
        UnitSlot slot = {};
        slot.equipment = int16_t(1 + i);
        slot.x = int16_t(2 * i);
        slot.y = int16_t(i);
        slot.strength = 10;
        slot.category = i % 3;
        cellAt(slot.x, slot.y).groundUnit = int16_t(appendUnit(slot));
    }
    memset(ScenarioImage, 0, ScenarioHeaderSize);
    ScenarioImage[HeaderTurns] = 12;
    ResourceBlock[ResourceAxisStartPrestige] = 200;
}

// Old content of every game file, as a folder held it before the save.
void writeOldFiles(const std::string &folder)
{
    for (const char *name : SavedFiles)
        ASSERT_TRUE(writeBytes(folder + "/" + name, {uint8_t(name[0]), 1, 2, 3}));
    ASSERT_TRUE(writeBytes(folder + "/notes.txt", {'k', 'e', 'e', 'p'}));
}

class DiskFaults : public ::testing::Test {
protected:
    MemoryScreen display;
    Folder expected;  // what a save into a sound folder writes

    void SetUp() override
    {
        ScenarioNumber = 0;
        EditMode = ModeNone;
        makeScenario();
        ScratchFolder sound;
        ASSERT_EQ(pressSave(), AllSaved);
        expected = contentsOf(".");
        ASSERT_EQ(expected.size(), 3u);
    }

    // The game files of folder hold what the save writes.
    void expectSaved(const std::string &folder)
    {
        for (const char *name : SavedFiles)
            EXPECT_EQ(readBytes(folder + "/" + name), expected[name]) << name;
    }
};

// A tmpfs of a few pages, mounted on a folder of its own and taken away
// again; mounted is false (with the reason) where that cannot be done.
struct TinyFileSystem {
    std::string path;
    bool mounted = false;
    std::string reason;

    TinyFileSystem()
    {
        char pattern[] = "/tmp/thessfull.XXXXXX";
        if (!mkdtemp(pattern)) {
            reason = "no folder to mount on";
            return;
        }
        path = pattern;
        if (mount("thessfull", path.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            reason = std::string("cannot mount a tmpfs here (") + strerror(errno) + ")";
            return;
        }
        mounted = true;
    }
    ~TinyFileSystem()
    {
        if (mounted)
            umount2(path.c_str(), MNT_DETACH);
        if (!path.empty())
            rmdir(path.c_str());
    }

    // Writes a file that takes every byte the file system has left.
    bool fill(const std::string &name)
    {
        int fd = open((path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        static const char block[4096] = {};
        while (write(fd, block, sizeof block) > 0) {
        }
        while (write(fd, block, 1) > 0) {
        }
        bool full = errno == ENOSPC;
        close(fd);
        return full;
    }
};

TEST_F(DiskFaults, AFullFileSystemKeepsTheOldFilesUntilThereIsRoom)
{
    TinyFileSystem disk;
    if (!disk.mounted)
        GTEST_SKIP() << disk.reason << ": the full file system is not tried";
    writeOldFiles(disk.path);
    ASSERT_TRUE(disk.fill("filler"));
    Folder before = contentsOf(disk.path);
    ASSERT_EQ(chdir(disk.path.c_str()), 0);

    EXPECT_EQ(pressSave(), failedOn("Game000.scn", "No space left on device"));
    EXPECT_EQ(contentsOf(disk.path), before);

    ASSERT_EQ(unlink("filler"), 0);
    EXPECT_EQ(pressSave(), AllSaved);
    expectSaved(".");
    EXPECT_EQ(contentsOf(".").size(), 4u) << "the three files and notes.txt";
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(DiskFaults, AReadOnlyFileKeepsAllThreeFilesAsTheyWere)
{
    ScratchFolder folder;
    writeOldFiles(".");
    for (const char *name : SavedFiles)
        chmod(name, 0444);
    Folder before = contentsOf(".");
    EXPECT_EQ(pressSave(), failedOn("Game000.scn", "Permission denied"));
    EXPECT_EQ(contentsOf("."), before);

    // The last file alone read-only: the two before it are not replaced
    // either, so the scenario never stands beside maps it does not fit.
    chmod("Game000.scn", 0644);
    chmod("Map00.stm", 0644);
    before = contentsOf(".");
    EXPECT_EQ(pressSave(), failedOn("Map00.set", "Permission denied"));
    EXPECT_EQ(contentsOf("."), before);

    chmod("Map00.set", 0644);
    EXPECT_EQ(pressSave(), AllSaved);
    expectSaved(".");
    EXPECT_EQ(contentsOf(".").size(), 4u);
}

TEST_F(DiskFaults, AReadOnlyFolderRewritesItsFilesInPlaceAndMakesNoNewOnes)
{
    ScratchFolder folder;
    chmod(".", 0755);  // nobody may pass through
    ASSERT_EQ(mkdir("with-files", 0755), 0);
    ASSERT_EQ(mkdir("empty", 0755), 0);
    writeOldFiles("with-files");
    for (const char *name : SavedFiles)
        chmod(("with-files/" + std::string(name)).c_str(), 0666);
    chmod("with-files", 0555);
    chmod("empty", 0555);

    std::string status = runAsNobody([] {
        if (chdir("with-files") != 0)
            return std::string("with-files not reachable");
        std::string first = pressSave();
        if (chdir("../empty") != 0)
            return std::string("empty not reachable");
        return first + "|" + pressSave();
    });
    EXPECT_EQ(status, std::string(AllSaved) + "|" + failedOn("Game000.scn", "Permission denied"));
    expectSaved("with-files");
    EXPECT_EQ(contentsOf("with-files").size(), 4u) << "no temporary file";
    EXPECT_TRUE(contentsOf("empty").empty());
}

TEST_F(DiskFaults, AFolderRemovedFromUnderTheEditorFailsEverySave)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir("game", 0755), 0);
    ASSERT_EQ(chdir("game"), 0);
    ASSERT_EQ(rmdir((folder.path + "/game").c_str()), 0);

    EXPECT_EQ(pressSave(), failedOn("Game000.scn", "No such file or directory"));
    EXPECT_EQ(pressSave(), failedOn("Game000.scn", "No such file or directory"));
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    EXPECT_TRUE(contentsOf(".").empty()) << "nothing was made anywhere else";
}

TEST_F(DiskFaults, LinkedGameFilesStayLinksAndTheirTargetsAreSaved)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir("store", 0755), 0);
    ASSERT_EQ(mkdir("game", 0755), 0);
    writeOldFiles("store");
    for (const char *name : SavedFiles)
        ASSERT_EQ(symlink(("../store/" + std::string(name)).c_str(), ("game/" + std::string(name)).c_str()), 0);
    ASSERT_EQ(chdir("game"), 0);

    EXPECT_EQ(pressSave(), AllSaved);
    for (const char *name : SavedFiles)
        EXPECT_TRUE(isLink(name)) << name;
    expectSaved("../store");
    EXPECT_EQ(contentsOf(".").size(), 3u) << "the three links alone";
    EXPECT_EQ(contentsOf("../store").size(), 4u) << "no temporary file beside the targets";
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
}

}  // namespace
