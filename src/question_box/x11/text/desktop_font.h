// The desktop's font as a Pango font description gives it ("DejaVu Sans Bold 14", "Sans 10px"), read into its parts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace questionbox {

enum class FontSlant { roman, italic, oblique };

struct FontDescription {
    std::vector<std::string> families;  // in the order to try them; empty where none is named
    int weight = 400;                   // on the OpenType scale, 100 (thin) to 1000, 400 regular
    FontSlant slant = FontSlant::roman;
    int width = 100;      // the stretch, in percent of the normal width, 50 to 200
    double size = 0.0;    // 0 where none is given
    bool pixels = false;  // the size is in pixels ("10px"), not points
};

// The description's family list, style words and size, read as Pango reads
// them: the size last, the style words before it, the rest the families
// (separated by commas). Unknown words belong to the family's name, and so
// does a size out of range (none above 1000). Gravities, variants and font variations are
// read past: the box has no use for them.
FontDescription parseFontDescription(const char* data, std::size_t length);

}  // namespace questionbox
