// Text blocks: measured sizes, alignment of each line within the widest, the "&" prefix.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"

// Fontconfig keeps its initialisation allocations for the process's life: not our leak. Weak,
// so another test file of this executable may define the same suppressions.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

std::vector<uint32_t> PixelsOf(const TBitmap& bmp) {
    const TSurface& s = bmp.Surface();
    return {s.Data(), s.Data() + static_cast<size_t>(s.Width()) * static_cast<size_t>(s.Height())};
}

void Prepare(TBitmap& bmp, TBrushStyle brush) {
    bmp.SetSize(160, 80);
    bmp.Canvas().Font.SetColor(clBlack);
    bmp.Canvas().Font.SetSize(12);
    bmp.Canvas().Brush.SetColor(clYellow);
    if (brush == bsClear) bmp.Canvas().Brush.SetStyle(bsClear);
}

TEST(TextBlockExtent, WidestLineByAllLines) {
    TBitmap bmp;
    Prepare(bmp, bsSolid);
    TCanvas& cv = bmp.Canvas();
    const int h = cv.TextHeight("abcd");
    ASSERT_GT(h, 0);
    ASSERT_GT(cv.TextWidth("abcd"), cv.TextWidth("ab"));
    struct Case { std::string text; TSize size; };
    const Case cases[] = {
        {"abc", cv.TextExtent("abc")},
        {"ab\r\nabcd", {cv.TextWidth("abcd"), 2 * h}},
        {"abcd\r\nab", {cv.TextWidth("abcd"), 2 * h}},
        {"ab\nabcd\rx", {cv.TextWidth("abcd"), 3 * h}},  // a lone LF or CR breaks too
        {"a&&b", cv.TextExtent("a&b")},                   // "&&" is one "&"
        {"&ab", cv.TextExtent("ab")},                     // "&" itself takes no room
        {"a\tb", cv.TextExtent("a\tb")},                  // tabs are not expanded
    };
    for (const Case& k : cases) EXPECT_EQ(TextBlockExtent(cv, k.text), k.size) << '"' << k.text << '"';
    EXPECT_EQ(TextBlockExtent(cv, "").cx, 0);
}

// Each line of the block drawn at its aligned place equals the same line drawn by TextOut;
// the block's top-left corner is (x, y) whatever the alignment.
TEST(DrawTextBlock, AlignsEachLineWithinTheWidestAndUnknownCodesAlignLeft) {
    for (TBrushStyle brush : {bsSolid, bsClear}) {
        for (int code : {0, 1, 2, 7, -1}) {
            TBitmap block, expected;
            Prepare(block, brush);
            Prepare(expected, brush);
            TCanvas& ref = expected.Canvas();
            const int wide = ref.TextWidth("abcd"), narrow = ref.TextWidth("ab"), h = ref.TextHeight("ab");
            ASSERT_GT(wide - narrow, 1) << "the alignments would not differ";
            const int x = 10, y = 5;
            int shift = 0;
            if (code == 1) shift = wide - narrow;
            if (code == 2) shift = (wide - narrow) / 2;
            ref.TextOut(x + shift, y, "ab");
            ref.TextOut(x, y + h, "abcd");
            ref.TextOut(x + shift, y + 2 * h, "ab");

            DrawTextBlock(block.Canvas(), x, y, "ab\r\nabcd\r\nab", code);
            EXPECT_EQ(PixelsOf(block), PixelsOf(expected)) << "code " << code << " brush " << brush;
        }
    }
}

TEST(DrawTextBlock, AmpersandUnderlinesTheNextCharacterAndADoubleOneDrawsOne) {
    TBitmap doubled, plain;
    Prepare(doubled, bsClear);
    Prepare(plain, bsClear);
    DrawTextBlock(doubled.Canvas(), 4, 4, "a&&b", 0);
    plain.Canvas().TextOut(4, 4, "a&b");
    EXPECT_EQ(PixelsOf(doubled), PixelsOf(plain));

    TBitmap marked, unmarked;
    Prepare(marked, bsClear);
    Prepare(unmarked, bsClear);
    DrawTextBlock(marked.Canvas(), 4, 4, "&ab", 0);
    unmarked.Canvas().TextOut(4, 4, "ab");
    // The only difference is the underline, under the "a" and below its ink.
    const int aRight = 4 + unmarked.Canvas().TextWidth("a");
    int differing = 0;
    for (int yy = 0; yy < 80; ++yy)
        for (int xx = 0; xx < 160; ++xx)
            if (marked.Canvas().Pixel(xx, yy) != unmarked.Canvas().Pixel(xx, yy)) {
                ++differing;
                EXPECT_GE(xx, 4) << xx << "," << yy;
                EXPECT_LT(xx, aRight) << xx << "," << yy;
                EXPECT_EQ(marked.Canvas().Pixel(xx, yy), clBlack) << xx << "," << yy;
            }
    EXPECT_GT(differing, 0);
}

TEST(DrawTextBlock, LeavesPenBrushAndFontAsTheyWere) {
    TBitmap bmp;
    Prepare(bmp, bsSolid);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.SetColor(clRed);
    cv.Pen.SetWidth(3);
    const TFont font = cv.Font;
    DrawTextBlock(cv, 3, 3, "one\r\ntwo", 2);
    EXPECT_EQ(cv.Pen.Color(), clRed);
    EXPECT_EQ(cv.Pen.Width(), 3);
    EXPECT_EQ(cv.Brush.Color(), clYellow);
    EXPECT_EQ(cv.Brush.Style(), bsSolid);
    EXPECT_TRUE(cv.Font == font);
}

}  // namespace
