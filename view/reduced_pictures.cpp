// The tile, icon and flag pictures of the smaller zoom levels, reduced from
// the full-size ones once the shape files are read: a box filter over the
// full-size pixels each reduced pixel stands for, to the nearest colour of
// the palette, cut to the pixels the hex owns so that what one hex shows
// never covers another.
#include "view/view.h"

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
// Pictures hold few colours, so few are ever worked out.
uint8_t nearestOf[64][64][64];
const RGB *nearestPalette = nullptr;

int component(int value) { return value < 0 ? 0 : value > 63 ? 63 : value; }

// Green counts most and blue least, as the eye sees differences.
int colourDistance(const RGB &entry, int r, int g, int b)
{
    int dr = entry.r - r, dg = entry.g - g, db = entry.b - b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int nearestEntry(const RGB *palette, int r, int g, int b)
{
    int best = 1, bestDistance = colourDistance(palette[1], r, g, b);
    for (int i = 2; i < PAL_SIZE && bestDistance > 0; i++) {
        int distance = colourDistance(palette[i], r, g, b);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Which full-size pixels a reduced one stands for: the same scaling as
// the hexes' own, columns 45 and rows 50 to the level's steps.
struct SourceBox {
    int x0, x1, y0, y1;  // x0 <= x < x1, y0 <= y < y1
};

SourceBox sourceOf(const ZoomGeometry &g, int x, int y, const BITMAP *picture)
{
    SourceBox box;
    box.x0 = x * HexColumnStep / g.columnStep;
    box.x1 = (x + 1) * HexColumnStep / g.columnStep;
    box.y0 = y * HexRowStep / g.rowStep;
    box.y1 = (y + 1) * HexRowStep / g.rowStep;
    if (box.x1 > picture->w)
        box.x1 = picture->w;
    if (box.y1 > picture->h)
        box.y1 = picture->h;
    return box;
}

// How opaque a reduced pixel must be: tiles wherever any of their box is,
// so hexes meet without gaps; icons and flags where at least half is, so
// their outlines stay.
enum Opacity { AnyOpaque, HalfOpaque };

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
    for (int i = 0; i < shape.pixelCount; i++) {
        int x = shape.pixels[i].x, y = shape.pixels[i].y;
        SourceBox box = sourceOf(g, x, y, picture);
        int r = 0, gr = 0, b = 0, opaque = 0, all = 0;
        for (int sy = box.y0; sy < box.y1; sy++) {
            const unsigned char *row = picture->line[sy];
            for (int sx = box.x0; sx < box.x1; sx++) {
                all++;
                int colour = row[sx];
                if (colour == 0)
                    continue;
                opaque++;
                r += palette[colour].r;
                gr += palette[colour].g;
                b += palette[colour].b;
            }
        }
        if (opaque == 0 || (opacity == HalfOpaque && 2 * opaque < all))
            continue;
        reduced->line[y][x] = uint8_t(NearestPaletteColour(palette, (r + opaque / 2) / opaque,
                                                           (gr + opaque / 2) / opaque, (b + opaque / 2) / opaque));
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
        nearestPalette = palette;
    }
    r = component(r);
    g = component(g);
    b = component(b);
    uint8_t &known = nearestOf[r][g][b];
    if (!known)
        known = uint8_t(nearestEntry(palette, r, g, b));
    return known;
}

void ReduceMapPictures(const RGB *palette)
{
    // The palette's entries may have changed since the last reduction.
    nearestPalette = nullptr;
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
