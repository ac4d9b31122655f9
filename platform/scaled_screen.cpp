// The editor's 640 x 480 screen shown enlarged by a whole factor.
//
// At factor 1 on Linux nothing here is in the way: the widgets draw on the
// real screen, as always. At a larger factor the real screen is 640s x 480s,
// and there (and on Windows at factor 1 too) the widgets draw on a 640 x 480
// memory bitmap instead (gui_set_screen); the dialog loop calls
// ShowEditorScreen, which finds what changed since the last call by
// comparing with a copy of what was shown, enlarges only that (every pixel
// an s x s block) and puts it on the real screen. The library
// draws its pointer on the real screen, so the pointer is an enlarged copy
// of the editor's, and the widgets see the pointer through gui_mouse_x and
// gui_mouse_y divided by the factor.
#include "platform/platform.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef ALLEGRO_WINDOWS
// The DirectDraw window driver copies to the window after every drawing
// call on the screen, and a whole redraw of the main screen (a few hundred
// calls) took half a second under wine: the widgets draw in memory at
// factor 1 too, and what changed reaches the window in one copy.
const bool MemoryScreenAtFactorOne = true;
#else
const bool MemoryScreenAtFactorOne = false;
#endif

const int EditorWidth = 640;
const int EditorHeight = 480;

int shownFactor = 1;
BITMAP *editorScreen = nullptr;  // where the widgets draw
BITMAP *shownScreen = nullptr;   // what ShowEditorScreen last put on the real screen
BITMAP *enlargedArea = nullptr;  // the enlarged picture, blitted to the real screen from here

int scaledMouseX() { return mouse_x / shownFactor; }
int scaledMouseY() { return mouse_y / shownFactor; }

bool fitsWithin(int factor, int displayWidth, int displayHeight)
{
    // 90% of the display: the window manager's frame and panels need room.
    return EditorWidth * factor * 10 <= displayWidth * 9 && EditorHeight * factor * 10 <= displayHeight * 9;
}

// The first and last differing byte of two rows, or false when they agree.
bool rowDifference(const unsigned char *a, const unsigned char *b, int width, int &first, int &last)
{
    if (memcmp(a, b, size_t(width)) == 0)
        return false;
    first = 0;
    while (a[first] == b[first])
        first++;
    last = width - 1;
    while (a[last] == b[last])
        last--;
    return true;
}

}  // namespace

ScaleChoice ChooseScreenScale(int displayWidth, int displayHeight, const char *setting)
{
    ScaleChoice choice{1, false};
    if (setting && setting[0]) {
        if (setting[0] >= '1' && setting[0] <= char('0' + MaxScreenScale) && setting[1] == '\0') {
            choice.factor = setting[0] - '0';
            return choice;
        }
        choice.settingRejected = true;
    }
    for (int factor = MaxScreenScale; factor > 1; factor--)
        if (fitsWithin(factor, displayWidth, displayHeight)) {
            choice.factor = factor;
            break;
        }
    return choice;
}

int ScreenScaleForThisDisplay()
{
    const char *setting = getenv("THESSEDIT_SCALE");
    int width = 0, height = 0;
    if (get_desktop_resolution(&width, &height) != 0)
        width = height = 0;
    ScaleChoice choice = ChooseScreenScale(width, height, setting);
    if (choice.settingRejected) {
        printf("THESSEDIT_SCALE=%s is not 1, 2, 3 or 4: ignored, the screen is enlarged %d times\n", setting,
               choice.factor);
        fflush(stdout);
    }
    return choice.factor;
}

static int setModeOfDriver(int driver, int factor)
{
    for (int tried = factor; tried >= 1; tried--) {
        int width = EditorWidth * tried, height = EditorHeight * tried;
        if (set_gfx_mode(driver, width, height, width, height) >= 0) {
            if (tried != factor)
                printf("No %d x %d screen for factor %d: the screen is enlarged %d times instead\n",
                       EditorWidth * factor, EditorHeight * factor, factor, tried);
            fflush(stdout);
            return tried;
        }
    }
    return 0;
}

int SetScaledGraphicsMode(int factor, bool fullscreen)
{
    // The library's plain autodetection may take the whole display (a
    // full-screen mode, or a window covering the display with the picture in
    // its middle): a window is asked for by name.
    if (fullscreen) {
        if (int set = setModeOfDriver(GFX_AUTODETECT_FULLSCREEN, factor))
            return set;
        printf("No full-screen mode of this display: the editor opens a window\n");
        fflush(stdout);
    }
    return setModeOfDriver(GFX_AUTODETECT_WINDOWED, factor);
}

bool ChangedArea(BITMAP *now, BITMAP *shown, ScreenArea &area)
{
    int top = -1, bottom = -1, left = now->w, right = -1;
    for (int y = 0; y < now->h; y++) {
        int first, last;
        if (!rowDifference(now->line[y], shown->line[y], now->w, first, last))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        if (first < left)
            left = first;
        if (last > right)
            right = last;
    }
    if (top < 0)
        return false;
    area = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

void EnlargeArea(BITMAP *source, BITMAP *target, int factor, const ScreenArea &area)
{
    int width = area.w * factor;
    for (int y = area.y; y < area.y + area.h; y++) {
        const unsigned char *from = source->line[y] + area.x;
        unsigned char *to = target->line[y * factor] + area.x * factor;
        // A loop per factor: the compiler then writes whole blocks at once.
        if (factor == 2) {
            for (int x = 0; x < area.w; x++)
                to[2 * x] = to[2 * x + 1] = from[x];
        } else if (factor == 4) {
            for (int x = 0; x < area.w; x++) {
                uint32_t block = from[x] * 0x01010101u;
                memcpy(to + 4 * x, &block, 4);
            }
        } else {
            for (int x = 0; x < area.w; x++)
                for (int k = 0; k < factor; k++)
                    to[x * factor + k] = from[x];
        }
        for (int copy = 1; copy < factor; copy++)
            memcpy(target->line[y * factor + copy] + area.x * factor, to, size_t(width));
    }
}

BITMAP *EnlargedSprite(BITMAP *sprite, int factor)
{
    if (factor == 1 || !sprite)
        return sprite;
    BITMAP *enlarged = create_bitmap_ex(8, sprite->w * factor, sprite->h * factor);
    if (enlarged)
        EnlargeArea(sprite, enlarged, factor, {0, 0, sprite->w, sprite->h});
    return enlarged;
}

bool UseScaledScreen(int factor)
{
    if (factor <= 1 && !MemoryScreenAtFactorOne)
        return true;
    factor = factor < 1 ? 1 : factor;
    editorScreen = create_bitmap_ex(8, EditorWidth, EditorHeight);
    shownScreen = create_bitmap_ex(8, EditorWidth, EditorHeight);
    if (factor > 1)
        enlargedArea = create_bitmap_ex(8, EditorWidth * factor, EditorHeight * factor);
    if (!editorScreen || !shownScreen || (factor > 1 && !enlargedArea))
        return false;
    // The real screen starts black, as both copies do.
    clear_to_color(editorScreen, 0);
    clear_to_color(shownScreen, 0);
    shownFactor = factor;
    gui_set_screen(editorScreen);
    gui_mouse_x = scaledMouseX;
    gui_mouse_y = scaledMouseY;
    return true;
}

int ScreenScale() { return shownFactor; }

void MovePointer(int x, int y)
{
    int s = shownFactor;
    if (mouse_driver) {
        position_mouse(x * s + s / 2, y * s + s / 2);
        return;
    }
    mouse_x = x * s + s / 2;
    mouse_y = y * s + s / 2;
}

void ShowEditorScreen()
{
    if (!editorScreen || !screen)
        return;
    ScreenArea area;
    if (!ChangedArea(editorScreen, shownScreen, area))
        return;
    blit(editorScreen, shownScreen, area.x, area.y, area.x, area.y, area.w, area.h);
    int s = shownFactor;
    BITMAP *shown = editorScreen;
    if (s > 1) {
        EnlargeArea(editorScreen, enlargedArea, s, area);
        shown = enlargedArea;
    }
    // The pointer is drawn on the real screen: hide it where the picture
    // changes, or it would later put back what lay under it before.
    scare_mouse_area(area.x * s, area.y * s, area.w * s, area.h * s);
    blit(shown, screen, area.x * s, area.y * s, area.x * s, area.y * s, area.w * s, area.h * s);
    unscare_mouse();
}
