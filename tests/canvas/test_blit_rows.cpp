// Bitmap drawing and rectangle copies against a slow reference that takes one pixel at a time,
// on seeded random pictures and places: opaque and key-colour draws, same-size copies (whole
// rows at once) and stretched or mirrored ones, between surfaces and within one, clipped or not.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/RowKernels.h"
#include "tests/canvas/test_forms_support.h"

namespace {

constexpr uint32_t kKey = 0xFF00FF00u;  // lime as a stored pixel

// Random pixels with runs of the key colour long and short, so that blocks of sixteen are all
// key, free of it, or mixed; some key pixels carry another fourth byte (they are key pixels).
void FillKeyed(TBitmap& bmp, std::mt19937& rng) {
    for (int y = 0; y < bmp.Height(); ++y) {
        uint32_t* row = bmp.ScanLine(y);
        int x = 0;
        while (x < bmp.Width()) {
            const int run = 1 + static_cast<int>(rng() % 40);
            const int kind = static_cast<int>(rng() % 3);  // 0 key, 1 other, 2 mixed
            for (int i = 0; i < run && x < bmp.Width(); ++i, ++x) {
                const bool key = kind == 0 || (kind == 2 && (rng() & 1));
                uint32_t p = key ? kKey : (0xFF000000u | (rng() & 0xFFFFFFu));
                if (key && (rng() % 8) == 0) p &= 0x00FFFFFFu;
                row[x] = p;
            }
        }
    }
}

void FillNoise(TBitmap& bmp, std::mt19937& rng) {
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
}

std::vector<uint32_t> Pixels(const TBitmap& bmp) {
    std::vector<uint32_t> v(static_cast<size_t>(bmp.Width()) * bmp.Height());
    for (int y = 0; y < bmp.Height(); ++y) std::memcpy(&v[static_cast<size_t>(y) * bmp.Width()], bmp.ScanLine(y), bmp.Width() * 4);
    return v;
}

TRect Clip(const TBitmap& bmp, bool clipped, const TRect& clip) {
    const TRect all = bmp.Surface().Bounds();
    return clipped ? IntersectRect(clip, all) : all;
}

// Draw, one pixel at a time: every destination pixel in the clip takes the bitmap's pixel
// over it unless the bitmap is transparent and that pixel has its colour.
std::vector<uint32_t> ReferenceDraw(const TBitmap& dst, const TRect& clip, int x, int y, const TBitmap& src) {
    std::vector<uint32_t> out = Pixels(dst);
    const uint32_t key = PixelOf(ColorToRGB(src.TransparentColor())) & 0x00FFFFFFu;
    for (int Y = clip.Top; Y < clip.Bottom; ++Y)
        for (int X = clip.Left; X < clip.Right; ++X) {
            const int64_t sx = int64_t{X} - x, sy = int64_t{Y} - y;
            if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
            const uint32_t p = src.ScanLine(static_cast<int>(sy))[sx];
            if (src.Transparent() && (p & 0x00FFFFFFu) == key) continue;
            out[static_cast<size_t>(Y) * dst.Width() + X] = p;
        }
    return out;
}

// CopyRect, one pixel at a time from a copy of the source taken first: destination pixel i
// of a span of n takes source pixel floor((2i + 1) m / 2n) of a span of m, counted from the
// far end when exactly one of the two rectangles is inverted on that axis.
std::vector<uint32_t> ReferenceCopy(const TBitmap& dst, const TRect& clip, TRect dest, const std::vector<uint32_t>& src,
                                    int srcW, int srcH, TRect source) {
    std::vector<uint32_t> out = Pixels(dst);
    const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
    const int64_t sw = int64_t{source.Right} - source.Left, sh = int64_t{source.Bottom} - source.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return out;
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    const TRect d = NormalizedRect(dest), s = NormalizedRect(source);
    const int64_t n = d.Right - int64_t{d.Left}, nh = d.Bottom - int64_t{d.Top};
    const int64_t m = s.Right - int64_t{s.Left}, mh = s.Bottom - int64_t{s.Top};
    for (int Y = clip.Top; Y < clip.Bottom; ++Y)
        for (int X = clip.Left; X < clip.Right; ++X) {
            if (X < d.Left || X >= d.Right || Y < d.Top || Y >= d.Bottom) continue;
            int64_t i = X - d.Left, j = Y - d.Top;
            if (flipX) i = n - 1 - i;
            if (flipY) j = nh - 1 - j;
            const int64_t sx = s.Left + (2 * i + 1) * m / (2 * n), sy = s.Top + (2 * j + 1) * mh / (2 * nh);
            if (sx < 0 || sy < 0 || sx >= srcW || sy >= srcH) continue;
            out[static_cast<size_t>(Y) * dst.Width() + X] = src[static_cast<size_t>(sy) * srcW + sx];
        }
    return out;
}

// Every form of the key-colour row this processor runs, whichever the table would pick: every
// length from 0 to 150 at every start from 0 to 7, on rows whose blocks are all key, free of
// it, or mixed.
TEST(DrawRows, EveryFormOfTheKeyColourRowMatchesThePixelByPixelRule) {
    const auto forms = RunnableForms(raster::kKeyedRowForms);
    std::mt19937 rng(10);
    TBitmap src, dst;
    src.SetSize(160, 1);
    dst.SetSize(160, 1);
    for (int round = 0; round < 40; ++round) {
        FillKeyed(src, rng);
        FillNoise(dst, rng);
        for (int from = 0; from < 8; ++from)
            for (int count = 0; from + count <= 158; ++count) {
                std::vector<uint32_t> want = Pixels(dst);
                for (int i = 0; i < count; ++i) {
                    const uint32_t p = src.ScanLine(0)[from + i];
                    if ((p & 0x00FFFFFFu) != (kKey & 0x00FFFFFFu)) want[static_cast<size_t>(from + i)] = p;
                }
                for (const auto& [name, needs, shortest, row] : forms) {
                    std::vector<uint32_t> got = Pixels(dst);
                    row(got.data() + from, src.ScanLine(0) + from, count, kKey | 0x5A000000u);
                    ASSERT_EQ(got, want) << name << ", round " << round << ", from " << from << ", count " << count;
                }
            }
    }
}

// Long rows: after a mixed block a form may blend a stretch of blocks without testing them
// (the baseline form blends 256 pixels so), so the rows mix long runs of key pixels, of other
// pixels and short mixed stretches, and the lengths reach past several such stretches.
TEST(DrawRows, LongKeyColourRowsMatchThePixelByPixelRule) {
    const auto forms = RunnableForms(raster::kKeyedRowForms);
    constexpr int kWidth = 1400;
    std::mt19937 rng(12);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint32_t> src(kWidth), dst(kWidth);
        for (int x = 0; x < kWidth;) {
            const int kind = static_cast<int>(rng() % 3);  // 0 key, 1 other, 2 mixed
            const int run = kind == 2 ? 1 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 400);
            for (int i = 0; i < run && x < kWidth; ++i, ++x) {
                const bool key = kind == 0 || (kind == 2 && (rng() & 1));
                src[static_cast<size_t>(x)] = key ? kKey : (0xFF000000u | (rng() & 0xFFFFFFu));
            }
        }
        for (uint32_t& p : dst) p = 0xFF000000u | (rng() & 0xFFFFFFu);
        const int from = static_cast<int>(rng() % 8);
        const int count = static_cast<int>(rng() % (kWidth - from + 1));
        std::vector<uint32_t> want = dst;
        for (int i = 0; i < count; ++i) {
            const uint32_t p = src[static_cast<size_t>(from + i)];
            if ((p & 0x00FFFFFFu) != (kKey & 0x00FFFFFFu)) want[static_cast<size_t>(from + i)] = p;
        }
        for (const auto& [name, needs, shortest, row] : forms) {
            std::vector<uint32_t> got = dst;
            row(got.data() + from, src.data() + from, count, kKey);
            ASSERT_EQ(got, want) << name << ", round " << round << ", from " << from << ", count " << count;
        }
    }
}

TEST(DrawRows, OpaqueAndKeyColourDrawsMatchThePixelByPixelRule) {
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        TBitmap src, dst;
        src.SetSize(1 + static_cast<int>(rng() % 90), 1 + static_cast<int>(rng() % 12));
        dst.SetSize(1 + static_cast<int>(rng() % 90), 1 + static_cast<int>(rng() % 12));
        FillKeyed(src, rng);
        FillNoise(dst, rng);
        const bool keyed = round % 3 != 0, clipped = (round / 3) % 2 != 0;
        src.SetTransparentColor(clLime);
        src.SetTransparent(keyed);
        const TRect clip = Rect(static_cast<int>(rng() % 30) - 5, static_cast<int>(rng() % 6) - 2,
                                static_cast<int>(rng() % 100), static_cast<int>(rng() % 14));
        if (clipped) dst.Canvas().SetClipRect(clip);
        const int x = static_cast<int>(rng() % 120) - 40, y = static_cast<int>(rng() % 20) - 8;
        const std::vector<uint32_t> want = ReferenceDraw(dst, Clip(dst, clipped, clip), x, y, src);
        dst.Canvas().Draw(x, y, src);
        ASSERT_EQ(Pixels(dst), want) << "round " << round << ": " << src.Width() << " x " << src.Height()
                                     << " at (" << x << ", " << y << ") on " << dst.Width() << " x "
                                     << dst.Height() << (keyed ? ", keyed" : ", opaque")
                                     << (clipped ? ", clipped" : "");
    }
}

TEST(CopyRectRows, SameSizeStretchedAndMirroredCopiesMatchThePixelByPixelRule) {
    std::mt19937 rng(12);
    auto coordinate = [&](int limit) { return static_cast<int>(rng() % (limit + 16)) - 8; };
    for (int round = 0; round < 1200; ++round) {
        const bool sameSurface = (round / 2) % 2 == 0, clipped = (round / 4) % 2 != 0;
        TBitmap a, b;
        a.SetSize(1 + static_cast<int>(rng() % 70), 1 + static_cast<int>(rng() % 20));
        b.SetSize(1 + static_cast<int>(rng() % 70), 1 + static_cast<int>(rng() % 20));
        FillNoise(a, rng);
        FillNoise(b, rng);
        TBitmap& dst = a;
        const TBitmap& src = sameSurface ? a : b;
        // Half the copies are of one size; either rectangle may be inverted on either axis.
        const TRect dest = Rect(coordinate(dst.Width()), coordinate(dst.Height()), coordinate(dst.Width()),
                                coordinate(dst.Height()));
        TRect source = Rect(coordinate(src.Width()), coordinate(src.Height()), coordinate(src.Width()),
                            coordinate(src.Height()));
        if (round % 2) {
            const int sx = coordinate(src.Width()), sy = coordinate(src.Height());
            const int w = dest.Right - dest.Left, h = dest.Bottom - dest.Top;
            const bool invertX = rng() & 1, invertY = rng() & 1;
            source = invertX ? Rect(sx + std::abs(w), sy, sx, sy) : Rect(sx, sy, sx + std::abs(w), sy);
            source.Top = invertY ? sy + std::abs(h) : sy;
            source.Bottom = invertY ? sy : sy + std::abs(h);
        }
        const TRect clip = Rect(coordinate(dst.Width()), coordinate(dst.Height()), coordinate(dst.Width()) + 20,
                                coordinate(dst.Height()) + 10);
        if (clipped) dst.Canvas().SetClipRect(clip);
        const std::vector<uint32_t> want =
            ReferenceCopy(dst, Clip(dst, clipped, clip), dest, Pixels(src), src.Width(), src.Height(), source);
        dst.Canvas().CopyRect(dest, src.Canvas(), source);
        ASSERT_EQ(Pixels(dst), want) << "round " << round << ": (" << dest.Left << ", " << dest.Top << ", "
                                     << dest.Right << ", " << dest.Bottom << ") from (" << source.Left << ", "
                                     << source.Top << ", " << source.Right << ", " << source.Bottom << ")"
                                     << (sameSurface ? " on one surface" : "") << (clipped ? ", clipped" : "");
    }
}

// Whole rows of surfaces of one width are copied in one go; a surface of another width, or a
// copy that starts off the left edge, goes row by row: the same pixels either way.
TEST(CopyRectRows, WholeRowsOfEqualAndUnequalWidthsAndMovesWithinOneSurface) {
    std::mt19937 rng(13);
    TBitmap src, same, wider;
    src.SetSize(33, 9);
    same.SetSize(33, 9);
    wider.SetSize(34, 9);
    FillNoise(src, rng);
    for (TBitmap* dst : {&same, &wider}) {
        FillNoise(*dst, rng);
        const std::vector<uint32_t> want = ReferenceCopy(*dst, dst->Surface().Bounds(), Rect(0, 2, 33, 8),
                                                         Pixels(src), 33, 9, Rect(0, 1, 33, 7));
        dst->Canvas().CopyRect(Rect(0, 2, 33, 8), src.Canvas(), Rect(0, 1, 33, 7));
        EXPECT_EQ(Pixels(*dst), want) << dst->Width();
    }
    // Moving a block down, up, left and right within one surface reads it as it was.
    for (const TRect& to : {Rect(3, 4, 23, 9), Rect(3, 0, 23, 5), Rect(0, 2, 20, 7), Rect(9, 2, 29, 7)}) {
        FillNoise(src, rng);
        const std::vector<uint32_t> want =
            ReferenceCopy(src, src.Surface().Bounds(), to, Pixels(src), 33, 9, Rect(4, 2, 24, 7));
        src.Canvas().CopyRect(to, src.Canvas(), Rect(4, 2, 24, 7));
        EXPECT_EQ(Pixels(src), want) << to.Left << ", " << to.Top;
    }
}

}  // namespace
