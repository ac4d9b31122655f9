// The project's demo data set: terrain tiles, unit icons and flags drawn by
// code, an invented equipment list and place names, and map and scenario 1,
// a 40 x 30 front between two coalitions with a small neutral country.
#include "demo/demo.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace demo {
namespace {

// ---- colours of the editor's palette -----------------------------------------

enum Colour : uint8_t {
    // Zero is the transparent pixel. outline takes it to mean "nothing drawn here" and
    // encodePicture turns it into skips, so it can't serve as a visible colour.
    Clear = 0,
    Black = 255,
    White = 15,
    Grey = 7,
    DarkGrey = 8,
    LightGrey = 29,
    Red = 22,
    DarkRed = 4,
    RoofRed = 12,
    Blue = 9,
    NavyBlue = 247,
    SkyBlue = 11,
    Yellow = 14,
    Gold = 26,
    Green = 2,
    DarkGreen = 232,
    DeepGreen = 37,
    ShadowGreen = 38,
    LeafGreen = 36,
    Olive = 190,
    YellowGreen = 79,
    Brown = 6,
    DarkBrown = 104,
    RoadBrown = 110,
    Sand = 73,
    DarkSand = 76,
    SeaBlue = 245,
    WaveBlue = 244,
    DeepSea = 246,
    Khaki = 75,
};

// ---- drawing on a 60 x 50 picture ---------------------------------------------

const int Width = 60;
// Width and Height have to agree with Picture's pixels[50][60], because Canvas::set checks
// coordinates against these two before it writes.
const int Height = 50;

// The hexagon with corners (0,24), (15,0), (45,0), (59,24), (45,49), (15,49).
bool insideHexagon(int x, int y)
{
    // Rows outside the picture are refused first, since the edge formulas below would simply run
    // on past the corners. x needs no such test: left never falls below 0 and right never exceeds
    // 59.
    if (y < 0 || y >= Height)
        return false;
    double left, right;
    if (y <= 24) {
        // Each half interpolates the left and right edge for the row. Row 12 gives left 7.5 and
        // right 52, so pixels 8 to 52 are inside. The upper half spans 24 rows and the lower one
        // 25, hence the two divisors.
        left = 15.0 - 15.0 * y / 24.0;
        right = 45.0 + 14.0 * y / 24.0;
    } else {
        left = 15.0 * (y - 24) / 25.0;
        right = 59.0 - 14.0 * (y - 24) / 25.0;
    }
    // The small tolerance keeps corner pixels that lie exactly on an edge, such as (45,49), from
    // being lost to floating-point rounding.
    return x >= left - 0.001 && x <= right + 0.001;
}

// A picture under construction. All the shapes below write through set, so clipping happens in one
// place and a shape may overhang the picture or the hexagon without a check of its own.
struct Canvas {
    Picture picture;
    bool clipToHexagon = true;

    // Pixels outside the picture are dropped silently, which also keeps the array write in bounds.
    // The hexagon test applies only while clipToHexagon is on; unitIconImages turns it off.
    void set(int x, int y, uint8_t colour)
    {
        if (x < 0 || x >= Width || y < 0 || y >= Height)
            return;
        if (clipToHexagon && !insideHexagon(x, y))
            return;
        picture.pixels[y][x] = colour;
    }
    // Both corners are included, so rect(12, 32, 48, 40) covers 37 columns and 9 rows. If a second
    // corner lies before the first, nothing is drawn.
    void rect(int x0, int y0, int x1, int y1, uint8_t colour)
    {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                set(x, y, colour);
    }
    void disc(double cx, double cy, double radius, uint8_t colour)
    {
        // The loop bounds are one pixel wider than the circle because int() cuts off fractions;
        // the distance test decides which pixels belong. With cy 36 and radius 2.2 the rows tried
        // are 32 to 39.
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; y++)
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    set(x, y, colour);
    }
    void ring(double cx, double cy, double inner, double outer, uint8_t colour)
    {
        for (int y = int(cy - outer) - 1; y <= int(cy + outer) + 1; y++)
            for (int x = int(cx - outer) - 1; x <= int(cx + outer) + 1; x++) {
                // Squared distances are compared with squared radii, so no square root is needed.
                // Pixels exactly on the inner or outer circle count as part of the ring.
                double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= outer * outer && d >= inner * inner)
                    set(x, y, colour);
            }
    }
    // A line drawn with a round brush of the given radius (0: one pixel).
    void line(double x0, double y0, double x1, double y1, double radius, uint8_t colour)
    {
        double length = std::hypot(x1 - x0, y1 - y0);
        // Taking more than two steps per pixel of length keeps neighbouring samples less than half
        // a pixel apart, so the line has no gaps. A length of 10 gives 21 steps. The added 1 also
        // prevents a division by zero when both ends coincide.
        int steps = int(length * 2) + 1;
        for (int i = 0; i <= steps; i++) {
            double t = double(i) / steps;
            double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            // A disc this small can fall between whole-number coordinates and set no pixel at all,
            // so a thin line sets the nearest pixel instead.
            if (radius < 0.5)
                set(int(std::lround(x)), int(std::lround(y)), colour);
            else
                disc(x, y, radius, colour);
        }
    }
    // A quadratic curve from a to b bending towards the control point.
    void curve(double ax, double ay, double cx, double cy, double bx, double by, double radius,
               uint8_t colour)
    {
        // The curve is drawn as 40 straight pieces, each starting where the last one ended. It
        // touches a and b but not the control point: halfway along it is a quarter of a, half of c
        // and a quarter of b.
        const int steps = 40;
        double px = ax, py = ay;
        for (int i = 1; i <= steps; i++) {
            double t = double(i) / steps, u = 1 - t;
            double x = u * u * ax + 2 * u * t * cx + t * t * bx;
            double y = u * u * ay + 2 * u * t * cy + t * t * by;
            line(px, py, x, y, radius, colour);
            px = x;
            py = y;
        }
    }
    // Even-odd fill of a polygon, sampled at pixel centres.
    void polygon(std::initializer_list<std::pair<double, double>> corners, uint8_t colour)
    {
        // The corners are copied because insidePolygon needs indexed access, which an
        // initializer_list lacks. Sampling at x + 0.5 and y + 0.5 means that a shape with corners
        // from y 25 to y 32 fills rows 25 to 31, whereas rect would include row 32 as well.
        std::vector<std::pair<double, double>> p(corners);
        for (int y = 0; y < Height; y++)
            for (int x = 0; x < Width; x++)
                if (insidePolygon(p, x + 0.5, y + 0.5))
                    set(x, y, colour);
    }
    static bool insidePolygon(const std::vector<std::pair<double, double>> &p, double x, double y)
    {
        bool inside = false;
        // j trails i by one and starts at the last corner, so the edge that closes the polygon is
        // tested too. The corners therefore don't have to repeat the first one at the end.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            double xi = p[i].first, yi = p[i].second, xj = p[j].first, yj = p[j].second;
            // A ray from the point to the right flips the answer at each edge it crosses. The
            // first condition holds only when the edge has one end above the row and one not above
            // it. That counts a shared corner once, and it skips horizontal edges, for which the
            // division would be by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    }
    // Every transparent pixel next to a drawn one takes the outline colour:
    // a dark rim that keeps silhouettes readable on any terrain.
    void outline(uint8_t colour)
    {
        // Neighbours are read from this copy. If they were read from the picture being changed,
        // rim pixels just set would count as drawn and the outline would spread across the canvas.
        Picture before = picture;
        for (int y = 0; y < Height; y++)
            for (int x = 0; x < Width; x++) {
                if (before.pixels[y][x] != Clear)
                    continue;
                bool touches = false;
                // Only the four direct neighbours count, so the rim is one pixel thick and doesn't
                // fill diagonal corners.
                for (auto d : {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1),
                               std::make_pair(0, -1)}) {
                    int nx = x + d.first, ny = y + d.second;
                    // The bounds are tested before the array is read, as pixels on the picture's
                    // border have neighbours outside it.
                    if (nx >= 0 && nx < Width && ny >= 0 && ny < Height && before.pixels[ny][nx] != Clear)
                        touches = true;
                }
                if (touches)
                    set(x, y, colour);
            }
    }
};

// A fixed pseudo-random value 0..99 for a pixel of a tile, so the art is the
// same on every run.
int noise(int x, int y, int seed)
{
    // The three inputs are mixed by unsigned multiplication and exclusive or, where overflow wraps
    // in a defined way. Equal arguments therefore give equal results, and no state is carried from
    // call to call.
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % 100);
}

// The rectangle covers the whole picture and gets its hexagon shape from the clipping in
// Canvas::set, so clipToHexagon has to be on for the name to hold.
void fillHexagon(Canvas &canvas, uint8_t colour)
{
    canvas.rect(0, 0, Width - 1, Height - 1, colour);
}

// noise yields 0 to 99, so percent is roughly the share of pixels coloured. With the same seed a
// smaller percentage picks a subset of the pixels a larger one picks, so independent layers need
// different seeds.
void speckle(Canvas &canvas, uint8_t colour, int percent, int seed)
{
    for (int y = 0; y < Height; y++)
        for (int x = 0; x < Width; x++)
            if (noise(x, y, seed) < percent)
                canvas.set(x, y, colour);
}

// ---- terrain ------------------------------------------------------------------

enum Terrain {
    // The order is shared with other code: terrainTypeCode indexes its table by it and TileSet
    // makes its first tiles in it. TerrainKinds has to stay last, because it serves as the count,
    // 16, for both.
    TerrainGrass, TerrainMeadow, TerrainForest, TerrainDenseForest, TerrainHills, TerrainMountains,
    TerrainSea, TerrainShallows, TerrainCity, TerrainTown, TerrainDesert, TerrainSwamp, TerrainFields,
    TerrainAirfield, TerrainPort, TerrainRough, TerrainKinds
};

// The terrain type codes the .stm file keeps for each kind of ground.
int16_t terrainTypeCode(Terrain terrain)
{
    // Several kinds share a code because they differ only in looks: grass, meadow and fields are
    // all 0, forest and dense forest both 3. Code 10 is absent here; buildMap gives it to grass
    // with a river.
    static const int16_t codes[TerrainKinds] = {0, 0, 3, 3, 5, 6, 9, 9, 1, 1, 7, 8, 0, 2, 12, 11};
    return codes[terrain];
}

// Hex sides, clockwise from the top; a road or river mask has one bit each.
enum Side { SideNorth, SideNorthEast, SideSouthEast, SideSouth, SideSouthWest, SideNorthWest, SideCount };

// Indexed by Side. Each point is the middle of its edge, so a course that leaves one tile here is
// met by the course drawn to the opposite side of the neighbouring tile.
const double SideMidpoint[SideCount][2] = {{30, 0}, {52, 12}, {52, 37}, {30, 49}, {7, 37}, {7, 12}};
const double CentreX = 30, CentreY = 24.5;

// Also the ground layer for woods, swamps, fields, airfields, ports and settlements, which draw
// over it. Later speckles cover earlier ones where they coincide.
void drawGrass(Canvas &canvas, int seed)
{
    fillHexagon(canvas, DarkGreen);
    speckle(canvas, Green, 22, seed);
    speckle(canvas, DeepGreen, 6, seed + 2);
    speckle(canvas, YellowGreen, 2, seed + 1);
}

void drawTrees(Canvas &canvas, int spacing, int seed)
{
    // Alternate rows are shifted by half the spacing so the trees don't line up in a grid. With
    // spacing 11 the rows are 6, 17, 28 and 39, and y / spacing is 0, 1, 2 and 3, so the second
    // and fourth rows start 5 pixels further right.
    for (int y = 6; y < Height - 4; y += spacing)
        for (int x = 6 + (y / spacing % 2) * spacing / 2; x < Width - 4; x += spacing) {
            double tx = x + noise(x, y, seed) % 3 - 1, ty = y + noise(y, x, seed) % 3 - 1;
            // The test is made at the trunk, three pixels below the crown's centre. A tree whose
            // trunk would fall outside the hexagon is left out whole instead of showing as a crown
            // without a foot.
            if (!insideHexagon(int(tx), int(ty + 3)))
                continue;
            canvas.rect(int(tx), int(ty) + 2, int(tx), int(ty) + 4, DarkBrown);
            canvas.disc(tx, ty, 3.4, ShadowGreen);
            canvas.disc(tx - 0.5, ty - 0.5, 2.5, LeafGreen);
            canvas.set(int(tx) - 1, int(ty) - 1, YellowGreen);
        }
}

void drawHills(Canvas &canvas, int seed)
{
    fillHexagon(canvas, Olive);
    speckle(canvas, YellowGreen, 8, seed);
    const int humps[][2] = {{16, 18}, {36, 14}, {26, 32}, {44, 32}, {12, 34}};
    for (auto &h : humps) {
        // The second point pair is a control point, so the crest stays well below it. For the hump
        // at (16,18) the arc runs from (7,22) to (25,22) with control (16,9) and peaks at y 15.5.
        canvas.curve(h[0] - 9, h[1] + 4, h[0], h[1] - 9, h[0] + 9, h[1] + 4, 1.0, Brown);
        canvas.curve(h[0] - 6, h[1] + 2, h[0], h[1] - 6, h[0] + 5, h[1] + 1, 0.4, YellowGreen);
    }
}

void drawMountains(Canvas &canvas, int seed)
{
    fillHexagon(canvas, Brown);
    speckle(canvas, DarkBrown, 12, seed);
    // Each entry holds the top's x and y and the half width of the base. They are listed from the
    // top of the tile downwards, so nearer mountains cover the feet of those behind.
    const int peaks[][3] = {{20, 8, 14}, {40, 12, 12}, {28, 26, 13}, {46, 30, 9}, {12, 30, 9}};
    for (auto &p : peaks) {
        double x = p[0], y = p[1], size = p[2];
        // The order of the three triangles matters: the whole face, then the shaded right side
        // over it, then the snow cap over both. The first peak, at (20,8) with size 14, has its
        // base at y 24.8 and snow down to about y 13.9.
        canvas.polygon({{x, y}, {x + size, y + size * 1.2}, {x - size, y + size * 1.2}}, Grey);
        canvas.polygon({{x, y}, {x + size, y + size * 1.2}, {x + 1, y + size * 1.2}}, DarkGrey);
        canvas.polygon({{x, y}, {x + size * 0.35, y + size * 0.42}, {x - size * 0.35, y + size * 0.42}}, White);
    }
}

void drawWater(Canvas &canvas, uint8_t base, uint8_t wave, int seed)
{
    fillHexagon(canvas, base);
    // Wave rows are 7 apart, at 5, 12, 19 and so on. Rows where y % 14 is 5 start at x 4 and the
    // ones between at x 10, half the wave distance of 12, which staggers them.
    for (int y = 5; y < Height - 3; y += 7)
        for (int x = 4 + (y % 14 == 5 ? 0 : 6); x < Width - 6; x += 12) {
            int wx = x + noise(x, y, seed) % 4;
            // A crest and a trough that meet at (wx + 4, y + 1), so the two curves read as one
            // wave.
            canvas.curve(wx, y + 1, wx + 2, y - 2, wx + 4, y + 1, 0.4, wave);
            canvas.curve(wx + 4, y + 1, wx + 6, y + 3, wx + 8, y, 0.4, wave);
        }
}

void drawBuildings(Canvas &canvas, int count, int seed)
{
    const int spots[][2] = {{22, 10}, {33, 8}, {14, 22}, {40, 20}, {26, 22}, {20, 33}, {35, 32}, {45, 28},
                            {28, 38}, {10, 28}};
    // The first count spots are used, so a town's four houses stand where the first four of a
    // city's nine do. The second condition keeps i within the ten spots whatever count is passed.
    for (int i = 0; i < count && i < 10; i++) {
        int x = spots[i][0], y = spots[i][1];
        // Widths come out as 5 to 8 and heights as 4 to 6. The seed is used as a coordinate here,
        // so tiles with different seeds get houses of different sizes on the same spots.
        int w = 5 + noise(i, seed, 3) % 4, h = 4 + noise(seed, i, 4) % 3;
        // Three layers for each house: a dark rectangle one pixel larger on every side as its
        // outline, the wall, and a roof over the wall's top two rows.
        canvas.rect(x - 1, y - 1, x + w, y + h, DarkGrey);
        canvas.rect(x, y, x + w - 1, y + h - 1, i % 3 ? LightGrey : Grey);
        canvas.rect(x, y, x + w - 1, y + 1, i % 2 ? RoofRed : DarkRed);
    }
}

void drawDesert(Canvas &canvas, int seed)
{
    fillHexagon(canvas, Sand);
    speckle(canvas, DarkSand, 10, seed);
    for (int y = 12; y < Height; y += 12)
        canvas.curve(6, y, 30, y - 6, 54, y, 0.5, DarkSand);
}

void drawSwamp(Canvas &canvas, int seed)
{
    drawGrass(canvas, seed);
    const int pools[][2] = {{18, 14}, {38, 18}, {26, 34}, {44, 34}, {12, 30}};
    for (auto &p : pools) {
        canvas.disc(p[0], p[1], 4.5, SeaBlue);
        canvas.line(p[0] - 2, p[1] - 6, p[0] - 2, p[1] - 2, 0, DeepGreen);
        canvas.line(p[0] + 1, p[1] - 7, p[0] + 1, p[1] - 3, 0, DeepGreen);
    }
}

void drawFields(Canvas &canvas, int seed)
{
    drawGrass(canvas, seed);
    for (int y = 0; y < Height; y++)
        for (int x = 0; x < Width; x++) {
            bool upper = y < 24;
            // Both fields have stripes three pixels wide, upright in the upper one and slanting in
            // the lower one, where y is added to x.
            bool stripe = upper ? (x / 3) % 2 == 0 : ((x + y) / 3) % 2 == 0;
            // The limits leave columns up to 8 and from 52, and rows 24 to 26 between the two
            // fields, as the grass drawn before. The grass rows form the boundary strip.
            if (x > 8 && x < 52 && (upper ? y > 3 : y > 26 && y < 46))
                canvas.set(x, y, stripe ? YellowGreen : Olive);
        }
}

void drawAirfield(Canvas &canvas, int seed)
{
    drawGrass(canvas, seed);
    canvas.line(8, 34, 52, 16, 3, Grey);
    canvas.line(10, 34, 50, 17, 0, White);
    canvas.rect(34, 30, 44, 36, DarkGrey);
    canvas.rect(35, 31, 43, 35, LightGrey);
}

void drawPort(Canvas &canvas, int seed)
{
    drawGrass(canvas, seed);
    // The water fills the tile from row 27 down in every port, whichever side the sea lies on in
    // the map. The piers start at row 26, so they join the land.
    for (int y = 27; y < Height; y++)
        for (int x = 0; x < Width; x++)
            canvas.set(x, y, SeaBlue);
    canvas.rect(24, 26, 28, 44, Grey);
    canvas.rect(36, 26, 40, 40, Grey);
    drawBuildings(canvas, 4, seed);
}

void drawRough(Canvas &canvas, int seed)
{
    fillHexagon(canvas, Olive);
    speckle(canvas, Brown, 10, seed);
    for (int i = 0; i < 9; i++) {
        // The remainders keep the stones' centres between x 8 and 51 and y 6 and 43. Some of these
        // lie beyond the slanting edges, where clipping removes them.
        int x = 8 + noise(i, 1, seed) % 44, y = 6 + noise(i, 2, seed) % 38;
        canvas.disc(x, y, 2.0, Grey);
        canvas.set(x - 1, y - 1, LightGrey);
    }
}

void drawTerrain(Canvas &canvas, Terrain terrain, int seed)
{
    switch (terrain) {
    case TerrainGrass: drawGrass(canvas, seed); break;
    // This speckle uses the same seed + 2 as the DeepGreen one in drawGrass. Its 2 percent are
    // therefore a subset of those 6 percent, and the yellow flowers replace some of the dark
    // spots.
    case TerrainMeadow: drawGrass(canvas, seed); speckle(canvas, Yellow, 2, seed + 2); break;
    case TerrainForest: drawGrass(canvas, seed); drawTrees(canvas, 11, seed); break;
    case TerrainDenseForest: drawGrass(canvas, seed); drawTrees(canvas, 7, seed); break;
    case TerrainHills: drawHills(canvas, seed); break;
    case TerrainMountains: drawMountains(canvas, seed); break;
    case TerrainSea: drawWater(canvas, SeaBlue, WaveBlue, seed); break;
    case TerrainShallows: drawWater(canvas, WaveBlue, SeaBlue, seed); break;
    case TerrainCity: drawGrass(canvas, seed); break;  // buildings go over the roads
    case TerrainTown: drawGrass(canvas, seed); break;
    case TerrainDesert: drawDesert(canvas, seed); break;
    case TerrainSwamp: drawSwamp(canvas, seed); break;
    case TerrainFields: drawFields(canvas, seed); break;
    case TerrainAirfield: drawAirfield(canvas, seed); break;
    case TerrainPort: drawPort(canvas, seed); break;
    case TerrainRough: drawRough(canvas, seed); break;
    case TerrainKinds: break;
    }
}

// Roads and rivers run from the hex's centre to the middle of each side in
// their mask; two sides make one curve through the centre.
void drawCourses(Canvas &canvas, int mask, double radius, uint8_t edge, uint8_t colour)
{
    // The first pass lays the wider edge colour for the whole mask and the second the surface over
    // it. If each branch were finished in turn, the edge of a later one would cut across the
    // surface of an earlier one at the centre.
    for (int pass = 0; pass < 2; pass++) {
        double r = pass == 0 ? radius + 1 : radius;
        uint8_t c = pass == 0 ? edge : colour;
        int sides[SideCount], count = 0;
        for (int s = 0; s < SideCount; s++)
            if (mask & (1 << s))
                sides[count++] = s;
        // The centre is just the control point of the curve, so courses between adjacent sides cut
        // the corner: north to north-east passes (35.5, 15.25), well away from the centre.
        // Opposite sides such as north and south give a straight line.
        if (count == 2) {
            const double *a = SideMidpoint[sides[0]], *b = SideMidpoint[sides[1]];
            canvas.curve(a[0], a[1], CentreX, CentreY, b[0], b[1], r, c);
            continue;
        }
        // One side gives a dead end at the centre, three or more a junction. An empty mask draws
        // nothing.
        for (int i = 0; i < count; i++)
            canvas.line(CentreX, CentreY, SideMidpoint[sides[i]][0], SideMidpoint[sides[i]][1], r, c);
    }
}

// What makes one tile different from another. Hexes that agree in all three values share a tile
// picture, so the map needs far fewer tiles than it has hexes.
struct TileLook {
    Terrain terrain;
    int roads;
    int rivers;
    bool operator==(const TileLook &o) const
    {
        return terrain == o.terrain && roads == o.roads && rivers == o.rivers;
    }
};

Picture drawTile(const TileLook &look, int seed)
{
    Canvas canvas;
    drawTerrain(canvas, look.terrain, seed);
    // Rivers are drawn before roads, so where a hex has both the road lies on top, like a bridge.
    if (look.rivers)
        drawCourses(canvas, look.rivers, 2.0, DeepSea, SeaBlue);
    if (look.roads)
        drawCourses(canvas, look.roads, 1.5, DarkBrown, RoadBrown);
    // Settlements get their houses after the courses, so a road appears to run between them
    // instead of over their roofs.
    if (look.terrain == TerrainCity)
        drawBuildings(canvas, 9, seed);
    if (look.terrain == TerrainTown)
        drawBuildings(canvas, 4, seed);
    return canvas.picture;
}

// The tile set: every kind of ground, then roads and rivers on grass for
// each pair of sides, then whatever combinations the map needs.
struct TileSet {
    // A look's position is its tile number, which buildMap stores in the map. Looks may be
    // appended but not reordered or removed once a number has been handed out.
    std::vector<TileLook> looks;

    TileSet()
    {
        // The fixed part comes first: 16 kinds of ground at 0 to 15, then 15 pairs of sides as
        // roads at 16 to 30 and the same pairs as rivers at 31 to 45. Grass with a road from north
        // to north-east is therefore tile 16.
        for (int t = 0; t < TerrainKinds; t++)
            looks.push_back({Terrain(t), 0, 0});
        for (int kind = 0; kind < 2; kind++)
            for (int a = 0; a < SideCount; a++)
                for (int b = a + 1; b < SideCount; b++) {
                    int mask = (1 << a) | (1 << b);
                    looks.push_back(kind == 0 ? TileLook{TerrainGrass, mask, 0} : TileLook{TerrainGrass, 0, mask});
                }
    }
    // Returns the number of a matching look, or appends the look and returns its new number. The
    // set thus grows during the search, and images has to be called after the last indexOf or the
    // new tiles would be missing from the file.
    int indexOf(const TileLook &look)
    {
        for (size_t i = 0; i < looks.size(); i++)
            if (looks[i] == look)
                return int(i);
        looks.push_back(look);
        return int(looks.size() - 1);
    }
    std::vector<ShapeImage> images() const
    {
        std::vector<ShapeImage> result;
        // The seed depends on the tile's number alone, so a tile looks the same on every run.
        // Steps of 7 leave room for the seed + 1 and seed + 2 used inside the terrain functions,
        // so neighbouring tiles don't repeat each other's speckles.
        for (size_t i = 0; i < looks.size(); i++)
            result.push_back(encodePicture(drawTile(looks[i], int(i) * 7 + 3)));
        return result;
    }
};

// ---- unit icons ---------------------------------------------------------------

struct IconColours {
    uint8_t body;
    uint8_t dark;
};

void drawInfantry(Canvas &c, IconColours k)
{
    // Two soldiers, the second 12 pixels to the right and 3 lower. He is drawn later and so stands
    // in front where they overlap.
    for (int i = 0; i < 2; i++) {
        double x = 24 + i * 12, y = 16 + i * 3;
        c.disc(x, y, 3, k.body);
        c.rect(int(x) - 4, int(y) - 3, int(x) + 4, int(y) - 2, k.dark);  // helmet brim
        c.rect(int(x) - 3, int(y) + 4, int(x) + 3, int(y) + 13, k.body);
        c.line(x - 2, y + 13, x - 5, y + 22, 1, k.body);
        c.line(x + 2, y + 13, x + 5, y + 22, 1, k.body);
        c.line(x - 8, y + 14, x + 8, y + 2, 0.6, k.dark);  // rifle
    }
}

void drawTank(Canvas &c, IconColours k)
{
    c.rect(12, 32, 48, 40, k.dark);
    for (int x = 16; x <= 44; x += 7)
        c.disc(x, 36, 2.2, k.body);
    // The hull's corners end at y 32, which fills rows down to 31, so it sits directly on the dark
    // track rectangle that starts at row 32.
    c.polygon({{13, 32}, {18, 25}, {44, 25}, {48, 32}}, k.body);
    c.rect(23, 18, 36, 25, k.body);
    c.rect(27, 15, 31, 18, k.dark);
    c.line(36, 21, 53, 20, 1, k.body);
}

void drawRecon(Canvas &c, IconColours k)
{
    c.polygon({{10, 34}, {14, 26}, {44, 26}, {50, 34}}, k.body);
    c.rect(24, 20, 34, 26, k.body);
    c.line(34, 23, 44, 22, 0.6, k.dark);
    for (int x : {16, 26, 35, 44})
        c.disc(x, 36, 3.2, k.dark);
}

void drawAntiTank(Canvas &c, IconColours k)
{
    c.line(14, 27, 54, 25, 1, k.body);
    c.polygon({{22, 18}, {32, 20}, {32, 34}, {22, 34}}, k.body);
    c.line(26, 32, 8, 41, 1.2, k.dark);
    c.disc(28, 36, 5, k.dark);
    c.disc(28, 36, 2, k.body);
}

void drawArtillery(Canvas &c, IconColours k)
{
    c.line(24, 30, 50, 12, 2, k.body);
    c.line(24, 33, 6, 41, 1.2, k.dark);
    // The larger dark disc comes first and the lighter hub over it, and both cover the ends of the
    // barrel and the trail drawn before them.
    c.disc(24, 33, 7, k.dark);
    c.disc(24, 33, 3, k.body);
}

void drawAntiAircraft(Canvas &c, IconColours k)
{
    c.rect(14, 38, 46, 41, k.dark);
    c.polygon({{22, 38}, {26, 28}, {34, 28}, {38, 38}}, k.body);
    c.line(30, 30, 44, 10, 1.2, k.body);
    c.line(30, 30, 47, 14, 1.2, k.body);
}

void drawAirDefense(Canvas &c, IconColours k)
{
    c.rect(10, 34, 50, 40, k.dark);
    for (int x = 14; x <= 46; x += 8)
        c.disc(x, 37, 2, k.body);
    c.polygon({{12, 34}, {16, 27}, {46, 27}, {48, 34}}, k.body);
    // The feet are 3 pixels apart and the tips 4, so the four lines fan out slightly towards the
    // top.
    for (int i = 0; i < 4; i++)
        c.line(25 + i * 3, 27, 33 + i * 4, 10, 0.7, k.dark);
}

void drawFortification(Canvas &c, IconColours k)
{
    c.polygon({{10, 40}, {18, 22}, {42, 22}, {50, 40}}, k.body);
    c.rect(8, 40, 52, 42, k.dark);
    // The slit is Black instead of k.dark, so it looks the same in both colour sets.
    c.rect(22, 28, 38, 31, Black);
    c.line(38, 29, 48, 28, 0.8, k.dark);
}

void drawFighter(Canvas &c, IconColours k)
{
    c.line(30, 12, 30, 42, 2.2, k.body);
    c.polygon({{8, 27}, {30, 22}, {52, 27}, {52, 30}, {30, 28}, {8, 30}}, k.body);
    c.polygon({{21, 42}, {30, 37}, {39, 42}, {39, 44}, {21, 44}}, k.body);
    c.rect(25, 11, 35, 11, k.dark);  // propeller
    c.disc(30, 20, 1.5, k.dark);     // cockpit
}

void drawTacticalBomber(Canvas &c, IconColours k)
{
    c.line(30, 11, 30, 42, 2.4, k.body);
    // The corners go once round the wing: along the front edge from left to right, then back along
    // the rear edge. insidePolygon joins each to the next, so another order would make edges cross
    // and leave holes.
    c.polygon({{7, 22}, {18, 28}, {30, 24}, {42, 28}, {53, 22}, {53, 27}, {42, 32}, {30, 29}, {18, 32}, {7, 27}},
              k.body);
    c.polygon({{22, 42}, {30, 38}, {38, 42}, {38, 44}, {22, 44}}, k.body);
    c.disc(19, 35, 2, k.dark);  // bombs under the wings
    c.disc(41, 35, 2, k.dark);
    c.disc(30, 19, 1.6, k.dark);
}

void drawLevelBomber(Canvas &c, IconColours k)
{
    c.line(30, 8, 30, 44, 2.8, k.body);
    c.polygon({{3, 22}, {30, 18}, {57, 22}, {57, 26}, {30, 25}, {3, 26}}, k.body);
    for (int x : {12, 21, 39, 48})
        c.rect(x - 1, 17, x + 1, 21, k.dark);
    c.polygon({{18, 42}, {30, 39}, {42, 42}, {42, 45}, {18, 45}}, k.body);
    c.disc(30, 13, 1.6, k.dark);
}

void drawSubmarine(Canvas &c, IconColours k)
{
    c.polygon({{6, 32}, {12, 28}, {50, 28}, {56, 32}, {50, 35}, {12, 35}}, k.body);
    c.rect(24, 20, 33, 28, k.body);
    c.line(29, 20, 29, 13, 0.5, k.dark);
    // The water line counts as drawn pixels, so the later call to outline puts a dark rim around
    // it too.
    c.line(6, 38, 56, 38, 0.5, WaveBlue);
}

void drawDestroyer(Canvas &c, IconColours k)
{
    c.polygon({{4, 30}, {56, 30}, {50, 38}, {10, 38}}, k.body);
    c.rect(22, 24, 34, 30, k.body);
    c.rect(26, 18, 29, 24, k.dark);
    c.rect(36, 20, 39, 30, k.dark);
    c.line(10, 28, 18, 27, 0.7, k.dark);
}

void drawCapitalShip(Canvas &c, IconColours k)
{
    // The hull spans columns 2 to 57, which still leaves room for the one-pixel outline on both
    // sides.
    c.polygon({{2, 29}, {58, 29}, {52, 40}, {8, 40}}, k.body);
    c.polygon({{22, 29}, {24, 20}, {32, 14}, {36, 20}, {38, 29}}, k.body);
    c.rect(29, 10, 31, 14, k.dark);
    for (int x : {12, 46}) {
        c.rect(x - 3, 25, x + 3, 29, k.dark);
        // The barrels point away from the middle of the ship: the left turret at x 12 reaches to 3
        // and the right one at 46 to 55.
        c.line(x, 26, x + (x < 30 ? -9 : 9), 25, 0.7, k.dark);
    }
}

void drawCarrier(Canvas &c, IconColours k)
{
    c.polygon({{8, 32}, {52, 32}, {48, 40}, {12, 40}}, k.body);
    c.rect(3, 28, 57, 32, k.dark);
    c.rect(40, 19, 46, 28, k.body);
    c.rect(42, 15, 44, 19, k.dark);
}

void drawLandTransport(Canvas &c, IconColours k)
{
    c.rect(10, 20, 37, 35, k.body);
    c.rect(12, 22, 35, 24, k.dark);
    c.polygon({{38, 25}, {46, 25}, {50, 30}, {50, 35}, {38, 35}}, k.body);
    c.rect(41, 27, 45, 30, k.dark);
    for (int x : {16, 30, 44})
        c.disc(x, 37, 3.2, k.dark);
}

void drawAirTransport(Canvas &c, IconColours k)
{
    c.line(30, 9, 30, 43, 3.2, k.body);
    c.polygon({{5, 24}, {30, 21}, {55, 24}, {55, 28}, {30, 27}, {5, 28}}, k.body);
    c.rect(17, 19, 20, 24, k.dark);
    c.rect(40, 19, 43, 24, k.dark);
    c.polygon({{20, 41}, {30, 38}, {40, 41}, {40, 44}, {20, 44}}, k.body);
}

void drawSeaTransport(Canvas &c, IconColours k)
{
    c.polygon({{4, 30}, {56, 30}, {52, 40}, {8, 40}}, k.body);
    c.rect(28, 22, 38, 30, k.body);
    c.rect(31, 17, 34, 22, k.dark);
    for (int x : {14, 46}) {
        c.line(x, 30, x, 14, 0.5, k.dark);
        c.line(x, 16, x + 7, 24, 0.5, k.dark);
    }
}

// Indexed by unit class, 0 to 17, the same numbers that EquipmentList holds as unitClass. A
// function moved here would give another class its picture.
void (*const IconDrawers[18])(Canvas &, IconColours) = {
    drawInfantry, drawTank, drawRecon, drawAntiTank, drawArtillery, drawAntiAircraft,
    drawAirDefense, drawFortification, drawFighter, drawTacticalBomber, drawLevelBomber, drawSubmarine,
    drawDestroyer, drawCapitalShip, drawCarrier, drawLandTransport, drawAirTransport, drawSeaTransport,
};

const int ClassCount = 18;
// Icon of a class: the first 18 icons are the grey set of the Axis, the next
// 18 the khaki set of the Allies.
uint16_t iconOf(int unitClass, bool allied) { return uint16_t(unitClass + (allied ? ClassCount : 0)); }

std::vector<ShapeImage> unitIconImages()
{
    std::vector<ShapeImage> images;
    const IconColours sets[2] = {{Grey, DarkGrey}, {Khaki, Brown}};
    // The grey set is drawn first and the khaki set second, as iconOf assumes.
    for (auto &set : sets)
        for (int k = 0; k < ClassCount; k++) {
            Canvas canvas;
            // Wings and hulls reach beyond the slanting edges of the hexagon, so icons are clipped
            // to the picture alone.
            canvas.clipToHexagon = false;
            IconDrawers[k](canvas, set);
            // The outline comes last because it needs the complete silhouette; anything drawn
            // afterwards would have no rim.
            canvas.outline(Black);
            images.push_back(encodePicture(canvas.picture));
        }
    return images;
}

// ---- flags --------------------------------------------------------------------

enum FlagPattern { Horizontal, Vertical, NordicCross, CentredCross, Canton, Crescent, Saltire, CornerStar };

// The role of the three colours depends on the pattern. In the stripe patterns they are the bands
// in order; in the crosses a is the ground. CentredCross, Crescent and CornerStar don't use c.
struct FlagDesign {
    FlagPattern pattern;
    uint8_t a, b, c;
};

// Flags of country codes 1 to 24, in the order of the country list.
const FlagDesign FlagDesigns[24] = {
    {Horizontal, Red, White, Red},        {Vertical, Black, Yellow, Red},     {Horizontal, White, Green, Red},
    {Horizontal, Red, White, Blue},       {NordicCross, Red, White, White},   {NordicCross, White, Blue, Blue},
    {Vertical, Blue, White, Red},         {Horizontal, Black, White, Red},    {CentredCross, Blue, White, White},
    {Canton, Red, White, Blue},           {Horizontal, Red, White, Green},    {Crescent, Red, White, White},
    {Vertical, Green, White, Red},        {Horizontal, Red, White, SkyBlue},  {NordicCross, Red, White, Blue},
    {Horizontal, White, Red, Red},        {Vertical, Green, Red, Red},        {Vertical, Blue, Yellow, Red},
    {Horizontal, Red, Yellow, Red},       {CornerStar, Red, Yellow, Yellow},  {NordicCross, Blue, Yellow, Yellow},
    {CentredCross, Red, White, White},    {Saltire, NavyBlue, White, Red},    {Horizontal, Blue, White, Red},
};

// The flag cloth sits in the top-left corner of the hex, clear of the unit.
const int FlagLeft = 17, FlagTop = 3, FlagWidth = 18, FlagHeight = 12;

uint8_t flagPixel(const FlagDesign &d, int x, int y)
{
    int w = FlagWidth, h = FlagHeight;
    switch (d.pattern) {
    // Thirds of the 12 rows: 0 to 3, 4 to 7 and 8 to 11. Vertical divides the 18 columns the same
    // way, at 6 and 12.
    case Horizontal: return y < h / 3 ? d.a : y < 2 * h / 3 ? d.b : d.c;
    case Vertical: return x < w / 3 ? d.a : x < 2 * w / 3 ? d.b : d.c;
    case NordicCross: {
        // The cross sits left of the middle: an inner band two pixels wide with a border of one
        // pixel on each side. A design with equal b and c shows one plain cross four pixels wide.
        bool inner = (x >= 5 && x <= 6) || (y >= 5 && y <= 6);
        bool border = (x >= 4 && x <= 7) || (y >= 4 && y <= 7);
        return inner ? d.c : border ? d.b : d.a;
    }
    // The upright covers columns 8 to 10 and the crossbar rows 5 to 7. The limits on the other
    // axis end the arms before the edge of the cloth.
    case CentredCross: return (std::abs(x - w / 2) <= 1 && y >= 2 && y < h - 2) ||
                                      (std::abs(y - h / 2) <= 1 && x >= 5 && x < w - 5)
                                  ? d.b
                                  : d.a;
    // The corner block of 8 by 6 pixels is tested first, so it hides the stripes behind it.
    // Stripes are two rows high: rows 0 and 1 take a, rows 2 and 3 take b, and so on.
    case Canton: return x < 8 && y < 6 ? d.c : (y / 2) % 2 ? d.b : d.a;
    case Crescent: {
        double dx = x - 7.0, dy = y - 5.5, ex = x - 8.5;
        // The moon is a disc around (7, 5.5) minus a smaller disc whose centre lies 1.5 pixels to
        // the right, which leaves the crescent open on that side.
        bool moon = dx * dx + dy * dy <= 12.5 && ex * ex + dy * dy > 8.0;
        return moon ? d.b : d.a;
    }
    case Saltire: {
        bool cross = std::abs(x - w / 2) <= 1 || std::abs(y - h / 2) <= 1;
        bool wideCross = std::abs(x - w / 2) <= 2 || std::abs(y - h / 2) <= 2;
        // A pixel is on a diagonal when x / w is close to y / h; multiplying out avoids fractions.
        // The tolerance of w, 18, allows one and a half columns to either side, since x counts 12
        // times. The second term does the same with x mirrored.
        bool diagonal = std::abs(x * h - y * w) <= w || std::abs((w - 1 - x) * h - y * w) <= w;
        // The order of the choices builds the layers: the narrow upright cross lies over its wider
        // border and the diagonals, and these over the ground.
        return cross ? d.c : wideCross || diagonal ? d.b : d.a;
    }
    case CornerStar: return (x >= 2 && x <= 4 && y >= 2 && y <= 4) ? d.b : d.a;
    }
    return d.a;
}

void drawStar(Canvas &c, double cx, double cy, double outer, uint8_t colour)
{
    const double pi = 3.14159265358979;
    double inner = outer * 0.42;
    std::pair<double, double> p[10];
    for (int i = 0; i < 10; i++) {
        // Ten points, 36 degrees apart, alternate between the outer and the inner radius. The
        // start at -pi / 2 puts the first tip at the top, because y grows downwards.
        double r = i % 2 ? inner : outer, a = -pi / 2 + i * pi / 5;
        p[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    c.polygon({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]}, colour);
}

Picture drawFlag(const FlagDesign &design, bool victory)
{
    Canvas canvas;
    // A black rectangle one pixel larger than the cloth on each side, of which just the frame
    // remains visible once the cloth is painted.
    canvas.rect(FlagLeft - 1, FlagTop - 1, FlagLeft + FlagWidth, FlagTop + FlagHeight, Black);
    for (int y = 0; y < FlagHeight; y++)
        for (int x = 0; x < FlagWidth; x++)
            canvas.set(FlagLeft + x, FlagTop + y, flagPixel(design, x, y));
    if (victory) {
        // The victory form: a gold star in a ring beside the cloth.
        canvas.disc(44, 12, 7.5, Black);
        canvas.ring(44, 12, 5.2, 6.8, Gold);
        drawStar(canvas, 44, 12.5, 5, Yellow);
    }
    return canvas.picture;
}

std::vector<ShapeImage> flagImages()
{
    std::vector<ShapeImage> images;
    // All 24 plain flags come first, then the 24 victory forms, 48 images in all. Country code 8
    // thus has its plain flag at index 7 and its victory form at 31.
    for (int form = 0; form < 2; form++)
        for (auto &design : FlagDesigns)
            images.push_back(encodePicture(drawFlag(design, form == 1)));
    return images;
}

// ---- equipment ----------------------------------------------------------------

struct Stats {
    // The rows of EquipmentList fill these members by position. Moving or inserting one would
    // shift the numbers of each row, mostly without a compiler error. The row of the Kite Dive
    // Bomber, for instance, ends in 9, 39, 44, 1: month, year, end and bomberRole.
    const char *name;
    int unitClass;
    bool allied;
    int sa, ha, aa, na, gd, ad, cd, ini, rng, spt, mt, mov, fuel, ammo, cost, month, year, end;
    int bomberRole;
};

// Record 0 stands for "no equipment" and belongs to no class list.
const Stats EquipmentList[] = {
    {"", 255, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 39, 45, 0},
    {"Grenadiers 39", 0, false, 6, 2, 0, 0, 5, 6, 5, 5, 0, 2, 2, 3, 0, 8, 12, 9, 39, 45, 0},
    {"Alpine Rifles", 0, false, 7, 2, 0, 0, 5, 6, 7, 6, 0, 2, 2, 3, 0, 8, 14, 1, 39, 45, 0},
    {"Line Rifles 39", 0, true, 5, 1, 0, 0, 4, 5, 4, 4, 0, 2, 2, 3, 0, 7, 10, 9, 39, 45, 0},
    {"Guards Infantry", 0, true, 7, 2, 0, 0, 6, 6, 6, 6, 0, 2, 2, 3, 0, 8, 14, 1, 40, 45, 0},
    {"Lynx Light Tank", 1, false, 4, 3, 0, 0, 4, 4, 2, 6, 0, 1, 0, 6, 40, 6, 20, 9, 38, 42, 0},
    {"Bison Medium Tank", 1, false, 7, 6, 0, 0, 7, 6, 2, 7, 0, 1, 0, 5, 45, 7, 28, 4, 40, 45, 0},
    {"Mammoth Heavy Tank", 1, false, 9, 12, 0, 0, 12, 9, 3, 7, 0, 1, 0, 4, 40, 6, 48, 8, 42, 45, 0},
    {"Warden Cruiser", 1, true, 5, 5, 0, 0, 5, 5, 2, 6, 0, 1, 0, 6, 45, 7, 22, 9, 39, 43, 0},
    {"Bulwark Infantry Tk", 1, true, 5, 6, 0, 0, 10, 8, 3, 4, 0, 1, 0, 3, 30, 6, 30, 9, 39, 43, 0},
    {"Ferret Scout Car", 2, false, 4, 2, 0, 0, 3, 3, 1, 8, 0, 3, 1, 8, 50, 5, 12, 9, 39, 45, 0},
    {"Hound Armored Car", 2, true, 4, 2, 0, 0, 3, 3, 1, 7, 0, 3, 1, 7, 50, 5, 12, 9, 39, 45, 0},
    {"Pak 37mm Gun", 3, false, 3, 6, 0, 0, 4, 5, 2, 4, 0, 1, 2, 1, 0, 6, 8, 9, 39, 42, 0},
    {"Striker 2pdr Gun", 3, true, 3, 6, 0, 0, 4, 5, 2, 4, 0, 1, 2, 1, 0, 6, 8, 9, 39, 43, 0},
    {"Thunder 105mm How", 4, false, 9, 4, 0, 2, 4, 6, 3, 4, 3, 1, 2, 1, 0, 5, 16, 9, 39, 45, 0},
    {"Rampart 25pdr", 4, true, 8, 3, 0, 2, 4, 6, 3, 4, 3, 1, 2, 1, 0, 5, 15, 1, 40, 45, 0},
    {"Flak 88mm", 5, false, 4, 8, 9, 0, 5, 8, 2, 5, 3, 2, 2, 1, 0, 6, 20, 9, 39, 45, 0},
    {"Skyguard 40mm", 5, true, 3, 3, 7, 0, 4, 7, 2, 5, 2, 2, 2, 1, 0, 6, 14, 9, 39, 45, 0},
    {"Quad Flak Carrier", 6, false, 3, 2, 6, 0, 4, 5, 1, 6, 1, 2, 0, 5, 40, 6, 14, 6, 41, 45, 0},
    {"Bastion Bunker", 7, false, 6, 5, 2, 0, 14, 10, 10, 3, 1, 2, 3, 0, 0, 9, 30, 9, 39, 45, 0},
    {"Redoubt Fort", 7, true, 6, 5, 2, 0, 14, 10, 10, 3, 1, 2, 3, 0, 0, 9, 30, 9, 39, 45, 0},
    {"Falcon F2 Fighter", 8, false, 3, 1, 10, 0, 0, 8, 0, 9, 0, 4, 4, 9, 60, 7, 26, 9, 39, 41, 0},
    {"Falcon F4 Fighter", 8, false, 3, 2, 12, 0, 0, 9, 0, 10, 0, 4, 4, 10, 60, 7, 30, 6, 41, 45, 0},
    {"Hornet Mk I", 8, true, 3, 1, 10, 0, 0, 8, 0, 9, 0, 4, 4, 9, 55, 7, 26, 9, 39, 42, 0},
    {"Hornet Mk V", 8, true, 3, 2, 12, 0, 0, 9, 0, 10, 0, 4, 4, 10, 55, 7, 30, 3, 41, 45, 0},
    {"Kite Dive Bomber", 9, false, 8, 9, 1, 6, 0, 4, 0, 5, 0, 3, 4, 7, 50, 4, 30, 9, 39, 44, 1},
    {"Tempest FB", 9, true, 8, 10, 7, 5, 0, 7, 0, 8, 0, 3, 4, 9, 55, 5, 36, 6, 43, 45, 0},
    {"Heron Medium Bomber", 10, false, 12, 4, 1, 6, 0, 6, 0, 4, 0, 3, 4, 6, 70, 6, 34, 9, 39, 44, 0},
    {"Goliath Heavy Bomber", 10, true, 15, 5, 2, 6, 0, 8, 0, 3, 0, 3, 4, 6, 90, 8, 44, 2, 42, 45, 0},
    {"Moray U-Boat", 11, false, 0, 0, 0, 10, 0, 10, 0, 5, 0, 2, 5, 5, 80, 8, 34, 9, 39, 45, 0},
    {"Swift Destroyer", 12, true, 4, 2, 4, 8, 0, 6, 0, 7, 1, 4, 5, 8, 90, 10, 30, 9, 39, 45, 0},
    {"Sentinel Destroyer", 12, false, 4, 2, 4, 8, 0, 6, 0, 7, 1, 4, 5, 8, 90, 10, 30, 9, 39, 45, 0},
    {"Dauntless Battleship", 13, true, 14, 12, 6, 16, 0, 14, 0, 6, 3, 5, 5, 6, 99, 14, 60, 9, 39, 45, 0},
    {"Harbinger Carrier", 14, true, 1, 1, 6, 4, 0, 10, 0, 6, 0, 6, 5, 6, 99, 12, 70, 9, 39, 45, 0},
    {"Haulage Truck", 15, false, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 6, 50, 0, 3, 9, 39, 45, 0},
    {"Halftrack Carrier", 15, false, 1, 0, 0, 0, 2, 2, 1, 1, 0, 1, 0, 6, 45, 2, 5, 6, 40, 45, 0},
    {"Lorry 30cwt", 15, true, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 6, 50, 0, 3, 9, 39, 45, 0},
    {"Pelican Transport", 16, false, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 4, 8, 60, 0, 8, 9, 39, 45, 0},
    {"Albatross Transport", 16, true, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 4, 8, 65, 0, 8, 3, 41, 45, 0},
    {"Coaster Freighter", 17, false, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 5, 6, 99, 0, 4, 9, 39, 45, 0},
    {"Convoy Steamer", 17, true, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 5, 6, 99, 0, 4, 9, 39, 45, 0},
};
const int EquipmentListCount = int(sizeof EquipmentList / sizeof EquipmentList[0]);

// Index of a record by its name (the scenario names its units that way).
int equipmentIndex(const char *name)
{
    // The comparison is exact, and the first match wins if two records share a name. A unit's
    // number is a position in this table, so inserting a record changes the numbers but not the
    // names used in the scenario.
    for (int i = 0; i < EquipmentListCount; i++)
        if (std::string(EquipmentList[i].name) == name)
            return i;
    // An unknown name gives 0, the "no equipment" record, without any message, so a name typed in
    // placeUnits has to match the table to the letter.
    return 0;
}

std::vector<Equipment> equipmentRecords()
{
    std::vector<Equipment> records;
    // Records keep the table's order, which makes the results of equipmentIndex valid record
    // numbers in the file. The ints are cut to bytes here, so values in the table have to stay
    // within 0 to 255.
    for (const Stats &s : EquipmentList) {
        Equipment e;
        e.name = s.name;
        e.unitClass = uint8_t(s.unitClass);
        e.softAttack = uint8_t(s.sa);
        e.hardAttack = uint8_t(s.ha);
        e.airAttack = uint8_t(s.aa);
        e.navalAttack = uint8_t(s.na);
        e.groundDefence = uint8_t(s.gd);
        e.airDefence = uint8_t(s.ad);
        e.closeDefence = uint8_t(s.cd);
        e.bomberRole = uint8_t(s.bomberRole);
        e.initiative = uint8_t(s.ini);
        e.range = uint8_t(s.rng);
        e.spotting = uint8_t(s.spt);
        // The flying classes are fighters, both kinds of bomber and air transports; they alone go
        // to layer 1.
        bool air = s.unitClass == 8 || s.unitClass == 9 || s.unitClass == 10 || s.unitClass == 16;
        e.layer = air ? 1 : 0;
        e.movementType = uint8_t(s.mt);
        e.movement = uint8_t(s.mov);
        e.fuel = uint8_t(s.fuel);
        e.ammo = uint8_t(s.ammo);
        e.cost = uint8_t(s.cost);
        // Record 0 has class 255, which has no icon in the sets, so it takes icon 0 instead of a
        // number beyond the 36 images.
        e.iconIndex = s.unitClass < ClassCount ? iconOf(s.unitClass, s.allied) : 0;
        e.availMonth = uint8_t(s.month);
        e.availYear = uint8_t(s.year);
        e.endYear = uint8_t(s.end);
        records.push_back(e);
    }
    return records;
}

// ---- the map --------------------------------------------------------------------

const int MapWidth = 40;
const int MapHeight = 30;

// Country codes used by the scenario.
enum Country { Belgium = 2, Holland = 4, France = 7, Germany = 8, Italy = 13, Switzerland = 22, UnitedKingdom = 23 };

struct Hex {
    int column;
    int row;
};

// The neighbour across a side; odd columns stand half a hex lower.
Hex neighbour(Hex h, int side)
{
    // Because of the offset, the row across a slanting side depends on the column. North-east of
    // (3,5) is (4,5), but north-east of (2,5) is (3,4). The result can lie outside the map;
    // callers check it with onMap.
    bool odd = h.column % 2 != 0;
    switch (side) {
    case SideNorth: return {h.column, h.row - 1};
    case SideNorthEast: return {h.column + 1, odd ? h.row : h.row - 1};
    case SideSouthEast: return {h.column + 1, odd ? h.row + 1 : h.row};
    case SideSouth: return {h.column, h.row + 1};
    case SideSouthWest: return {h.column - 1, odd ? h.row + 1 : h.row};
    default: return {h.column - 1, odd ? h.row : h.row - 1};
    }
}

int hexDistance(Hex a, Hex b)
{
    // The column offset is taken out of the rows to get coordinates on three axes that sum to
    // zero, where the distance is the largest of the three differences. From (6,6) to (12,13) they
    // are 6, 4 and -10, so the distance is 10 steps.
    int az = a.row - (a.column - (a.column & 1)) / 2, bz = b.row - (b.column - (b.column & 1)) / 2;
    int dx = b.column - a.column, dz = bz - az, dy = -dx - dz;
    return std::max(std::abs(dx), std::max(std::abs(dy), std::abs(dz)));
}

bool onMap(Hex h) { return h.column >= 0 && h.column < MapWidth && h.row >= 0 && h.row < MapHeight; }

// A place's position in Places is used in several ways: plus one it is the hex's name number, the
// road links in planRoadsAndRivers refer to it, and the first six places are the victory hexes. An
// owner of 0 means that no country holds it.
struct Place {
    const char *name;
    Hex hex;
    Terrain terrain;
    int owner;
};

// The towns of the map, west (Allied) to east (Axis), and the neutral one.
const Place Places[] = {
    {"Port Averne", {6, 6}, TerrainPort, UnitedKingdom},   {"Dunmere", {12, 13}, TerrainCity, UnitedKingdom},
    {"Calvoy", {4, 21}, TerrainPort, France},              {"Sainte-Orle", {10, 2}, TerrainTown, France},
    {"Brevaux", {16, 20}, TerrainCity, France},            {"Lisle-Haut", {10, 27}, TerrainTown, Belgium},
    {"Kessenburg", {32, 5}, TerrainCity, Germany},         {"Orlitz", {28, 16}, TerrainCity, Germany},
    {"Halden", {36, 13}, TerrainTown, Germany},            {"Varnbruck", {24, 8}, TerrainTown, Germany},
    {"Castelmar", {34, 21}, TerrainTown, Italy},           {"Montval", {24, 27}, TerrainTown, Switzerland},
    {"Hollin Field", {31, 10}, TerrainAirfield, 0},        {"Reedmoor Field", {11, 7}, TerrainAirfield, 0},
};
const int PlaceCount = int(sizeof Places / sizeof Places[0]);

// Names of the hex-name file: 0 is no name, then the places, then features.
enum FeatureName { NameRiver = PlaceCount + 1, NameSea, NameHeights, NameWood, NameFen };
// Same order as the FeatureName values, which continue after the 14 places: the river is name 15
// and the fen 19.
const char *const FeatureNames[] = {"Aubrine River", "Gulf of Verens", "Kaltfels Heights", "Harrow Wood",
                                    "Mirewater Fen"};

std::vector<std::string> hexNames()
{
    // The empty entry takes number 0, so a hex with name 0 shows no name and place i gets number i
    // + 1.
    std::vector<std::string> names{""};
    for (const Place &p : Places)
        names.push_back(p.name);
    for (const char *f : FeatureNames)
        names.push_back(f);
    return names;
}

struct MapPlan {
    // Indexed by column and then row, unlike Map, which counts row by row. Terrain has no starting
    // value, so planMap fills it completely before any course is laid; the other three planes
    // start at 0.
    Terrain terrain[MapWidth][MapHeight];
    int roads[MapWidth][MapHeight] = {};
    int rivers[MapWidth][MapHeight] = {};
    int name[MapWidth][MapHeight] = {};
};

bool nearBlob(int c, int r, double bc, double br, double radius)
{
    // Weighting the row difference by 1.3 makes the blob a little flatter than a circle: a radius
    // of 4.5 reaches 4.5 columns but just under 4 rows.
    return (c - bc) * (c - bc) + (r - br) * (r - br) * 1.3 <= radius * radius;
}

Terrain naturalTerrain(int c, int r, int &name)
{
    // The two sine waves give a ragged shore that is the same on every run. The sum lies between
    // -0.9 and 4.1, so coast is 1 to 6; in row 0 it is 4 and columns 0 to 3 are water.
    int coast = 2 + int(std::lround(1.6 + 1.5 * std::sin(r * 0.45) + std::sin(r * 1.3)));
    if (c < coast) {
        name = NameSea;
        // Shallows appear in the last water column before the land, in every third row.
        return c == coast - 1 && r % 3 == 0 ? TerrainShallows : TerrainSea;
    }
    // The tests run from special to general and the first match wins. The mountains have to come
    // before the hills around the same centre, as the larger radius of 7 would otherwise swallow
    // them. Where no name is assigned, the caller's 0 stays.
    if (nearBlob(c, r, 34, 26, 4.5)) {
        name = NameHeights;
        return TerrainMountains;
    }
    if (nearBlob(c, r, 34, 26, 7) || nearBlob(c, r, 29, 3, 2.5))
        return TerrainHills;
    if (nearBlob(c, r, 9, 10, 2.5) || nearBlob(c, r, 7, 2, 1.6) || nearBlob(c, r, 21, 17, 3) || nearBlob(c, r, 38, 8, 2.2)) {
        name = NameWood;
        return nearBlob(c, r, 21, 17, 1.5) ? TerrainDenseForest : TerrainForest;
    }
    if (nearBlob(c, r, 18, 26, 2.2)) {
        name = NameFen;
        return TerrainSwamp;
    }
    int n = noise(c, r, 99);
    // The thresholds add up: of the remaining land about 9 percent becomes forest, 5 fields, 3
    // rough, 5 meadow and the rest grass. Forest made here has no name, unlike the woods above.
    if (n < 9)
        return TerrainForest;
    if (n < 14)
        return TerrainFields;
    if (n < 17)
        return TerrainRough;
    if (n < 22)
        return TerrainMeadow;
    return TerrainGrass;
}

// Walks from a to b one neighbour at a time, setting the side bits of each
// hex it leaves and enters. Sea hexes are avoided where another step is as
// short.
void layCourse(MapPlan &plan, int (*mask)[MapHeight], Hex a, Hex b, bool avoidSea)
{
    Hex at = a;
    // The loop ends on arrival, and at once if a and b are the same hex. The limit of 200 steps is
    // a stop in case the sea penalty keeps the walk from getting there.
    for (int guard = 0; guard < 200 && (at.column != b.column || at.row != b.row); guard++) {
        int best = -1, bestScore = 1 << 30;
        for (int side = 0; side < SideCount; side++) {
            Hex next = neighbour(at, side);
            if (!onMap(next))
                continue;
            // One step of distance counts 10 and water costs 15 more. With 5 steps to go, a nearer
            // water hex scores 55, a land hex at equal distance 50 and one further away 60. A
            // sideways step on land is thus preferred to water, but a step back isn't. The
            // destination itself is exempt.
            int score = hexDistance(next, b) * 10;
            Terrain t = plan.terrain[next.column][next.row];
            if (avoidSea && (t == TerrainSea || t == TerrainShallows) && !(next.column == b.column && next.row == b.row))
                score += 15;
            // The strict comparison gives ties to the lowest side number, so the same course
            // results on every run.
            if (score < bestScore) {
                bestScore = score;
                best = side;
            }
        }
        Hex next = neighbour(at, best);
        mask[at.column][at.row] |= 1 << best;
        // The opposite side is three further round: leaving by the north-east, 1, means entering
        // by the south-west, 4. Both hexes need their bit or the course would stop at the shared
        // edge. Bits are added to those already set, so courses that meet form junctions.
        mask[next.column][next.row] |= 1 << ((best + 3) % SideCount);
        at = next;
    }
}

int placeAt(Hex h)
{
    for (int i = 0; i < PlaceCount; i++)
        if (Places[i].hex.column == h.column && Places[i].hex.row == h.row)
            return i;
    return -1;
}

void planRoadsAndRivers(MapPlan &plan)
{
    // The river comes down from the north-east hills and reaches the gulf
    // south of Calvoy.
    const Hex river[] = {{28, 0}, {22, 6}, {19, 13}, {13, 18}, {8, 23}, {3, 25}};
    // Each leg starts where the previous one ended, so the hex at the joint collects an entry and
    // an exit bit and the river runs on without a break.
    for (size_t i = 0; i + 1 < sizeof river / sizeof river[0]; i++)
        layCourse(plan, plan.rivers, river[i], river[i + 1], false);
    // Pairs of positions in Places: {0, 1} joins Port Averne with Dunmere, {7, 10} Orlitz with
    // Castelmar. Reordering Places would reroute the roads.
    const int links[][2] = {{0, 1}, {0, 3}, {1, 4}, {1, 13}, {2, 4}, {2, 5}, {3, 9}, {4, 7}, {9, 6},
                            {9, 7}, {6, 8}, {6, 12}, {7, 8}, {7, 10}, {5, 11}, {11, 10}};
    for (auto &l : links)
        layCourse(plan, plan.roads, Places[l[0]].hex, Places[l[1]].hex, true);
}

MapPlan planMap()
{
    MapPlan plan;
    for (int c = 0; c < MapWidth; c++)
        for (int r = 0; r < MapHeight; r++)
            plan.terrain[c][r] = naturalTerrain(c, r, plan.name[c][r]);
    // Places go in after the natural terrain, so they replace whatever was there, and before the
    // roads, because layCourse reads the terrain to find the sea.
    for (int i = 0; i < PlaceCount; i++) {
        plan.terrain[Places[i].hex.column][Places[i].hex.row] = Places[i].terrain;
        plan.name[Places[i].hex.column][Places[i].hex.row] = i + 1;
    }
    planRoadsAndRivers(plan);
    for (int c = 0; c < MapWidth; c++)
        for (int r = 0; r < MapHeight; r++) {
            Terrain &t = plan.terrain[c][r];
            // Just unnamed hexes take the river's name, so woods, the sea and places it passes
            // keep theirs.
            if (plan.rivers[c][r] && plan.name[c][r] == 0)
                plan.name[c][r] = NameRiver;
            // Places keep their own terrain and their roads; without this, a town on a road would
            // be turned into grass below.
            if (placeAt({c, r}) >= 0)
                continue;
            // A road or river runs through open ground; sea keeps no road.
            if (t == TerrainSea || t == TerrainShallows)
                plan.roads[c][r] = 0;
            else if (plan.roads[c][r] || plan.rivers[c][r])
                t = t == TerrainForest || t == TerrainDenseForest || t == TerrainHills ? t : TerrainGrass;
        }
    return plan;
}

// Who holds a hex: the Allies the west, the Axis the east, and the small
// neutral country in the south.
uint8_t sideOf(int c, int r)
{
    // The neutral strip is tested first, as its columns would otherwise count as Axis. The values
    // are 0 for the Axis, 1 for the Allies and 3 for the neutral country.
    if (c >= 21 && c <= 27 && r >= 25)
        return 3;
    return c < 20 ? 1 : 0;
}

Map buildMap(const MapPlan &plan, TileSet &tiles)
{
    Map map;
    map.resize(MapWidth, MapHeight);
    for (int c = 0; c < MapWidth; c++)
        for (int r = 0; r < MapHeight; r++) {
            int i = map.at(c, r);
            Terrain t = plan.terrain[c][r];
            // Asking for the tile number adds the combination to the set if it is new, which is
            // why the tile pictures are made after the map.
            map.tileIndex[i] = int16_t(tiles.indexOf({t, plan.roads[c][r], plan.rivers[c][r]}));
            // Grass with a river gets the separate type code 10. A river through forest or hills
            // leaves their code as it is.
            map.terrainType[i] = t == TerrainGrass && plan.rivers[c][r] ? 10 : terrainTypeCode(t);
            map.roads[i] = uint8_t(plan.roads[c][r]);
            map.nameIndex[i] = int16_t(plan.name[c][r]);
            bool sea = t == TerrainSea || t == TerrainShallows;
            map.side[i] = sea ? 0 : sideOf(c, r);
            int place = placeAt({c, r});
            // Only places have an owner country; all other hexes, and the two airfields, keep 0.
            map.ownerCountry[i] = place >= 0 ? uint8_t(Places[place].owner) : 0;
        }
    return map;
}

// ---- the scenario ---------------------------------------------------------------

Unit unit(const char *equipment, uint8_t country, int column, int row, const char *transport = "",
          uint8_t strength = 10, uint8_t experience = 0, uint8_t entrenchment = 0)
{
    Unit u;
    u.equipment = int16_t(equipmentIndex(equipment));
    // Without a transport the number is 0, the "no equipment" record. Units whose auxTransport
    // isn't set here keep its default of 0.
    u.transport = int16_t(*transport ? equipmentIndex(transport) : 0);
    u.country = country;
    u.x = int16_t(column);
    u.y = int16_t(row);
    u.strength = strength;
    u.experience = experience;
    u.entrenchment = entrenchment;
    return u;
}

void fillScenarioHeader(Scenario &s)
{
    // Bytes are set by their offset in the file. Those not mentioned stay 0 from Scenario's
    // initialiser; the unit counts and the victory list are filled in when the file is written.
    uint8_t *h = s.header;
    h[0] = Germany;
    h[1] = UnitedKingdom;
    h[2] = Italy;
    h[3] = France;
    h[5] = Belgium;
    h[7] = Holland;
    // Two 0xFF bytes form the 16-bit value -1. The dialog takes exactly 1 as "-->" and anything
    // else as "<--".
    h[12] = 0xFF;  // the Axis attack westwards: icons point "<--"
    h[13] = 0xFF;
    h[14] = 1;     // Axis on the offense
    h[15] = 0;     // Allies on the defense
    h[16] = 0;     // weather front
    h[17] = 2;     // North Europe
    // The limits for core, auxiliary and Allied units. placeUnits stays below them with 12, 5 and
    // 18.
    h[18] = 24;
    h[19] = 12;
    h[20] = 40;
    h[21] = 22;    // turns
    h[22] = 10;    // 10 May 40
    h[23] = 5;
    h[24] = 40;
    h[25] = 1;
    h[26] = 1;
    // The two amounts are 16-bit values with the low byte first. Both are below 256, so their high
    // bytes, 28 and 30, can stay 0; the turn intervals at 31 and 32 are single bytes.
    h[27] = 40;    // AI prestige: 40 every 4 turns for the Axis, 60 for the Allies
    h[29] = 60;
    h[31] = 4;
    h[32] = 4;
}

void fillResources(Scenario &s)
{
    uint8_t *r = s.resources;
    // Writes the low byte first, the order in which TextFieldValue reads it back: 450 becomes
    // 0xC2, 0x01.
    auto put16 = [r](int offset, int value) {
        r[offset] = uint8_t(value & 0xFF);
        r[offset + 1] = uint8_t((value >> 8) & 0xFF);
    };
    put16(0, 450);
    put16(2, 300);
    // Numbers of transports, air before sea and within each pair the Axis first; the types below
    // follow the same order.
    r[4] = 3;
    r[5] = 1;
    r[6] = 2;
    r[7] = 4;
    // Transport types are record numbers of the equipment file. Looking them up by name keeps them
    // right when the list changes.
    put16(8, equipmentIndex("Pelican Transport"));
    put16(10, equipmentIndex("Albatross Transport"));
    put16(12, equipmentIndex("Coaster Freighter"));
    put16(14, equipmentIndex("Convoy Steamer"));
}

void placeUnits(Scenario &s)
{
    // The trailing arguments are transport, strength, experience and entrenchment. A hex may hold
    // two units if one is on the ground and one in the air, as the Grenadiers and the Falcon at
    // (28,16) show.
    s.core = {
        unit("Bison Medium Tank", Germany, 26, 10, "", 10, 1),
        unit("Lynx Light Tank", Germany, 27, 12),
        unit("Grenadiers 39", Germany, 25, 12, "Haulage Truck", 10, 1, 1),
        unit("Grenadiers 39", Germany, 28, 16, "Haulage Truck"),
        unit("Ferret Scout Car", Germany, 24, 14),
        unit("Thunder 105mm How", Germany, 28, 9, "Halftrack Carrier"),
        unit("Pak 37mm Gun", Germany, 26, 14, "Haulage Truck", 8),
        unit("Flak 88mm", Germany, 32, 5, "Halftrack Carrier"),
        unit("Falcon F2 Fighter", Germany, 28, 16, "", 10, 2),
        unit("Kite Dive Bomber", Germany, 31, 10),
        unit("Heron Medium Bomber", Germany, 32, 5, "", 9),
        unit("Moray U-Boat", Germany, 1, 4),
    };
    s.aux = {
        unit("Alpine Rifles", Italy, 33, 20, "", 10, 0, 2),
        unit("Quad Flak Carrier", Italy, 34, 21),
        unit("Falcon F2 Fighter", Italy, 34, 21, "", 8),
        unit("Bastion Bunker", Germany, 22, 13, "", 10, 0, 5),
        unit("Sentinel Destroyer", Germany, 1, 12),
    };
    s.allied = {
        unit("Line Rifles 39", UnitedKingdom, 12, 13, "Lorry 30cwt", 10, 0, 3),
        unit("Hornet Mk I", UnitedKingdom, 12, 13, "", 10, 1),
        unit("Guards Infantry", UnitedKingdom, 6, 6, "", 10, 1, 2),
        unit("Warden Cruiser", UnitedKingdom, 14, 11),
        unit("Striker 2pdr Gun", UnitedKingdom, 17, 12, "Lorry 30cwt"),
        unit("Rampart 25pdr", UnitedKingdom, 13, 15, "Lorry 30cwt"),
        unit("Hornet Mk I", UnitedKingdom, 11, 7),
        unit("Line Rifles 39", France, 16, 20, "", 10, 0, 3),
        unit("Bulwark Infantry Tk", France, 15, 18),
        unit("Hound Armored Car", France, 18, 16),
        unit("Redoubt Fort", France, 19, 14, "", 10, 0, 6),
        unit("Skyguard 40mm", France, 15, 21),
        unit("Line Rifles 39", Belgium, 10, 27, "", 7),
        unit("Line Rifles 39", UnitedKingdom, 9, 5, "Lorry 30cwt", 9),
        unit("Swift Destroyer", UnitedKingdom, 3, 6),
        unit("Dauntless Battleship", UnitedKingdom, 1, 14),
        unit("Harbinger Carrier", UnitedKingdom, 1, 20),
        unit("Convoy Steamer", UnitedKingdom, 2, 22),
    };
}

Scenario buildScenario()
{
    Scenario s;
    fillScenarioHeader(s);
    fillResources(s);
    placeUnits(s);
    // The first six places, all on the Allied side of the map, are what the Axis has to take. The
    // file has room for 20 victory hexes.
    for (int i : {0, 1, 2, 3, 4, 5})
        s.victory.push_back({Places[i].hex.column, Places[i].hex.row});
    // Five columns by three rows make 15 deployment hexes around the Axis core units. The closing
    // entry is added on writing, so the stored count is 16.
    for (int c = 25; c <= 29; c++)
        for (int r = 9; r <= 11; r++)
            s.deployment.push_back({c, r});
    return s;
}

}  // namespace

bool writeDemoData(const std::string &folder)
{
    TileSet tiles;
    MapPlan plan = planMap();
    Map map = buildMap(plan, tiles);  // adds the tiles the map needs to the set
    // The braces fill DataSet in the order of its members. Tiles, unit icons and flags have the
    // same type, so exchanging them would compile and yet put the pictures in the wrong files.
    return writeDataSet(folder, {tiles.images(), unitIconImages(), flagImages(), equipmentRecords(), hexNames(),
                                 map, buildScenario()});
}

}  // namespace demo
