// The question box made ready to be shown, on a thread of its own beside glutInit, and taken by askYesNo().
#pragma once

#include "question_box/x11/box.h"

namespace questionbox {

// The box made ready to be shown: its connection, its scale and the watch
// on it and on the screens, both fonts, the colours, the labels in the
// user's language with their glyphs, the monitor, and its window laid out
// for the question; or why it cannot be shown. The display is null where it
// could not be opened, with its name as the detail, or where a library it
// needs could not be loaded, with its file.
struct PreparedBox {
    Box box;
    const char* failure = nullptr;
    const char* detail = nullptr;
};

// The box for this question. Where prepareQuestion() started one, it is
// waited for, and its window is made again where it was made for another
// question; where nothing was started, the box is made here and now.
PreparedBox takePreparedBox(const char* caption, const char* text);

}  // namespace questionbox
