// thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral]
// [--zoom 2|4|8]: map and scenario N drawn whole, as the map window would
// show them at that zoom level if it were large enough for every hex, into
// one PNG picture.
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "view/view.h"

namespace {

const char Usage[] =
    "usage: thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral] [--zoom 2|4|8]\n";

const char Help[] =
    "Draws map and scenario N of the current folder whole, as the map window would show them if\n"
    "it were large enough, into the PNG picture OUT.png: the ground layer, or the air layer with\n"
    "--air; --markers adds the outlines of that edit mode; --zoom draws it as the map window\n"
    "does at 1/2, 1/4 or 1/8, pixel for pixel. OUT.png is written whole and then put in place\n"
    "(through a symbolic link); an OUT that is no regular file is refused.\n"
    "\n"
    "Exit status: 0 written; 1 no memory for the picture; 2 wrong arguments; 3 the picture could\n"
    "not be written; 10 to 121 a game file could not be read (the editor's start-up status).\n";

// Defaults give the ground layer at full size without markers. A null number or output means that
// argument has not been seen yet, which is how parseRequest tells the first plain word from the
// second.
struct RenderRequest {
    const char *number = nullptr;
    int scenario = 0;
    bool help = false;
    const char *output = nullptr;
    int layer = LayerGround;
    int mode = ModeNone;
    int zoomLevel = ZoomFull;
};

// --zoom 2, 4 or 8: the level 1/2, 1/4 or 1/8.
bool zoomLevelOf(const char *divisor, int &level)
{
    // Starting at ZoomHalf leaves full size without a divisor: it is what you get by omitting
    // --zoom. Any level after ZoomQuarter is compared with "8", so a further level would need its
    // own string here.
    for (int l = ZoomHalf; l < ZoomLevels; l++)
        if (strcmp(divisor, l == ZoomHalf ? "2" : l == ZoomQuarter ? "4" : "8") == 0) {
            level = l;
            return true;
        }
    return false;
}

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

// On false, main prints the usage and stops. On true with help set, scenario may still be 0 and
// output null, so main has to deal with help before using either.
bool parseRequest(int argc, char **argv, RenderRequest &request)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0)
            request.help = true;
        else if (strcmp(argv[i], "--air") == 0)
            request.layer = LayerAir;
        else if (strcmp(argv[i], "--markers") == 0) {
            // The word after the option is taken as its value whatever it looks like: "--markers
            // --air" fails here instead of selecting the air layer. The bound is tested first, so
            // a trailing "--markers" never reaches markerMode.
            if (++i >= argc || !markerMode(argv[i], request.mode)) {
                ToolMessage("--markers takes victory, deployment or neutral");
                return false;
            }
        } else if (strcmp(argv[i], "--zoom") == 0) {
            if (++i >= argc || !zoomLevelOf(argv[i], request.zoomLevel)) {
                ToolMessage("--zoom takes 2, 4 or 8");
                return false;
            }
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A negative number such as -3 ends up here too, while a lone "-" counts as a plain
            // argument.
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
    // Checked only after the loop, so --help excuses a missing number or file but not an unknown
    // option.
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
    // parseRequest has no version option and would refuse one, so this comes first.
    if (VersionAsked(argc, argv))
        return ShowVersion();
    RenderRequest request;
    if (!parseRequest(argc, argv, request))
        return UsageError(Usage);
    if (request.help)
        return ShowHelp(Usage, Help);
    if (int status = ReadToolData(request.scenario))
        return status;

    // DrawWholeMap gets only the bitmap and the zoom level; layer and edit mode are globals that
    // must be set before it is called.
    MapLayer = request.layer;
    EditMode = request.mode;
    HexHighlight = MakeHexHighlight();
    if (request.zoomLevel != ZoomFull)
        ReduceMapPictures(EditorPalette);
    int width = WholeMapWidth(request.zoomLevel), height = WholeMapHeight(request.zoomLevel);
    // Eight bits per pixel: the pixels are palette indexes, not colours.
    BITMAP *picture = create_bitmap_ex(8, width, height);
    if (!picture || !HexHighlight) {
        ToolMessage("no memory for a %d x %d picture", width, height);
        return ToolFailed;
    }
    DrawWholeMap(picture, request.zoomLevel);
    bool written = WritePng(request.output, picture);
    // Released before the result is looked at, so success and failure both free it.
    destroy_bitmap(picture);
    if (!written) {
        // An empty reason means no file operation reported a failure, so the message blames the
        // encoding.
        const char *reason = *fileFailureReason() ? fileFailureReason() : "no memory to encode it";
        ToolMessage("could not write %s: %s", request.output, reason);
        return ToolOutputFailed;
    }
    return FinishOutput(0);
}
// Allegro requires this macro after main; on some platforms it supplies the real entry point.
END_OF_MAIN()
