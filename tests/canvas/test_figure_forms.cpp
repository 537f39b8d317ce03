// The forms of the round figures and of FillRect against their plain forms: the rule for a
// row's ends (64-bit against the general rule), the one-pixel outline with its fill (the row
// stores against the painters), an arc's sector (whole spans against pixel by pixel) and
// FillRect (one run against row by row), over a table of cases and seeded random ones, at each
// level of forms, pixels and change reports.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "tests/canvas/test_drawing_forms.h"
#include "toolkit/canvas/internal/EllipseSpans.h"

namespace {

constexpr int kW = 64, kH = 48;

void Noise(TBitmap& bmp, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
}

// Every row of the shape (and a row beyond each end), as the level in force computes it.
std::vector<raster::RowRange> Rows(const raster::RoundShape& s, const std::vector<int64_t>& ys) {
    std::vector<raster::RowRange> out;
    for (const int64_t y : ys) out.push_back(s.Row(y));
    return out;
}

struct Box {
    int64_t l, t, r, b, rx2, ry2;  // corner diameters in pixels
};

// The shape, grown and shrunk, made at `level`: the rows of each.
std::vector<raster::RowRange> RowsAt(TCanvasForms level, const Box& box, const std::vector<int64_t>& ys) {
    const TCanvasForms before = SetCanvasForms(level);
    const raster::RoundShape s(box.l, box.t, box.r, box.b, box.rx2, box.ry2);
    std::vector<raster::RowRange> out = Rows(s, ys);
    for (const raster::RoundShape& t : {s.Grown(3), s.Shrunk(2)}) {
        const std::vector<raster::RowRange> more = Rows(t, ys);
        out.insert(out.end(), more.begin(), more.end());
    }
    SetCanvasForms(before);
    return out;
}

// The rows to compare: every one of a shape up to 3000 rows tall, else the ends, the middle
// and 3000 seeded ones between.
std::vector<int64_t> RowsToCompare(const Box& box, std::mt19937& rng) {
    std::vector<int64_t> ys;
    const int64_t top = box.t - 4, bottom = box.b + 4;
    if (bottom - top <= 3000) {
        for (int64_t y = top; y < bottom; ++y) ys.push_back(y);
        return ys;
    }
    for (int64_t d = 0; d < 40; ++d) ys.insert(ys.end(), {top + d, bottom - 1 - d, (top + bottom) / 2 + d - 20});
    for (int i = 0; i < 3000; ++i) ys.push_back(top + static_cast<int64_t>(rng() % static_cast<uint64_t>(bottom - top)));
    return ys;
}

void ExpectSameRows(const std::string& what, const Box& box, std::mt19937& rng) {
    const std::vector<int64_t> ys = RowsToCompare(box, rng);
    const std::vector<raster::RowRange> plain = RowsAt(TCanvasForms::Plain, box, ys);
    const std::vector<raster::RowRange> fast = RowsAt(TCanvasForms::Baseline, box, ys);
    ASSERT_EQ(plain.size(), fast.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const int64_t y = ys[i % ys.size()];
        ASSERT_TRUE(plain[i].x0 == fast[i].x0 && plain[i].x1 == fast[i].x1)
            << what << ": row " << y << " of shape " << i / ys.size() << " (0 as given, 1 grown, 2 shrunk): general ["
            << plain[i].x0 << ", " << plain[i].x1 << "), 64-bit [" << fast[i].x0 << ", " << fast[i].x1 << ")";
    }
}

// The 64-bit rule finds the ends the general rule finds, on ellipses and rounded rectangles up
// to the largest it is for (32767 pixels) and a few beyond, thin and flat ones, odd and even
// sizes.
TEST(FigureForms, The64BitRowRuleFindsTheGeneralRulesEnds) {
    const Box table[] = {
        {0, 0, 1, 1, 1, 1},         {0, 0, 2, 1, 2, 1},       {0, 0, 3, 3, 3, 3},          {0, 0, 5, 9, 5, 9},
        {-3, 2, 637, 482, 640, 480}, {0, 0, 1000, 7, 1000, 7}, {0, 0, 7, 1000, 7, 1000},   {0, 0, 100, 80, 30, 10},
        {0, 0, 100, 80, 99, 1},     {0, 0, 32767, 3, 32767, 3}, {0, 0, 3, 32767, 3, 32767}, {0, 0, 1, 32767, 1, 32767},
        {0, 0, 32767, 32767, 32767, 32767}, {0, 0, 32766, 32765, 32766, 32765}, {5, 5, 20005, 32772, 20000, 32767},
        {-16000, -9000, 16767, 9001, 32767, 18001},
        // Beyond the 64-bit rule's reach, where every level takes the general rule.
        {0, 0, 32768, 32768, 32768, 32768}, {0, 0, 65535, 40000, 65535, 40000}, {-7, 0, 99993, 3, 100000, 3},
        {0, 0, 120000, 120000, 120000, 120000}, {0, 0, 200000, 150000, 200000, 150000},
        // Beyond it in one radius only: the general rule too. Their product just past 2^31.5
        // half pixels, where 64-bit products of the rows near the middle would wrap on one side
        // of a test and not on the other.
        {0, 0, 16000, 189813, 16000, 189813}, {0, 0, 189813, 16000, 189813, 16000},
    };
    std::mt19937 rng(41);
    for (const Box& box : table)
        ExpectSameRows("box " + std::to_string(box.r - box.l) + " x " + std::to_string(box.b - box.t), box, rng);
    for (int i = 0; i < 300; ++i) {
        // Sizes spread over every scale up to the largest the 64-bit rule is for.
        auto size = [&] { return std::max<int64_t>(1, static_cast<int64_t>(std::exp2((rng() % 1500) / 100.0)) + static_cast<int64_t>(rng() % 8)); };
        const int64_t w = std::min<int64_t>(size(), 32767), h = std::min<int64_t>(size(), 32767);
        const int64_t l = static_cast<int64_t>(rng() % 200) - 100, t = static_cast<int64_t>(rng() % 200) - 100;
        const bool ellipse = rng() % 2;
        const Box box{l, t, l + w, t + h, ellipse ? w : static_cast<int64_t>(rng() % (w + 1)),
                      ellipse ? h : static_cast<int64_t>(rng() % (h + 1))};
        ExpectSameRows("random " + std::to_string(i) + ", " + std::to_string(w) + " x " + std::to_string(h), box, rng);
    }
}

enum class Figure { Rectangle, Ellipse, RoundRect };

struct Case4 {
    int x1, y1, x2, y2;
};

struct Look {
    const char* name;
    TPenStyle pen;
    TPenMode mode;
    TBrushStyle brush;
};

// The common figure (a solid outline around a solid fill, in copy mode) and those next to it
// that each take the painters for one reason.
const Look kLooks[] = {
    {"solid around solid", psSolid, pmCopy, bsSolid},   {"outline alone", psSolid, pmCopy, bsClear},
    {"XOR", psSolid, pmXor, bsSolid},                   {"dotted around solid", psDot, pmCopy, bsSolid},
    {"solid around a hatch", psSolid, pmCopy, bsCross}, {"fill alone", psClear, pmCopy, bsSolid},
    {"inside frame", psInsideFrame, pmCopy, bsSolid},
};

void DrawFigure(TCanvas& c, Figure f, int x1, int y1, int x2, int y2, int cw, int ch) {
    if (f == Figure::Rectangle) c.Rectangle(x1, y1, x2, y2);
    else if (f == Figure::Ellipse) c.Ellipse(x1, y1, x2, y2);
    else c.RoundRect(x1, y1, x2, y2, cw, ch);
}

void SetLook(TCanvas& c, const Look& look) {
    c.Pen.SetStyle(look.pen);
    c.Pen.SetMode(look.mode);
    c.Pen.SetColor(TColor(0x123456));
    c.Brush.SetStyle(look.brush);
    c.Brush.SetColor(TColor(0x00A0B0C0));
}

// One-pixel outlines with their fills: a table of boxes (a pixel, a row, a column, the whole
// drawing, beyond it, corners crossing) for each figure, look, clip and listener.
TEST(FigureForms, ThinOutlinesDrawWhatThePaintersDraw) {
    const Case4 boxes[] = {{10, 8, 11, 9},  {0, 0, 2, 2},     {3, 3, 4, 30},   {2, 5, 60, 6},      {0, 0, kW, kH},
                          {-20, -10, kW + 15, kH + 7}, {50, 40, 7, 3}, {5, 5, 12, 10}, {-40, 20, 30, 90}, {1, 1, 63, 4}};
    int cases = 0;
    for (const Case4& b : boxes)
        for (const Figure f : {Figure::Rectangle, Figure::Ellipse, Figure::RoundRect})
            for (const Look& look : kLooks)
                for (const bool clipped : {false, true})
                    for (const TListen listen : {TListen::Nobody, TListen::Changes}) {
                        const unsigned seed = static_cast<unsigned>(++cases);
                        ExpectEveryLevelDrawsAsPlain(
                            std::string(look.name) + ", case " + std::to_string(cases), kW, kH,
                            [&](TBitmap& bmp) { Noise(bmp, seed); },
                            [&](TBitmap& bmp) {
                                TCanvas& c = bmp.Canvas();
                                SetLook(c, look);
                                if (clipped) c.SetClipRect({7, 5, 51, 37});
                                DrawFigure(c, f, b.x1, b.y1, b.x2, b.y2, 9, 5);
                            },
                            listen);
                    }
}

// Seeded random figures of every size, some far larger than the drawing, several to a case.
TEST(FigureForms, RandomOutlinedFiguresDrawWhatThePaintersDraw) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const TListen listen = seed % 4 == 0 ? TListen::Changes : TListen::Nobody;
        ExpectEveryLevelDrawsAsPlain(
            "seed " + std::to_string(seed), kW, kH, [&](TBitmap& bmp) { Noise(bmp, seed); },
            [&](TBitmap& bmp) {
                std::mt19937 rng(seed * 7793);
                TCanvas& c = bmp.Canvas();
                if (rng() % 3 == 0) c.SetClipRect({3, 2, 59, 41});
                for (int i = 0; i < 5; ++i) {
                    const int scale = rng() % 4 == 0 ? 5000 : 50;
                    auto at = [&](int centre) { return centre + static_cast<int>(rng() % (2 * scale + 1)) - scale; };
                    // Mostly the common figure, the other looks now and then.
                    SetLook(c, kLooks[rng() % 3 == 0 ? rng() % std::size(kLooks) : 0]);
                    DrawFigure(c, static_cast<Figure>(rng() % 3), at(kW / 2), at(kH / 2), at(kW / 2), at(kH / 2),
                               static_cast<int>(rng() % 40), static_cast<int>(rng() % 40));
                }
            },
            listen);
    }
}

// Arcs of the whole turn (equal rays: every span whole) and of parts of it, thin and wide, solid
// and dotted, over a table of boxes and rays and seeded random ones.
TEST(FigureForms, ArcsDrawWhatThePixelByPixelSectorDraws) {
    struct Rays {
        int x3, y3, x4, y4;
    };
    const Rays rays[] = {{60, 24, 60, 24}, {32, 0, 32, 0}, {33, 47, 65, 71}, {60, 24, 32, 0}, {0, 24, 60, 24},
                         {32, 0, 60, 30}, {31, 23, 32, 24}};
    const Case4 boxes[] = {{4, 3, 60, 45}, {-30, -20, 90, 70}, {10, 10, 13, 40}, {20, 20, 21, 21}};
    int cases = 0;
    for (const Case4& b : boxes)
        for (const Rays& r : rays)
            for (const TPenStyle style : {psSolid, psDot})
                for (const int width : {1, 5})
                    for (const TListen listen : {TListen::Nobody, TListen::Changes}) {
                        const unsigned seed = static_cast<unsigned>(++cases);
                        ExpectEveryLevelDrawsAsPlain(
                            "arc case " + std::to_string(cases), kW, kH, [&](TBitmap& bmp) { Noise(bmp, seed); },
                            [&](TBitmap& bmp) {
                                TCanvas& c = bmp.Canvas();
                                c.Pen.SetStyle(style);
                                c.Pen.SetWidth(width);
                                c.Pen.SetColor(TColor(0x123456));
                                if (seed % 3 == 0) c.SetClipRect({7, 5, 51, 37});
                                c.Arc(b.x1, b.y1, b.x2, b.y2, r.x3, r.y3, r.x4, r.y4);
                            },
                            listen);
                    }
    for (unsigned seed = 1; seed <= 100; ++seed)
        ExpectEveryLevelDrawsAsPlain(
            "arc seed " + std::to_string(seed), kW, kH, [&](TBitmap& bmp) { Noise(bmp, seed); },
            [&](TBitmap& bmp) {
                std::mt19937 rng(seed * 5651);
                TCanvas& c = bmp.Canvas();
                auto at = [&](int extent) { return static_cast<int>(rng() % (extent + 40)) - 20; };
                for (int i = 0; i < 4; ++i) {
                    c.Pen.SetWidth(rng() % 3 == 0 ? 1 + static_cast<int>(rng() % 9) : 1);
                    c.Pen.SetStyle(rng() % 4 == 0 ? psDash : psSolid);
                    const int x3 = at(kW), y3 = at(kH);
                    const bool whole = rng() % 2;
                    c.Arc(at(kW), at(kH), at(kW), at(kH), x3, y3, whole ? x3 : at(kW), whole ? y3 : at(kH));
                }
            },
            seed % 2 ? TListen::Nobody : TListen::Changes);
}

// FillRect over whole rows of the drawing (one run) and over the rest (row by row), with each
// kind of brush and the pen's mode (which FillRect does not take) set otherwise.
TEST(FigureForms, FillRectOverWholeRowsFillsWhatRowByRowFills) {
    TBitmap pattern;
    pattern.SetSize(3, 2);
    pattern.Canvas().SetPixel(1, 0, clBlue);
    const TRect table[] = {{0, 0, kW, kH},  {0, 5, kW, 12},  {0, 0, kW, 1},      {0, kH - 1, kW, kH}, {0, 0, kW - 1, kH},
                           {1, 0, kW, kH},  {-5, -5, 90, 90}, {0, 10, kW + 3, 11}, {kW, 0, 0, kH},     {0, 0, kW, 0}};
    enum Brush { Solid, Clear, Hatch, Pattern, SolidXorPen };
    int cases = 0;
    for (const TRect& r : table)
        for (const Brush brush : {Solid, Clear, Hatch, Pattern, SolidXorPen})
            for (const bool clipped : {false, true})
                for (const TListen listen : {TListen::Nobody, TListen::Changes}) {
                    const unsigned seed = static_cast<unsigned>(++cases);
                    ExpectEveryLevelDrawsAsPlain(
                        "case " + std::to_string(cases), kW, kH, [&](TBitmap& bmp) { Noise(bmp, seed); },
                        [&](TBitmap& bmp) {
                            TCanvas& c = bmp.Canvas();
                            c.Brush.SetColor(TColor(0x00604020));
                            if (brush == Clear) c.Brush.SetStyle(bsClear);
                            if (brush == Hatch) c.Brush.SetStyle(bsDiagCross);
                            if (brush == Pattern) c.Brush.SetBitmap(&pattern);
                            if (brush == SolidXorPen) c.Pen.SetMode(pmXor);
                            // A clip of whole rows keeps the one run; one short of a side does not.
                            if (clipped) c.SetClipRect(seed % 4 < 2 ? TRect{0, 3, kW, 40} : TRect{0, 3, kW - 1, 40});
                            c.FillRect(r);
                        },
                        listen);
                }
    // A drawing 512 pixels wide has a cache line between its rows: never one run.
    for (const TRect& r : {TRect{0, 0, 512, 4}, TRect{0, 1, 512, 3}, TRect{0, 0, 511, 4}})
        ExpectEveryLevelDrawsAsPlain(
            "512 wide", 512, 4, [&](TBitmap& bmp) { Noise(bmp, 5); },
            [&](TBitmap& bmp) {
                bmp.Canvas().Brush.SetColor(TColor(0x00604020));
                bmp.Canvas().FillRect(r);
            },
            TListen::Nobody);
    std::mt19937 rng(77);
    for (int i = 0; i < 200; ++i) {
        const int y0 = static_cast<int>(rng() % (kH + 10)) - 5, y1 = static_cast<int>(rng() % (kH + 10)) - 5;
        const bool whole = rng() % 2;
        const int x0 = whole ? 0 : static_cast<int>(rng() % kW), x1 = whole ? kW : static_cast<int>(rng() % (kW + 5));
        const TColor colour = TColor(rng() & 0xFFFFFF);
        ExpectEveryLevelDrawsAsPlain(
            "random " + std::to_string(i), kW, kH, [&](TBitmap& bmp) { Noise(bmp, static_cast<unsigned>(i)); },
            [&](TBitmap& bmp) {
                bmp.Canvas().Brush.SetColor(colour);
                bmp.Canvas().FillRect({x0, y0, x1, y1});
            },
            i % 2 ? TListen::Nobody : TListen::Changes);
    }
}

}  // namespace
