// thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral]:
// map and scenario N drawn whole, as the map window would show them if it
// were large enough for every hex, into one PNG picture.
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "model/model.h"
#include "shell/shell.h"
#include "platform/platform.h"
#include "view/view.h"

namespace {

struct RenderRequest {
    const char *number = nullptr;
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
        if (strcmp(argv[i], "--air") == 0)
            request.layer = LayerAir;
        else if (strcmp(argv[i], "--markers") == 0) {
            if (++i >= argc || !markerMode(argv[i], request.mode))
                return false;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return false;
        else if (!request.number)
            request.number = argv[i];
        else if (!request.output)
            request.output = argv[i];
        else
            return false;
    }
    return request.number && request.output;
}

}  // namespace

int main(int argc, char **argv)
{
    StartConsole();
    RenderRequest request;
    if (!parseRequest(argc, argv, request)) {
        fprintf(stderr, "usage: thessedit-render N OUT.png [--air] [--markers victory|deployment|neutral]\n");
        return ToolUsage;
    }
    if (int status = ReadDataFiles(request.number))
        return status;

    MapLayer = request.layer;
    EditMode = request.mode;
    HexHighlight = MakeHexHighlight();
    BITMAP *picture = create_bitmap_ex(8, WholeMapWidth(), WholeMapHeight());
    if (!picture || !HexHighlight) {
        fprintf(stderr, "thessedit-render: no memory for a %d x %d picture\n", WholeMapWidth(), WholeMapHeight());
        return ToolFailed;
    }
    DrawWholeMap(picture);
    bool written = WritePng(request.output, picture);
    destroy_bitmap(picture);
    if (!written) {
        fprintf(stderr, "thessedit-render: could not write %s\n", request.output);
        return ToolFailed;
    }
    return 0;
}
END_OF_MAIN()
