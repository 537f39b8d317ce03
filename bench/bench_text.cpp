// Text: measuring and drawing with the cached monochrome glyphs, beside FreeType rendering the
// same line glyph by glyph on every call (what drawing costs without the glyph cache) and a
// memset of the text cell's bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/FontEngine.h"
#include "toolkit/canvas/Text.h"

namespace {

constexpr int W = 1008, H = 348;
const std::string kLine = "The quick brown fox jumps over the lazy dog";  // 43 characters
// Two CR LF breaks make three lines of unequal length, so measuring has to find the widest line as
// well as add up the heights.
const std::string kBlock = "First line of the memo\r\nA second, longer line of the memo\r\nthird";

// Shared by the benchmarks and both baselines, so that all of them work with the same face and
// size.
void SetFont(TCanvas& c) {
    c.Font.SetName("MS Sans Serif");
    c.Font.SetSize(12);
    c.Font.SetColor(clBlack);
    c.Brush.SetColor(clWhite);
}

void BM_TextExtent(benchmark::State& state) {
    TCanvas canvas;
    SetFont(canvas);
    for (auto _ : state) benchmark::DoNotOptimize(canvas.TextExtent(kLine));
}
BENCHMARK(BM_TextExtent);

void BM_DrawTextMeasureBlock(benchmark::State& state) {
    TCanvas canvas;
    SetFont(canvas);
    for (auto _ : state) {
        // Made afresh each round because DT_CALCRECT writes the measured size back into the
        // rectangle.
        TRect r{0, 0, 0, 0};
        benchmark::DoNotOptimize(DrawText(canvas, kBlock, r, DT_CALCRECT));
    }
}
BENCHMARK(BM_DrawTextMeasureBlock);

void BM_TextOutOpaque(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    SetFont(bmp.Canvas());
    for (auto _ : state) {
        bmp.Canvas().TextOut(10, 10, kLine);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextOutOpaque);

void BM_TextOutTransparent(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    SetFont(bmp.Canvas());
    // With a clear brush the cell behind the glyphs is not painted, which leaves only the glyph
    // pixels to write.
    bmp.Canvas().Brush.SetStyle(bsClear);
    for (auto _ : state) {
        bmp.Canvas().TextOut(10, 10, kLine);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextOutTransparent);

// Baseline: the same face, each glyph loaded, rendered monochrome and its set bits written
// into the surface on every call.
void BM_FreeTypeUncachedLine(benchmark::State& state) {
    TCanvas probe;
    SetFont(probe);
    const auto face = fontengine::FaceFor(probe.Font);
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face ft = nullptr;
    // On failure the library is released here, since the early return skips the clean-up at the
    // end.
    if (FT_New_Face(lib, face->File().c_str(), 0, &ft) != 0) {
        state.SkipWithError("face not found");
        FT_Done_FreeType(lib);
        return;
    }
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(face->PixelSize()));
    std::vector<uint32_t> pixels(W * H, 0xFFFFFFFFu);
    for (auto _ : state) {
        int pen = 10;
        // TextOut is given the top of the cell, 10, while FreeType places glyphs from the
        // baseline, so the ascent is added.
        const int baseline = 10 + face->Ascent();
        for (unsigned char ch : kLine) {
            if (FT_Load_Char(ft, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
            const FT_GlyphSlot g = ft->glyph;
            for (unsigned r = 0; r < g->bitmap.rows; ++r) {
                // Rows are pitch bytes apart, which can be more than the width needs because of
                // padding.
                const unsigned char* row = g->bitmap.buffer + r * g->bitmap.pitch;
                uint32_t* dst = pixels.data() + (baseline - g->bitmap_top + static_cast<int>(r)) * W + pen + g->bitmap_left;
                // Eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1,
                // shifted right by 5.
                for (unsigned x = 0; x < g->bitmap.width; ++x)
                    if ((row[x >> 3] >> (7 - (x & 7))) & 1) dst[x] = 0xFF000000u;
            }
            // The advance is in 64ths of a pixel, and adding 32 rounds to nearest: 480 (7.5
            // pixels) gives 512 >> 6 = 8.
            pen += static_cast<int>((g->advance.x + 32) >> 6);
        }
        benchmark::ClobberMemory();
    }
    // The face goes first: releasing the library also destroys its faces and would leave ft
    // dangling.
    FT_Done_Face(ft);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeUncachedLine);

// Baseline: memset of the bytes of the line's cell.
void BM_MemsetTextCell(benchmark::State& state) {
    TCanvas probe;
    SetFont(probe);
    const TSize cell = probe.TextExtent(kLine);
    std::vector<uint32_t> pixels(W * H);
    for (auto _ : state) {
        // Row by row from (10, 10), where the TextOut benchmarks draw, with four bytes a pixel.
        for (int y = 10; y < 10 + cell.cy; ++y) std::memset(pixels.data() + y * W + 10, 0x7F, cell.cx * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetTextCell);

}  // namespace
