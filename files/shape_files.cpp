// Shape files: the terrain tiles, unit icons and flags. Each image of a shape
// file is a 24-byte header and run-length coded 8-bit pixels; every image
// becomes a 60 x 50 memory bitmap in which colour 0 is transparent. Also the
// reader message shared by every reader of this folder.
#include "files/files.h"

#include <algorithm>
#include <allegro.h>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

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

// ---- the file in memory ----------------------------------------------------

enum { ShapeWindowSize = 1 << 20 };

// The bytes of the shape file being read. A file that fits the window (every
// real shape file does, with room to spare) is read once, whole; a larger one
// is read a window at a time around the byte asked for.
static uint8_t ShapeWindow[ShapeWindowSize];

ShapeFileBytes::ShapeFileBytes(FILE *file) : file(file), window(ShapeWindow), start(0), length(0), end(INT64_MAX)
{
    struct stat info;
    if (file && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode))
        end = info.st_size;
    fill(0);
}

void ShapeFileBytes::fill(int64_t position)
{
    start = position;
    length = 0;
    if (!file || fseeko(file, off_t(position), SEEK_SET) != 0)
        return;
    length = fread(ShapeWindow, 1, sizeof ShapeWindow, file);
    // A file that ends sooner than its size said (or shrank) ends there.
    if (length < sizeof ShapeWindow && position + int64_t(length) < end)
        end = position + int64_t(length);
}

const uint8_t *ShapeFileBytes::span(int64_t position, size_t count)
{
    int64_t offset = position - start;
    if (offset >= 0 && offset + int64_t(count) <= int64_t(length))
        return window + offset;
    if (refill(position) < 0 || position + int64_t(count) > start + int64_t(length))
        return nullptr;
    return window + (position - start);
}

int ShapeFileBytes::refill(int64_t position)
{
    if (position < 0 || position >= end)
        return -1;
    fill(position);
    return position < start + int64_t(length) ? ShapeWindow[position - start] : -1;
}

static int32_t little32(const uint8_t *bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

// Reads size bytes at position; the bytes not in the file are 0. Returns how
// many bytes came from the file.
static size_t readAt(ShapeFileBytes &bytes, int64_t position, uint8_t *out, size_t size)
{
    if (const uint8_t *inFile = position < 0 ? nullptr : bytes.span(position, size)) {
        memcpy(out, inFile, size);
        return size;
    }
    size_t got = 0;
    for (size_t i = 0; i < size; i++) {
        int byte = position < 0 ? -1 : bytes.at(position + int64_t(i));
        out[i] = byte < 0 ? 0 : uint8_t(byte);
        got += byte >= 0;
    }
    return got;
}

bool readShapeHeader(ShapeFileBytes &bytes, int32_t imageOffset, ShapeHeader &header)
{
    uint8_t raw[24];
    size_t got = readAt(bytes, imageOffset, raw, sizeof raw);
    for (int i = 0; i < 4; i++)
        header.unused[i] = int16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    header.boxLeft = little32(raw + 8);
    header.boxTop = little32(raw + 12);
    header.boxRight = little32(raw + 16);
    header.boxBottom = little32(raw + 20);
    return got > 0;
}

// ---- decoding ----------------------------------------------------------------

// The pen of the decoder: where the next pixel goes and where lines start.
// Pixels go straight into the 8-bit bitmap's lines; those outside the 60 x 50
// bitmap are dropped, as putpixel would drop them.
struct ShapePen {
    BITMAP *bitmap;
    int64_t row;
    int64_t column;
    int64_t lineStart;
};

static bool penInside(const ShapePen &pen)
{
    return pen.row >= 0 && pen.row < ShapeHeight && pen.column >= 0 && pen.column < ShapeWidth;
}

static void drawPixel(ShapePen &pen, int colour)
{
    if (penInside(pen))
        pen.bitmap->line[pen.row][pen.column] = uint8_t(colour);
    pen.column++;
}

// The columns of a span of count pixels from the pen that lie inside the
// bitmap, as first up to (not including) last; false when none does.
static bool visibleColumns(const ShapePen &pen, int count, int64_t &first, int64_t &last)
{
    if (pen.row < 0 || pen.row >= ShapeHeight)
        return false;
    first = std::max<int64_t>(pen.column, 0);
    last = std::min<int64_t>(pen.column + count, ShapeWidth);
    return first < last;
}

// A run of count pixels of one colour: the part inside the bitmap at once.
static void drawRun(ShapePen &pen, int count, int colour)
{
    int64_t first, last;
    if (visibleColumns(pen, count, first, last))
        memset(pen.bitmap->line[pen.row] + first, colour, size_t(last - first));
    pen.column += count;
}

static void endLine(ShapePen &pen)
{
    pen.row++;
    pen.column = pen.lineStart;
}

// In runs and literals colour 0 is drawn as 255, so only skipped pixels
// stay transparent.
static uint8_t opaque(uint8_t colour) { return colour ? colour : 255; }

// A literal whose colour bytes all lie in memory: only the part inside the
// bitmap is looked at.
static void drawLiteral(ShapePen &pen, const uint8_t *colours, int count)
{
    int64_t first, last;
    if (visibleColumns(pen, count, first, last)) {
        uint8_t *pixels = pen.bitmap->line[pen.row] + first;
        const uint8_t *from = colours + (first - pen.column);
        for (int64_t i = 0; i < last - first; i++)
            pixels[i] = opaque(from[i]);
    }
    pen.column += count;
}

// Applies the code at position and returns the position of the next one. A
// count or colour byte missing at the end of the file ends the line like
// the missing code byte would, and draws nothing more.
static int64_t applyCode(ShapePen &pen, ShapeFileBytes &bytes, int64_t position)
{
    int code = bytes.at(position++);
    if (code <= 0) {
        endLine(pen);
    } else if (code == 1) {
        int count = bytes.at(position++);
        if (count < 0)
            endLine(pen);
        else
            pen.column += count;
    } else if (code % 2 == 0) {
        int colour = bytes.at(position++);
        if (colour < 0)
            endLine(pen);
        else
            drawRun(pen, code / 2, opaque(uint8_t(colour)));
    } else if (const uint8_t *colours = bytes.span(position, size_t(code / 2))) {
        drawLiteral(pen, colours, code / 2);
        position += code / 2;
    } else {
        // The literal runs past the end of the file.
        for (int i = 0; i < code / 2; i++) {
            int colour = bytes.at(position++);
            if (colour < 0) {
                endLine(pen);
                break;
            }
            drawPixel(pen, opaque(uint8_t(colour)));
        }
    }
    return position;
}

enum { MaxImageCodes = 1 << 16 };

void decodeShape(BITMAP *bitmap, ShapeFileBytes &bytes, int32_t imageOffset, const ShapeHeader &header)
{
    // A negative offset points at no image: nothing to draw. Pixels are
    // written straight into the lines of a 60 x 50 8-bit memory bitmap.
    if (!bitmap || imageOffset < 0 || !is_memory_bitmap(bitmap) || bitmap_color_depth(bitmap) != 8 ||
        bitmap->w < ShapeWidth || bitmap->h < ShapeHeight)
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
    // Lines that start right of the bitmap, or rows below it, draw nothing.
    if (pen.lineStart >= ShapeWidth || pen.row >= ShapeHeight)
        return;
    // Past row 49 nothing more can be drawn, whatever boxBottom says. A 60 x
    // 50 image needs a few thousand code bytes at most; a damaged file that
    // pads one with codes that draw nothing is not followed past MaxImageCodes,
    // so a hostile file cannot stall start-up.
    int64_t position = int64_t(imageOffset) + 24;
    int codes = 0;
    do
        position = applyCode(pen, bytes, position);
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
static void readShapeOffsets(ShapeFileBytes &bytes, int count)
{
    for (int i = 0; i < count; i++) {
        uint8_t raw[4];
        size_t got = readAt(bytes, 8 + 8 * int64_t(i), raw, sizeof raw);
        ShapeOffsets[i] = got == sizeof raw ? little32(raw) : -1;
    }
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
    ShapeFileBytes bytes(shapes.file);
    uint8_t raw[4];
    readAt(bytes, 4, raw, sizeof raw);
    int32_t count = little32(raw);
    if (count > kind.limit) {
        *kind.count = 0;
        failShape(kind.limitMessage, kind.limit);
        return kind.limitCode;
    }
    *kind.count = count > 0 ? count : 0;
    readShapeOffsets(bytes, *kind.count);
    for (int i = 0; i < *kind.count; i++) {
        BITMAP *bitmap = shapeBitmap(kind.table, i);
        if (!bitmap) {
            *kind.count = i;
            failShape(kind.allocationMessage, i);
            return kind.allocationCode;
        }
        clear_bitmap(bitmap);
        ShapeHeader header;
        readShapeHeader(bytes, ShapeOffsets[i], header);
        if (kind.skipNegativeLeft && header.boxLeft < 0)
            continue;
        decodeShape(bitmap, bytes, ShapeOffsets[i], header);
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
