// The tools when a file cannot be read: the status and message start-up
// would end with, on standard error with a line naming the file and the
// reason, no picture (an older one stays as it was), nothing dumped or
// checked; the statuses of their own for wrong arguments and for output
// that cannot be written, standard output included; and outputs that are no
// regular file refused, symbolic links written through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/shell.h"
#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

// Each test builds a data folder, runs the built tools through runTool and compares exit status,
// standard output and standard error with fixed expectations. The first three tests are driven
// mainly by tables of cases, so a new case is usually one more row. Statuses are kept apart by
// cause: the loaders' own codes for unreadable data, 2 for arguments, 3 for output that cannot be
// written. All paths are relative, so a ScratchFolder has to exist before the data set is written
// and the tools run.
std::vector<std::string> entriesOf(const char *path)
{
    // A folder that cannot be opened gives the same empty list as an empty one, so callers should
    // compare with a list that has names in it.
    std::vector<std::string> names;
    if (DIR *dir = opendir(path)) {
        while (struct dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir gives the names in no fixed order; sorting lets the result be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

struct Unreadable {
    // Printed with each failed expectation, since all cases run inside one test.
    const char *what;
    // Changes the data set in memory, so the writers still produce well-formed files that merely
    // hold too much.
    std::function<void(SmallDataSet &)> make;  // before the files are written
    const char *removed;                       // a file removed afterwards, or nullptr
    int status;
    // A printf format that takes the tool's name at its %s. A message without %s is allowed too,
    // because surplus arguments to snprintf are ignored.
    const char *message;
};

TEST(ToolFailures, UnreadableFilesEndAsStartUpDoes)
{
    // The two oversized cases sit just past their limits: 501 records where 500 are allowed, and
    // 72 columns where 71 are, with 9 rows well inside 54.
    const Unreadable cases[] = {
        {"no tiles", nullptr, "tacmap.shp", 10, "\nCould not open tile file tacmap.shp.\n%s: tacmap.shp: no such file\n"},
        {"no equipment", nullptr, "thesequp.eqp", 30, "Could not load equipment file\n%s: thesequp.eqp: no such file\n"},
        {"too much equipment", [](SmallDataSet &d) { d.equipment.resize(501); }, nullptr, 31,
         "Could not load equipment file\n%s: thesequp.eqp: 501 records, more than 500\n"},
        {"no map settings", nullptr, "Map03.set", 20, "\n Could not open map file.\n%s: Map03.set: no such file\n"},
        {"no terrain types", nullptr, "Map03.stm", 25,
         "Couldn't open stm file\n\n Could not open map file.\n%s: Map03.stm: no such file\n"},
        {"map above 71 x 54", [](SmallDataSet &d) { d.map.resize(72, 9); }, nullptr, 121,
         "Map file Map03.set holds a 72 x 9 map, more than 71 x 54\n"},
        {"no scenario", nullptr, "Game003.scn", 40, "Couldn't open scenario file\n%s: Game003.scn: no such file\n"},
    };
    const char *const tools[] = {"thessedit-render", "thessedit-check", "thessedit-dump"};
    for (const Unreadable &c : cases) {
        // A new folder for each case, so a file removed or enlarged for one case cannot affect the
        // next.
        ScratchFolder folder;
        SmallDataSet data;
        // A std::function made from nullptr is empty and tests false; calling it would throw.
        if (c.make)
            c.make(data);
        ASSERT_TRUE(data.write()) << c.what;
        if (c.removed) {
            ASSERT_EQ(unlink(c.removed), 0) << c.what;
        }
        // Three bytes that are no PNG stand in for an older picture, so any write by the render
        // tool shows up in the comparison after the loop.
        ASSERT_TRUE(writeBytes("old.png", {1, 2, 3}));
        for (const char *tool : tools) {
            // Only the render tool takes a picture file; the other two would refuse a second word
            // as a wrong argument and end with 2 instead of the loader's status.
            bool render = std::string(tool) == "thessedit-render";
            ToolRun run = runTool(tool, render ? "3 old.png" : "3");
            char message[256];
            snprintf(message, sizeof message, c.message, tool);
            EXPECT_EQ(run.status, c.status) << tool << ": " << c.what;
            EXPECT_EQ(run.output, "") << tool << ": " << c.what;
            EXPECT_EQ(run.errors, message) << tool << ": " << c.what;
        }
        EXPECT_EQ(readBytes("old.png"), std::vector<uint8_t>({1, 2, 3})) << c.what;
    }
}

TEST(ToolFailures, WrongArguments)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    struct Usage {
        const char *tool, *arguments, *message;  // the message's first line, after the tool's name
    };
    const Usage usages[] = {
        {"thessedit-render", "3", "a scenario number and a picture file are needed"},
        {"thessedit-render", "3 map.png --markers owners", "--markers takes victory, deployment or neutral"},
        {"thessedit-render", "3 map.png --layer", "unknown option --layer"},
        {"thessedit-render", "abc map.png", "the scenario number \"abc\" is not a whole number from 0 to 999"},
        {"thessedit-check", "", "a scenario number or --all is needed"},
        {"thessedit-check", "3 --all", "--all or a scenario number, not both"},
        {"thessedit-check", "1000", "the scenario number \"1000\" is not a whole number from 0 to 999"},
        {"thessedit-check", "-1", "unknown option -1"},
        {"thessedit-dump", "3 4", nullptr},
        {"thessedit-dump", "3x", "the scenario number \"3x\" is not a whole number from 0 to 999"},
        {"thessedit-build", "3", nullptr},
        {"thessedit-build", "+3 text", "the scenario number \"+3\" is not a whole number from 0 to 999"},
    };
    for (const Usage &usage : usages) {
        ToolRun run = runTool(usage.tool, usage.arguments);
        EXPECT_EQ(run.status, 2) << usage.tool << " " << usage.arguments;
        EXPECT_EQ(run.output, "") << usage.tool << " " << usage.arguments;
        std::string first = usage.message ? std::string(usage.tool) + ": " + usage.message + "\n" : "usage: ";
        EXPECT_EQ(run.errors.compare(0, first.size(), first), 0) << usage.tool << " " << usage.arguments << "\n"
                                                                 << run.errors;
    }
    // --help tells the statuses, on standard output, and is no failure;
    // --version names the tool and the release.
    for (const char *tool : {"thessedit-render", "thessedit-check", "thessedit-dump", "thessedit-build"}) {
        ToolRun run = runTool(tool, "--help");
        EXPECT_EQ(run.status, 0) << tool;
        EXPECT_NE(run.output.find("Exit status: 0 "), std::string::npos) << tool;
        EXPECT_NE(run.output.find("2 wrong arguments"), std::string::npos) << tool;
        ToolRun version = runTool(tool, "--version");
        EXPECT_EQ(version.status, 0) << tool;
        EXPECT_EQ(version.output, std::string(tool) + " " + ThessVersion + "\n") << tool;
    }
}

// Standard output that cannot take the whole text is a failure of its own
// (3), told apart from the check's findings (1).
TEST(ToolFailures, StandardOutputThatCannotBeWritten)
{
    ScratchFolder folder;
    SmallDataSet data;
    // With this finding the check would normally end with 1, so getting 3 below shows that the
    // failed write takes precedence.
    data.scenario.aux[0].strength = 0;  // one finding
    ASSERT_TRUE(data.write());
    const char *const runs[][2] = {{"thessedit-dump", "3"}, {"thessedit-check", "3"}, {"thessedit-check", "--all"},
                                   {"thessedit-dump", "--help"}};
    for (const auto &run : runs) {
        // Every write to /dev/full fails with "no space left". The redirection is part of the
        // arguments and replaces only standard output, so runTool still collects the error text.
        ToolRun full = runTool(run[0], std::string(run[1]) + " >/dev/full");
        EXPECT_EQ(full.status, 3) << run[0] << " " << run[1];
        EXPECT_EQ(full.errors, std::string(run[0]) + ": could not write standard output: No space left on device\n")
            << run[0] << " " << run[1];
    }
}

struct ListedFolder {
    const char *path;
    std::vector<std::string> entries;
};

TEST(ToolFailures, OutputsThatAreNoRegularFileAreRefused)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    ASSERT_EQ(mkdir("pictures", 0755), 0);
    ASSERT_EQ(mkdir("pictures/map.png", 0755), 0);
    // Opening a FIFO for writing normally waits for a reader, so a tool that did not look at the
    // file type first could hang here.
    ASSERT_EQ(mkfifo("pictures/pipe.png", 0644), 0);
    struct Refusal {
        const char *output, *reason;
    };
    // The reasons come from two kinds of check: the type of what is already there, and the
    // system's own error text when the folder is missing. The trailing slash in the last row names
    // the folder itself.
    const Refusal refusals[] = {
        {"pictures/map.png", "a directory, not a regular file"},
        {"pictures/pipe.png", "a FIFO, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {"missing/map.png", "No such file or directory"},
        {"pictures/", "a directory, not a regular file"},
    };
    for (const Refusal &refusal : refusals) {
        ToolRun run = runTool("thessedit-render", std::string("3 ") + refusal.output);
        EXPECT_EQ(run.status, 3) << refusal.output;
        EXPECT_EQ(run.errors, std::string("thessedit-render: could not write ") + refusal.output + ": " +
                                  refusal.reason + "\n");
    }
    // Nothing was replaced, and no temporary file is left behind.
    EXPECT_EQ(entriesOf("pictures"), std::vector<std::string>({"map.png", "pipe.png"}));
    // A tool that renamed a finished file over its output could, given the rights, turn the device
    // into a regular file; it must still be a character device.
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // A symbolic link is written through, to a file that is there or not yet.
    ASSERT_TRUE(writeBytes("pictures/old.png", {1, 2, 3}));
    // A link's target is resolved from the folder holding the link, so the second one, inside
    // pictures, leads to pictures/new.png, which does not exist yet.
    ASSERT_EQ(symlink("pictures/old.png", "old-link.png"), 0);
    ASSERT_EQ(symlink("new.png", "pictures/new-link.png"), 0);
    for (const char *link : {"old-link.png", "pictures/new-link.png"})
        EXPECT_EQ(runTool("thessedit-render", std::string("3 ") + link).status, 0) << link;
    struct stat linkInfo;
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a picture.
    ASSERT_EQ(lstat("old-link.png", &linkInfo), 0);
    EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    // The old content was three bytes, and a PNG has 'P' as its second byte. The size is tested
    // first so that the index is valid.
    EXPECT_EQ(readBytes("pictures/old.png").size() > 3 && readBytes("pictures/old.png")[1] == 'P', true);
    // Both runs drew the same scenario with the same options, so the files have to match byte for
    // byte.
    EXPECT_EQ(readBytes("pictures/new.png"), readBytes("pictures/old.png"));
}

}  // namespace
