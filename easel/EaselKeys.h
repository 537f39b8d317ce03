// The keys Easel answers (FormKeyUp in F_Easel_Edit.cpp), as its --help and manual page list
// them. A key added there is added here.
#pragma once
#include <vector>
#include "platform/calls/CallOptions.h"

inline const std::vector<TProgramKey>& EaselKeys() {
    static const std::vector<TProgramKey> keys = {
        {"Ctrl+C", "copy the selection (a rectangle dragged with \"(nothing, ie pointer)\") to the clipboard"},
        {"Ctrl+X", "cut: copy the selection, then fill it with the brush colour"},
        {"Ctrl+V", "paste: the clipboard's bitmap follows the pointer until a left click drops it"},
        {"Ctrl+E", "paste transparent: as Ctrl+V, leaving out the pixels of the brush colour"},
        {"Ctrl+F", "flip the pasted bitmap that follows the pointer, top to bottom"},
        {"Ctrl+M", "mirror the pasted bitmap that follows the pointer, left to right"},
        {"Ctrl+S", "save the drawing as PNG, BMP or JPEG (a save dialog asks for the name)"},
        {"Ctrl+Z", "undo: back to the drawing as it was when Undo was last armed"},
    };
    return keys;
}

// How the Ctrl keys are pressed.
inline const char* EaselKeysNote() {
    return "A Ctrl key acts when its letter is let go while Ctrl is still held (and Shift and Alt are "
           "not): let go of the letter before Ctrl.";
}
