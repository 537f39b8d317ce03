// Bitmap size, rows, transparency and assignment (files are in BitmapFiles.cpp).
#include "toolkit/canvas/Bitmap.h"
#include <cstring>

namespace {
// The largest image we allocate: 2^28 pixels (1 GiB).
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
}  // namespace

// A picture's text starts black, not in the desktop's text colour: a drawing looks the same
// under every theme, and a dark theme's light text would vanish on its white. (Set before the
// canvas has a name, so no recorder sees it.)
TBitmap::TBitmap() : canvas_(&surface_) {
    canvas_.bitmap_ = this;
    canvas_.Font.SetColor(clBlack);
}

TBitmap::TBitmap(const std::string& name) : TBitmap() { canvas_.SetName(name); }

void TBitmap::SetWidth(int w) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapProperty(canvas_, "Width", w);
    Resize(w, Height());
}

void TBitmap::SetHeight(int h) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapProperty(canvas_, "Height", h);
    Resize(Width(), h);
}

void TBitmap::SetSize(int w, int h) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapCall(canvas_, "SetSize", w, h);
    Resize(w, h);
}

void TBitmap::Resize(int w, int h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxPixels)
        throw EOutOfResources("Not enough storage is available to process this command");
    surface_.Resize(w, h, PixelOf(clWhite));
}

void TBitmap::SetTransparent(bool t) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapProperty(canvas_, "Transparent", t);
    transparent_ = t;
}

void TBitmap::SetTransparentColor(TColor c) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapProperty(canvas_, "TransparentColor", TCallColour{c});
    transparentColor_ = c;
    transparentMode_ = tmFixed;
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
    if (canvas_.Recorder()) [[unlikely]]
        canvas_.Recorder()->BitmapProperty(canvas_, "TransparentMode", TCallWord{m == tmFixed ? "tmFixed" : "tmAuto"});
    transparentMode_ = m;
}

uint32_t* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return surface_.ScanLine(row);
}

const uint32_t* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return surface_.ScanLine(row);
}

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed) return transparentColor_;
    // Without pixels there is no bottom-left one to read, and row Height() - 1 may not exist.
    if (Empty()) return clWhite;
    return ColorOf(surface_.ScanLine(Height() - 1)[0]);
}

void TBitmap::Assign(const TBitmap& other) {
    if (canvas_.Recorder()) [[unlikely]] canvas_.Recorder()->BitmapCall(canvas_, "Assign", other);
    if (&other == this) return;
    TSurface copy;
    // Taking the other surface's stride lets one memcpy carry all the rows, gaps included.
    copy.Resize(other.Width(), other.Height(), 0, other.surface_.Stride());
    if (!other.Empty())
        std::memcpy(copy.Data(), other.surface_.Data(), other.surface_.StrideBytes() * static_cast<size_t>(other.Height()));
    // Replaced only once the copy is complete, so a failed allocation leaves this bitmap
    // unchanged. The transparency settings stay as they were.
    surface_ = std::move(copy);
    pixelFormat_ = other.pixelFormat_;
}

void TBrush::SetBitmap(const TBitmap* b) {
    if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Bitmap", b);
    // A weak reference: the brush does not keep the bitmap alive.
    if (b) bitmap_ = b->Lifetime();
    else bitmap_.reset();
    // Reset for null too, so removing a pattern leaves a solid white brush, not the earlier
    // colour.
    color_ = clWhite;
    style_ = bsSolid;
}
