#include "toolkit/canvas/Font.h"
#include <cstdlib>

namespace {
// a * b / c rounded half away from zero, as the classic MulDiv.
int MulDiv(int a, int b, int c) {
    long long n = static_cast<long long>(a) * b;
    long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}
}  // namespace

int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch); }
void TFont::SetSize(int points) { height_ = -MulDiv(points, ScreenPixelsPerInch, 72); }
