// Round figures and wide borders against references computed another way: each pixel decided
// from its centre, and the closed wide polyline.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include "tests/canvas/test_shapes_support.h"

using namespace shapetest;

namespace {

__extension__ typedef __int128 Int128;

// The slow reference for round figures: each pixel decided on its own from its centre, in
// half-pixel units, against the box with elliptic corners of the given diameters.
struct RefRound {
    int64_t X0, Y0, X1, Y1, rx, ry;
    RefRound(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch)
        : X0(2 * l), Y0(2 * t), X1(2 * r), Y1(2 * b), rx(std::clamp<int64_t>(cw, 0, r - l)), ry(std::clamp<int64_t>(ch, 0, b - t)) {
        if (rx == 0 || ry == 0) rx = ry = 0;
    }
    bool In(int64_t x, int64_t y) const {
        const int64_t px = 2 * x + 1, py = 2 * y + 1;
        if (px <= X0 || px >= X1 || py <= Y0 || py >= Y1) return false;
        if (rx == 0) return true;
        const int64_t qx = px < X0 + rx ? X0 + rx - px : px > X1 - rx ? px - (X1 - rx) : 0;
        const int64_t qy = py < Y0 + ry ? Y0 + ry - py : py > Y1 - ry ? py - (Y1 - ry) : 0;
        if (qx == 0 || qy == 0) return true;
        return Int128(qx) * qx * ry * ry + Int128(qy) * qy * rx * rx <= Int128(rx) * rx * ry * ry;
    }
};

// Seeded boxes, from a few pixels to far larger than the surface, against the reference: the
// fill is the figure's inside, the one-pixel outline its pixels with a 4-neighbour outside.
TEST(Figures, RoundFiguresMatchThePixelReference) {
    std::mt19937 rng(3);
    const int W = 64, H = 48;
    for (int trial = 0; trial < 300; ++trial) {
        const int64_t scale = trial < 150 ? 40 : trial < 250 ? 20000 : 100000000;
        auto coord = [&](int64_t centre) {
            return static_cast<int>(centre + static_cast<int64_t>(rng() % (2 * scale + 1)) - scale);
        };
        const int x1 = coord(W / 2), x2 = coord(W / 2), y1 = coord(H / 2), y2 = coord(H / 2);
        const int kind = static_cast<int>(rng() % 3);
        const int cw = kind == 0 ? 0 : kind == 1 ? std::abs(x2 - x1) : static_cast<int>(rng() % 60);
        const int ch = kind == 0 ? 0 : kind == 1 ? std::abs(y2 - y1) : static_cast<int>(rng() % 60);
        SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                     std::to_string(y2) + " corners " + std::to_string(cw) + "x" + std::to_string(ch));
        TBitmap bmp;
        Prepare(bmp, W, H);
        if (kind == 0) bmp.Canvas().Rectangle(x1, y1, x2, y2);
        else if (kind == 1) bmp.Canvas().Ellipse(x1, y1, x2, y2);
        else bmp.Canvas().RoundRect(x1, y1, x2, y2, cw, ch);
        const RefRound ref(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), cw, ch);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                TColor want = clWhite;
                if (ref.In(x, y)) {
                    const bool edge = !ref.In(x - 1, y) || !ref.In(x + 1, y) || !ref.In(x, y - 1) || !ref.In(x, y + 1);
                    want = edge ? clBlack : clRed;
                }
                ASSERT_EQ(bmp.Canvas().Pixel(x, y), want) << "(" << x << "," << y << ")";
            }
    }
}

// An odd-width border is the wide pen run around the one-pixel outline: the same pixels as the
// closed wide polyline through the corner pixels. (Even widths put their extra pixel outside on
// every side, where a polyline puts it up and left.)
TEST(Figures, OddWideRectangleBorderIsTheClosedWidePolyline) {
    for (int width : {3, 5, 7, 9, 15})
        for (const TRect& r : {TRect{10, 10, 30, 28}, TRect{12, 8, 15, 30}}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", right " + std::to_string(r.Right));
            TBitmap rect, line;
            for (TBitmap* b : {&rect, &line}) {
                Prepare(*b, 40, 40);
                b->Canvas().Pen.SetWidth(width);
            }
            rect.Canvas().Brush.SetStyle(bsClear);
            rect.Canvas().Rectangle(r);
            const int R = r.Right - 1, B = r.Bottom - 1;
            line.Canvas().Polyline({{r.Left, r.Top}, {R, r.Top}, {R, B}, {r.Left, B}, {r.Left, r.Top}});
            EXPECT_EQ(Grid(rect), Grid(line));
        }
}

}  // namespace
