// thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral]:
// map and scenario N drawn whole, as the map window would show them if it
// were large enough for every hex, into one PNG picture.
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "view/view.h"

namespace {

const char Usage[] = "usage: thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral]\n";

const char Help[] =
    "Draws map and scenario N of the current folder whole, as the map window would show them if\n"
    "it were large enough, into the PNG picture OUT.png: the ground layer, or the air layer with\n"
    "--air; --markers adds the outlines of that edit mode. OUT.png is written whole and then put\n"
    "in place (through a symbolic link); an OUT that is no regular file is refused.\n"
    "\n"
    "Exit status: 0 written; 1 no memory for the picture; 2 wrong arguments; 3 the picture could\n"
    "not be written; 10 to 121 a game file could not be read (the editor's start-up status).\n";

struct RenderRequest {
    const char *number = nullptr;
    int scenario = 0;
    bool help = false;
    const char *output = nullptr;
    int layer = LayerGround;
    int mode = ModeNone;
};

// The edit modes whose outlines --markers adds.
bool markerMode(const char *name, int &mode)
{
    static const struct {
        const char *name;
        int mode;
    } modes[] = {{"victory", ModeVictory}, {"deployment", ModeDeployment}, {"neutral", ModeNeutral}};
    for (const auto &m : modes)
        if (strcmp(name, m.name) == 0) {
            mode = m.mode;
            return true;
        }
    return false;
}

bool parseRequest(int argc, char **argv, RenderRequest &request)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0)
            request.help = true;
        else if (strcmp(argv[i], "--air") == 0)
            request.layer = LayerAir;
        else if (strcmp(argv[i], "--markers") == 0) {
            if (++i >= argc || !markerMode(argv[i], request.mode)) {
                ToolMessage("--markers takes victory, deployment or neutral");
                return false;
            }
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            ToolMessage("unknown option %s", argv[i]);
            return false;
        } else if (!request.number)
            request.number = argv[i];
        else if (!request.output)
            request.output = argv[i];
        else {
            ToolMessage("one picture only, not also \"%s\"", argv[i]);
            return false;
        }
    }
    if (request.help)
        return true;
    if (!request.number || !request.output) {
        ToolMessage("a scenario number and a picture file are needed");
        return false;
    }
    return ScenarioNumberArgument(request.number, request.scenario);
}

}  // namespace

int main(int argc, char **argv)
{
    StartTool("thessedit-render");
    if (VersionAsked(argc, argv))
        return ShowVersion();
    RenderRequest request;
    if (!parseRequest(argc, argv, request))
        return UsageError(Usage);
    if (request.help)
        return ShowHelp(Usage, Help);
    if (int status = ReadToolData(request.scenario))
        return status;

    MapLayer = request.layer;
    EditMode = request.mode;
    HexHighlight = MakeHexHighlight();
    BITMAP *picture = create_bitmap_ex(8, WholeMapWidth(), WholeMapHeight());
    if (!picture || !HexHighlight) {
        ToolMessage("no memory for a %d x %d picture", WholeMapWidth(), WholeMapHeight());
        return ToolFailed;
    }
    DrawWholeMap(picture);
    bool written = WritePng(request.output, picture);
    destroy_bitmap(picture);
    if (!written) {
        const char *reason = *fileFailureReason() ? fileFailureReason() : "no memory to encode it";
        ToolMessage("could not write %s: %s", request.output, reason);
        return ToolOutputFailed;
    }
    return FinishOutput(0);
}
END_OF_MAIN()
