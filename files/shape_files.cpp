// Shape files: the terrain tiles, unit icons and flags. Each image of a shape
// file is a 24-byte header and run-length coded 8-bit pixels; every image
// becomes a 60 x 50 memory bitmap in which colour 0 is transparent. Also the
// reader message shared by every reader of this folder.
#include "files/files.h"

#include <allegro.h>
#include <cstdarg>
#include <cstring>

#include "platform/platform.h"

char ReaderMessage[TextBufferSize];

BITMAP *TileBitmaps[MaxTiles];
int tileCount;
BITMAP *UnitIconBitmaps[MaxUnitIcons];
int unitIconCount;
BITMAP *FlagBitmaps[MaxFlags];
int flagCount;

// Image offsets of the file being read, shared by the three loaders.
static int32_t ShapeOffsets[MaxShapeOffsets];

void setReaderMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(ReaderMessage, sizeof ReaderMessage, format, args);
    va_end(args);
}

void printReaderMessage()
{
    fputs(ReaderMessage, stdout);
    fflush(stdout);
}

// Reads up to size bytes at position; the bytes not in the file are 0.
// Returns how many bytes came from the file.
static size_t readAt(FILE *file, int64_t position, uint8_t *out, size_t size)
{
    memset(out, 0, size);
    if (position < 0 || fseeko(file, off_t(position), SEEK_SET) != 0)
        return 0;
    return fread(out, 1, size, file);
}

static int32_t little32(const uint8_t *bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

bool readShapeHeader(FILE *file, int32_t imageOffset, ShapeHeader &header)
{
    uint8_t bytes[24];
    size_t got = readAt(file, imageOffset, bytes, sizeof bytes);
    for (int i = 0; i < 4; i++)
        header.unused[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    header.boxLeft = little32(bytes + 8);
    header.boxTop = little32(bytes + 12);
    header.boxRight = little32(bytes + 16);
    header.boxBottom = little32(bytes + 20);
    return got > 0;
}

// The pen of the decoder: where the next pixel goes and where lines start.
struct ShapePen {
    BITMAP *bitmap;
    int64_t row;
    int64_t column;
    int64_t lineStart;
};

static void drawPixel(ShapePen &pen, int colour)
{
    if (pen.row >= 0 && pen.row < ShapeHeight && pen.column >= 0 && pen.column < ShapeWidth)
        putpixel(pen.bitmap, int(pen.column), int(pen.row), colour);
    pen.column++;
}

static void endLine(ShapePen &pen)
{
    pen.row++;
    pen.column = pen.lineStart;
}

// In runs and literals colour 0 is drawn as 255, so only skipped pixels
// stay transparent.
static int opaque(int colour) { return colour == 0 ? 255 : colour; }

// Applies one code. A count or colour byte missing at the end of the file
// ends the line like the missing code byte would, and draws nothing more.
static void applyCode(ShapePen &pen, FILE *file)
{
    int code = getc(file);
    if (code == EOF || code == 0) {
        endLine(pen);
    } else if (code == 1) {
        int count = getc(file);
        if (count == EOF)
            endLine(pen);
        else
            pen.column += count;
    } else if (code % 2 == 0) {
        int colour = getc(file);
        if (colour == EOF) {
            endLine(pen);
            return;
        }
        for (int i = 0; i < code / 2; i++)
            drawPixel(pen, opaque(colour));
    } else {
        for (int i = 0; i < code / 2; i++) {
            int colour = getc(file);
            if (colour == EOF) {
                endLine(pen);
                return;
            }
            drawPixel(pen, opaque(colour));
        }
    }
}

enum { MaxImageCodes = 1 << 16 };

void decodeShape(BITMAP *bitmap, FILE *file, int32_t imageOffset, const ShapeHeader &header)
{
    // A negative offset points at no image: nothing to draw.
    if (!bitmap || imageOffset < 0 || fseeko(file, off_t(int64_t(imageOffset) + 24), SEEK_SET) != 0)
        return;
    ShapePen pen;
    pen.bitmap = bitmap;
    int64_t lastRow = header.boxBottom;
    pen.row = header.boxTop;
    if (header.boxTop < 0) {
        // The image moves down by the amount boxTop is above the bitmap.
        pen.row = 0;
        lastRow = int64_t(header.boxBottom) - header.boxTop;
    }
    pen.lineStart = header.boxLeft >= 0 ? header.boxLeft : 0;
    pen.column = pen.lineStart;
    // Past row 49 nothing more can be drawn, whatever boxBottom says. A 60 x
    // 50 image needs a few thousand code bytes at most; a damaged file that
    // pads one with codes that draw nothing is not followed past MaxImageCodes,
    // so a hostile file cannot stall start-up.
    int codes = 0;
    do
        applyCode(pen, file);
    while (pen.row <= lastRow && pen.row < ShapeHeight && ++codes < MaxImageCodes);
}

// What differs between the three shape files.
struct ShapeFileKind {
    const char *fileName;
    BITMAP **table;
    int *count;
    int limit;
    int openCode;
    int limitCode;
    int allocationCode;
    const char *openMessage;        // %s: the file name
    const char *limitMessage;       // %d: the limit
    const char *allocationMessage;  // %d: the image number
    bool skipNegativeLeft;          // unit icons stay transparent then
};

static int failShape(const char *format, ...) __attribute__((format(printf, 1, 2)));
static int failShape(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(ReaderMessage, sizeof ReaderMessage, format, args);
    va_end(args);
    allegro_exit();
    printReaderMessage();
    return 0;
}

// Offsets that cannot be read point at no image.
static void readShapeOffsets(FILE *file, int count)
{
    for (int i = 0; i < count; i++) {
        uint8_t bytes[4];
        size_t got = readAt(file, 8 + 8 * int64_t(i), bytes, sizeof bytes);
        ShapeOffsets[i] = got == sizeof bytes ? little32(bytes) : -1;
    }
}

static void clearShapeBitmap(BITMAP *bitmap)
{
    for (int row = 0; row < ShapeHeight; row++)
        for (int column = 0; column < ShapeWidth; column++)
            putpixel(bitmap, column, row, 0);
}

// A second load (tests do that) reuses the bitmaps made by the first.
static BITMAP *shapeBitmap(BITMAP **table, int index)
{
    if (!table[index])
        table[index] = create_bitmap_ex(8, ShapeWidth, ShapeHeight);
    return table[index];
}

static int loadShapeFile(const ShapeFileKind &kind)
{
    ReaderMessage[0] = '\0';
    GameFile shapes(kind.fileName);
    if (!shapes) {
        failShape(kind.openMessage, kind.fileName);
        return kind.openCode;
    }
    uint8_t bytes[4];
    readAt(shapes.file, 4, bytes, sizeof bytes);
    int32_t count = little32(bytes);
    if (count > kind.limit) {
        *kind.count = 0;
        failShape(kind.limitMessage, kind.limit);
        return kind.limitCode;
    }
    *kind.count = count > 0 ? count : 0;
    readShapeOffsets(shapes.file, *kind.count);
    for (int i = 0; i < *kind.count; i++) {
        BITMAP *bitmap = shapeBitmap(kind.table, i);
        if (!bitmap) {
            *kind.count = i;
            failShape(kind.allocationMessage, i);
            return kind.allocationCode;
        }
        clearShapeBitmap(bitmap);
        ShapeHeader header;
        readShapeHeader(shapes.file, ShapeOffsets[i], header);
        if (kind.skipNegativeLeft && header.boxLeft < 0)
            continue;
        decodeShape(bitmap, shapes.file, ShapeOffsets[i], header);
    }
    return 0;
}

int loadTiles()
{
    const ShapeFileKind kind = {"tacmap.shp", TileBitmaps, &tileCount, MaxTiles, 10, 11, 12,
                                "\nCould not open tile file %s.\n",
                                "Maximum icon limit (%d) is exceeded!!!\n",
                                "\nCould not allocate tile bitmap %d\n", false};
    return loadShapeFile(kind);
}

int loadUnitIcons()
{
    const ShapeFileKind kind = {"tacicons.shp", UnitIconBitmaps, &unitIconCount, MaxUnitIcons, 20, 21, 22,
                                "\nCould not open tile file %s.\n",
                                "Maximum unit icon limit (%d) is exceeded!!!\n",
                                "\nCould not allocate unit bitmap %d\n", true};
    return loadShapeFile(kind);
}

int loadFlags()
{
    const ShapeFileKind kind = {"flags.shp", FlagBitmaps, &flagCount, MaxFlags, 50, 51, 52,
                                "\nCould not open flag file %s.\n",
                                "Maximum icon limit (%d) is exceeded!!!\n",
                                "\nCould not allocate tile bitmap %d\n", false};
    return loadShapeFile(kind);
}
