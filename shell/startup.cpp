// Start-up: the command line, then every data file in the fixed order while
// the screen is still in text mode (ReadDataFiles), a recovery copy left
// behind, then the window, palette, pointer and shared bitmaps, and the main
// screen until EXIT or Esc (asked twice while there are unsaved edits).
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

// The main screen ends only through its guard, whatever asks it to close.
static int runMainScreen(DIALOG *dialog, int focusObject)
{
    return RunDialogWithRound(dialog, focusObject, MainScreenRound, MayEndEditor);
}
int (*RunMainDialog)(DIALOG *dialog, int focusObject) = runMainScreen;

int ScenarioNumberFromArgument(const char *argument)
{
    return decimalValue(argument);
}

// ---- the command line ----------------------------------------------------

const char ThessVersion[] = THESS_VERSION;

static const char Usage[] =
    "Usage: thessedit [NUMBER] [--fullscreen]\n"
    "Edits scenario NUMBER (GameNNN.scn, MapNN.set and MapNN.stm) in the current\n"
    "folder, which holds the game's data files (tacmap.shp, thesequp.eqp ...);\n"
    "without NUMBER the editor starts on an empty map. SAVE writes scenario 0.\n"
    "\n"
    "  --fullscreen  the whole display instead of a window\n"
    "  --help        this text\n"
    "  --version     the editor's version\n"
    "\n"
    "Environment:\n"
    "  THESSEDIT_SCALE=1, 2, 3 or 4  enlarge the 640 x 480 screen that many times\n"
    "                               (otherwise the largest factor the display holds)\n"
    "  THESSEDIT_FULLSCREEN=1       as --fullscreen\n"
    "\n"
    "Keys: F1 in the editor lists them, as do README.md and the manual page.\n";

// A scenario number as the command line gives it: decimal digits alone.
static bool isScenarioNumber(const char *argument)
{
    if (!argument[0])
        return false;
    for (const char *p = argument; *p; p++)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

EditorArguments ParseEditorArguments(int argc, char **argv)
{
    EditorArguments parsed{EditorArguments::Run, nullptr, false, nullptr};
    const char *fullscreen = getenv("THESSEDIT_FULLSCREEN");
    parsed.fullscreen = fullscreen && strcmp(fullscreen, "1") == 0;
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) {
            parsed.action = EditorArguments::Help;
            return parsed;
        }
        if (strcmp(argument, "--version") == 0) {
            parsed.action = EditorArguments::Version;
            return parsed;
        }
        if (strcmp(argument, "--fullscreen") == 0) {
            parsed.fullscreen = true;
        } else if (!isScenarioNumber(argument)) {
            parsed.action = EditorArguments::Wrong;
            parsed.wrongArgument = argument;
            return parsed;
        } else if (!parsed.scenario) {
            parsed.scenario = argument;  // further numbers are ignored, as always
        }
    }
    return parsed;
}

// The status the process ends with when the command line asks for no
// editing: 0 after the usage or version asked for, 2 for a wrong argument.
static int answerArguments(const EditorArguments &arguments)
{
    switch (arguments.action) {
    case EditorArguments::Help: fputs(Usage, stdout); return 0;
    case EditorArguments::Version: printf("thessedit %s\n", ThessVersion); return 0;
    case EditorArguments::Wrong:
        fprintf(stderr, "thessedit: %s is not a scenario number or an option\n%s", arguments.wrongArgument, Usage);
        return 2;
    case EditorArguments::Run: break;
    }
    return 0;
}

// ---- the screen ----------------------------------------------------------

// The mouse hook: the wheel's notches for the main screen, and every press,
// which may be an answer to a question about unsaved edits.
static void takeMouse(int flags)
{
    TakeMainScreenWheel(flags);
    NoteMainScreenMouse(flags);
}

// Steps 7 to 11: library, screen (a window, enlarged on a large display,
// unless the whole display is asked for), palette, timer, mouse, pointer.
// A start that ends here says why on the console, with the library's words.
static int screenFailure(const char *what)
{
    printf("%s: %s\n", what, allegro_error[0] ? allegro_error : "no reason given");
    fflush(stdout);
    return 1;
}

static int openScreen(bool fullscreen)
{
    allegro_exit();
    fflush(stdout);
    if (allegro_init() != 0)
        return screenFailure("Could not start the graphics library");  // no display at all
    install_keyboard();
    keyboard_ucallback = TakeMainScreenKey;
    keyboard_lowlevel_callback = NoteMainScreenKeyboard;
    // 640 x 480, enlarged on a large display (1 on any other: as always).
    int scale = SetScaledGraphicsMode(ScreenScaleForThisDisplay(), fullscreen);
    if (scale == 0)
        return screenFailure("Could not open the editor's window");
    set_color_depth(8);
    set_color_conversion(COLORCONV_REDUCE_TO_256);
    set_palette(EditorPalette);
    install_timer();
    if (install_mouse() < 0)
        return 8;
    mouse_callback = takeMouse;
    set_close_button_callback(NoteCloseButton);
    if (!UseScaledScreen(scale))
        return screenFailure("No memory for the enlarged screen");
    show_mouse(screen);
    CursorSprite = MakeCursorSprite();
    // The library draws the pointer on the real screen, so it is enlarged
    // too; its focus is the middle of the enlarged centre pixel.
    set_mouse_sprite(EnlargedSprite(CursorSprite, scale));
    set_mouse_sprite_focus(5 * scale + scale / 2, 5 * scale + scale / 2);
    set_mouse_speed(1, 1);
    return 0;
}

// Steps 12 to 15: the shared bitmaps and the dialog colours.
static void makeMainScreenBitmaps()
{
    // Should memory run out, the widgets draw nothing rather than crash.
    MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    if (MapBuffer)
        clear_to_color(MapBuffer, MapBackgroundColour);
    DrawMap();
    MainDialog[ObjMapWindow].dp = MapBuffer;
    for (int direction = 0; direction < 4; direction++) {
        ArrowBitmaps[direction] = MakeArrowBitmap(direction);
        MainDialog[ObjScrollLeft + direction].dp = ArrowBitmaps[direction];
    }
    HexHighlight = MakeHexHighlight();
    gui_fg_color = 41;
    gui_bg_color = 54;
}

int RunEditor(int argc, char **argv)
{
    EditorArguments arguments = ParseEditorArguments(argc, argv);
    if (arguments.action != EditorArguments::Run)
        return answerArguments(arguments);
    // Steps 1 to 6: the data files.
    if (int status = ReadDataFiles(arguments.scenario)) {
        fflush(stdout);
        return status;
    }
    ReduceMapPictures(EditorPalette);
    ScenarioFilesRead(arguments.scenario ? ScenarioNumber : -1);
    FindRecoveryCopies();
    LoadRecentUnits();
    if (int status = openScreen(arguments.fullscreen))
        return status;
    endWhenAsked(EndAsTheSystemAsks);
    makeMainScreenBitmaps();
    FollowUnsavedEdits();  // the title, before the first picture
    RunMainDialog(MainDialog, -1);
    KeepRecentUnits();
    EndRecovery();
    return 0;
}
