// thessedit-build N TEXT: the text thessedit-dump writes, edited or not,
// made into scenario N's files GameNNN.scn, MapNN.set and MapNN.stm in the
// current folder, with the bytes SAVE writes for that scenario. All three
// are replaced or, on any failure, none; a text with errors writes nothing.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

const char Usage[] = "usage: thessedit-build [--strict] N TEXT\n";

const char Help[] =
    "Reads TEXT, a scenario as thessedit-dump writes it (edited or not; - for standard input),\n"
    "and writes scenario N's files GameNNN.scn, MapNN.set and MapNN.stm into the current folder,\n"
    "which holds the game's data files: all three, or on any failure none. Each error of the text\n"
    "is printed as TEXT:LINE: what is wrong, and then nothing is written; a name that does not\n"
    "match its number is a warning. What thessedit-check finds in the scenario built is a warning\n"
    "too (TEXT: warning: unit 1 at 8,25: ...); with --strict it is an error, and nothing is written.\n"
    "\n"
    "Exit status: 0 written; 1 the text has errors or could not be read, or with --strict the check\n"
    "found something; 2 wrong arguments; 3 the files could not be written; 10 to 70 a data file\n"
    "could not be read (the editor's start-up status).\n";

struct Findings {
    const char *text;  // the text's name, as its messages begin
    bool strict;
};

void printFinding(const ScenarioFinding &finding, void *context)
{
    const Findings &findings = *static_cast<const Findings *>(context);
    fprintf(stderr, "%s: %s%s\n", findings.text, findings.strict ? "" : "warning: ", finding.message);
}

// More than any scenario's text can be: the largest is some 300 KiB.
enum { MaxTextSize = 16 << 20 };

bool readText(const char *path, std::vector<char> &bytes)
{
    bool standardInput = strcmp(path, "-") == 0;
    FILE *file = standardInput ? stdin : fopen(path, "rb");
    if (!file) {
        ToolMessage("could not read %s: %s", path, strerror(errno));
        return false;
    }
    char buffer[1 << 16];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= MaxTextSize)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool failed = ferror(file);
    int reason = errno;
    if (!standardInput)
        fclose(file);
    if (failed) {
        ToolMessage("could not read %s: %s", path, strerror(reason));
        return false;
    }
    if (bytes.size() > MaxTextSize) {
        ToolMessage("could not read %s: more than %d MiB, too large for a scenario's text", path, MaxTextSize >> 20);
        return false;
    }
    return true;
}

// The three files of scenario number, as SAVE builds them, replaced together.
bool writeScenarioFiles(int number)
{
    ScenarioNumber = number;  // the .set header carries its digits
    if (SaveScenarioFiles(number))
        return true;
    ToolMessage("could not write scenario %d (nothing was replaced): %s", number, fileFailureReason());
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    StartTool("thessedit-build");
    if (VersionAsked(argc, argv))
        return ShowVersion();
    if (argc == 2 && strcmp(argv[1], "--help") == 0)
        return ShowHelp(Usage, Help);
    bool strict = argc > 1 && strcmp(argv[1], "--strict") == 0;
    int first = strict ? 2 : 1;
    int number = 0;
    if (argc != first + 2 || !ScenarioNumberArgument(argv[first], number))
        return UsageError(Usage);
    const char *textName = argv[first + 1];
    if (int status = ReadToolData(-1))
        return status;
    std::vector<char> text;
    if (!readText(textName, text))
        return ToolFailed;
    if (ReadScenarioText(text.data(), text.size(), textName, stderr) > 0)
        return ToolFailed;
    // The files are built from the model, so only the model can hold what
    // the check finds.
    Findings findings = {textName, strict};
    int found = FindScenarioProblems(nullptr, printFinding, &findings);
    if (found > 0 && strict) {
        ToolMessage("--strict: the check found %d problem%s, nothing was written", found, found == 1 ? "" : "s");
        return ToolFailed;
    }
    return writeScenarioFiles(number) ? 0 : ToolOutputFailed;
}
END_OF_MAIN()
