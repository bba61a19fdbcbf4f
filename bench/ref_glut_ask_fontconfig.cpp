// Reference: the floor, ref_glut_ask, with the one piece of work that any
// question with antialiased text pays before it can choose its font:
// fontconfig loaded and set up (FcInit reads and parses the configuration,
// and loads the font caches), on a thread beside glutInit, as vantrelle
// does it.
#include <GL/glut.h>
#include <dlfcn.h>

#include <thread>

#include "bare_window.h"

namespace {

void setUpFontconfig()
{
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (fontconfig != nullptr) {
        if (auto* init = reinterpret_cast<int (*)()>(dlsym(fontconfig, "FcInit"))) {
            init();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::thread fontconfig(setUpFontconfig);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    fontconfig.join();
    return showBareQuestion("ref_glut_ask_fontconfig", false) ? 0 : 1;
}
