// The game mode's guard on Windows: none is needed, since Windows gives the
// display its mode back when the process that changed it ends, however it
// ends.
#include "platform/platform.h"

void guardGameMode() {}
