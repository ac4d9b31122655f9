// The shape file readers: the run-length codes, the box rules, the stop rule,
// clipping, end of file, hostile boxes and offsets, the three limits and the
// failure codes and messages.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "tests/test_support.h"

namespace {

// A failing loader calls allegro_exit; the next test needs the library back.
void libraryBack()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
}

demo::ShapeImage image(int left, int top, int bottom, std::vector<uint8_t> codes)
{
    demo::ShapeImage result;
    result.boxLeft = left;
    result.boxTop = top;
    result.boxBottom = bottom;
    result.codes = std::move(codes);
    return result;
}

// Every pixel of a bitmap, row by row, as a text of one character per pixel:
// '.' for 0, '#' for 255, else the colour's last digit.
std::vector<std::string> picture(BITMAP *bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < ShapeHeight; y++) {
        std::string row;
        for (int x = 0; x < ShapeWidth; x++) {
            int c = getpixel(bitmap, x, y);
            row += c == 0 ? '.' : c == 255 ? '#' : char('0' + c % 10);
        }
        rows.push_back(row);
    }
    return rows;
}

int opaqueRows(BITMAP *bitmap, int &first, int &last)
{
    first = -1;
    last = -1;
    int count = 0;
    for (int y = 0; y < ShapeHeight; y++)
        for (int x = 0; x < ShapeWidth; x++)
            if (getpixel(bitmap, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                count++;
                break;
            }
    return count;
}

class ShapeFiles : public ::testing::Test {
protected:
    void SetUp() override { libraryBack(); }
    ScratchFolder folder;

    int loadOne(const demo::ShapeImage &shape)
    {
        writeBytes("tacmap.shp", demo::shapeFileBytes({shape}));
        return loadTiles();
    }
};

TEST_F(ShapeFiles, DecodesTheWorkedExampleAndStopsAfterTheLastRow)
{
    // After the final end of line a run on row 1 must not be drawn.
    ASSERT_EQ(loadOne(image(2, 0, 0, {4, 7, 1, 3, 5, 0, 9, 0, 8, 6})), 0);
    ASSERT_EQ(tileCount, 1);
    std::vector<std::string> rows = picture(TileBitmaps[0]);
    EXPECT_EQ(rows[0], std::string("..77...#9") + std::string(51, '.'));
    for (int y = 1; y < ShapeHeight; y++)
        EXPECT_EQ(rows[y], std::string(60, '.')) << y;
}

struct DecodeCase {
    const char *what;
    int left, top, bottom;
    std::vector<uint8_t> codes;
    std::vector<std::pair<int, int>> opaque;  // (x, y) expected non-zero
    std::vector<std::pair<int, int>> clear;   // (x, y) expected zero
};

TEST_F(ShapeFiles, CodesBoxesAndEndOfFile)
{
    const std::vector<DecodeCase> cases = {
        {"run colour 0 is 255", 0, 0, 0, {6, 0, 0}, {{0, 0}, {2, 0}}, {{3, 0}}},
        {"literal colour 0 is 255", 0, 0, 0, {5, 0, 4, 0}, {{0, 0}, {1, 0}}, {{2, 0}}},
        {"skip of 255", 0, 0, 0, {1, 255, 2, 3, 0}, {}, {{0, 0}, {59, 0}}},
        {"end of line returns to boxLeft", 5, 0, 1, {2, 1, 0, 2, 2, 0}, {{5, 0}, {5, 1}}, {{6, 1}, {4, 1}}},
        {"first code applied although top > bottom", 0, 7, 2, {2, 3, 0, 2, 3}, {{0, 7}}, {{0, 8}}},
        {"end of file ends every line", 0, 0, 3, {2, 3}, {{0, 0}}, {{0, 1}, {0, 3}}},
        {"count byte past end of file", 0, 0, 1, {2, 3, 0, 1}, {{0, 0}}, {{0, 1}}},
        {"run colour past end of file draws nothing", 0, 0, 0, {8}, {}, {{0, 0}, {3, 0}}},
        {"literal cut by end of file keeps what it read", 0, 0, 0, {7, 4, 4}, {{0, 0}, {1, 0}}, {{2, 0}}},
        {"lines longer than 60 are cut", 50, 0, 1, {254, 3, 0, 2, 3}, {{59, 0}, {50, 1}}, {{51, 1}}},
        {"rows from 50 on are dropped", 0, 49, 60, {2, 3, 0, 2, 3, 0}, {{0, 49}}, {}},
        {"negative boxLeft draws tiles from column 0", -9, 0, 0, {2, 3}, {{0, 0}}, {{1, 0}}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadOne(image(c.left, c.top, c.bottom, c.codes)), 0);
        for (auto [x, y] : c.opaque)
            EXPECT_NE(getpixel(TileBitmaps[0], x, y), 0) << x << "," << y;
        for (auto [x, y] : c.clear)
            EXPECT_EQ(getpixel(TileBitmaps[0], x, y), 0) << x << "," << y;
    }
    // Colour 0 in a run is 255 exactly, not some other opaque colour.
    ASSERT_EQ(loadOne(image(0, 0, 0, {2, 0})), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 255);
}

TEST_F(ShapeFiles, NegativeBoxTopMovesTheImageDownKeepingItsHeight)
{
    // 20 lines of one pixel each; boxTop -3, boxBottom 10 draws rows 0 to 13.
    std::vector<uint8_t> codes;
    for (int i = 0; i < 20; i++)
        codes.insert(codes.end(), {2, 5, 0});
    ASSERT_EQ(loadOne(image(0, -3, 10, codes)), 0);
    int first, last;
    EXPECT_EQ(opaqueRows(TileBitmaps[0], first, last), 14);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 13);
}

TEST_F(ShapeFiles, HostileBoxesAndOffsetsFinishQuicklyAndDrawOnlyInside)
{
    // Without the row-49 stop these would run billions of end-of-line codes.
    ASSERT_EQ(loadOne(image(INT_MAX, 0, INT_MAX, {2, 3})), 0);
    int first, last;
    EXPECT_EQ(opaqueRows(TileBitmaps[0], first, last), 0);
    ASSERT_EQ(loadOne(image(0, INT_MIN, INT_MAX, {2, 3})), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 3);
    ASSERT_EQ(loadOne(image(0, INT_MAX, INT_MIN, {2, 3})), 0);
    EXPECT_EQ(opaqueRows(TileBitmaps[0], first, last), 0);

    // Image offsets that are negative or past the end read as empty images.
    std::vector<uint8_t> bytes = demo::shapeFileBytes({image(0, 0, 0, {2, 3}), image(0, 0, 0, {2, 3})});
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xff;  // image 0 at -1
    bytes[16] = bytes[17] = bytes[18] = 0xff;            // image 1 far past the end
    bytes[19] = 0x7f;
    writeBytes("tacmap.shp", bytes);
    ASSERT_EQ(loadTiles(), 0);
    EXPECT_EQ(opaqueRows(TileBitmaps[0], first, last), 0);
    EXPECT_EQ(opaqueRows(TileBitmaps[1], first, last), 0);
}

TEST_F(ShapeFiles, PaddingThatDrawsNothingIsNotFollowedForever)
{
    // Skips of 0 pixels draw nothing and never end the line; a valid image
    // needs a few thousand code bytes at most. A run just after some padding
    // still draws; one behind a megabyte of padding is not reached.
    std::vector<uint8_t> shortPadding;
    for (int i = 0; i < 1000; i++)
        shortPadding.insert(shortPadding.end(), {1, 0});
    shortPadding.insert(shortPadding.end(), {2, 3});
    ASSERT_EQ(loadOne(image(0, 0, 0, shortPadding)), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 3);

    // What the line drew before the padding stays.
    std::vector<uint8_t> longPadding = {2, 7};
    for (int i = 0; i < 500000; i++)
        longPadding.insert(longPadding.end(), {1, 0});
    longPadding.insert(longPadding.end(), {2, 3});
    ASSERT_EQ(loadOne(image(0, 0, 0, longPadding)), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 7);
    EXPECT_EQ(getpixel(TileBitmaps[0], 1, 0), 0);
}

TEST_F(ShapeFiles, AFileOfSeveralMegabytesReadsLikeACompactOne)
{
    // The reader holds a large window of the file at a time; images far
    // apart, one whose codes cross a megabyte boundary, and one read after
    // them from near the start must come out as from a compact file.
    std::vector<demo::ShapeImage> images;
    for (int i = 0; i < 3; i++) {
        demo::Picture p;
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 60; x++)
                p.pixels[y][x] = uint8_t((x * (i + 3) + y) % 13 == 0 ? 0 : (x + y * i) % 200 + 1);
        images.push_back(demo::encodePicture(p));
    }
    writeBytes("flags.shp", demo::shapeFileBytes(images));
    ASSERT_EQ(loadFlags(), 0);
    std::vector<std::vector<std::string>> compact;
    for (int i = 0; i < 3; i++)
        compact.push_back(picture(FlagBitmaps[i]));

    std::vector<uint8_t> large(3 << 20, 0);
    const int32_t offsets[3] = {(1 << 20) - 1000, (2 << 20) + 77, 40};
    for (int i = 0; i < 3; i++) {
        std::vector<uint8_t> one = demo::shapeFileBytes({images[i]});
        size_t data = one[8] | one[9] << 8;  // the image's offset in its own file
        std::copy(one.begin() + long(data), one.end(), large.begin() + offsets[i]);
        for (int b = 0; b < 4; b++)
            large[8 + 8 * i + b] = uint8_t(uint32_t(offsets[i]) >> (8 * b));
    }
    large[4] = 3;
    writeBytes("flags.shp", large);
    ASSERT_EQ(loadFlags(), 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(picture(FlagBitmaps[i]), compact[i]) << "image " << i;
}

TEST_F(ShapeFiles, ACountBeyondTheFileLoadsEmptyImages)
{
    std::vector<uint8_t> bytes = demo::shapeFileBytes({image(0, 0, 0, {2, 3})});
    bytes[4] = 40;  // 40 images promised, one offset present
    writeBytes("tacmap.shp", bytes);
    ASSERT_EQ(loadTiles(), 0);
    EXPECT_EQ(tileCount, 40);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 3);
    int first, last;
    EXPECT_EQ(opaqueRows(TileBitmaps[39], first, last), 0);
    // A negative count loads nothing.
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xff;
    writeBytes("tacmap.shp", bytes);
    ASSERT_EQ(loadTiles(), 0);
    EXPECT_EQ(tileCount, 0);
}

TEST_F(ShapeFiles, NegativeBoxLeftLeavesUnitIconsTransparentButNotFlags)
{
    std::vector<uint8_t> bytes = demo::shapeFileBytes({image(-1, 0, 0, {2, 3}), image(1, 0, 0, {2, 4})});
    writeBytes("tacicons.shp", bytes);
    writeBytes("flags.shp", bytes);
    ASSERT_EQ(loadUnitIcons(), 0);
    ASSERT_EQ(loadFlags(), 0);
    int first, last;
    EXPECT_EQ(opaqueRows(UnitIconBitmaps[0], first, last), 0);
    EXPECT_EQ(getpixel(UnitIconBitmaps[1], 1, 0), 4);
    EXPECT_EQ(getpixel(FlagBitmaps[0], 0, 0), 3);
}

TEST_F(ShapeFiles, AReloadClearsTheOldPicture)
{
    ASSERT_EQ(loadOne(image(0, 0, 0, {2, 3})), 0);
    ASSERT_EQ(loadOne(image(5, 0, 0, {2, 4})), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 5, 0), 4);
}

struct LimitCase {
    const char *file;
    int (*load)();
    int *count;
    int limit;
    int limitCode;
    const char *message;
};

TEST_F(ShapeFiles, LimitsLoadExactlyAndRefuseOneMore)
{
    const LimitCase cases[] = {
        {"tacmap.shp", loadTiles, &tileCount, 256, 11, "Maximum icon limit (256) is exceeded!!!\n"},
        {"tacicons.shp", loadUnitIcons, &unitIconCount, 300, 21, "Maximum unit icon limit (300) is exceeded!!!\n"},
        {"flags.shp", loadFlags, &flagCount, 256, 51, "Maximum icon limit (256) is exceeded!!!\n"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<demo::ShapeImage> images(c.limit, image(0, 0, 0, {2, 7}));
        images.back() = image(3, 0, 0, {2, 9});
        writeBytes(c.file, demo::shapeFileBytes(images));
        ASSERT_EQ(c.load(), 0);
        EXPECT_EQ(*c.count, c.limit);
        EXPECT_STREQ(ReaderMessage, "");
        images.push_back(image(0, 0, 0, {2, 7}));
        writeBytes(c.file, demo::shapeFileBytes(images));
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.load(), c.limitCode);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_STREQ(ReaderMessage, c.message);
        EXPECT_LE(*c.count, c.limit);
        libraryBack();
    }
    std::vector<demo::ShapeImage> images(300, image(0, 0, 0, {2, 7}));
    images.back() = image(3, 0, 0, {2, 9});
    writeBytes("tacicons.shp", demo::shapeFileBytes(images));
    ASSERT_EQ(loadUnitIcons(), 0);
    EXPECT_EQ(getpixel(UnitIconBitmaps[299], 3, 0), 9);
}

TEST_F(ShapeFiles, MissingFilesPrintTheirMessagesAndCodes)
{
    const struct {
        int (*load)();
        int code;
        const char *message;
    } cases[] = {
        {loadTiles, 10, "\nCould not open tile file tacmap.shp.\n"},
        {loadUnitIcons, 20, "\nCould not open tile file tacicons.shp.\n"},
        {loadFlags, 50, "\nCould not open flag file flags.shp.\n"},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.load(), c.code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_STREQ(ReaderMessage, c.message);
        libraryBack();
    }
}

TEST_F(ShapeFiles, NamesMatchWithoutRegardToCase)
{
    writeBytes("TACMAP.SHP", demo::shapeFileBytes({image(0, 0, 0, {2, 3})}));
    ASSERT_EQ(loadTiles(), 0);
    EXPECT_EQ(getpixel(TileBitmaps[0], 0, 0), 3);
}

TEST_F(ShapeFiles, EncodedPicturesRoundTrip)
{
    demo::Picture p;
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++)
            p.pixels[y][x] = uint8_t((x * 7 + y * 3) % 11 == 0 ? 0 : (x / 4 + y) % 200 + 1);
    ASSERT_EQ(loadOne(demo::encodePicture(p)), 0);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++)
            ASSERT_EQ(getpixel(TileBitmaps[0], x, y), p.pixels[y][x]) << x << "," << y;
}

}  // namespace
