// What every tool does the same way: messages on standard error, named by
// the tool; the scenario number checked as an argument; the data files read
// as start-up reads them, a failure named with its file and reason; and
// standard output checked to the last byte before the tool ends.
#include "cli/cli.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "platform/platform.h"

const char *ToolName = "thessedit";

void StartTool(const char *name)
{
    StartConsole();
    ToolName = name;
    setReaderMessageStream(stderr);
}

void ToolMessage(const char *format, ...)
{
    fprintf(stderr, "%s: ", ToolName);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    fputc('\n', stderr);
}

bool ScenarioNumberArgument(const char *text, int &number)
{
    int value = 0;
    const char *c = text;
    for (; *c >= '0' && *c <= '9' && value <= MaxScenarioNumber; c++)
        value = 10 * value + (*c - '0');
    if (c == text || *c || value > MaxScenarioNumber) {
        ToolMessage("the scenario number \"%s\" is not a whole number from 0 to %d", text, int(MaxScenarioNumber));
        return false;
    }
    number = value;
    return true;
}

// The map reader's refusal of a map's size is named on the console already.
static int reportFailure(int status)
{
    if (status && status != MapTooLarge)
        ToolMessage("%s: %s", ReaderFailure.file, ReaderFailure.reason);
    return status;
}

int ReadToolData(int number)
{
    char argument[16];
    snprintf(argument, sizeof argument, "%d", number);
    return reportFailure(ReadDataFiles(number >= 0 ? argument : nullptr));
}

int ReadToolScenario(int number)
{
    clearGrid();
    unitTable = UnitTable{};
    return reportFailure(ReadMapAndScenario(number));
}

int FinishOutput(int status)
{
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout))
        return status;
    ToolMessage("could not write standard output: %s", errno ? strerror(errno) : "write error");
    return ToolOutputFailed;
}

int ShowHelp(const char *usage, const char *help)
{
    printf("%s\n%s\n--help prints this text, --version the version.\n", usage, help);
    return FinishOutput(0);
}

bool VersionAsked(int argc, char **argv)
{
    return argc == 2 && strcmp(argv[1], "--version") == 0;
}

int ShowVersion()
{
    printf("%s %s\n", ToolName, ThessVersion);
    return FinishOutput(0);
}

int UsageError(const char *usage)
{
    fputs(usage, stderr);
    return ToolUsage;
}
