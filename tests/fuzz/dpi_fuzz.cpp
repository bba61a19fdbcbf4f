// libFuzzer target: the Xft.dpi resource read from the root's resources, any bytes that a client sets there.
#include "question_box/x11/desktop/xft_resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace questionbox;  // the question box's names, which this exercises

namespace {

// A dpi that the box takes is unset or in range, whatever the text.
void expectSane(double dpi)
{
    if (dpi != 0.0 && !(dpi >= lowestDpi && dpi <= highestDpi)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    expectSane(DesktopResources(nullptr, text, size).dpi());
    // The same bytes as a value alone, as ~/.Xdefaults gives it.
    expectSane(dpiValue(std::string(text, size).c_str()));
    return 0;
}
