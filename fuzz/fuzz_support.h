// Shared set-up of the reader fuzzers: a private scratch folder to work in,
// the library without a display, and the input written as a game file.
#pragma once
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

inline void enterFuzzFolder()
{
    static bool entered = false;
    if (entered)
        return;
    char pattern[] = "/tmp/thessfuzz.XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0)
        abort();
    entered = true;
}

// A failing shape loader calls allegro_exit, so this runs before each input.
inline void libraryWithoutDisplay()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
}

inline void writeInput(const char *name, const uint8_t *data, size_t size)
{
    FILE *file = fopen(name, "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}
