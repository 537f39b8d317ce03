// The font engine: decoding of 8-bit text, the symbol map, font resolution, sizes and glyphs.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/FontEngine.h"

// fontconfig's initialisation alone leaves 288 bytes that only its own clean-up at exit frees
// (a two-line program calling FcInit shows the same). The engine keeps fontconfig alive for the
// life of the process, so the leak checker is told to ignore that library, and only it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

TFont MakeFont(const std::string& name, int height, TFontStyles style = 0) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}

int InkPixels(const fontengine::Glyph& g) {
    int n = 0;
    for (const auto& s : g.spans) n += s.x1 - s.x0;
    return n;
}

TEST(DecodeText, Utf8WithLatin1ForInvalidBytes) {
    struct Case { std::string bytes; std::u32string chars; };
    const Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},          // valid two-byte sequences
        {"\xE2\x82\xAC", U"\u20AC"},                       // three bytes
        {"\xF0\x9F\x98\x80", U"\U0001F600"},               // four bytes
        {"caf\xE9", U"caf\u00E9"},                         // a lone Latin-1 byte
        {"\xE9t\xE9", U"\u00E9t\u00E9"},
        {"\xC0\xAF", U"\u00C0\u00AF"},                     // overlong: not UTF-8
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},           // a surrogate: not UTF-8
        {"\xE2\x82", U"\u00E2\u0082"},                     // truncated at the end
        {"\xE2\x82x", U"\u00E2\u0082x"},                   // truncated before ASCII
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"}, // past U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(fontengine::DecodeText(c.bytes, false), c.chars) << c.bytes;
}

TEST(DecodeText, SymbolFontTakesEveryByteAsOneCharacter) {
    EXPECT_EQ(fontengine::DecodeText("\xC3\xA9l", true), U"\u00C3\u00A9l");
}

TEST(SymbolMap, ProgramCharactersMapToPictures) {
    struct Case { unsigned char ch; char32_t picture; };
    const Case cases[] = {{0x6C, U'\u25CF'}, {0xE0, U'\u2192'}, {0xE8, U'\u27A1'}, {0xF0, U'\u21E8'},
                          {0xF2, U'\u21E9'}, {0xCB, U'\u25A3'}, {0xF3, U'\u2B04'}, {0xF4, U'\u21F3'}};
    for (const Case& c : cases)
        EXPECT_EQ(fontengine::SymbolCharToUnicode(c.ch), std::u32string(1, c.picture)) << int(c.ch);
    EXPECT_EQ(fontengine::SymbolCharToUnicode('A'), U"A");  // no picture of its own
}

TEST(SymbolMap, SymbolFontByNameOrCharset) {
    EXPECT_TRUE(fontengine::IsSymbolFont(MakeFont("Wingdings", -16)));
    EXPECT_TRUE(fontengine::IsSymbolFont(MakeFont("wingDINGS", -16)));
    TFont bySet = MakeFont("Anything", -16);
    bySet.SetCharset(SYMBOL_CHARSET);
    EXPECT_TRUE(fontengine::IsSymbolFont(bySet));
    EXPECT_FALSE(fontengine::IsSymbolFont(MakeFont("MS Sans Serif", -11)));
}

TEST(SymbolMap, EveryPictureHasARealGlyphNotTheMissingBox) {
    auto face = fontengine::FaceFor(MakeFont("Wingdings", -16, fsBold));
    const fontengine::Glyph& missing = face->GlyphOf(0x01);  // control characters show the box
    for (unsigned char ch : {0x6C, 0xE0, 0xE8, 0xF0, 0xF2, 0xCB, 0xF3, 0xF4}) {
        const fontengine::Glyph& g = face->GlyphOf(ch);
        EXPECT_TRUE(g.HasInk()) << int(ch);
        EXPECT_GT(g.advance, 0) << int(ch);
        bool same = g.spans.size() == missing.spans.size();
        for (size_t i = 0; same && i < g.spans.size(); ++i)
            same = g.spans[i].y == missing.spans[i].y && g.spans[i].x0 == missing.spans[i].x0 &&
                   g.spans[i].x1 == missing.spans[i].x1;
        EXPECT_FALSE(same) << "character " << int(ch) << " drew the missing-character box";
    }
}

TEST(FontResolution, DesignFontIsAPlainSansSerif) {
    const std::string family = fontengine::FamilyFor(MakeFont("MS Sans Serif", -11));
    EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family;
}

TEST(FontResolution, UnknownFamilyFallsBackToSansSerifAndDraws) {
    const TFont unknown = MakeFont("No Such Family 1234", -13);
    EXPECT_EQ(fontengine::FamilyFor(unknown), fontengine::FamilyFor(MakeFont("sans-serif", -13)));
    auto face = fontengine::FaceFor(unknown);
    EXPECT_TRUE(face->GlyphOf(U'A').HasInk());
    EXPECT_GT(face->LineHeight(), 0);
    // Odd names resolve as well, without failing.
    for (const char* name : {"", " ", "\xFF\xFE", "Liberation Sans,Bold:foo=bar"})
        EXPECT_GT(fontengine::FaceFor(MakeFont(name, -13))->LineHeight(), 0) << name;
}

TEST(FontResolution, FacesAreCachedPerNameSizeAndStyle) {
    const TFont a = MakeFont("MS Sans Serif", -11);
    TFont colourOnly = a;
    colourOnly.SetColor(clRed);
    colourOnly.SetStyle(fsUnderline | fsStrikeOut);  // drawn by the caller: the same face
    EXPECT_EQ(fontengine::FaceFor(a), fontengine::FaceFor(a));
    EXPECT_EQ(fontengine::FaceFor(a), fontengine::FaceFor(colourOnly));
    EXPECT_EQ(fontengine::FaceFor(a), fontengine::FaceFor(MakeFont("ms sans serif", -11)));
    EXPECT_NE(fontengine::FaceFor(a), fontengine::FaceFor(MakeFont("MS Sans Serif", -12)));
    EXPECT_NE(fontengine::FaceFor(a), fontengine::FaceFor(MakeFont("MS Sans Serif", -11, fsBold)));
    // A face held by a caller outlives a cleared cache.
    auto held = fontengine::FaceFor(a);
    fontengine::ClearCache();
    EXPECT_TRUE(held->GlyphOf(U'x').HasInk());
}

TEST(FontResolution, ManyFontsEvictOldFacesSafely) {
    // More fonts than the cache holds: old faces are dropped (and freed when nobody holds them).
    std::weak_ptr<fontengine::Face> first = fontengine::FaceFor(MakeFont("MS Sans Serif", -5));
    for (int h = 6; h < 60; ++h) EXPECT_TRUE(fontengine::FaceFor(MakeFont("MS Sans Serif", -h))->GlyphOf(U'W').HasInk());
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(fontengine::FaceFor(MakeFont("MS Sans Serif", -5))->GlyphOf(U'W').HasInk());
}

// A machine without a single usable font: text still measures, draws nothing and fails not.
// Runs in a fresh process whose fontconfig reads a configuration with no font folders.
TEST(FontResolutionDeathTest, NoInstalledFontStillMeasuresAndNeverCrashes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string conf = testing::TempDir() + "no-fonts.conf";
    if (FILE* f = std::fopen(conf.c_str(), "w")) {
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
        std::fclose(f);
    }
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    EXPECT_EXIT(
        {
            TBitmap bmp;
            bmp.SetSize(50, 20);
            bmp.Canvas().Font.SetColor(clBlack);
            bmp.Canvas().Brush.SetStyle(bsClear);
            bmp.Canvas().TextOut(0, 0, "Hello");
            const TSize ext = bmp.Canvas().TextExtent("Hello");
            bool blank = true;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 50; ++x) blank = blank && bmp.Canvas().Pixel(x, y) == clWhite;
            const bool ok = fontengine::FaceFor(bmp.Canvas().Font)->File().empty() && ext.cx > 0 &&
                            ext.cy > 0 && blank;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("FONTCONFIG_FILE");
}

TEST(FontSize, HeightSignSelectsEmOrCellAndIsBounded) {
    struct Case { int height; int pixels; bool cell; };
    const Case cases[] = {{-11, 11, false}, {-1, 1, false}, {20, 20, true}, {0, 11, false},
                          {INT_MIN, 2000, false}, {INT_MAX, 2000, true}};
    for (const Case& c : cases) {
        const auto r = fontengine::RequestedSizeOf(MakeFont("MS Sans Serif", c.height));
        EXPECT_EQ(r.pixels, c.pixels) << c.height;
        EXPECT_EQ(r.cellHeight, c.cell) << c.height;
    }
}

TEST(FontSize, PositiveHeightGivesExactlyThatCell) {
    for (int h : {8, 13, 20, 37}) {
        auto face = fontengine::FaceFor(MakeFont("MS Sans Serif", h));
        EXPECT_EQ(face->LineHeight(), h);
        EXPECT_LT(face->PixelSize(), h);  // the em is smaller than the cell
    }
}

TEST(FontSize, MetricsAndGlyphsScaleWithSize) {
    int lastLine = 0;
    int64_t lastWidth = 0;
    for (int points : {6, 8, 12, 24, 72}) {
        TFont f = MakeFont("MS Sans Serif", 0);
        f.SetSize(points);
        auto face = fontengine::FaceFor(f);
        EXPECT_EQ(face->PixelSize(), -f.Height()) << points;
        EXPECT_GT(face->LineHeight(), lastLine) << points;
        const int64_t w = face->Width(U"Hello world");
        EXPECT_GT(w, lastWidth) << points;
        lastLine = face->LineHeight();
        lastWidth = w;
    }
}

TEST(Glyphs, BoldIsHeavierThanRegular) {
    for (const char* name : {"MS Sans Serif", "DejaVu Serif", "DejaVu Math TeX Gyre"}) {
        auto regular = fontengine::FaceFor(MakeFont(name, -16));
        auto bold = fontengine::FaceFor(MakeFont(name, -16, fsBold));
        int inkRegular = 0, inkBold = 0;
        for (char32_t ch : std::u32string(U"Hamburgefonts")) {
            inkRegular += InkPixels(regular->GlyphOf(ch));
            inkBold += InkPixels(bold->GlyphOf(ch));
        }
        EXPECT_GT(inkBold, inkRegular) << name;
        EXPECT_GE(bold->Width(U"Hamburgefonts"), regular->Width(U"Hamburgefonts")) << name;
    }
}

// The middle of a glyph's ink on its top row less that on its bottom row.
double Lean(const fontengine::Glyph& g) {
    auto mid = [&](int y) {
        int lo = INT_MAX, hi = INT_MIN;
        for (const auto& s : g.spans)
            if (s.y == y) lo = std::min(lo, s.x0), hi = std::max(hi, s.x1);
        return (lo + hi) / 2.0;
    };
    return mid(g.inkTop) - mid(g.inkBottom - 1);
}

// Italic leans right whether the family has an italic face or the engine slants the regular
// one: the top of an upright capital I lies right of its foot.
TEST(Glyphs, ItalicLeansRightWithARealOrSlantedFace) {
    for (const char* name : {"MS Sans Serif", "DejaVu Sans Mono", "DejaVu Serif", "DejaVu Math TeX Gyre"}) {
        for (bool italic : {false, true}) {
            auto face = fontengine::FaceFor(MakeFont(name, -32, italic ? TFontStyles(fsItalic) : 0u));
            const fontengine::Glyph& g = face->GlyphOf(U'I');
            ASSERT_TRUE(g.HasInk()) << name;
            if (italic) EXPECT_GE(Lean(g), 3.0) << name << " from " << face->File();
            else EXPECT_LE(std::abs(Lean(g)), 1.0) << name << " from " << face->File();
        }
    }
}

TEST(Glyphs, SpansAreOrderedDisjointAndInsideTheInkBox) {
    auto face = fontengine::FaceFor(MakeFont("MS Sans Serif", -24, fsItalic));
    for (char32_t ch : std::u32string(U"gjQ@%\u00C5")) {
        const fontengine::Glyph& g = face->GlyphOf(ch);
        ASSERT_TRUE(g.HasInk());
        for (size_t i = 0; i < g.spans.size(); ++i) {
            const auto& s = g.spans[i];
            EXPECT_LT(s.x0, s.x1);
            EXPECT_GE(s.x0, g.inkLeft);
            EXPECT_LE(s.x1, g.inkRight);
            EXPECT_GE(s.y, g.inkTop);
            EXPECT_LT(s.y, g.inkBottom);
            if (i > 0) {
                const auto& p = g.spans[i - 1];
                EXPECT_TRUE(p.y < s.y || (p.y == s.y && p.x1 < s.x0)) << "glyph " << uint32_t(ch);
            }
        }
    }
}

TEST(Glyphs, ControlCharactersShowAVisibleBoxAndSpaceHasNoInk) {
    auto face = fontengine::FaceFor(MakeFont("MS Sans Serif", -11));
    for (char32_t ch : {U'\t', U'\r', U'\n', char32_t(0x7F)}) {
        EXPECT_TRUE(face->GlyphOf(ch).HasInk()) << uint32_t(ch);
        EXPECT_GT(face->Advance(ch), 0) << uint32_t(ch);
    }
    EXPECT_FALSE(face->GlyphOf(U' ').HasInk());
    EXPECT_GT(face->Advance(U' '), 0);
}

TEST(Glyphs, HugeRequestsAreBoundedNotFatal) {
    auto face = fontengine::FaceFor(MakeFont("MS Sans Serif", INT_MIN));
    EXPECT_LE(face->PixelSize(), 2000);
    EXPECT_TRUE(face->GlyphOf(U'.').HasInk());
}

}  // namespace
