// Text on the canvas: one-line TextOut and TextExtent, and the multi-line DrawText.
//
// A line of text covers its cell: from the start point, the sum of the glyph advances wide
// (no kerning) and the face's line height (ascent + descent) tall. Glyphs are monochrome and
// drawn in the font colour by plain copy, whatever the pen mode; the cell is first painted in
// the brush colour when the brush is solid.
//
//        x                      x + width
//   y    +----------------------+   <- cell top
//        |  glyph ink           |
//        |                      |   ascent
//        +----------------------+   <- baseline (y + ascent)
//        |  underline stroke    |   descent
//        +----------------------+   <- y + line height
#include "toolkit/canvas/Text.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/FontEngine.h"
#include "toolkit/canvas/internal/Raster.h"

namespace {

using fontengine::Face;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The union of what one call drew, in 64 bits until it is reported.
struct Bounds {
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    void Add(int64_t l, int64_t t, int64_t r, int64_t b) {
        if (r <= l || b <= t) return;
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    TRect Rect() const {
        if (right <= left || bottom <= top) return {};
        return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
    }
};

// Text is always copied, whatever the pen mode: spans of one pixel value, mostly short, so a
// plain inline loop beats a call per span.
struct CopyPainter {
    TSurface& s;
    uint32_t px;
    void Span(int y, int x0, int x1) const {
        uint32_t* row = s.ScanLine(y);
        for (int x = x0; x < x1; ++x) row[x] = px;
    }
};

// Draws lines of text with the canvas's font and brush into one clip rectangle.
class LinePainter {
public:
    LinePainter(TCanvas& canvas, Face& face, const TRect& clip)
        : face_(face),
          clip_(clip),
          ink_{*canvas.Surface(), raster::DrawPixel(canvas.Font.Color())},
          paper_{*canvas.Surface(), raster::DrawPixel(canvas.Brush.Color())},
          opaque_(raster::OpaqueBackground(canvas)),
          underline_((canvas.Font.Style() & fsUnderline) != 0),
          strike_((canvas.Font.Style() & fsStrikeOut) != 0) {}

    // One line of `width` pixels with its cell's top-left at (x, y). `marked`, when given,
    // tells for each character whether a prefix underlines it.
    void Line(int64_t x, int64_t y, std::u32string_view chars, const std::vector<bool>* marked,
              int64_t width) {
        const int64_t lineHeight = face_.LineHeight();
        // The cell's background.
        if (opaque_) {
            FillRows(paper_, x, x + width, y, y + lineHeight);
            bounds_.Add(x, y, x + width, y + lineHeight);
        }
        // The glyphs.
        const int64_t baseline = y + face_.Ascent();
        int64_t pen = x;
        face_.GlyphsOf(chars, glyphs_);
        for (size_t i = 0; i < chars.size(); ++i) {
            const fontengine::Glyph& g = *glyphs_[i];
            if (g.HasInk() && Visible(pen + g.inkLeft, baseline + g.inkTop, pen + g.inkRight,
                                      baseline + g.inkBottom)) {
                for (const fontengine::GlyphSpan& s : g.spans) {
                    const int64_t row = baseline + s.y;
                    if (row < clip_.Top || row >= clip_.Bottom) continue;
                    raster::ClippedSpan(ink_, clip_, static_cast<int>(row), pen + s.x0, pen + s.x1);
                }
                bounds_.Add(pen + g.inkLeft, baseline + g.inkTop, pen + g.inkRight, baseline + g.inkBottom);
            }
            if (marked && i < marked->size() && (*marked)[i]) Stroke(pen, pen + g.advance, baseline, false);
            pen += g.advance;
        }
        // The font's own strokes run under (or through) the whole line.
        if (underline_) Stroke(x, x + width, baseline, false);
        if (strike_) Stroke(x, x + width, baseline, true);
    }

    // What the lines changed, within the clip.
    TRect Drawn() const { return IntersectRect(bounds_.Rect(), clip_); }

private:
    bool Visible(int64_t l, int64_t t, int64_t r, int64_t b) const {
        return l < clip_.Right && r > clip_.Left && t < clip_.Bottom && b > clip_.Top;
    }

    void FillRows(const CopyPainter& p, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        y0 = std::max<int64_t>(y0, clip_.Top);
        y1 = std::min<int64_t>(y1, clip_.Bottom);
        for (int64_t row = y0; row < y1; ++row) raster::ClippedSpan(p, clip_, static_cast<int>(row), x0, x1);
    }

    // An underline or strike-out stroke over [x0, x1) in the font colour.
    void Stroke(int64_t x0, int64_t x1, int64_t baseline, bool strike) {
        const int64_t top = baseline + (strike ? face_.StrikeTop() : face_.UnderlineTop());
        const int64_t bottom = top + (strike ? face_.StrikeThickness() : face_.UnderlineThickness());
        FillRows(ink_, x0, x1, top, bottom);
        bounds_.Add(x0, top, x1, bottom);
    }

    Face& face_;
    TRect clip_;
    CopyPainter ink_;
    CopyPainter paper_;
    std::vector<const fontengine::Glyph*> glyphs_;
    bool opaque_;
    bool underline_;
    bool strike_;
    Bounds bounds_;
};

// A line of a text block: its characters, and which of them a prefix underlines.
struct BlockLine {
    std::u32string chars;
    std::vector<bool> marked;
    int64_t width = 0;
};

// Splits a text into lines (unless single-line) and applies the prefix rules (unless
// `noPrefix`): "&" underlines the next character, "&&" is one "&", a final "&" is nothing.
std::vector<BlockLine> SplitBlock(const std::u32string& text, bool singleLine, bool noPrefix) {
    std::vector<BlockLine> lines(1);
    bool pending = false;  // the next character is underlined
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (!singleLine && (c == U'\r' || c == U'\n')) {
            if (c == U'\r' && i + 1 < n && text[i + 1] == U'\n') ++i;
            lines.emplace_back();
            pending = false;
            continue;
        }
        if (!noPrefix && c == U'&') {
            if (i + 1 < n && text[i + 1] == U'&') {
                lines.back().chars.push_back(U'&');
                lines.back().marked.push_back(false);
                ++i;
            } else {
                pending = true;
            }
            continue;
        }
        lines.back().chars.push_back(c);
        lines.back().marked.push_back(pending);
        pending = false;
    }
    return lines;
}

}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "TextOut", x, y, text);
    const std::shared_ptr<Face> face = fontengine::FaceFor(Font);
    const std::u32string chars = fontengine::DecodeText(text, fontengine::IsSymbolFont(Font));
    const int64_t width = face->Width(chars);
    if (surface_ && !surface_->Empty()) {
        const TRect clip = ClipRect();
        if (!IsRectEmpty(clip)) {
            LinePainter painter(*this, *face, clip);
            painter.Line(x, y, chars, nullptr, width);
            Changed(painter.Drawn());
        }
    }
    // The pen ends where the text ends, ready for more text on the same line.
    PenPos = {Clamp32(int64_t{x} + width), y};
}

TSize TCanvas::TextExtent(const std::string& text) const {
    const bool recorded = recorder_ && recorder_->Call(*this, "TextExtent", text);
    const std::shared_ptr<Face> face = fontengine::FaceFor(Font);
    const std::u32string chars = fontengine::DecodeText(text, fontengine::IsSymbolFont(Font));
    const TSize size{Clamp32(face->Width(chars)), face->LineHeight()};
    if (recorded) [[unlikely]] recorder_->Result(size);
    return size;
}

int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format) {
    TCanvasRecorder* const r = canvas.Recorder();
    const bool recorded = r && r->Call(canvas, "DrawText", text, rect, TCallTextFormat{format});
    const std::shared_ptr<Face> face = fontengine::FaceFor(canvas.Font);
    std::vector<BlockLine> lines = SplitBlock(fontengine::DecodeText(text, fontengine::IsSymbolFont(canvas.Font)),
                                              (format & DT_SINGLELINE) != 0, (format & DT_NOPREFIX) != 0);
    int64_t widest = 0;
    for (BlockLine& l : lines) {
        l.width = face->Width(l.chars);
        widest = std::max(widest, l.width);
    }
    const int64_t lineHeight = face->LineHeight();
    const int64_t height = static_cast<int64_t>(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        rect.Right = Clamp32(int64_t{rect.Left} + widest);
        rect.Bottom = Clamp32(int64_t{rect.Top} + height);
        // The measured box is what the call gives back.
        if (recorded) [[unlikely]] r->Result(rect);
        return Clamp32(height);
    }

    TSurface* surface = canvas.Surface();
    if (!surface || surface->Empty()) return Clamp32(height);
    TRect clip = canvas.ClipRect();
    if (!(format & DT_NOCLIP)) clip = IntersectRect(clip, rect);
    if (IsRectEmpty(clip)) return Clamp32(height);

    LinePainter painter(canvas, *face, clip);
    const int64_t boxWidth = int64_t{rect.Right} - rect.Left;
    for (size_t i = 0; i < lines.size(); ++i) {
        const BlockLine& l = lines[i];
        int64_t x = rect.Left;
        if (format & DT_CENTER) x += (boxWidth - l.width) / 2;
        else if (format & DT_RIGHT) x = int64_t{rect.Right} - l.width;
        const int64_t y = int64_t{rect.Top} + static_cast<int64_t>(i) * lineHeight;
        painter.Line(x, y, l.chars, &l.marked, l.width);
    }
    canvas.Changed(painter.Drawn());
    return Clamp32(height);
}
