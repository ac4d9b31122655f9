// Start-up: read every data file in the fixed order while the screen is
// still in text mode (ReadDataFiles), then set up the screen, palette, pointer and shared
// bitmaps, and run the main screen until EXIT or Esc (asked twice while
// there are unsaved edits); a recovery copy left behind is looked for first.
#include "shell/shell.h"

#include <cstdio>

#include "model/model.h"
#include "platform/platform.h"
#include "view/view.h"

static int runMainScreen(DIALOG *dialog, int focusObject) { return RunDialogWithRound(dialog, focusObject, MainScreenRound); }
int (*RunMainDialog)(DIALOG *dialog, int focusObject) = runMainScreen;

int ScenarioNumberFromArgument(const char *argument)
{
    return decimalValue(argument);
}

// Steps 7 to 11: library, screen (enlarged on a large display), palette,
// timer, mouse, pointer.
static int openScreen()
{
    allegro_exit();
    fflush(stdout);
    if (allegro_init() != 0)
        return 1;  // no display at all: as good as no graphics mode
    install_keyboard();
    keyboard_ucallback = TakeMainScreenKey;
    // 640 x 480, enlarged on a large display (1 on any other: as always).
    int scale = SetScaledGraphicsMode(ScreenScaleForThisDisplay());
    if (scale == 0)
        return 1;
    set_color_depth(8);
    set_color_conversion(COLORCONV_REDUCE_TO_256);
    set_palette(EditorPalette);
    install_timer();
    if (install_mouse() < 0)
        return 8;
    mouse_callback = NoteMainScreenMouse;
    set_close_button_callback(NoteCloseButton);
    if (!UseScaledScreen(scale))
        return 1;  // no memory for the enlarged screen: as good as no graphics mode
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
    // Steps 1 to 6: the data files.
    const char *scenario = argc >= 2 ? argv[1] : nullptr;
    if (int status = ReadDataFiles(scenario)) {
        fflush(stdout);
        return status;
    }
    ScenarioFilesRead(scenario ? ScenarioNumber : -1);
    FindRecoveryCopies();
    if (int status = openScreen())
        return status;
    makeMainScreenBitmaps();
    FollowUnsavedEdits();  // the title, before the first picture
    RunMainDialog(MainDialog, -1);
    EndRecovery();
    return 0;
}
