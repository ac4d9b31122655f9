// The enlarged screen: which factor a display gets, what changed on the
// editor's screen, the enlarging itself, and the map window seeing the
// pointer in the editor's own coordinates once the screen is enlarged.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>

#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "view/view.h"

TEST(ScaledScreen, FactorFollowsTheDisplayUnlessTheSettingNamesOne)
{
    struct Case {
        int width, height;
        const char *setting;
        int factor;
        bool rejected;
    };
    const Case cases[] = {
        {0, 0, nullptr, 1, false},           // display size unknown
        {640, 480, nullptr, 1, false},
        {1280, 960, nullptr, 1, false},      // 1280 x 960 fills more than 90%
        {1423, 1067, nullptr, 2, false},     // just holds 1280 x 960 within 90%
        {1422, 1067, nullptr, 1, false},     // one pixel too narrow
        {1423, 1066, nullptr, 1, false},     // one pixel too low
        {1920, 1080, nullptr, 2, false},
        {2560, 1440, nullptr, 2, false},     // wide enough for 3, not high enough
        {3840, 1000, nullptr, 1, false},     // very wide but low
        {3840, 2160, nullptr, 4, false},
        {7680, 4320, nullptr, 4, false},     // never more than 4
        {640, 480, "3", 3, false},           // the setting wins even where it does not fit
        {3840, 2160, "1", 1, false},
        {1920, 1080, "4", 4, false},
        {1920, 1080, "", 2, false},          // empty: as if unset
        {1920, 1080, "0", 2, true},
        {1920, 1080, "5", 2, true},
        {1920, 1080, "2x", 2, true},
        {1920, 1080, " 3", 2, true},
        {1920, 1080, "-1", 2, true},
        {640, 480, "big", 1, true},
    };
    for (const Case &c : cases) {
        ScaleChoice choice = ChooseScreenScale(c.width, c.height, c.setting);
        const char *shown = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(choice.factor, c.factor) << c.width << "x" << c.height << " " << shown;
        EXPECT_EQ(choice.settingRejected, c.rejected) << c.width << "x" << c.height << " " << shown;
    }
}

namespace {

BITMAP *patterned(int w, int h, unsigned seed)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            putpixel(b, x, y, int((seed >> 16) & 255));
        }
    return b;
}

}  // namespace

TEST(ScaledScreen, ChangedAreaBoundsEveryChangedPixel)
{
    initAllegroWithoutDisplay();
    BITMAP *shown = patterned(640, 480, 7);
    BITMAP *now = create_bitmap_ex(8, 640, 480);
    blit(shown, now, 0, 0, 0, 0, 640, 480);
    ScreenArea area;
    EXPECT_FALSE(ChangedArea(now, shown, area));

    struct Change { int x, y; };
    const Change changes[] = {{300, 200}, {0, 479}, {639, 0}, {17, 18}};
    struct Expect { int x, y, w, h; };
    const Expect after[] = {{300, 200, 1, 1}, {0, 200, 301, 280}, {0, 0, 640, 480}, {0, 0, 640, 480}};
    for (int i = 0; i < 4; i++) {
        putpixel(now, changes[i].x, changes[i].y, getpixel(now, changes[i].x, changes[i].y) ^ 1);
        ASSERT_TRUE(ChangedArea(now, shown, area)) << i;
        EXPECT_EQ(area.x, after[i].x) << i;
        EXPECT_EQ(area.y, after[i].y) << i;
        EXPECT_EQ(area.w, after[i].w) << i;
        EXPECT_EQ(area.h, after[i].h) << i;
    }
    destroy_bitmap(now);
    destroy_bitmap(shown);
}

TEST(ScaledScreen, EnlargingMakesEveryPixelABlockAndTouchesOnlyTheArea)
{
    initAllegroWithoutDisplay();
    BITMAP *source = patterned(40, 30, 11);
    for (int factor = 2; factor <= MaxScreenScale; factor++) {
        BITMAP *target = create_bitmap_ex(8, 40 * factor, 30 * factor);
        clear_to_color(target, 0);
        const ScreenArea area{5, 7, 20, 11};
        EnlargeArea(source, target, factor, area);
        int wrong = 0;
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++) {
                int sx = x / factor, sy = y / factor;
                bool inside = sx >= area.x && sx < area.x + area.w && sy >= area.y && sy < area.y + area.h;
                wrong += getpixel(target, x, y) != (inside ? getpixel(source, sx, sy) : 0);
            }
        EXPECT_EQ(wrong, 0) << "factor " << factor;
        destroy_bitmap(target);
    }
    BITMAP *sprite = EnlargedSprite(source, 3);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->w, 120);
    EXPECT_EQ(getpixel(sprite, 119, 89), getpixel(source, 39, 29));
    EXPECT_EQ(EnlargedSprite(source, 1), source);
    destroy_bitmap(sprite);
    destroy_bitmap(source);
}

// The last test here: it leaves the GUI enlarged for the rest of the run.
TEST(ScaledScreen, MapWindowSeesThePointerInTheEditorsCoordinates)
{
    initAllegroWithoutDisplay();
    MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    HexHighlight = MakeHexHighlight();
    MainDialog[ObjMapWindow].dp = MapBuffer;
    freshMap(20, 15);
    SetScrollLimits(20 - 13, 15 - 8);
    ViewOrigin = {0, 0};
    EditMode = ModeVictory;

    ASSERT_TRUE(UseScaledScreen(2));
    BITMAP *editorScreen = gui_get_screen();
    ASSERT_NE(editorScreen, nullptr);
    EXPECT_EQ(editorScreen->w, 640);
    EXPECT_EQ(editorScreen->h, 480);
    EXPECT_EQ(ScreenScale(), 2);

    // Hex (3, 2): columns 45 pixels apart from x = 8, odd ones 25 lower.
    const int x = 8 + 3 * 45 + 10, y = 54 + 25 + 2 * 50 + 10;
    mouse_x = 2 * x + 1;
    mouse_y = 2 * y + 1;
    EXPECT_EQ(gui_mouse_x(), x);
    EXPECT_EQ(gui_mouse_y(), y);
    DIALOG &map = MainDialog[ObjMapWindow];
    map.proc(MSG_IDLE, &map, 0);
    EXPECT_EQ(HoverHex.column, 3);
    EXPECT_EQ(HoverHex.row, 2);
    mouse_b = 1;
    map.proc(MSG_CLICK, &map, 0);
    EXPECT_EQ(mapGrid.cells[3][2].isVictory, 1);
    EXPECT_EQ(countVictoryHexes(), 1);
    mouse_b = mouse_x = mouse_y = 0;
}
