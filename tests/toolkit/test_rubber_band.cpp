// Rubber-band feedback: the marquee shows its frame whichever way it is dragged from its anchor,
// and every piece of feedback drawn again leaves the surface exactly as it was.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>
#include "tests/support/AsciiGrid.h"
#include "toolkit/RubberBand.h"
#include "toolkit/canvas/Bitmap.h"

namespace {

const std::map<char, TColor> kLegend = {{'.', clWhite}, {'#', clBlack}};

std::string Grid(const TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

// A bitmap of random colours, so that any pixel left changed shows.
void FillNoise(TBitmap& bmp, int w, int h, unsigned seed) {
    bmp.SetSize(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

int Differing(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.ScanLine(y)[x] != b.ScanLine(y)[x];
    return n;
}

// The same dotted frame about the box (1, 1)-(6, 5) of a 7 x 5 white bitmap, whichever corner
// is the anchor.
const std::vector<std::string> kFrame = {".......", ".#.#.#.", ".......", ".#...#.", "..#.#.."};

}  // namespace

TEST(Marquee, ShowsTheFrameOfTheBoxItSpansFromEveryCornerAsAnchor) {
    struct Case {
        const char* name;
        TPoint anchor, pointer;
    };
    const Case cases[] = {
        {"down and right", {1, 1}, {6, 5}},
        {"up and left", {6, 5}, {1, 1}},
        {"up and right", {1, 5}, {6, 1}},
        {"down and left", {6, 1}, {1, 5}},
    };
    std::string frame;
    for (const std::string& row : kFrame) frame += row + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        bmp.SetSize(7, 5);
        TRect marquee{};
        MoveMarquee(bmp.Canvas(), marquee, Rect(c.anchor.X, c.anchor.Y, c.anchor.X, c.anchor.Y));
        FollowMarquee(bmp.Canvas(), marquee, c.pointer.X, c.pointer.Y);
        EXPECT_EQ(marquee, Rect(c.anchor.X, c.anchor.Y, c.pointer.X, c.pointer.Y));
        EXPECT_TRUE(MarqueeShows(marquee));
        EXPECT_EQ(Grid(bmp), frame);
        XorMarquee(bmp.Canvas(), marquee);
        EXPECT_EQ(Grid(bmp), Rows({".......", ".......", ".......", ".......", "......."}));
    }
}

TEST(Marquee, ShowsNothingWhileThePointerIsInLineWithTheAnchor) {
    for (const TRect r : {Rect(3, 2, 3, 2), Rect(3, 2, 3, 4), Rect(3, 2, 0, 2), Rect(0, 0, 0, 0)}) {
        TBitmap bmp;
        bmp.SetSize(7, 5);
        XorMarquee(bmp.Canvas(), r);
        EXPECT_FALSE(MarqueeShows(r));
        EXPECT_EQ(Grid(bmp), Rows({".......", ".......", ".......", ".......", "......."}));
    }
}

TEST(Marquee, FollowingThePointerRoundTheAnchorLeavesNothingOnceRemoved) {
    TBitmap bmp, before;
    FillNoise(bmp, 40, 30, 7);
    before.Assign(bmp);
    TCanvas& c = bmp.Canvas();
    TRect marquee{};
    MoveMarquee(c, marquee, Rect(20, 15, 20, 15));
    // Every quarter, each axis, the anchor itself, and beyond the bitmap's edges.
    const TPoint path[] = {{30, 25}, {10, 25}, {10, 5},   {30, 5},  {20, 5},   {20, 25}, {5, 15},
                           {20, 15}, {35, 15}, {-8, -6},  {50, 40}, {21, 16},  {19, 14}, {20, 16}};
    for (const TPoint p : path) {
        FollowMarquee(c, marquee, p.X, p.Y);
        // What shows is exactly one frame: the one about the box between anchor and pointer.
        TBitmap expected;
        expected.Assign(before);
        expected.Canvas().DrawFocusRect(MarqueeFrame(marquee));
        ASSERT_EQ(Differing(bmp, expected), 0) << p.X << "," << p.Y;
    }
    XorMarquee(c, marquee);
    EXPECT_EQ(Differing(bmp, before), 0);
    // A new marquee placed over the old one starts from a clean surface too.
    MoveMarquee(c, marquee, Rect(5, 5, 2, 1));
    MoveMarquee(c, marquee, Rect(0, 0, 0, 0));
    EXPECT_EQ(Differing(bmp, before), 0);
}

TEST(Marquee, FrameIsTheBoxBetweenAnchorAndPointer) {
    EXPECT_EQ(MarqueeFrame(Rect(6, 5, 1, 1)), Rect(1, 1, 6, 5));
    EXPECT_EQ(MarqueeFrame(Rect(1, 5, 6, 1)), Rect(1, 1, 6, 5));
    EXPECT_EQ(MarqueeFrame(Rect(6, 1, 1, 5)), Rect(1, 1, 6, 5));
    EXPECT_EQ(MarqueeFrame(Rect(1, 1, 6, 5)), Rect(1, 1, 6, 5));
    EXPECT_EQ(MarqueeFrame(Rect(2147483647, 0, -2147483647 - 1, 3)), Rect(-2147483647 - 1, 0, 2147483647, 3));
}

TEST(Chain, FollowingTheLastPointMovesOnlyTheLastSegment) {
    TBitmap bmp, before;
    FillNoise(bmp, 40, 30, 11);
    before.Assign(bmp);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    c.Pen.SetStyle(psDot);
    std::vector<TPoint> chain = {Point(2, 2), Point(30, 4), Point(30, 4)};
    XorSegment(c, chain[0], chain[1]);  // the fixed segment
    for (const TPoint p : {Point(5, 25), Point(38, 28), Point(30, 4), Point(-5, 40), Point(12, 12)}) {
        FollowChain(c, chain, p);
        EXPECT_EQ(chain.back(), p);
        TBitmap expected;
        expected.Assign(before);
        expected.Canvas().Pen.Assign(c.Pen);
        expected.Canvas().Polyline({chain[0], chain[1]});
        expected.Canvas().Polyline({chain[1], chain[2]});
        ASSERT_EQ(Differing(bmp, expected), 0) << p.X << "," << p.Y;
    }
    XorSegment(c, chain[1], chain[2]);
    XorSegment(c, chain[0], chain[1]);
    EXPECT_EQ(Differing(bmp, before), 0);
}

TEST(Chain, WithFewerThanTwoPointsIsLeftAlone) {
    TBitmap bmp, before;
    FillNoise(bmp, 10, 10, 5);
    before.Assign(bmp);
    bmp.Canvas().Pen.SetMode(pmXor);
    std::vector<TPoint> none;
    FollowChain(bmp.Canvas(), none, Point(3, 3));
    EXPECT_TRUE(none.empty());
    std::vector<TPoint> one = {Point(1, 1)};
    FollowChain(bmp.Canvas(), one, Point(3, 3));
    EXPECT_EQ(one, std::vector<TPoint>{Point(1, 1)});
    EXPECT_EQ(Differing(bmp, before), 0);
}
