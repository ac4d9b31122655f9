// thessedit-check [--json] N | --all: map and scenario N, or every scenario
// of the folder, checked against the game's limits, one finding a line.
#include <allegro.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>

#include "cli/cli.h"
#include "files/files.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

const char Usage[] = "usage: thessedit-check [--json] N\n"
                     "       thessedit-check [--json] --all\n";

const char Help[] =
    "Checks scenario N of the current folder (GameNNN.scn with MapNN.set and MapNN.stm) against\n"
    "the game's limits, or with --all every scenario of the folder, one after another, each\n"
    "finding prefixed by its file's name. One finding a line on standard output; --json writes\n"
    "one JSON object a line instead (file, kind, unit or hex, message).\n"
    "\n"
    "Exit status: 0 nothing found; 1 findings; 2 wrong arguments; 3 standard output could not\n"
    "be written; 10 to 121 a game file could not be read (the editor's start-up status; with\n"
    "--all the largest status of any scenario).\n";

struct CheckRequest {
    bool all = false, json = false, help = false;
    int number = -1;
};

bool parseRequest(int argc, char **argv, CheckRequest &request)
{
    const char *number = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--all") == 0)
            request.all = true;
        else if (strcmp(argv[i], "--json") == 0)
            request.json = true;
        else if (strcmp(argv[i], "--help") == 0)
            request.help = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            ToolMessage("unknown option %s", argv[i]);
            return false;
        } else if (!number)
            number = argv[i];
        else {
            ToolMessage("one scenario number only, not also \"%s\"", argv[i]);
            return false;
        }
    }
    if (request.help)
        return true;
    if (request.all == (number != nullptr)) {
        ToolMessage(request.all ? "--all or a scenario number, not both" : "a scenario number or --all is needed");
        return false;
    }
    return request.all || ScenarioNumberArgument(number, request.number);
}

// Checks the scenario the readers just loaded, or reports why they could
// not; returns its status.
int checkLoaded(int status, const CheckOutput &output)
{
    if (status == ScenarioUnitOffMap) {
        // The reader stopped at the first such unit but holds them all.
        ReportUnitsOffMap(output);
        return status;
    }
    if (status) {
        char reason[sizeof ReaderFailure.file + sizeof ReaderFailure.reason + 2];
        snprintf(reason, sizeof reason, "%s: %s", ReaderFailure.file, ReaderFailure.reason);
        ReportUnreadable(output, status, reason);
        return status;
    }
    return CheckScenario(output) > 0 ? ToolFindings : 0;
}

// The numbers of the folder's scenario files, GameNNN.scn in any letter
// case, in order, with the names as they stand on disk.
struct ScenarioFile {
    int number;
    char name[16];
};

int findScenarioFiles(ScenarioFile *files, int capacity)
{
    int count = 0;
    DIR *dir = opendir(".");
    if (!dir)
        return 0;
    while (struct dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (strlen(name) != 11 || strncasecmp(name, "game", 4) != 0 || strcasecmp(name + 7, ".scn") != 0)
            continue;
        if (name[4] < '0' || name[4] > '9' || name[5] < '0' || name[5] > '9' || name[6] < '0' || name[6] > '9')
            continue;
        int number = (name[4] - '0') * 100 + (name[5] - '0') * 10 + (name[6] - '0');
        bool seen = false;
        for (int i = 0; i < count; i++)
            seen = seen || files[i].number == number;
        if (seen || count == capacity)
            continue;  // another spelling of one already found: the reader picks one
        files[count].number = number;
        memcpy(files[count].name, name, 12);  // the 11 characters and the end
        count++;
    }
    closedir(dir);
    std::sort(files, files + count, [](const ScenarioFile &a, const ScenarioFile &b) { return a.number < b.number; });
    return count;
}

int checkAll(bool json)
{
    static ScenarioFile files[MaxScenarioNumber + 1];
    int count = findScenarioFiles(files, MaxScenarioNumber + 1);
    int worst = 0;
    for (int i = 0; i < count && !ferror(stdout); i++) {
        CheckOutput output = {stdout, files[i].name, json, true};
        worst = std::max(worst, checkLoaded(ReadToolScenario(files[i].number), output));
    }
    return worst;
}

}  // namespace

int main(int argc, char **argv)
{
    StartTool("thessedit-check");
    if (VersionAsked(argc, argv))
        return ShowVersion();
    CheckRequest request;
    if (!parseRequest(argc, argv, request))
        return UsageError(Usage);
    if (request.help)
        return ShowHelp(Usage, Help);
    // The game's own data first: without them no scenario can be checked.
    if (int status = ReadToolData(-1))
        return status;
    if (request.all)
        return FinishOutput(checkAll(request.json));
    int status = ReadToolScenario(request.number);
    char name[32], found[32];
    scenarioFileName(name, sizeof name, request.number);
    CheckOutput output = {stdout, findGameFile(name, found, sizeof found) ? found : name, request.json, false};
    return FinishOutput(checkLoaded(status, output));
}
END_OF_MAIN()
