// The map picture as a PNG file: an indexed image in the editor's palette,
// written whole to a temporary file beside the target and renamed over it.
#include "cli/cli.h"

#include <allegro.h>
#include <climits>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "shell/shell.h"

namespace {

// The screen shows a 6-bit component v as (v << 2) | (v >> 4).
png_byte screenComponent(unsigned char v)
{
    v &= 63;
    return png_byte(v << 2 | v >> 4);
}

bool encodePng(FILE *file, BITMAP *picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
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

// ".NAME.XXXXXX" in the folder of path, for mkstemp.
bool temporaryNameFor(const char *path, char *out, size_t size)
{
    const char *slash = strrchr(path, '/');
    int written = slash ? snprintf(out, size, "%.*s/.%s.XXXXXX", int(slash - path), path, slash + 1)
                        : snprintf(out, size, ".%s.XXXXXX", path);
    return written > 0 && size_t(written) < size;
}

}  // namespace

bool WritePng(const char *path, BITMAP *picture)
{
    if (!path || !*path || !picture || bitmap_color_depth(picture) != 8)
        return false;
    char temporary[PATH_MAX + 16];
    if (!temporaryNameFor(path, temporary, sizeof temporary))
        return false;
    int fd = mkstemp(temporary);
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the picture gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    FILE *file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        ok = false;
    } else {
        ok = encodePng(file, picture) && ok;
        ok = fflush(file) == 0 && fsync(fileno(file)) == 0 && ok;
        ok = fclose(file) == 0 && ok;
    }
    if (ok)
        ok = rename(temporary, path) == 0;
    if (!ok)
        unlink(temporary);
    return ok;
}
