// Windows sends a window program no termination signals: closing it goes
// through its window (the close button), and its display cannot be lost.
#include "platform/platform_internal.h"

void listenForEndSignals() {}
void listenForDisplayLoss() {}
