// The map picture as a PNG file: an indexed image in the editor's palette,
// encoded in memory and written with the platform's safe writing.
#include "cli/cli.h"

#include <allegro.h>
#include <png.h>
#include <vector>
#include <zlib.h>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// The screen shows a 6-bit component v as (v << 2) | (v >> 4).
png_byte screenComponent(unsigned char v)
{
    v &= 63;
    return png_byte(v << 2 | v >> 4);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *bytes = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void noFlush(png_structp) {}

bool encodePng(std::vector<uint8_t> &bytes, BITMAP *picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    // Map pictures are long runs of few colours: run-length matching packs a
    // 71 x 54 map six times faster than the default, for a file a quarter
    // larger.
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, png_uint_32(picture->w), png_uint_32(picture->h), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[PAL_SIZE];
    for (int i = 0; i < PAL_SIZE; i++) {
        colours[i].red = screenComponent(EditorPalette[i].r);
        colours[i].green = screenComponent(EditorPalette[i].g);
        colours[i].blue = screenComponent(EditorPalette[i].b);
    }
    png_set_PLTE(png, info, colours, PAL_SIZE);
    png_write_info(png, info);
    // An 8-bit memory bitmap keeps each row as one run of palette indexes.
    for (int y = 0; y < picture->h; y++)
        png_write_row(png, picture->line[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const char *path, BITMAP *picture)
{
    if (!picture || bitmap_color_depth(picture) != 8)
        return false;
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes, picture))
        return false;
    return writeOutputFile(path, bytes.data(), bytes.size());
}
