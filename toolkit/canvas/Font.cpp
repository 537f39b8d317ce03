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


void TFont::SetSize(int points) {
    const int height = -MulDiv(points, ScreenPixelsPerInch, 72);
    if (link_.recorder) [[unlikely]] RecordProperty(link_, "Font.Size", TCallArgKind::Int, points);
    height_ = height;
}

void TFont::RecordAssign(const TFont& other) {
    if (other.name_ != name_) SetName(other.name_);
    if (other.height_ != height_) {
        // A height that some point size gives is written as that size, as code would set it.
        const int points = other.Size();
        if (-MulDiv(points, ScreenPixelsPerInch, 72) == other.height_ && other.height_ < 0) SetSize(points);
        else SetHeight(other.height_);
    }
    if (other.style_ != style_) SetStyle(other.style_);
    if (other.color_ != color_) SetColor(other.color_);
    if (other.charset_ != charset_) SetCharset(other.charset_);
}
