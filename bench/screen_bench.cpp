// Benchmarks of the enlarged screen: finding what changed on the 640 x 480
// editor screen (the cost of every look, even when nothing changed) and
// enlarging the whole screen, by hand and with the library's stretch_blit.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "bench/bench_support.h"
#include "platform/platform.h"

namespace {

BITMAP *patternedScreen()
{
    BITMAP *b = create_bitmap_ex(8, 640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            b->line[y][x] = (unsigned char)((x * 7 + y * 13) & 255);
    return b;
}

// changedPixels 0: nothing changed; otherwise that many pixels in a row of
// the hover box.
void BM_ChangedArea(benchmark::State &state)
{
    bench::useMainScreen();
    BITMAP *shown = patternedScreen();
    BITMAP *now = patternedScreen();
    for (int x = 0; x < state.range(0); x++)
        now->line[20][10 + x] ^= 1;
    ScreenArea area;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChangedArea(now, shown, area));
    destroy_bitmap(now);
    destroy_bitmap(shown);
}
BENCHMARK(BM_ChangedArea)->Arg(0)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_EnlargeScreen(benchmark::State &state)
{
    bench::useMainScreen();
    int factor = int(state.range(0));
    BITMAP *source = patternedScreen();
    BITMAP *target = create_bitmap_ex(8, 640 * factor, 480 * factor);
    for (auto _ : state) {
        EnlargeArea(source, target, factor, {0, 0, 640, 480});
        benchmark::DoNotOptimize(target->line[0][0]);
    }
    destroy_bitmap(target);
    destroy_bitmap(source);
}
BENCHMARK(BM_EnlargeScreen)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_EnlargeScreenStretchBlit(benchmark::State &state)
{
    bench::useMainScreen();
    int factor = int(state.range(0));
    BITMAP *source = patternedScreen();
    BITMAP *target = create_bitmap_ex(8, 640 * factor, 480 * factor);
    for (auto _ : state) {
        stretch_blit(source, target, 0, 0, 640, 480, 0, 0, 640 * factor, 480 * factor);
        benchmark::DoNotOptimize(target->line[0][0]);
    }
    destroy_bitmap(target);
    destroy_bitmap(source);
}
BENCHMARK(BM_EnlargeScreenStretchBlit)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
