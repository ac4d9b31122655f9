// What the benchmarks share: Allegro without a display, the largest data set
// written into a temporary folder and read by every reader, a 640 x 480
// memory screen with the main screen running on it, and maps full of
// pictures.
#pragma once

#include "view/view.h"

namespace bench {

// Writes the largest data set into a temporary folder (removed at exit),
// makes it the current directory and reads it as start-up does with
// scenario 1 (ReadDataFiles, which installs Allegro without a display).
// Idempotent.
void loadLargestData();

// The largest data set loaded, MapBuffer and HexHighlight made, and
// MainDialog the active dialog on a 640 x 480 memory bitmap that stands in
// for the screen, so that the tools' redraws draw there. Idempotent.
void useMainScreen();

// An empty map of that size with a tile and an owner's flag on every hex,
// and a ground and an air unit on every hex that the view shows, the view
// set there. With outlined, every hex is a victory hex.
void fillBusyMap(int width, int height, ViewPosition view, bool outlined);

// The screen position of the middle of a hex on the current view, where the
// hover test finds it whatever the column's parity.
struct ScreenPoint {
    int x, y;
};
ScreenPoint hexOnScreen(int column, int row);

}  // namespace bench
