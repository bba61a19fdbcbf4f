// GNOME's mutter nested on the Xvfb, with a session bus of its own: it runs the ready script itself once Xwayland is
// up.
#include "compositor.h"

CompositorCommand mutterCommand(const Nest& nest)
{
    // mutter ends when the command it was given ends, so the script stays.
    // Its Xwayland asks for the authority file that mutter writes in the
    // runtime folder and names in XAUTHORITY, which the script reports.
    return {{"dbus-run-session", "--", "mutter", "--nested", "--wayland", "--", "sh", nest.readyScript, "stay"},
            {"MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768"},
            ""};
}
