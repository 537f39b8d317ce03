// Flood fill: the region reached, awkward shapes, brushes that do not cover their own colour,
// the border style, clipping, starts that fill nothing, and the forms against the plain ones.
#include <gtest/gtest.h>
#include <queue>
#include <random>
#include <vector>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/RowKernels.h"
#include "tests/canvas/test_drawing_forms.h"
#include "tests/canvas/test_forms_support.h"

namespace {

const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'b', clBlue}, {'g', clLime}};

std::string Grid(TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

void Load(TBitmap& bmp, const std::vector<std::string>& rows) {
    bmp.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.Canvas().SetPixel(x, y, kLegend.at(rows[y][x]));
}

// The slow reference: breadth first over single pixels, 4-connected, within the clip.
std::vector<std::vector<bool>> Region(const TCanvas& c, int x, int y, TColor color, TFillStyle style) {
    const TRect clip = c.ClipRect();
    std::vector<std::vector<bool>> in(c.Surface()->Height(), std::vector<bool>(c.Surface()->Width(), false));
    auto fillable = [&](int px, int py) {
        if (!PtInRect(clip, {px, py})) return false;
        const bool same = c.Pixel(px, py) == color;
        return style == fsSurface ? same : !same;
    };
    if (!fillable(x, y)) return in;
    std::queue<TPoint> q;
    q.push({x, y});
    in[y][x] = true;
    while (!q.empty()) {
        const TPoint p = q.front();
        q.pop();
        for (const TPoint d : {TPoint{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = p.X + d.X, ny = p.Y + d.Y;
            if (fillable(nx, ny) && !in[ny][nx]) {
                in[ny][nx] = true;
                q.push({nx, ny});
            }
        }
    }
    return in;
}

// What the canvas's brush paints over the region: the brush applied to a copy of the whole
// surface, taken where the region is.
void ExpectRegionPainted(TBitmap& before, TBitmap& after, const std::vector<std::vector<bool>>& in) {
    TBitmap brushed;
    brushed.Assign(before);
    brushed.Canvas().Brush.Assign(after.Canvas().Brush);
    brushed.Canvas().Pen.Assign(after.Canvas().Pen);
    brushed.Canvas().FillRect(brushed.Surface().Bounds());
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            const uint32_t want = in[y][x] ? brushed.Surface().ScanLine(y)[x] : before.Surface().ScanLine(y)[x];
            ASSERT_EQ(after.Surface().ScanLine(y)[x], want) << "(" << x << "," << y << ")";
        }
}

struct Shape {
    const char* name;
    std::vector<std::string> rows;
    TPoint start;
};

// Walls down every other column, open at the bottom and the top by turns: one corridor that
// runs down, up, down ... from the left edge to the right.
std::vector<std::string> Serpentine(int w, int h) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (int x = 1; x < w; x += 2)
        for (int y = 0; y < h; ++y)
            if (y != ((x / 2) % 2 == 0 ? h - 1 : 0)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return rows;
}

std::vector<Shape> Shapes() {
    return {
        {"spiral",
         {"...............", ".#############.", ".#...........#.", ".#.#########.#.", ".#.#.......#.#.",
          ".#.#.#####.#.#.", ".#.#.#...#.#.#.", ".#.#.#.#.#.#.#.", ".#.#.#.#...#.#.", ".#.#.#.#####.#.",
          ".#.#.#.......#.", ".#.#.#########.", ".#.#...........", ".#.############", ".#............."},
         {7, 7}},
        {"comb",
         {"#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#", "...............",
          "#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#"},
         {13, 0}},
        {"one-pixel channels with a diagonal gap that 4-connection does not cross",
         {"#########", "#.......#", "#######.#", "#.......#", "#.#######", "#.......#", "#######.#",
          "#......##", "#####.#.#", "######...", "#########"},
         {1, 1}},
        {"checkerboard: a pixel alone", {"#.#.#", ".#.#.", "#.#.#", ".#.#."}, {1, 1}},
        {"whole surface", {"..........", "..........", "..........", ".........."}, {4, 2}},
        {"start at a corner of a ring", {".....", ".###.", ".#.#.", ".###.", "....."}, {0, 4}},
        {"a corridor winding up and down across 70 columns", Serpentine(70, 9), {0, 0}},
    };
}

TEST(FloodFill, FillsExactlyTheConnectedRegionOfAwkwardShapes) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        TBitmap before, bmp;
        Load(before, s.rows);
        bmp.Assign(before);
        bmp.Canvas().Brush.SetColor(clRed);
        const TColor at = bmp.Canvas().Pixel(s.start.X, s.start.Y);
        bmp.Canvas().FloodFill(s.start.X, s.start.Y, at, fsSurface);
        ExpectRegionPainted(before, bmp, Region(before.Canvas(), s.start.X, s.start.Y, at, fsSurface));
    }
}

// A brush that leaves pixels of the target colour behind (hatch, pattern, XOR) must still
// paint the region once and stop.
TEST(FloodFill, BrushesThatKeepTheTargetColourPaintTheRegionOnce) {
    TBitmap pattern;
    pattern.SetSize(2, 3);
    pattern.Canvas().SetPixel(1, 1, clBlue);
    struct Brush {
        const char* name;
        std::function<void(TCanvas&)> set;
    };
    const std::vector<Brush> brushes = {
        {"hatch in the target colour", [](TCanvas& c) { c.Brush.SetStyle(bsCross); c.Brush.SetColor(clWhite); }},
        {"hatch", [](TCanvas& c) { c.Brush.SetStyle(bsDiagCross); c.Brush.SetColor(clBlue); }},
        {"pattern of mostly the target colour", [&](TCanvas& c) { c.Brush.SetBitmap(&pattern); }},
        {"solid in the target colour", [](TCanvas& c) { c.Brush.SetColor(clWhite); }},
        {"XOR", [](TCanvas& c) { c.Brush.SetColor(clLime); c.Pen.SetMode(pmXor); }},
        {"NOT", [](TCanvas& c) { c.Pen.SetMode(pmNot); }},
    };
    for (const Brush& b : brushes)
        for (const Shape& s : Shapes()) {
            SCOPED_TRACE(std::string(b.name) + ", " + s.name);
            TBitmap before, bmp;
            Load(before, s.rows);
            bmp.Assign(before);
            b.set(bmp.Canvas());
            const TColor at = bmp.Canvas().Pixel(s.start.X, s.start.Y);
            bmp.Canvas().FloodFill(s.start.X, s.start.Y, at, fsSurface);
            ExpectRegionPainted(before, bmp, Region(before.Canvas(), s.start.X, s.start.Y, at, fsSurface));
        }
}

// A w x h surface with walls (black or blue) on about `perMille` of its pixels, flood filled
// from a random start, against the reference; the style, and every fifth seed a clip
// rectangle, vary with the seed.
void ExpectRandomSurfaceFilled(unsigned seed, int w, int h, unsigned perMille) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << w << " x " << h << ", walls " << perMille << "/1000");
    std::mt19937 rng(seed);
    TBitmap before, bmp;
    before.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rng() % 1000 < perMille) before.Canvas().SetPixel(x, y, (rng() & 1) ? clBlack : clBlue);
    bmp.Assign(before);
    bmp.Canvas().Brush.SetColor(clRed);
    const int sx = static_cast<int>(rng() % w), sy = static_cast<int>(rng() % h);
    const TFillStyle style = seed % 3 == 0 ? fsBorder : fsSurface;
    const TColor color = style == fsBorder ? clBlack : before.Canvas().Pixel(sx, sy);
    if (seed % 5 == 0) {
        const TRect clip{w / 4, h / 4, w - 2, h - 1};
        bmp.Canvas().SetClipRect(clip);
        before.Canvas().SetClipRect(clip);
    }
    bmp.Canvas().FloodFill(sx, sy, color, style);
    ExpectRegionPainted(before, bmp, Region(before.Canvas(), sx, sy, color, style));
}

TEST(FloodFill, MatchesTheReferenceOnRandomMazes) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const int w = 20 + static_cast<int>(rng() % 60), h = 10 + static_cast<int>(rng() % 40);
        ExpectRandomSurfaceFilled(seed, w, h, 250 + rng() % 300);
    }
}

// Rows around and across the 64-pixel steps the finder works in, from a few scattered walls
// (a region found in a couple of passes over the rows) to mazes (found span by span).
TEST(FloodFill, MatchesTheReferenceAcrossRowWidthsAndWallDensities) {
    const int widths[] = {1, 63, 64, 65, 127, 128, 129, 300};
    const unsigned densities[] = {5, 30, 120, 400};
    for (const int w : widths)
        for (const unsigned perMille : densities)
            for (unsigned seed = 1; seed <= 5; ++seed) ExpectRandomSurfaceFilled(seed, w, 37, perMille);
}

// Every form of the mask row this processor runs, whichever the table would pick: every width
// up to 200 at every start from 0 to 3, pixels of the target colour (under any fourth byte)
// among others that differ from it in one channel, either way round, and no bit set past the
// row's end.
TEST(FloodFill, EveryFormOfTheMaskRowMatchesThePixelByPixelRule) {
    const auto forms = RunnableForms(raster::kMaskRowForms);
    const uint32_t target = 0x00C08040u;
    const uint32_t near[] = {target ^ 0x1u, target ^ 0x100u, target ^ 0x800000u, target | 0xFF000000u, target};
    std::mt19937 rng(12);
    std::vector<uint32_t> src(210);
    for (int round = 0; round < 20; ++round) {
        for (uint32_t& p : src) p = near[rng() % 5] | (rng() % 4 == 0 ? (rng() << 24) : 0);
        for (const uint64_t flip : {uint64_t{0}, ~uint64_t{0}})
            for (int from = 0; from < 4; ++from)
                for (int w = 1; from + w <= 204; ++w) {
                    const int words = (w + 63) / 64;
                    std::vector<uint64_t> want(static_cast<size_t>(words) + 1, 0);
                    for (int x = 0; x < w; ++x)
                        if (((src[static_cast<size_t>(from + x)] & 0x00FFFFFFu) == target) != (flip != 0))
                            want[static_cast<size_t>(x / 64)] |= uint64_t{1} << (x % 64);
                    for (const auto& [name, needs, shortest, row] : forms) {
                        std::vector<uint64_t> got(want.size(), 0);
                        row(src.data() + from, got.data(), w, target, flip);
                        ASSERT_EQ(got, want) << name << ", round " << round << ", from " << from << ", width " << w;
                    }
                }
    }
}

// Each level of forms (the finder's sweeps, the row fills for a solid brush) paints and
// reports what the plain forms do: the awkward shapes with each kind of brush, heard or not,
// and seeded random walls of every density.
TEST(FloodFill, EveryLevelOfFormsPaintsWhatThePlainFormsPaint) {
    const TBrushStyle brushes[] = {bsSolid, bsCross, bsClear};
    for (const Shape& s : Shapes())
        for (const TBrushStyle brush : brushes)
            for (const TListen listen : {TListen::Nobody, TListen::Changes}) {
                const int w = static_cast<int>(s.rows[0].size()), h = static_cast<int>(s.rows.size());
                ExpectEveryLevelDrawsAsPlain(
                    s.name, w, h, [&](TBitmap& bmp) { Load(bmp, s.rows); },
                    [&](TBitmap& bmp) {
                        bmp.Canvas().Brush.SetStyle(brush);
                        bmp.Canvas().Brush.SetColor(clRed);
                        bmp.Canvas().FloodFill(s.start.X, s.start.Y, bmp.Canvas().Pixel(s.start.X, s.start.Y), fsSurface);
                    },
                    listen);
            }
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 size(seed * 31);
        const int w = 1 + static_cast<int>(size() % 140), h = 1 + static_cast<int>(size() % 60);
        const unsigned perMille = size() % 500;
        ExpectEveryLevelDrawsAsPlain(
            "seed " + std::to_string(seed), w, h,
            [&](TBitmap& bmp) {
                std::mt19937 walls(seed);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (walls() % 1000 < perMille) bmp.ScanLine(y)[x] = (walls() & 1) ? 0xFF000000u : 0xFF0000FFu;
            },
            [&](TBitmap& bmp) {
                std::mt19937 rng(seed * 37);
                TCanvas& c = bmp.Canvas();
                if (seed % 5 == 0) c.SetClipRect({w / 4, h / 4, w - 1, h});
                c.Brush.SetStyle(seed % 3 == 0 ? bsFDiagonal : bsSolid);
                c.Brush.SetColor(TColor(rng() & 0xFFFFFF));
                const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
                const bool border = seed % 4 == 0;
                c.FloodFill(x, y, border ? clBlack : c.Pixel(x, y), border ? fsBorder : fsSurface);
            },
            seed % 2 ? TListen::Nobody : TListen::Changes);
    }
}

TEST(FloodFill, BorderStyleFillsUpToTheBorderColour) {
    TBitmap bmp;
    Load(bmp, {"..b....", ".#####.", ".#.b.#.", ".#...#.", ".#####.", "......."});
    bmp.Canvas().Brush.SetColor(clRed);
    bmp.Canvas().FloodFill(2, 3, clBlack, fsBorder);
    EXPECT_EQ(Grid(bmp), Rows({"..b....", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
    // Started on the border colour itself, nothing is filled.
    TBitmap again;
    Load(again, {"..b....", ".#####.", ".#.b.#.", ".#...#.", ".#####.", "......."});
    again.Canvas().Brush.SetColor(clRed);
    again.Canvas().FloodFill(1, 1, clBlack, fsBorder);
    EXPECT_EQ(Grid(again), Rows({"..b....", ".#####.", ".#.b.#.", ".#...#.", ".#####.", "......."}));
}

TEST(FloodFill, StartsThatFillNothing) {
    const std::vector<std::string> rows = {"......", ".####.", ".#..#.", ".####.", "......"};
    struct Case {
        const char* name;
        int x, y;
        TColor color;
        bool clip;
    };
    const std::vector<Case> cases = {
        {"start pixel of another colour", 2, 2, clBlack, false},
        {"left of the surface", -1, 2, clWhite, false},
        {"below the surface", 2, 5, clWhite, false},
        {"far outside", -2147483647 - 1, 2147483647, clWhite, false},
        {"outside the clip rectangle", 0, 0, clWhite, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap bmp, before;
        Load(bmp, rows);
        before.Assign(bmp);
        bmp.Canvas().Brush.SetColor(clRed);
        if (k.clip) bmp.Canvas().SetClipRect({1, 1, 6, 5});
        int reports = 0;
        bmp.Canvas().OnChange = [&](const TRect&) { ++reports; };
        bmp.Canvas().FloodFill(k.x, k.y, k.color, fsSurface);
        EXPECT_EQ(Grid(bmp), Grid(before));
        EXPECT_EQ(reports, 0);
    }
}

TEST(FloodFill, ClipRectangleBoundsTheRegionAndTheReport) {
    TBitmap bmp;
    Load(bmp, {"........", "........", "...##...", "........", "........"});
    bmp.Canvas().Brush.SetColor(clRed);
    bmp.Canvas().SetClipRect({1, 1, 6, 4});
    std::vector<TRect> reports;
    bmp.Canvas().OnChange = [&](const TRect& r) { reports.push_back(r); };
    bmp.Canvas().FloodFill(2, 2, clWhite, fsSurface);
    EXPECT_EQ(Grid(bmp), Rows({"........", ".rrrrr..", ".rr##r..", ".rrrrr..", "........"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (TRect{1, 1, 6, 4}));
}

TEST(FloodFill, ReportsTheBoundsOfTheFilledRegionOnce) {
    TBitmap bmp;
    Load(bmp, {"#########", "#...#...#", "#...#...#", "#########"});
    bmp.Canvas().Brush.SetColor(clRed);
    std::vector<TRect> reports;
    bmp.Canvas().OnChange = [&](const TRect& r) { reports.push_back(r); };
    bmp.Canvas().FloodFill(6, 2, clWhite, fsSurface);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (TRect{5, 1, 8, 3}));
}

}  // namespace
