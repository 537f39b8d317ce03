// The gradient fills draw their strokes together row by row: the pixels and the reported
// changes must be those of the same strokes drawn one Polyline at a time, in every pen mode,
// with any clip rectangle, for rectangles reaching beyond the surface and to the 32-bit limits.
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"
#include "tests/toolkit/test_zub_support.h"

namespace {

using ZubDetail::Divide;
using ZubDetail::SavedPen;
using ZubDetail::WrapAdd;
using ZubDetail::WrapMul;
using ZubDetail::WrapSub;

void Stroke(TCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const TPoint points[2] = {{x0, y0}, {x1, y1}};
    canvas.Polyline(points, 1);
}
float Fraction(int32_t n, int32_t d) { return static_cast<float>(Divide(n, d)); }

// The fills stroke by stroke through Polyline: the reference.
void GradientByStrokes(TCanvas& canvas, const TRect& rect, TColor from, TColor to, bool horizontal) {
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left), h = WrapSub(rect.Bottom, rect.Top);
    if (w <= 0 || h <= 0) return;
    if (horizontal) {
        for (int32_t i = 0; i < w; ++i) {
            canvas.Pen.SetColor(BlendColour(from, to, Fraction(i, w)));
            const int32_t x = WrapAdd(rect.Left, i);
            Stroke(canvas, x, rect.Top, x, rect.Bottom);
        }
    } else {
        for (int32_t i = 0; i < h; ++i) {
            canvas.Pen.SetColor(BlendColour(from, to, Fraction(i, h)));
            const int32_t y = WrapAdd(rect.Top, i);
            Stroke(canvas, rect.Left, y, rect.Right, y);
        }
    }
}

void PyramidByStrokes(TCanvas& canvas, const TRect& rect, TColor from, TColor to) {
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left), h = WrapSub(rect.Bottom, rect.Top);
    const int32_t hw = w / 2, hh = h / 2;
    if (hw >= 0) {
        for (int32_t i = 0; i <= hw; ++i) {
            canvas.Pen.SetColor(BlendColour(from, to, Fraction(i, hw)));
            const int32_t xl = WrapAdd(rect.Left, i), xr = WrapSub(rect.Right, i);
            Stroke(canvas, xl, rect.Top, xl, rect.Bottom);
            Stroke(canvas, xr, rect.Top, xr, rect.Bottom);
            if (i == hw) break;
        }
    }
    if (WrapMul(2, hw) != w) {
        const int32_t xc = WrapAdd(WrapAdd(rect.Left, hw), 1);
        Stroke(canvas, xc, rect.Top, xc, rect.Bottom);
    }
    if (hh >= 0) {
        for (int32_t j = 0; j <= hh; ++j) {
            const int32_t inset = RoundOff(Divide(WrapMul(j, hw), hh));
            canvas.Pen.SetColor(BlendColour(from, to, Fraction(j, hh)));
            const int32_t xl = WrapAdd(rect.Left, inset), xr = WrapSub(rect.Right, inset);
            const int32_t yt = WrapAdd(rect.Top, j), yb = WrapSub(rect.Bottom, j);
            Stroke(canvas, xl, yt, xr, yt);
            Stroke(canvas, xl, yb, xr, yb);
            if (j == hh) break;
        }
    }
}

// What one run of a fill leaves: pixels, reported changes, the pen, and the failure if any.
struct Outcome {
    std::vector<uint32_t> pixels;
    std::vector<ZubStroke> changes;
    TPen pen;
    std::string failure;
};

constexpr int kW = 37, kH = 23;

using Fill = void (*)(TCanvas&, const TRect&);

// With `listen` unset nothing records the changes (the fills may then draw without reports).
Outcome RunFill(Fill fill, const TRect& rect, TPenMode mode, const TRect* clip, bool listen = true) {
    TBitmap bmp;
    bmp.SetSize(kW, kH);
    std::mt19937 rng(11);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) bmp.ScanLine(y)[x] = kPixelOpaque | (rng() & 0xFFFFFFu);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.SetColor(0x445566);
    cv.Pen.SetWidth(3);
    cv.Pen.SetStyle(psDash);
    cv.Pen.SetMode(mode);
    if (clip) cv.SetClipRect(*clip);
    Outcome out;
    {
        std::optional<ZubStrokeRecorder> rec;
        if (listen) rec.emplace(cv);
        try {
            fill(cv, rect);
        } catch (const Exception& e) {
            out.failure = e.Message;
        }
        if (rec) out.changes = rec->strokes;
    }
    const TSurface& s = bmp.Surface();
    out.pixels.assign(s.Data(), s.Data() + static_cast<size_t>(kW) * kH);
    out.pen = cv.Pen;
    return out;
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

const TRect kRects[] = {
    Rect(0, 0, kW, kH),                // the whole surface
    Rect(3, 2, 30, 19),                // inside, odd width
    Rect(4, 5, 12, 9),                 // inside, even width
    Rect(-20, -7, 50, 40),             // beyond every edge
    Rect(30, -4, 60, 10),              // off the right-hand edge
    Rect(5, 12, 21, 11),               // 1 high (pyramid: sides, then 0 / 0)
    Rect(5, 20, 21, 8),                // upside down
    Rect(2, 3, 3, 18),                 // 1 wide
    Rect(0, kMin, 11, kMax),           // rows from the least to the greatest coordinate
    Rect(kMax - 12, 0, kMin + 20, 9),  // a width that wraps past the greatest coordinate
    Rect(-3000, -2000, 4000, 3000),    // far beyond the surface
};

std::string Describe(const TRect& r, TPenMode mode, const TRect* clip) {
    std::ostringstream o;
    o << "rect (" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ") mode " << mode;
    if (clip) o << " clip (" << clip->Left << "," << clip->Top << ")-(" << clip->Right << "," << clip->Bottom << ")";
    return o.str();
}

void ExpectSameAsStrokeByStroke(Fill rows, Fill strokes) {
    const TRect clips[] = {Rect(6, 4, 25, 17), Rect(0, 0, 1, kH), Rect(10, 10, 10, 20), Rect(50, 0, 60, 10)};
    for (const TRect& rect : kRects) {
        for (TPenMode mode : {pmCopy, pmXor, pmNot, pmNop}) {
            for (int c = -1; c < 4; ++c) {
                const TRect* clip = c < 0 ? nullptr : &clips[c];
                const Outcome want = RunFill(strokes, rect, mode, clip);
                const Outcome got = RunFill(rows, rect, mode, clip);
                const std::string what = Describe(rect, mode, clip);
                EXPECT_EQ(got.failure, want.failure) << what;
                EXPECT_EQ(got.changes, want.changes) << what;
                EXPECT_TRUE(got.pixels == want.pixels) << what;
                EXPECT_TRUE(SamePen(got.pen, want.pen)) << what;
                const Outcome unheard = RunFill(rows, rect, mode, clip, false);
                EXPECT_EQ(unheard.failure, want.failure) << what << ", nothing listening";
                EXPECT_TRUE(unheard.pixels == want.pixels) << what << ", nothing listening";
                EXPECT_TRUE(SamePen(unheard.pen, want.pen)) << what << ", nothing listening";
            }
        }
    }
}

TEST(GradientFillRows, VerticalStrokesMatchStrokeByStrokeDrawing) {
    ExpectSameAsStrokeByStroke([](TCanvas& c, const TRect& r) { GradientFill(c, r, clNavy, clYellow, true); },
                               [](TCanvas& c, const TRect& r) { GradientByStrokes(c, r, clNavy, clYellow, true); });
}

TEST(GradientFillRows, HorizontalStrokesMatchStrokeByStrokeDrawing) {
    ExpectSameAsStrokeByStroke([](TCanvas& c, const TRect& r) { GradientFill(c, r, clNavy, clYellow, false); },
                               [](TCanvas& c, const TRect& r) { GradientByStrokes(c, r, clNavy, clYellow, false); });
}

TEST(GradientFillRows, PyramidMatchesStrokeByStrokeDrawing) {
    ExpectSameAsStrokeByStroke([](TCanvas& c, const TRect& r) { PyramidFill(c, r, 0x10F020, 0x8000FF); },
                               [](TCanvas& c, const TRect& r) { PyramidByStrokes(c, r, 0x10F020, 0x8000FF); });
}

// So large that the inset's product j * (width / 2) wraps past the 32-bit limit for the rows
// of the middle: those bands are where the wrapped arithmetic puts them, as stroke by stroke.
TEST(GradientFillRows, PyramidWhoseInsetsWrapMatchesStrokeByStrokeDrawing) {
    const TRect rect = Rect(-60000, -46000 + kH / 2, 60000, 46000 + kH / 2);
    const Fill rows = [](TCanvas& c, const TRect& r) { PyramidFill(c, r, 0x10F020, 0x8000FF); };
    const Fill strokes = [](TCanvas& c, const TRect& r) { PyramidByStrokes(c, r, 0x10F020, 0x8000FF); };
    const Outcome want = RunFill(strokes, rect, pmCopy, nullptr);
    const Outcome got = RunFill(rows, rect, pmCopy, nullptr);
    EXPECT_EQ(got.changes, want.changes);
    EXPECT_TRUE(got.pixels == want.pixels);
    EXPECT_TRUE(RunFill(rows, rect, pmCopy, nullptr, false).pixels == want.pixels);
}

TEST(GradientFillRows, CanvasWithoutSurfaceDrawsAndReportsNothing) {
    TCanvas cv;
    ZubStrokeRecorder rec(cv);
    GradientFill(cv, Rect(0, 0, 10, 10), clBlack, clRed, true);
    PyramidFill(cv, Rect(0, 0, 10, 10), clBlack, clRed);
    EXPECT_TRUE(rec.strokes.empty());
}

}  // namespace
