// One colour of the desktop palette changed for a test and put back when the test ends. The
// palette is shared by every test of the program, and later tests read it (a recorded call
// writes a desktop colour with its value): a test that leaves its colour behind makes another
// fail depending on the order the tests run in.
#pragma once
#include "toolkit/canvas/Types.h"

class TDesktopColourChange {
public:
    TDesktopColourChange(int index, TColor rgb) : index_(index), before_(ColorToRGB(clSystemColor | index)) {
        SetSystemColor(index, rgb);
    }
    ~TDesktopColourChange() { SetSystemColor(index_, before_); }
    TDesktopColourChange(const TDesktopColourChange&) = delete;
    TDesktopColourChange& operator=(const TDesktopColourChange&) = delete;

private:
    int index_;
    TColor before_;
};
