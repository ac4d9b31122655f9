// The tools when a file cannot be read: the status and message start-up
// would end with, no picture (an older one stays as it was), nothing dumped
// or checked; and the statuses of their own for wrong arguments and a
// picture that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

std::vector<std::string> entriesOf(const char *path)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(path)) {
        while (struct dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Unreadable {
    const char *what;
    std::function<void(SmallDataSet &)> make;  // before the files are written
    const char *removed;                       // a file removed afterwards, or nullptr
    int status;
    const char *message;
};

TEST(ToolFailures, UnreadableFilesEndAsStartUpDoes)
{
    const Unreadable cases[] = {
        {"no tiles", nullptr, "tacmap.shp", 10, "\nCould not open tile file tacmap.shp.\n"},
        {"no equipment", nullptr, "thesequp.eqp", 30, "Could not load equipment file\n"},
        {"no map settings", nullptr, "Map03.set", 20, "\n Could not open map file.\n"},
        {"no terrain types", nullptr, "Map03.stm", 25, "Couldn't open stm file\n\n Could not open map file.\n"},
        {"map above 71 x 54", [](SmallDataSet &d) { d.map.resize(72, 9); }, nullptr, 121, ""},
        {"no scenario", nullptr, "Game003.scn", 40, "Couldn't open scenario file\n"},
    };
    const char *const tools[] = {"thessedit-render", "thessedit-check", "thessedit-dump"};
    for (const Unreadable &c : cases) {
        ScratchFolder folder;
        SmallDataSet data;
        if (c.make)
            c.make(data);
        ASSERT_TRUE(data.write()) << c.what;
        if (c.removed) {
            ASSERT_EQ(unlink(c.removed), 0) << c.what;
        }
        ASSERT_TRUE(writeBytes("old.png", {1, 2, 3}));
        for (const char *tool : tools) {
            bool render = std::string(tool) == "thessedit-render";
            ToolRun run = runTool(tool, render ? "3 old.png" : "3");
            EXPECT_EQ(run.status, c.status) << tool << ": " << c.what;
            EXPECT_EQ(run.output, c.message) << tool << ": " << c.what;
        }
        EXPECT_EQ(readBytes("old.png"), std::vector<uint8_t>({1, 2, 3})) << c.what;
    }
}

TEST(ToolFailures, WrongArgumentsAndUnwritablePictures)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    const char *const usages[][2] = {
        {"thessedit-render", "3"},
        {"thessedit-render", "3 map.png --markers owners"},
        {"thessedit-render", "3 map.png --layer"},
        {"thessedit-check", ""},
        {"thessedit-dump", "3 4"},
    };
    for (const auto &usage : usages)
        EXPECT_EQ(runTool(usage[0], std::string(usage[1]) + " 2>/dev/null").status, 2)
            << usage[0] << " " << usage[1];

    // A folder that does not exist: status 1, and no temporary file left.
    EXPECT_EQ(runTool("thessedit-render", "3 missing/map.png 2>/dev/null").status, 1);
    ASSERT_EQ(mkdir("pictures", 0755), 0);
    ASSERT_EQ(mkdir("pictures/map.png", 0755), 0);  // in the way of the rename
    EXPECT_EQ(runTool("thessedit-render", "3 pictures/map.png 2>/dev/null").status, 1);
    EXPECT_EQ(entriesOf("pictures"), std::vector<std::string>({"map.png"}));
}

}  // namespace
