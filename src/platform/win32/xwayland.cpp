// Whether the display is Xwayland: never on Windows, whose desktop has no X server.
#include "platform/platform.h"

bool onXwayland()
{
    return false;
}
