// Text on the canvas: TextOut, TextExtent and DrawText (measuring, alignment, prefixes,
// background, clipping, styles).
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/FontEngine.h"
#include "toolkit/canvas/Text.h"

namespace {

// The three colours must stay distinct: the tests tell ink, cell background and untouched surface
// apart by exact colour.
constexpr TColor kInk = clNavy;
constexpr TColor kPaper = clYellow;  // the brush colour
constexpr TColor kBack = clWhite;    // the surface before drawing

// A canvas prepared for pixel checks: the surface is all kBack, text is drawn in kInk on kPaper,
// and each reported change is kept in `changes`.
struct Sheet {
    TBitmap bmp;
    std::vector<TRect> changes;
    explicit Sheet(int w = 160, int h = 60, int fontHeight = -11, TFontStyles style = 0) {
        bmp.SetSize(w, h);
        TCanvas& c = bmp.Canvas();
        c.Brush.SetColor(kBack);
        c.FillRect(Rect(0, 0, w, h));
        c.Font.SetName("MS Sans Serif");
        c.Font.SetHeight(fontHeight);
        c.Font.SetStyle(style);
        c.Font.SetColor(kInk);
        c.Brush.SetColor(kPaper);
        // Set last, so the initial fill is not recorded and `changes` starts empty. The callback
        // holds `this`, so a Sheet must stay at the address where it was built.
        c.OnChange = [this](const TRect& r) { changes.push_back(r); };
    }
    TCanvas& C() { return bmp.Canvas(); }
    TColor At(int x, int y) const { return bmp.Canvas().Pixel(x, y); }
    // Empty text has no width but still one line's height.
    int LineHeight() { return C().TextExtent("").cy; }
    int Width(const std::string& s) { return C().TextWidth(s); }
    // The smallest rectangle holding every pixel that differs from `base`.
    TRect Differing(TColor base) const {
        // Starts inside out so the first differing pixel sets all four sides. If none differs,
        // Right is still INT_MIN and an empty rectangle is returned, which callers compare with
        // TRect{}.
        TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (At(x, y) != base) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    // Right and Bottom are one past the last pixel: a single pixel at (7, 5) gives
                    // {7, 5, 8, 6}, the same form as a measured cell.
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r.Right == INT_MIN ? TRect{} : r;
    }
    // Right and Bottom are excluded, so an empty or inverted rectangle counts 0.
    int Count(TColor c, const TRect& r) const {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == c;
        return n;
    }
};

// Walks the size of `a` only, so both bitmaps should have the same size. `where` receives the
// first difference in row order and is left alone when there is none.
bool SamePixels(const TBitmap& a, const TBitmap& b, std::string* where = nullptr) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Canvas().Pixel(x, y) != b.Canvas().Pixel(x, y)) {
                if (where) *where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

TSize BlockExtent(TCanvas& c, const std::string& text, unsigned extra = 0) {
    // With the corner at (0, 0), Right and Bottom are the width and height themselves, and the
    // returned height can be checked against the rectangle.
    TRect r{0, 0, 0, 0};
    const int h = DrawText(c, text, r, DT_CALCRECT | extra);
    EXPECT_EQ(h, r.Bottom) << text;
    return {r.Right, r.Bottom};
}

TEST(TextOut, OpaqueBackgroundIsExactlyTheMeasuredCell) {
    Sheet s;
    const TSize ext = s.C().TextExtent("Hello, World!");
    s.C().TextOut(7, 5, "Hello, World!");
    const TRect cell{7, 5, 7 + ext.cx, 5 + ext.cy};
    // Exact equality is possible because the opaque background changes even the cell's corners,
    // where no glyph has ink.
    EXPECT_EQ(s.Differing(kBack), cell);
    // Inside the cell only ink and paper; both present.
    EXPECT_EQ(s.Count(kInk, cell) + s.Count(kPaper, cell), ext.cx * ext.cy);
    EXPECT_GT(s.Count(kInk, cell), 20);
    EXPECT_GT(s.Count(kPaper, cell), 20);
    // One TextOut makes one report, and it is the whole cell, not just the ink.
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_EQ(s.changes[0], cell);
}

TEST(TextOut, ClearBrushLeavesTheBackgroundAndInkStaysInTheCell) {
    Sheet s;
    s.C().Brush.SetStyle(bsClear);
    const TSize ext = s.C().TextExtent("Hello, gjpq");
    s.C().TextOut(7, 5, "Hello, gjpq");
    // Without a background this is the box around the ink alone, which may be smaller than the
    // cell; hence the inequalities below. The letters "gjpq" reach under the baseline and test the
    // bottom edge.
    const TRect drawn = s.Differing(kBack);
    EXPECT_EQ(s.Count(kPaper, s.bmp.Surface().Bounds()), 0);
    EXPECT_GE(drawn.Left, 7);
    EXPECT_GE(drawn.Top, 5);
    EXPECT_LE(drawn.Right, 7 + ext.cx);
    EXPECT_LE(drawn.Bottom, 5 + ext.cy);
    // What was reported covers what changed.
    ASSERT_EQ(s.changes.size(), 1u);
    // The intersection equals `drawn` only if `drawn` lies wholly inside the reported rectangle.
    EXPECT_EQ(IntersectRect(s.changes[0], drawn), drawn);
}

// Monochrome rendering: every pixel text touches becomes exactly the font colour (or, in the
// cell, the brush colour), never a blend, so XOR and flood fills treat text like any figure.
TEST(TextOut, EveryPixelIsTheFontColourOrTheBackground) {
    // Negative heights ask for the em size and positive ones for the cell height, so both ways of
    // sizing are covered, in each mix of bold and italic.
    for (int height : {-8, -11, -17, -40, 25})
        for (TFontStyles style : {0u, unsigned(fsBold), unsigned(fsItalic), unsigned(fsBold | fsItalic)})
            for (bool opaque : {true, false}) {
                Sheet s(400, 60, height, style);
                if (!opaque) s.C().Brush.SetStyle(bsClear);
                s.C().TextOut(2, 2, "Quick brown fox & \xC3\xA9t\xC3\xA9 @%8");
                // kBack is allowed in both modes, because the loop also visits pixels outside the
                // text cell.
                const TColor back = opaque ? kPaper : kBack;
                int ink = 0;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 400; ++x) {
                        const TColor p = s.At(x, y);
                        ink += p == kInk;
                        ASSERT_TRUE(p == kInk || p == back || p == kBack)
                            << "height " << height << " style " << style << " at " << x << "," << y;
                    }
                // A blank surface would pass the colour check, so some ink is required as well.
                EXPECT_GT(ink, 0) << height;
            }
}

TEST(TextOut, TextIsCopiedWhateverThePenMode) {
    Sheet a, b;
    // Only `b` gets the XOR pen. If text followed the pen mode, its ink and background would be
    // combined with the white surface and differ from `a`.
    b.C().Pen.SetMode(pmXor);
    a.C().TextOut(3, 3, "Mode");
    b.C().TextOut(3, 3, "Mode");
    EXPECT_TRUE(SamePixels(a.bmp, b.bmp));
}

TEST(TextOut, PenMovesToTheEndOfTheText) {
    Sheet s;
    s.C().MoveTo(0, 0);
    s.C().TextOut(10, 20, "abc");
    // The pen ends at the right edge of the last advance but stays on the top of the cell, not on
    // the baseline.
    EXPECT_EQ(s.C().PenPos, Point(10 + s.Width("abc"), 20));
    // Empty text draws no glyph, yet the pen still goes to the given point.
    s.C().TextOut(4, 9, "");
    EXPECT_EQ(s.C().PenPos, Point(4, 9));
}

TEST(TextOut, ConcatenationEqualsDrawingAtThePenPosition) {
    Sheet whole, parts;
    whole.C().TextOut(5, 5, "Hello world");
    parts.C().TextOut(5, 5, "Hello");
    // Works because a width is a plain sum of advances: the second part starts exactly where the
    // next glyph of the whole string would. Kerning or fractional positions would break this.
    parts.C().TextOut(parts.C().PenPos.X, parts.C().PenPos.Y, " world");
    EXPECT_TRUE(SamePixels(whole.bmp, parts.bmp));
}

TEST(TextOut, LineBreaksAndTabsAreDrawnAsGlyphsOnOneLine) {
    Sheet s;
    const TSize plain = s.C().TextExtent("ab");
    const TSize broken = s.C().TextExtent("a\r\n\tb");
    EXPECT_EQ(broken.cy, plain.cy);
    EXPECT_GT(broken.cx, plain.cx);
    s.C().Brush.SetStyle(bsClear);
    s.C().TextOut(0, 0, "a\r\n\tb");
    // Ink between the 'a' and the 'b': the boxes of the three control characters.
    const int a = s.Width("a");
    // The range starts after the advance of 'a' and stops before that of 'b', so any ink found
    // belongs to the control characters.
    EXPECT_GT(s.Count(kInk, Rect(a, 0, broken.cx - s.Width("b"), broken.cy)), 0);
    // Nothing below the first line: the breaks did not start a new one.
    EXPECT_EQ(s.Count(kInk, Rect(0, broken.cy, 160, 60)), 0);
}

TEST(TextOut, ClippedEqualsUnclippedInsideAndLeavesTheRestAlone) {
    // The text starts at (3, 2). The clips cut it on all sides, to a narrow column, and to the top
    // 9 rows with the other sides off the surface; the last has Left 30 past Right 20 and admits
    // nothing.
    const TRect clips[] = {Rect(10, 4, 40, 12), Rect(0, 0, 5, 60), Rect(-50, -50, 500, 9), Rect(30, 30, 20, 40)};
    for (bool opaque : {true, false})
        for (const TRect& clip : clips) {
            Sheet full, part;
            for (Sheet* s : {&full, &part})
                if (!opaque) s->C().Brush.SetStyle(bsClear);
            part.C().SetClipRect(clip);
            full.C().TextOut(3, 2, "Clipped text &gy");
            part.C().TextOut(3, 2, "Clipped text &gy");
            // A clip may reach past the surface, so it is cut to the bounds first. For the
            // inverted clip no point is inside, and the whole surface is expected to stay kBack.
            const TRect inside = IntersectRect(clip, full.bmp.Surface().Bounds());
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 160; ++x) {
                    const TColor expect = PtInRect(inside, {x, y}) ? full.At(x, y) : kBack;
                    ASSERT_EQ(part.At(x, y), expect) << x << "," << y << " clip " << clip.Left << "," << clip.Top;
                }
            // A rectangle equal to its own intersection with `inside` lies within it, so no report
            // reaches past the clip.
            for (const TRect& r : part.changes) EXPECT_EQ(IntersectRect(r, inside), r);
        }
}

TEST(TextOut, FarOffOrPartlyOffTheSurfaceIsSafe) {
    Sheet s;
    // The extreme starts make the end of the text pass the range of int: INT_MAX - 3 plus any real
    // text width no longer fits.
    for (TPoint p : {Point(-5, -3), Point(150, 55), Point(INT_MAX - 3, 10), Point(INT_MIN, INT_MIN),
                     Point(10, INT_MAX), Point(-1000000, 20)})
        s.C().TextOut(p.X, p.Y, "Offside text");
    // Only the two starts that overlap the surface drew there.
    EXPECT_GT(s.Count(kPaper, Rect(0, 0, 20, 10)), 0);
    EXPECT_GT(s.Count(kPaper, Rect(150, 55, 160, 60)), 0);
    EXPECT_EQ(s.Count(kPaper, Rect(30, 15, 140, 50)), 0);
    // The last call drew nothing visible, but the pen still moved by the full text width.
    EXPECT_EQ(s.C().PenPos.X, -1000000 + s.Width("Offside text"));
    // No surface at all: measuring still works, drawing does nothing.
    TCanvas bare;
    bare.TextOut(0, 0, "x");
    EXPECT_GT(bare.TextExtent("x").cx, 0);
}

TEST(TextOut, ShiftedTextIsTheSameImageShifted) {
    Sheet a, b;
    a.C().TextOut(2, 3, "Shift gj");
    b.C().TextOut(13, 21, "Shift gj");
    // The second start is 11 right of and 18 below the first. The compared area, shifted, ends at
    // (111, 48), still on the 160 x 60 sheet.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(a.At(x, y), b.At(x + 11, y + 18)) << x << "," << y;
}

TEST(TextOut, UnderlineAndStrikeOutRunAcrossTheWholeCell) {
    for (TFontStyles style : {unsigned(fsUnderline), unsigned(fsStrikeOut)}) {
        Sheet plain(160, 60, -16), styled(160, 60, -16, style);
        plain.C().TextOut(4, 4, "Line of text");
        styled.C().TextOut(4, 4, "Line of text");
        auto face = fontengine::FaceFor(styled.C().Font);
        // The cell's top plus the ascent is the baseline. Stroke positions count from there,
        // downwards: positive for the underline, negative for the strike-out.
        const int row = 4 + face->Ascent() +
                        (style == fsUnderline ? face->UnderlineTop() : face->StrikeTop());
        const int w = styled.Width("Line of text");
        // A count equal to the width means the row is inked without a break, under or through the
        // spaces too. The plain text has gaps in that row, so the stroke must have filled them.
        EXPECT_EQ(styled.Count(kInk, Rect(4, row, 4 + w, row + 1)), w) << style;
        EXPECT_LT(plain.Count(kInk, Rect(4, row, 4 + w, row + 1)), w) << style;
        EXPECT_EQ(styled.C().TextExtent("Line of text"), plain.C().TextExtent("Line of text"));
        // Nothing outside the cell.
        EXPECT_EQ(styled.Differing(kBack), Rect(4, 4, 4 + w, 4 + face->LineHeight()));
    }
    Sheet s(160, 60, -16, fsUnderline);
    auto face = fontengine::FaceFor(s.C().Font);
    EXPECT_GT(face->UnderlineTop(), 0);  // clear of the baseline
    // The underline's lower edge stays within the descent, which is what keeps it inside the cell.
    EXPECT_LE(face->UnderlineTop() + face->UnderlineThickness(), face->Descent());
    EXPECT_LT(face->StrikeTop(), 0);
}

TEST(TextExtent, WidthIsTheSumOfAdvancesWithoutKerning) {
    Sheet s(160, 60, -20);
    // Pairs that kern in most fonts measure as the sum of their letters.
    for (const char* pair : {"AV", "To", "Wa", "LT", "ff"}) {
        const std::string p(pair);
        // The pair must equal the two advances exactly; a kerned pair would come out narrower.
        EXPECT_EQ(s.Width(p), s.Width(p.substr(0, 1)) + s.Width(p.substr(1, 1))) << p;
    }
    EXPECT_EQ(s.C().TextExtent("").cx, 0);
    EXPECT_EQ(s.C().TextExtent("").cy, s.C().TextExtent("Xg").cy);
}

TEST(TextExtent, SymbolFontMeasuresItsPictures) {
    Sheet s;
    s.C().Font.SetName("Wingdings");
    // A positive height is the cell height, so the extent below must be exactly 16 high.
    s.C().Font.SetHeight(16);
    const TSize dot = s.C().TextExtent("l");
    EXPECT_GT(dot.cx, 0);
    EXPECT_EQ(dot.cy, 16);
    s.C().Brush.SetStyle(bsClear);
    // In a symbol font one byte is one character, so this byte is looked up by itself and not
    // decoded as UTF-8.
    s.C().TextOut(0, 0, "\xF4");
    EXPECT_GT(s.Count(kInk, Rect(0, 0, 30, 16)), 10);
}

TEST(DrawText, MeasuresWidestLineAndLineCount) {
    Sheet s;
    const int lh = s.LineHeight();
    // `widest` is the widest line as it appears once prefixes are resolved. TextWidth takes "&"
    // literally, so it can measure that string directly.
    struct Case { std::string text; std::string widest; int lines; unsigned extra; };
    const Case cases[] = {
        {"ab\r\nabcd", "abcd", 2, 0},
        {"abcd\nab", "abcd", 2, 0},           // a lone LF
        {"ab\rabcd\r\nx", "abcd", 3, 0},       // a lone CR
        {"ab\r\n", "ab", 2, 0},                // a final break starts an empty line
        {"\r\n\r\n", "", 3, 0},
        {"", "", 1, 0},                        // empty: no width, one line's height
        {"&&", "&", 1, 0},
        {"a&b", "ab", 1, 0},
        {"a&", "a", 1, 0},                     // a final "&" draws nothing
        {"&&&x", "&x", 1, 0},
        {"x&\r\ny", "x", 2, 0},                // "&" before a break underlines nothing
        {"a&b", "a&b", 1, DT_NOPREFIX},
        {"ab\r\nabcd", "ab\r\nabcd", 1, DT_SINGLELINE},  // breaks drawn as glyphs
        {"a\tb", "a\tb", 1, 0},                // tabs not expanded
    };
    for (const Case& c : cases) {
        const TSize got = BlockExtent(s.C(), c.text, c.extra);
        EXPECT_EQ(got.cx, s.Width(c.widest)) << c.text;
        // Height depends on the number of lines alone: "ab\r\n" counts two, so it measures 2 * lh
        // although the second line is empty.
        EXPECT_EQ(got.cy, c.lines * lh) << c.text;
    }
}

TEST(DrawText, CalcRectKeepsTheCornerAndDrawsNothing) {
    Sheet s;
    // The starting size of 1 x 1 is deliberately too small: measuring keeps Left and Top and
    // replaces Right and Bottom.
    TRect r{20, 30, 21, 31};
    const int h = DrawText(s.C(), "one\r\nthree", r, DT_CALCRECT);
    EXPECT_EQ(r, Rect(20, 30, 20 + s.Width("three"), 30 + 2 * s.LineHeight()));
    EXPECT_EQ(h, 2 * s.LineHeight());
    EXPECT_EQ(s.Differing(kBack), TRect{});
    EXPECT_TRUE(s.changes.empty());
}

// Each line of a block is drawn as TextOut draws it, at its aligned place in the rectangle.
TEST(DrawText, LinesAlignWithinTheRectangleLikeSeparateTextOuts) {
    struct Case { unsigned format; const char* name; };
    for (const Case& c : {Case{DT_LEFT, "left"}, Case{DT_CENTER, "centre"}, Case{DT_RIGHT, "right"}})
        for (bool opaque : {true, false}) {
            Sheet block, lines;
            for (Sheet* s : {&block, &lines})
                if (!opaque) s->C().Brush.SetStyle(bsClear);
            const std::vector<std::string> text{"ab", "abcdefg", "", "abc"};
            TRect r{10, 3, 0, 0};
            DrawText(block.C(), "ab\r\nabcdefg\r\n\r\nabc", r, DT_CALCRECT);
            // The rectangle is now exactly as wide as the widest line, so that line has no slack
            // under any alignment and only the shorter ones move.
            ASSERT_EQ(r.Right - r.Left, block.Width("abcdefg"));
            // DT_NOCLIP because the separate TextOut calls on the other sheet are not clipped to
            // the rectangle either.
            DrawText(block.C(), "ab\r\nabcdefg\r\n\r\nabc", r, DT_NOCLIP | c.format);
            const int lh = lines.LineHeight();
            for (size_t i = 0; i < text.size(); ++i) {
                const int w = lines.Width(text[i]);
                const int x = c.format == DT_CENTER ? r.Left + (r.Width() - w) / 2
                              : c.format == DT_RIGHT ? r.Right - w
                                                     : r.Left;
                // The empty third line still takes up a row, so "abc" is drawn at r.Top + 3 * lh.
                lines.C().TextOut(x, r.Top + static_cast<int>(i) * lh, text[i]);
            }
            std::string where;
            EXPECT_TRUE(SamePixels(block.bmp, lines.bmp, &where)) << c.name << " differs at " << where;
        }
}

TEST(DrawText, PrefixUnderlinesOnlyTheNextCharacter) {
    Sheet prefixed(160, 60, -16), plain(160, 60, -16);
    for (Sheet* s : {&prefixed, &plain}) s->C().Brush.SetStyle(bsClear);
    TRect r{5, 5, 150, 50};
    DrawText(prefixed.C(), "a&bc", r, 0);
    plain.C().TextOut(5, 5, "abc");
    auto face = fontengine::FaceFor(plain.C().Font);
    const int row = 5 + face->Ascent() + face->UnderlineTop();
    // The underline covers the full advance of "b", from the end of "a" to the start of "c", not
    // just the ink of the letter.
    const int b0 = 5 + plain.Width("a"), b1 = b0 + plain.Width("b");
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
            // Inside the stroke the pixel must be ink; anywhere else the prefixed text must match
            // the plain one, so the "&" takes no room and shifts nothing.
            const bool stroke = y >= row && y < row + face->UnderlineThickness() && x >= b0 && x < b1;
            ASSERT_EQ(prefixed.At(x, y), stroke ? kInk : plain.At(x, y)) << x << "," << y;
        }
    // "&&" draws one "&" and nothing underlined.
    Sheet amp, one;
    TRect r2{5, 5, 150, 50};
    DrawText(amp.C(), "x&&y", r2, 0);
    one.C().TextOut(5, 5, "x&y");
    EXPECT_TRUE(SamePixels(amp.bmp, one.bmp));
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
    const std::string text = "A long line of text\r\nand another one";
    Sheet clipped, free;
    const TRect box{10, 5, 50, 15};
    TRect r = box;
    DrawText(clipped.C(), text, r, 0);
    // DrawText takes the rectangle by reference, so it is set again before each call.
    r = box;
    DrawText(free.C(), text, r, DT_NOCLIP);
    const TRect drawn = clipped.Differing(kBack);
    EXPECT_EQ(drawn, box);  // opaque: the clipped cells fill the box exactly
    // The unclipped text must really pass the box to the right and below, or the clipping check
    // above would prove nothing.
    EXPECT_GT(free.Differing(kBack).Right, box.Right);
    EXPECT_GT(free.Differing(kBack).Bottom, box.Bottom);
    // Clipping may only cut: inside the box both sheets must agree pixel for pixel, with no line
    // moved to fit.
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) ASSERT_EQ(clipped.At(x, y), free.At(x, y));
    for (const TRect& c : clipped.changes) EXPECT_EQ(IntersectRect(c, box), c);
    // The canvas's own clip still holds with DT_NOCLIP.
    Sheet canvasClip;
    // The canvas clip ends at 30, left of the box's edge at 50, so if DT_NOCLIP lifted it, text
    // would show beyond column 30.
    canvasClip.C().SetClipRect(Rect(0, 0, 30, 60));
    r = box;
    DrawText(canvasClip.C(), text, r, DT_NOCLIP);
    EXPECT_LE(canvasClip.Differing(kBack).Right, 30);
}

TEST(DrawText, ReturnsTheTextHeightWhenDrawing) {
    Sheet s;
    TRect r{0, 0, 100, 40};
    // The result is the height of all three lines, not the rectangle's height of 40.
    EXPECT_EQ(DrawText(s.C(), "a\r\nb\r\nc", r, 0), 3 * s.LineHeight());
    EXPECT_EQ(r, Rect(0, 0, 100, 40));  // drawing leaves the rectangle as it is
}

TEST(DrawText, OpaqueBackgroundIsEachLinesCell) {
    Sheet s;
    TRect r{0, 0, 0, 0};
    DrawText(s.C(), "ab\r\nabcdef", r, DT_CALCRECT);
    // After measuring, `r` fits "abcdef" exactly, so right alignment leaves slack only in front of
    // "ab".
    DrawText(s.C(), "ab\r\nabcdef", r, DT_RIGHT);
    const int lh = s.LineHeight();
    // First line: only its own cell, at the right; the rest of its row band is untouched.
    EXPECT_EQ(s.Count(kBack, Rect(r.Right - s.Width("ab"), 0, r.Right, lh)), 0);
    // No paper in that slack: the background is painted per line and not as one block over the
    // rectangle.
    EXPECT_EQ(s.Count(kPaper, Rect(0, 0, r.Right - s.Width("ab"), lh)), 0);
    // The widest line fills its band from edge to edge, so no kBack is left there.
    EXPECT_EQ(s.Count(kBack, Rect(0, lh, r.Right, 2 * lh)), 0);
}

}  // namespace
