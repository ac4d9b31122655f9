// thessedit-check's output: the scenario check's findings (files/), one a
// line, or one JSON object a line, prefixed by the scenario file's name
// when several are checked.
#include "cli/cli.h"

#include "files/files.h"

namespace {

// Text as a JSON string's contents.
void putJsonString(FILE *out, const char *text)
{
    fputc('"', out);
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; c++) {
        if (*c == '"' || *c == '\\')
            fprintf(out, "\\%c", *c);
        else if (*c < 0x20)
            fprintf(out, "\\u%04x", *c);
        else
            fputc(*c, out);
    }
    fputc('"', out);
}

// Callback for both finders below; context is the CheckOutput they were handed, and each call
// writes one complete line.
void printFinding(const ScenarioFinding &finding, void *context)
{
    const CheckOutput &output = *static_cast<const CheckOutput *>(context);
    if (!output.json) {
        if (output.prefix)
            fprintf(output.out, "%s: ", output.file);
        fprintf(output.out, "%s\n", finding.message);
        return;
    }
    fputs("{\"file\":", output.out);
    putJsonString(output.out, output.file);
    fputs(",\"kind\":", output.out);
    putJsonString(output.out, finding.kind);
    // A negative unit means the finding concerns no unit, so the key is left out.
    if (finding.unit >= 0)
        fprintf(output.out, ",\"unit\":%d", finding.unit);
    // Only -1,-1 means no hex: a position such as -1,5 is still printed.
    if (finding.hex.column != -1 || finding.hex.row != -1)
        fprintf(output.out, ",\"hex\":[%d,%d]", finding.hex.column, finding.hex.row);
    fputs(",\"message\":", output.out);
    putJsonString(output.out, finding.message);
    fputs("}\n", output.out);
}

}  // namespace

int CheckScenario(const CheckOutput &output)
{
    const ReadScenarioFile file = {ScenarioImage, scenarioFileSize};
    // The cast only fits the void pointer context; printFinding turns it back to const and changes
    // nothing.
    return FindScenarioProblems(&file, printFinding, const_cast<CheckOutput *>(&output));
}

int ReportUnitsOffMap(const CheckOutput &output)
{
    return FindUnitsOffMap(printFinding, const_cast<CheckOutput *>(&output));
}

void ReportUnreadable(const CheckOutput &output, int status, const char *reason)
{
    // In plain form the readers' messages on standard error already tell of the failure.
    if (!output.json)
        return;
    fputs("{\"file\":", output.out);
    putJsonString(output.out, output.file);
    fprintf(output.out, ",\"kind\":\"unreadable\",\"status\":%d,\"message\":", status);
    putJsonString(output.out, reason);
    fputs("}\n", output.out);
}
