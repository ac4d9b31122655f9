// thessedit-render: the PNG it writes, decoded back, is the map window's
// picture wherever the window looks (the same drawing code, the same
// colours), for both layers and with outlines; a single column has no lower
// odd column, so the picture is 50 H high.
#include <gtest/gtest.h>

#include <allegro.h>
#include <png.h>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/cli_support.h"
#include "tests/test_support.h"
#include "view/view.h"

namespace {

// Runs the built thessedit-render in a scratch folder, decodes its PNG to colour numbers and
// compares them with what DrawMap draws in this process from the same data files. A test writes
// the data, loads it with loadHere, runs the tool with some options, sets the matching globals and
// lets windowDifference look for the first differing pixel. MapLayer, EditMode and ZoomLevel
// outlive a test, so a test that changes one puts it back at its end.
struct Png {
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels;  // row by row
    int at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

bool readPng(const std::string &path, Png &png)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // libpng reports a decoding error by jumping back here, so this branch must release both
    // structures and the file itself.
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(reader, file);
    // The identity transform leaves the samples as stored: in an 8-bit palette picture each byte
    // is a colour number, which getpixel on the map buffer can be compared with directly.
    png_read_png(reader, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png.width = int(png_get_image_width(reader, info));
    png.height = int(png_get_image_height(reader, info));
    png.bitDepth = png_get_bit_depth(reader, info);
    png.colourType = png_get_color_type(reader, info);
    png_colorp colours = nullptr;
    int count = 0;
    // The palette and the rows belong to info, so both are copied before it is destroyed. Without
    // a palette in the file, colours stays null and count 0, and the copy is empty.
    png_get_PLTE(reader, info, &colours, &count);
    png.palette.assign(colours, colours + count);
    png_bytepp rows = png_get_rows(reader, info);
    for (int y = 0; y < png.height; y++)
        png.pixels.insert(png.pixels.end(), rows[y], rows[y] + png.width);
    png_destroy_read_struct(&reader, &info, nullptr);
    fclose(file);
    return true;
}

// Reads the data files of the current folder into this process, as the
// tools do, with the map window's bitmaps made.
int loadHere(const char *number)
{
    // Grid and units are emptied first, so nothing of an earlier test's map mixes with this one;
    // the bitmaps below are made once and kept for the whole process.
    clearGrid();
    unitTable = UnitTable{};
    int status = ReadDataFiles(number);
    if (!MapBuffer)
        MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    if (!HexHighlight)
        HexHighlight = MakeHexHighlight();
    return status;
}

// Empty when the map window at view shows exactly the picture's part at
// (45 left, 50 top) (the level's steps at a smaller level), and colour 149
// where the picture ends.
std::string windowDifference(const Png &png, ViewPosition view)
{
    ViewOrigin = view;
    DrawMap();
    for (int y = 0; y < MapBufferHeight; y++)
        for (int x = 0; x < MapBufferWidth; x++) {
            // The picture's pixel under the window's top left corner: at full size, view 10,5
            // gives 450,250, so window pixel 3,4 is compared with picture pixel 453,254.
            PixelPosition corner = ViewCornerInMap(ZoomLevel, view);
            int px = corner.x + x, py = corner.y + y;
            // Checking the right and bottom ends is enough because no view used here is negative.
            bool inside = px < png.width && py < png.height;
            int want = inside ? png.at(px, py) : MapBackgroundColour;
            int drawn = getpixel(MapBuffer, x, y);
            if (drawn != want)
                return "view " + std::to_string(view.left) + "," + std::to_string(view.top) + " at " +
                       std::to_string(x) + "," + std::to_string(y) + ": window " + std::to_string(drawn) +
                       ", picture " + std::to_string(want);
        }
    return "";
}

TEST(RenderTool, PictureIsTheMapWindowWhereverItLooks)
{
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ASSERT_EQ(loadHere("1"), 0);
    ASSERT_EQ(mapGrid.width, 40);
    ASSERT_EQ(mapGrid.height, 30);

    struct Run {
        const char *options;
        int layer, mode;
    };
    const Run runs[] = {
        {"", LayerGround, ModeNone},
        {"--air", LayerAir, ModeNone},
        {"--markers victory", LayerGround, ModeVictory},
        {"--markers deployment --air", LayerAir, ModeDeployment},
    };
    // The origin, inside, the last view the sliders reach, and a view whose
    // window runs past the picture's bottom.
    const ViewPosition views[] = {{0, 0}, {10, 5}, {26, 22}, {4, 27}};
    for (const Run &run : runs) {
        ToolRun render = runTool("thessedit-render", std::string("1 map.png ") + run.options);
        ASSERT_EQ(render.status, 0) << run.options;
        EXPECT_EQ(render.output, "");
        Png png;
        ASSERT_TRUE(readPng("map.png", png)) << run.options;
        // Columns step by 45 but a hex is 60 wide, hence 15 more after the last one; odd columns
        // sit half a row lower, hence the 25. That makes 1815 x 1525.
        EXPECT_EQ(png.width, 45 * 40 + 15);
        EXPECT_EQ(png.height, 50 * 30 + 25);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
        // These must match the tool's options before the window is drawn, or the two pictures
        // would differ for that reason alone.
        MapLayer = run.layer;
        EditMode = run.mode;
        for (ViewPosition view : views)
            EXPECT_EQ(windowDifference(png, view), "") << run.options;
    }
    EditMode = ModeNone;
    MapLayer = LayerGround;
}

TEST(RenderTool, ZoomedPictureIsTheMapWindowAtThatLevel)
{
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ASSERT_EQ(loadHere("1"), 0);
    // The smaller levels need this step after loading; the full-size tests do without it.
    ReduceMapPictures(EditorPalette);
    struct Run {
        const char *options;
        int level, layer, mode;
        int width, height;  // 40 x 30 hexes
    };
    // The sizes are not the full picture divided: half of 1815 x 1525 would be about 907 x 762,
    // but steps of 22 and 24 give 887 x 732. The extra height is again half a row: 12, 6 and 3.
    const Run runs[] = {
        {"--zoom 2", ZoomHalf, LayerGround, ModeNone, 22 * 40 + 7, 24 * 30 + 12},
        {"--zoom 4 --markers victory", ZoomQuarter, LayerGround, ModeVictory, 11 * 40 + 3, 12 * 30 + 6},
        {"--air --zoom 8", ZoomEighth, LayerAir, ModeNone, 6 * 40 + 2, 6 * 30 + 3},
    };
    const ViewPosition views[] = {{0, 0}, {10, 5}, {16, 13}};
    for (const Run &run : runs) {
        ToolRun render = runTool("thessedit-render", std::string("1 map.png ") + run.options);
        ASSERT_EQ(render.status, 0) << run.options;
        Png png;
        ASSERT_TRUE(readPng("map.png", png)) << run.options;
        EXPECT_EQ(png.width, run.width) << run.options;
        EXPECT_EQ(png.height, run.height) << run.options;
        // Set before windowDifference, which passes the level to ViewCornerInMap to find the
        // steps.
        ZoomLevel = run.level;
        MapLayer = run.layer;
        EditMode = run.mode;
        for (ViewPosition view : views)
            EXPECT_EQ(windowDifference(png, view), "") << run.options;
    }
    // A number between two accepted levels is refused with status 2, not rounded to a neighbour.
    EXPECT_EQ(runTool("thessedit-render", "1 map.png --zoom 3").status, 2);
    ZoomLevel = ZoomFull;
    EditMode = ModeNone;
    MapLayer = LayerGround;
}

TEST(RenderTool, PaletteIsTheScreensColours)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    ASSERT_EQ(runTool("thessedit-render", "3 map.png").status, 0);
    Png png;
    ASSERT_TRUE(readPng("map.png", png));
    // Must stop the test on failure, since the loop indexes all 256 entries.
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; i++) {
        const RGB &v = EditorPalette[i];
        // Allegro's palette holds 6-bit values; repeating the top two bits at the bottom stretches
        // them over the full 8-bit range: 0 stays 0, 32 becomes 130 and 63 becomes 255, where a
        // plain shift would end at 252.
        EXPECT_EQ(png.palette[i].red, v.r << 2 | v.r >> 4) << i;
        EXPECT_EQ(png.palette[i].green, v.g << 2 | v.g >> 4) << i;
        EXPECT_EQ(png.palette[i].blue, v.b << 2 | v.b >> 4) << i;
    }
}

TEST(RenderTool, NarrowMapsKeepTheirGeometry)
{
    struct Size {
        int columns, rows, width, height;
    };
    // Width is 45 x columns + 15 and height 50 x rows, plus 25 once there is a second column: 2 x
    // 3 gives 105 x 175.
    const Size sizes[] = {{1, 3, 60, 150}, {2, 3, 105, 175}, {3, 1, 150, 75}};
    for (const Size &size : sizes) {
        ScratchFolder folder;
        SmallDataSet data;
        data.map.resize(size.columns, size.rows);
        for (int i = 0; i < size.columns * size.rows; i++)
            data.map.tileIndex[size_t(i)] = int16_t(i % data.tiles);
        data.map.ownerCountry[0] = 5;
        // The data set's usual units and marked hexes lie partly outside maps this small, so they
        // are replaced by one unit and a victory hex at 0,0, which every size has.
        data.scenario.core = data.scenario.aux = data.scenario.allied = {};
        data.scenario.core.push_back(demo::Unit{});
        data.scenario.core[0].equipment = 2;
        data.scenario.victory = {{0, 0}};
        data.scenario.deployment = {};
        ASSERT_TRUE(data.write());
        ASSERT_EQ(runTool("thessedit-render", "3 map.png --markers victory").status, 0) << size.columns;
        Png png;
        ASSERT_TRUE(readPng("map.png", png));
        EXPECT_EQ(png.width, size.width) << size.columns;
        EXPECT_EQ(png.height, size.height) << size.columns;
        ASSERT_EQ(loadHere("3"), 0);
        // Matches --markers victory; layer and zoom are left at ground and full size, as the other
        // tests leave them.
        EditMode = ModeVictory;
        EXPECT_EQ(windowDifference(png, ViewPosition{0, 0}), "") << size.columns;
        EditMode = ModeNone;
    }
}

}  // namespace
