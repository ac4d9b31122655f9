// Shape files: the terrain tiles, unit icons and flags. Each image of a shape
// file is a 24-byte header and run-length coded 8-bit pixels; every image
// becomes a 60 x 50 memory bitmap in which colour 0 is transparent. Also the
// reader message shared by every reader of this folder.
#include "files/files.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

#include "platform/platform.h"

char ReaderMessage[TextBufferSize];
ReaderFailureNote ReaderFailure;
static FILE *ReaderStream;  // nullptr: standard output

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

void setReaderMessageStream(FILE *stream) { ReaderStream = stream; }

FILE *readerMessageStream() { return ReaderStream ? ReaderStream : stdout; }

void printReaderMessage()
{
    fputs(ReaderMessage, readerMessageStream());
    fflush(readerMessageStream());
}

void setReaderFailure(const char *file, const char *format, ...)
{
    snprintf(ReaderFailure.file, sizeof ReaderFailure.file, "%s", file);
    va_list args;
    va_start(args, format);
    vsnprintf(ReaderFailure.reason, sizeof ReaderFailure.reason, format, args);
    va_end(args);
}

void setOpenFailure(const char *file)
{
    // openGameFile says ENOENT when no spelling of the name exists.
    setReaderFailure(file, "%s", errno == ENOENT ? "no such file" : strerror(errno));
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

// The pen of the decoder. A line is decoded into the pen's own line of
// pixels and copied into the bitmap when it ends; pixels outside the 60
// columns are dropped, as putpixel would drop them. Literals and runs are
// written in blocks of LineSlack bytes, which may leave up to LineSlack - 1
// bytes of rubbish after the pixels meant: so line[lineStart, column) holds
// the line so far, line[column, column + LineSlack) may hold rubbish, and
// everything after it is 0. Whatever comes next at column (a skip, a run, a
// literal, the end of the line) first covers that rubbish.
enum { LineSlack = 16 };

struct ShapePen {
    BITMAP *bitmap;
    int64_t row;
    int64_t column;
    int64_t lineStart;
    // A block starts left of column 60 and ends less than LineSlack past it.
    uint8_t line[ShapeWidth + LineSlack];
};

// Whole lines are cleared and copied, fixed sizes costing least; left of
// lineStart the line stays 0, as the cleared bitmap is there.
static void startLine(ShapePen &pen)
{
    pen.column = pen.lineStart;
    memset(pen.line, 0, sizeof pen.line);
}

// Room left in the line from the pen on: 0 once it is past column 59.
static int64_t roomLeft(const ShapePen &pen) { return pen.column < ShapeWidth ? ShapeWidth - pen.column : 0; }

static void clearRubbish(ShapePen &pen)
{
    if (roomLeft(pen))
        memset(pen.line + pen.column, 0, LineSlack);
}

static void copyLineIntoBitmap(ShapePen &pen)
{
    if (pen.row >= 0 && pen.row < ShapeHeight)
        memcpy(pen.bitmap->line[pen.row], pen.line, ShapeWidth);
}

static void endLine(ShapePen &pen)
{
    clearRubbish(pen);
    copyLineIntoBitmap(pen);
    pen.row++;
    startLine(pen);
}

static void skip(ShapePen &pen, int count)
{
    clearRubbish(pen);
    pen.column += count;
}

// In runs and literals colour 0 is drawn as 255, so only skipped pixels
// stay transparent.
static uint8_t opaque(uint8_t colour) { return colour ? colour : 255; }

// Eight colours at once: the bytes that are 0 become 255 (the high bit of
// zeros ends up set exactly in the bytes that were 0).
static void storeOpaque8(uint8_t *pixels, const uint8_t *colours)
{
    const uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
    uint64_t v;
    memcpy(&v, colours, 8);
    uint64_t zeros = ~(((v & low7) + low7) | v | low7);
    v |= (zeros >> 7) * 0xff;
    memcpy(pixels, &v, 8);
}

// A run of count pixels of one colour, in blocks.
static void drawRun(ShapePen &pen, int count, uint8_t colour)
{
    if (int64_t room = roomLeft(pen)) {
        uint64_t block = colour * 0x0101010101010101ull;
        uint8_t *pixels = pen.line + pen.column;
        for (int64_t i = 0; i < std::min<int64_t>(count, room); i += LineSlack) {
            memcpy(pixels + i, &block, 8);
            memcpy(pixels + i + 8, &block, 8);
        }
    }
    pen.column += count;
}

// A literal of count colours, all in memory and followed by at least
// LineSlack - 1 more bytes in memory, in blocks.
static void drawLiteralInBlocks(ShapePen &pen, const uint8_t *colours, int count)
{
    if (int64_t room = roomLeft(pen)) {
        uint8_t *pixels = pen.line + pen.column;
        for (int64_t i = 0; i < std::min<int64_t>(count, room); i += LineSlack) {
            storeOpaque8(pixels + i, colours + i);
            storeOpaque8(pixels + i + 8, colours + i + 8);
        }
    }
    pen.column += count;
}

// A literal whose colours are the last bytes in memory: pixel by pixel.
static void drawLiteralExactly(ShapePen &pen, const uint8_t *colours, int count)
{
    int64_t visible = std::min<int64_t>(count, roomLeft(pen));
    for (int64_t i = 0; i < visible; i++)
        pen.line[pen.column + i] = opaque(colours[i]);
    pen.column += count;
}

static void drawPixel(ShapePen &pen, uint8_t colour)
{
    if (roomLeft(pen))
        pen.line[pen.column] = opaque(colour);
    pen.column++;
}

// A code takes at most 1 + 127 bytes; with LineSlack more behind it in the
// window it can be applied straight from there.
enum { InWindowCodeBytes = 1 + 127 + LineSlack };

// Applies the code whose bytes lie at code; returns how many bytes it took.
static int applyCodeInWindow(ShapePen &pen, const uint8_t *code)
{
    int byte = code[0];
    if (byte == 0) {
        endLine(pen);
        return 1;
    }
    if (byte == 1) {
        skip(pen, code[1]);
        return 2;
    }
    if (byte % 2 == 0) {
        drawRun(pen, byte / 2, opaque(code[1]));
        return 2;
    }
    drawLiteralInBlocks(pen, code + 1, byte / 2);
    return 1 + byte / 2;
}

// The same near the window's edge and the end of the file, a byte at a time;
// returns the position of the next code. A count or colour byte missing at
// the end of the file ends the line like the missing code byte would, and
// draws nothing more.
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
            skip(pen, count);
    } else if (code % 2 == 0) {
        int colour = bytes.at(position++);
        if (colour < 0)
            endLine(pen);
        else
            drawRun(pen, code / 2, opaque(uint8_t(colour)));
    } else if (const uint8_t *colours = bytes.span(position, size_t(code / 2))) {
        drawLiteralExactly(pen, colours, code / 2);
        position += code / 2;
    } else {
        // The literal runs past the end of the file.
        for (int i = 0; i < code / 2; i++) {
            int colour = bytes.at(position++);
            if (colour < 0) {
                endLine(pen);
                break;
            }
            drawPixel(pen, uint8_t(colour));
        }
    }
    return position;
}

enum { MaxImageCodes = 1 << 16 };

void decodeShape(BITMAP *bitmap, ShapeFileBytes &bytes, int32_t imageOffset, const ShapeHeader &header)
{
    // A negative offset points at no image: nothing to draw. Lines are
    // copied straight into the lines of a 60 x 50 8-bit memory bitmap.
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
    // Lines that start right of the bitmap, or rows below it, draw nothing.
    if (pen.lineStart >= ShapeWidth || pen.row >= ShapeHeight)
        return;
    startLine(pen);
    // Past row 49 nothing more can be drawn, whatever boxBottom says. A 60 x
    // 50 image needs a few thousand code bytes at most; a damaged file that
    // pads one with codes that draw nothing is not followed past MaxImageCodes,
    // so a hostile file cannot stall start-up.
    int64_t position = int64_t(imageOffset) + 24;
    int codes = 0;
    do {
        if (const uint8_t *code = bytes.inWindow(position, InWindowCodeBytes))
            position += applyCodeInWindow(pen, code);
        else
            position = applyCode(pen, bytes, position);
    } while (pen.row <= lastRow && pen.row < ShapeHeight && ++codes < MaxImageCodes);
    // A line not ended by a code (cut short by the code limit, or the one
    // line of a box whose bottom lies above its top) is drawn as far as it
    // came; after an ended line this copies zeros onto the cleared bitmap.
    clearRubbish(pen);
    copyLineIntoBitmap(pen);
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

static int failShape(const char *format, ...) PRINTF_LIKE(1, 2);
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
        setOpenFailure(kind.fileName);
        failShape(kind.openMessage, kind.fileName);
        return kind.openCode;
    }
    ShapeFileBytes bytes(shapes.file);
    uint8_t raw[4];
    readAt(bytes, 4, raw, sizeof raw);
    int32_t count = little32(raw);
    if (count > kind.limit) {
        *kind.count = 0;
        setReaderFailure(kind.fileName, "%d shapes, more than %d", int(count), kind.limit);
        failShape(kind.limitMessage, kind.limit);
        return kind.limitCode;
    }
    *kind.count = count > 0 ? count : 0;
    readShapeOffsets(bytes, *kind.count);
    for (int i = 0; i < *kind.count; i++) {
        BITMAP *bitmap = shapeBitmap(kind.table, i);
        if (!bitmap) {
            *kind.count = i;
            setReaderFailure(kind.fileName, "no memory for shape %d", i);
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
