// The tile, icon and flag pictures of the smaller zoom levels, reduced from
// the full-size ones once the shape files are read: a box filter over the
// full-size pixels each reduced pixel stands for, to the nearest colour of
// the palette, cut to the pixels the hex owns so that what one hex shows
// never covers another.
#include "view/view.h"

#include <algorithm>
#include <allegro.h>
#include <cstring>

#include "files/files.h"

namespace {

struct PictureTables {
    BITMAP *tiles[MaxTiles];
    BITMAP *icons[MaxUnitIcons];
    BITMAP *flags[MaxFlags];
};
PictureTables Reduced[ZoomLevels];

// Each colour darkened, for the grid of the smallest levels; every colour
// its own until the pictures are reduced.
uint8_t shadeOf[PAL_SIZE];
bool shadesMade = false;

// The nearest entry of each colour asked for so far, by its 6-bit
// components; 0 (transparent, never an answer) where none was asked.
uint8_t nearestOf[64][64][64];
const RGB *nearestPalette = nullptr;

// The palette's entries (not 0) in the order of their green, and where
// those of each green begin: a search walks out from the colour's green
// and stops where green alone is farther than the best found.
struct PaletteByGreen {
    int count;
    uint8_t index[PAL_SIZE];
    uint8_t r[PAL_SIZE], g[PAL_SIZE], b[PAL_SIZE];
    int firstOfGreen[65];
};
PaletteByGreen byGreen;

int component(int value) { return value < 0 ? 0 : value > 63 ? 63 : value; }

// Green counts most and blue least, as the eye sees differences.
enum { RedWeight = 3, GreenWeight = 4, BlueWeight = 2 };

void sortByGreen(const RGB *palette)
{
    byGreen.count = 0;
    for (int green = 0; green < 64; green++) {
        byGreen.firstOfGreen[green] = byGreen.count;
        for (int i = 1; i < PAL_SIZE; i++) {
            if (component(palette[i].g) != green)
                continue;
            int n = byGreen.count++;
            byGreen.index[n] = uint8_t(i);
            byGreen.r[n] = uint8_t(component(palette[i].r));
            byGreen.g[n] = uint8_t(green);
            byGreen.b[n] = uint8_t(component(palette[i].b));
        }
    }
    byGreen.firstOfGreen[64] = byGreen.count;
}

// The lowest index among the nearest entries.
int nearestEntry(int r, int g, int b)
{
    int best = -1, bestDistance = 0;
    auto consider = [&](int n) {
        int dr = byGreen.r[n] - r, dg = byGreen.g[n] - g, db = byGreen.b[n] - b;
        int distance = RedWeight * dr * dr + GreenWeight * dg * dg + BlueWeight * db * db;
        if (best < 0 || distance < bestDistance || (distance == bestDistance && byGreen.index[n] < best)) {
            best = byGreen.index[n];
            bestDistance = distance;
        }
    };
    auto tooFar = [&](int n) {
        int dg = byGreen.g[n] - g;
        return best >= 0 && GreenWeight * dg * dg > bestDistance;
    };
    int start = byGreen.firstOfGreen[g];
    for (int n = start; n < byGreen.count && !tooFar(n); n++)
        consider(n);
    for (int n = start - 1; n >= 0 && !tooFar(n); n--)
        consider(n);
    return best;
}

// Which full-size pixels a reduced one stands for: the same scaling as
// the hexes' own, columns 45 and rows 50 to the level's steps. Worked out
// once for each level's columns and rows of pixels.
struct SourceBox {
    int x0, x1, y0, y1;  // x0 <= x < x1, y0 <= y < y1
};
enum { MostReducedWidth = 64, MostReducedHeight = 64 };
struct SourceSpans {
    bool made;
    uint8_t x0[MostReducedWidth], x1[MostReducedWidth];
    uint8_t y0[MostReducedHeight], y1[MostReducedHeight];
};
SourceSpans spansOf[ZoomLevels];

const SourceSpans &sourceSpans(int level)
{
    SourceSpans &spans = spansOf[level];
    if (spans.made)
        return spans;
    const ZoomGeometry &g = ZoomGeometryOf(level);
    for (int x = 0; x < MostReducedWidth; x++) {
        spans.x0[x] = uint8_t(std::min(x * HexColumnStep / g.columnStep, 255));
        spans.x1[x] = uint8_t(std::min((x + 1) * HexColumnStep / g.columnStep, 255));
    }
    for (int y = 0; y < MostReducedHeight; y++) {
        spans.y0[y] = uint8_t(std::min(y * HexRowStep / g.rowStep, 255));
        spans.y1[y] = uint8_t(std::min((y + 1) * HexRowStep / g.rowStep, 255));
    }
    spans.made = true;
    return spans;
}

SourceBox sourceOf(const SourceSpans &spans, int x, int y, const BITMAP *picture)
{
    SourceBox box = {spans.x0[x], std::min(int(spans.x1[x]), picture->w), spans.y0[y],
                     std::min(int(spans.y1[y]), picture->h)};
    return box;
}

// How opaque a reduced pixel must be: tiles wherever any of their box is,
// so hexes meet without gaps; icons and flags where at least half is, so
// their outlines stay.
enum Opacity { AnyOpaque, HalfOpaque };

// Each entry's components and an opaque pixel's count in one word, so one
// addition a pixel sums a box: red, green, blue and the count 16 bits
// apart (a box of at most 8 x 9 pixels of at most 63 stays below 2^16).
// Entry 0, transparent, adds nothing.
uint64_t packedColour[PAL_SIZE];

void packPalette(const RGB *palette)
{
    packedColour[0] = 0;
    for (int i = 1; i < PAL_SIZE; i++)
        packedColour[i] = uint64_t(component(palette[i].r)) | uint64_t(component(palette[i].g)) << 16 |
                          uint64_t(component(palette[i].b)) << 32 | uint64_t(1) << 48;
}

int field(uint64_t sum, int n) { return int(sum >> (16 * n) & 0xFFFF); }

// The nearest entries to means of several colours, by 5-bit components
// (the mean rounded to an even 6-bit value): the means of busy pictures
// are many, and a 64th of a component is not seen.
uint8_t nearestOfMean[32][32][32];

// 1 / (2 n) for the counts of a box, so that halving a mean multiplies.
double halfOfMean[128];

// A box of one colour keeps it exactly; its colours' OR then is that colour.
int meanColour(const RGB *palette, uint64_t sum, int ored)
{
    const uint64_t components = (uint64_t(1) << 48) - 1;
    int n = field(sum, 3);
    if ((sum & components) == n * (packedColour[ored] & components))
        return ored;
    // (total + n) / (2 n): the nearest even 6-bit value, halved. The
    // fraction of a mean that is no whole number is at least 1 / 144.
    auto half = [n](int total) { return std::min(int((total + n) * halfOfMean[n] + 1e-9), 31); };
    int r = half(field(sum, 0)), g = half(field(sum, 1)), b = half(field(sum, 2));
    uint8_t &known = nearestOfMean[r][g][b];
    if (!known)
        known = uint8_t(NearestPaletteColour(palette, 2 * r, 2 * g, 2 * b));
    return known;
}

BITMAP *reduce(const RGB *palette, BITMAP *picture, int level, Opacity opacity)
{
    if (!picture || bitmap_color_depth(picture) != 8)
        return nullptr;
    const ZoomGeometry &g = ZoomGeometryOf(level);
    const HexShape &shape = HexShapeOf(level);
    BITMAP *reduced = create_bitmap_ex(8, g.boxWidth, g.boxHeight);
    if (!reduced)
        return nullptr;
    clear_to_color(reduced, 0);
    const SourceSpans &spans = sourceSpans(level);
    for (int i = 0; i < shape.pixelCount; i++) {
        int x = shape.pixels[i].x, y = shape.pixels[i].y;
        SourceBox box = sourceOf(spans, x, y, picture);
        uint64_t sum = 0;
        int ored = 0;
        for (int sy = box.y0; sy < box.y1; sy++) {
            const unsigned char *row = picture->line[sy];
            for (int sx = box.x0; sx < box.x1; sx++) {
                sum += packedColour[row[sx]];
                ored |= row[sx];
            }
        }
        int opaque = field(sum, 3), all = (box.x1 - box.x0) * (box.y1 - box.y0);
        if (opaque == 0 || (opacity == HalfOpaque && 2 * opaque < all))
            continue;
        reduced->line[y][x] = uint8_t(meanColour(palette, sum, ored));
    }
    return reduced;
}

template <int Capacity>
void reduceTable(const RGB *palette, BITMAP *const (&full)[Capacity], int count, BITMAP *(&reduced)[Capacity],
                 int level, Opacity opacity)
{
    for (int i = 0; i < Capacity; i++) {
        if (reduced[i])
            destroy_bitmap(reduced[i]);
        reduced[i] = i < count ? reduce(palette, full[i], level, opacity) : nullptr;
    }
}

template <int Capacity>
BITMAP *entryOf(BITMAP *const (&table)[Capacity], int index)
{
    return index >= 0 && index < Capacity ? table[index] : nullptr;
}

int levelOf(int level) { return level > ZoomFull && level < ZoomLevels ? level : -1; }

}  // namespace

int NearestPaletteColour(const RGB *palette, int r, int g, int b)
{
    if (palette != nearestPalette) {
        memset(nearestOf, 0, sizeof nearestOf);
        sortByGreen(palette);
        nearestPalette = palette;
    }
    r = component(r);
    g = component(g);
    b = component(b);
    uint8_t &known = nearestOf[r][g][b];
    if (!known)
        known = uint8_t(nearestEntry(r, g, b));
    return known;
}

void ReduceMapPictures(const RGB *palette)
{
    // The palette's entries may have changed since the last reduction.
    nearestPalette = nullptr;
    memset(nearestOfMean, 0, sizeof nearestOfMean);
    packPalette(palette);
    for (int n = 1; n < 128; n++)
        halfOfMean[n] = 1.0 / (2 * n);
    for (int colour = 1; colour < PAL_SIZE; colour++)
        shadeOf[colour] = uint8_t(NearestPaletteColour(palette, palette[colour].r * 5 / 8,
                                                        palette[colour].g * 5 / 8, palette[colour].b * 5 / 8));
    shadesMade = true;
    for (int level = ZoomHalf; level < ZoomLevels; level++) {
        PictureTables &tables = Reduced[level];
        reduceTable(palette, TileBitmaps, tileCount, tables.tiles, level, AnyOpaque);
        reduceTable(palette, UnitIconBitmaps, unitIconCount, tables.icons, level, HalfOpaque);
        reduceTable(palette, FlagBitmaps, flagCount, tables.flags, level, HalfOpaque);
    }
}

int ShadeOfColour(int colour)
{
    if (colour <= 0 || colour >= PAL_SIZE || !shadesMade)
        return colour;
    return shadeOf[colour];
}

BITMAP *ReducedTile(int level, int index)
{
    return levelOf(level) < 0 ? nullptr : entryOf(Reduced[level].tiles, index);
}

BITMAP *ReducedIcon(int level, int index)
{
    return levelOf(level) < 0 ? nullptr : entryOf(Reduced[level].icons, index);
}

BITMAP *ReducedFlag(int level, int index)
{
    return levelOf(level) < 0 ? nullptr : entryOf(Reduced[level].flags, index);
}
