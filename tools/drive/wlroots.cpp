// sway and cage, the wlroots compositors, on wlroots' X11 backend; both refuse to run as root.
#include "compositor.h"

#include "scratch.h"

std::vector<std::string> wlrootsEnvironment()
{
    return {"WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
}

CompositorCommand swayCommand(const Nest& nest)
{
    // sway starts Xwayland at the first connection to its X display; the
    // script's, which lets the tests in, is that one. sway runs it in a
    // session of its own, out of reach of the compositor's end, so it does
    // not stay.
    const std::string config = nest.runtime + "/sway.conf";
    writeFile(config, "xwayland enable\nexec sh '" + nest.readyScript + "'\n");
    return {{"sway", "--config", config}, wlrootsEnvironment(), ""};
}

CompositorCommand cageCommand(const Nest& nest)
{
    // cage shows one application and ends with it: the script, which stays.
    return {{"cage", "--", "sh", nest.readyScript, "stay"}, wlrootsEnvironment(), ""};
}
