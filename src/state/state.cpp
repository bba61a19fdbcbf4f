// Storage for the shared full-screen flag.
#include "state/state.h"

bool fullscreen = false;
