// The chunks are walked here and the image data inflated through zlib; the rows' filters are
// undone and the pixels made here too, rather than in libpng, whose undoing of the "Paeth"
// filter took 5 ns a byte (an 8192 x 8192 file of noisy RGBA rows: 1.7 s, of which 0.35 s
// inflating). The pixels are those libpng's expansion to 8-bit BGRA gave (its rounding of
// 16-bit samples, its colour-key transparency, black for palette entries past the palette).
#include "platform/clipboard/PngReader.h"
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstring>
#include <vector>
#include "platform/clipboard/OfferStart.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint32_t Be16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }

bool Is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0, channels = 0;
    bool interlaced = false;
    uint32_t palette[256];  // opaque BGRA, black past the palette
    uint8_t paletteAlpha[256];
    int paletteSize = 0;
    bool key = false;  // a colour-key tRNS for grey or RGB
    uint32_t keyGrey = 0, keyRed = 0, keyGreen = 0, keyBlue = 0;
    bool alpha = false;  // an alpha channel or a tRNS
};

// The channels of a colour type with a valid depth; 0 for an invalid pair.
int ChannelsOf(int colourType, int depth) {
    const bool d8or16 = depth == 8 || depth == 16;
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || d8or16 ? 1 : 0;
        case 2: return d8or16 ? 3 : 0;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
        case 4: return d8or16 ? 2 : 0;
        case 6: return d8or16 ? 4 : 0;
        default: return 0;
    }
}

enum class Result { Ok, Invalid, TooLarge, TooSlow };

// libpng's reduction of a 16-bit sample to 8 bits.
inline uint32_t Scale16(uint32_t v) {
    const int32_t hi = static_cast<int32_t>(v >> 8), lo = static_cast<int32_t>(v & 0xFF);
    return static_cast<uint8_t>(hi + (((lo - hi + 128) * 65535) >> 24));
}

inline uint32_t Paeth(uint32_t a, uint32_t b, uint32_t c) {
    const int pa = std::abs(static_cast<int>(b) - static_cast<int>(c));
    const int pb = std::abs(static_cast<int>(a) - static_cast<int>(c));
    const int pc = std::abs(static_cast<int>(a) + static_cast<int>(b) - 2 * static_cast<int>(c));
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

#if defined(__SSE2__)
// The Paeth filter undone a pixel at a time, its 3 to 8 bytes side by side in 16-bit lanes: each
// pixel needs the one before it, so the bytes of a pixel are all the parallelism there is, and
// choices made by masks instead of branches (which noisy rows mispredict half the time) cut an
// 8192 x 8192 RGBA file from 1.7 s to well under half a second here.
template <size_t bpp>
void UnPaethPixelsOf(uint8_t* row, const uint8_t* prior, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&](const uint8_t* p) {
        uint64_t v = 0;
        std::memcpy(&v, p, bpp);
        return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(v)), zero);
    };
    const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < n; i += bpp) {
        const __m128i b = load(prior + i), x = load(row + i);
        const __m128i pa = abs16(_mm_sub_epi16(b, c)), pb = abs16(_mm_sub_epi16(a, c));
        const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        const __m128i takeA = _mm_cmpeq_epi16(least, pa);
        const __m128i takeB = _mm_andnot_si128(takeA, _mm_cmpeq_epi16(least, pb));
        const __m128i predictor = _mm_or_si128(_mm_or_si128(_mm_and_si128(takeA, a), _mm_and_si128(takeB, b)),
                                               _mm_andnot_si128(_mm_or_si128(takeA, takeB), c));
        a = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        const uint64_t out = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(a, zero)));
        std::memcpy(row + i, &out, bpp);
        c = b;
    }
}

// The pixel sizes are constants to the copies in and out, which then are single moves.
void UnPaethPixels(uint8_t* row, const uint8_t* prior, size_t n, size_t bpp) {
    switch (bpp) {
        case 3: return UnPaethPixelsOf<3>(row, prior, n);
        case 4: return UnPaethPixelsOf<4>(row, prior, n);
        case 6: return UnPaethPixelsOf<6>(row, prior, n);
        default: return UnPaethPixelsOf<8>(row, prior, n);
    }
}
#endif

// Undoes a row's filter in place; `prior` is the row above, undone already (zeros for the first
// row of a pass). False for a filter type that does not exist.
bool Unfilter(int filter, uint8_t* row, const uint8_t* prior, size_t n, size_t bpp) {
    switch (filter) {
        case 0: return true;
        case 1:
            for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bpp && i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
            for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + prior[i]) >> 1));
            return true;
        case 4:
#if defined(__SSE2__)
            if (bpp >= 3 && n % bpp == 0) {
                UnPaethPixels(row, prior, n, bpp);
                return true;
            }
#endif
            for (size_t i = 0; i < bpp && i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
            return true;
        default: return false;
    }
}

// The pixel `x` of an unfiltered row as BGRA (alpha in the fourth byte).
inline uint32_t PixelAt(const Header& h, const uint8_t* row, uint32_t x) {
    uint32_t grey, r, g, b, a = 255;
    switch (h.colourType) {
        case 0: {
            uint32_t raw;
            if (h.depth == 16) {
                raw = Be16(row + 2 * x);
                grey = Scale16(raw);
            } else if (h.depth == 8) {
                raw = row[x];
                grey = raw;
            } else {
                const uint32_t perByte = 8 / static_cast<uint32_t>(h.depth), mask = (1u << h.depth) - 1;
                raw = (row[x / perByte] >> (8 - h.depth * (1 + static_cast<int>(x % perByte)))) & mask;
                grey = raw * (255 / mask);
            }
            if (h.key && raw == (h.keyGrey & (h.depth == 16 ? 0xFFFFu : (1u << h.depth) - 1))) a = 0;
            return a << 24 | grey * 0x010101u;
        }
        case 2: {
            if (h.depth == 16) {
                const uint8_t* p = row + 6 * x;
                const uint32_t rr = Be16(p), gg = Be16(p + 2), bb = Be16(p + 4);
                if (h.key && rr == h.keyRed && gg == h.keyGreen && bb == h.keyBlue) a = 0;
                r = Scale16(rr), g = Scale16(gg), b = Scale16(bb);
            } else {
                const uint8_t* p = row + 3 * x;
                r = p[0], g = p[1], b = p[2];
                if (h.key && r == (h.keyRed & 0xFF) && g == (h.keyGreen & 0xFF) && b == (h.keyBlue & 0xFF)) a = 0;
            }
            return a << 24 | r << 16 | g << 8 | b;
        }
        case 3: {
            uint32_t index;
            if (h.depth == 8) {
                index = row[x];
            } else {
                const uint32_t perByte = 8 / static_cast<uint32_t>(h.depth), mask = (1u << h.depth) - 1;
                index = (row[x / perByte] >> (8 - h.depth * (1 + static_cast<int>(x % perByte)))) & mask;
            }
            return (h.palette[index] & 0xFFFFFFu) | uint32_t{h.paletteAlpha[index]} << 24;
        }
        case 4:
            if (h.depth == 16) grey = Scale16(Be16(row + 4 * x)), a = Scale16(Be16(row + 4 * x + 2));
            else grey = row[2 * x], a = row[2 * x + 1];
            return a << 24 | grey * 0x010101u;
        default:
            if (h.depth == 16) {
                const uint8_t* p = row + 8 * x;
                r = Scale16(Be16(p)), g = Scale16(Be16(p + 2)), b = Scale16(Be16(p + 4)), a = Scale16(Be16(p + 6));
            } else {
                const uint8_t* p = row + 4 * x;
                r = p[0], g = p[1], b = p[2], a = p[3];
            }
            return a << 24 | r << 16 | g << 8 | b;
    }
}

// The image data, inflated as the rows ask for it, across the IDAT chunks.
struct Inflater {
    const uint8_t* data;
    size_t size, at;  // `at`: the next chunk after the ones fed to zlib
    z_stream z{};
    const uint8_t* chunk = nullptr;
    size_t chunkLeft = 0;
    bool started = false, ended = false, bad = false;

    ~Inflater() {
        if (started) inflateEnd(&z);
    }
    // Feeds the next IDAT chunk; false when the next chunk is none.
    bool NextChunk() {
        if (at + 12 > size || !Is(data + at + 4, "IDAT")) return false;
        const uint32_t n = Be32(data + at);
        if (n > size - at - 12) return bad = true, false;
        if (static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), data + at + 4, n + 4)) != Be32(data + at + 8 + n)) return bad = true, false;
        chunk = data + at + 8;
        chunkLeft = n;
        at += 12 + size_t{n};
        return true;
    }
    // zlib is given a chunk's data in pieces of at most 8 KiB, as libpng gives it: whether a
    // damaged checksum at the stream's end is met while the last row is made (and the file
    // refused) or after (and let be) depends on it.
    bool NextPiece() {
        while (chunkLeft == 0)
            if (!NextChunk()) return false;
        const uInt piece = static_cast<uInt>(std::min<size_t>(chunkLeft, 8192));
        z.next_in = const_cast<Bytef*>(chunk);
        z.avail_in = piece;
        chunk += piece;
        chunkLeft -= piece;
        return true;
    }
    // Fills `out` with the next `n` bytes; false when the data ends first or is damaged.
    bool Read(uint8_t* out, size_t n) {
        z.next_out = out;
        z.avail_out = static_cast<uInt>(n);
        while (z.avail_out > 0) {
            if (ended || bad) return false;
            if (z.avail_in == 0 && !NextPiece()) return false;
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r == Z_STREAM_END) ended = true;
            else if (r != Z_OK && r != Z_BUF_ERROR) return bad = true, false;
        }
        return true;
    }
};

// The chunks before the image data: the header, the palette and the transparency.
// Returns the offset of the first IDAT chunk, 0 when the file is not a whole, valid PNG.
size_t ReadHeader(const uint8_t* d, size_t size, Header& h) {
    size_t at = 8;
    bool first = true, seenPalette = false;
    std::fill(std::begin(h.palette), std::end(h.palette), kPixelOpaque);
    std::fill(std::begin(h.paletteAlpha), std::end(h.paletteAlpha), uint8_t{255});
    while (at + 12 <= size) {
        const uint32_t n = Be32(d + at);
        const uint8_t* type = d + at + 4;
        if (n > 0x7FFFFFFFu || n > size - at - 12) return 0;
        const uint8_t* body = d + at + 8;
        const bool crcOk = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), type, n + 4)) == Be32(body + n);
        const bool critical = (type[0] & 0x20) == 0;
        if (first != Is(type, "IHDR")) return 0;
        if (critical && !crcOk) return 0;
        if (Is(type, "IHDR")) {
            if (!first || n != 13) return 0;
            first = false;
            h.width = Be32(body);
            h.height = Be32(body + 4);
            h.depth = body[8];
            h.colourType = body[9];
            h.channels = ChannelsOf(h.colourType, h.depth);
            // libpng's own bound on a side, past which it refused a file as damaged.
            if (h.width == 0 || h.height == 0 || h.width > 1000000 || h.height > 1000000) return 0;
            if (h.channels == 0 || body[10] != 0 || body[11] != 0 || body[12] > 1) return 0;
            h.interlaced = body[12] == 1;
        } else if (Is(type, "PLTE")) {
            // A palette is needed only by a palette image; in others it is a suggestion, left
            // out (a damaged one too, and one in a grey image).
            const bool valid = !seenPalette && n % 3 == 0 && n > 0 && n <= 768;
            if (h.colourType == 3 && !valid) return 0;
            if (valid) seenPalette = true;
            if (h.colourType == 3) {
                // Entries past what the depth can index are dropped.
                h.paletteSize = static_cast<int>(std::min<uint32_t>(n / 3, 1u << h.depth));
                for (int i = 0; i < h.paletteSize; ++i)
                    h.palette[i] = kPixelOpaque | uint32_t{body[3 * i]} << 16 | uint32_t{body[3 * i + 1]} << 8 | body[3 * i + 2];
            }
        } else if (Is(type, "tRNS")) {
            // A damaged or misplaced transparency is left out, as libpng leaves it.
            if (!crcOk) {
            } else if (h.colourType == 3 && seenPalette && n <= static_cast<uint32_t>(h.paletteSize) && n > 0) {
                std::copy(body, body + n, h.paletteAlpha);
                h.alpha = true;
            } else if (h.colourType == 0 && n == 2) {
                h.key = h.alpha = true;
                h.keyGrey = Be16(body);
            } else if (h.colourType == 2 && n == 6) {
                h.key = h.alpha = true;
                h.keyRed = Be16(body), h.keyGreen = Be16(body + 2), h.keyBlue = Be16(body + 4);
            }
        } else if (Is(type, "IDAT")) {
            if (h.colourType == 3 && !seenPalette) return 0;
            return at;
        } else if (Is(type, "IEND") || critical) {
            return 0;  // the end before any image data, or a critical chunk we do not know
        }
        at += 12 + size_t{n};
    }
    return 0;
}

// The rows, pass by pass, into `s`; the clock is read every 64 rows of a pass.
Result ReadRows(const uint8_t* d, size_t size, size_t idat, const Header& h, TSurface& s,
                std::chrono::steady_clock::time_point deadline) {
    static constexpr uint32_t kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kY0[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr uint32_t kDx[7] = {8, 8, 4, 4, 2, 2, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
    Inflater in{d, size, idat};
    if (inflateInit(&in.z) != Z_OK) return Result::Invalid;
    in.started = true;
    const size_t bitsPerPixel = static_cast<size_t>(h.channels) * static_cast<size_t>(h.depth);
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    const int passes = h.interlaced ? 7 : 1;
    const size_t widest = (size_t{h.width} * bitsPerPixel + 7) / 8;
    std::vector<uint8_t> rows(2 * (widest + 1));
    for (int pass = 0; pass < passes; ++pass) {
        const uint32_t x0 = h.interlaced ? kX0[pass] : 0, y0 = h.interlaced ? kY0[pass] : 0;
        const uint32_t dx = h.interlaced ? kDx[pass] : 1, dy = h.interlaced ? kDy[pass] : 1;
        if (x0 >= h.width || y0 >= h.height) continue;
        const uint32_t pw = (h.width - x0 + dx - 1) / dx, ph = (h.height - y0 + dy - 1) / dy;
        const size_t n = (size_t{pw} * bitsPerPixel + 7) / 8;
        uint8_t* cur = rows.data();
        uint8_t* prior = rows.data() + widest + 1;
        std::fill(prior, prior + n + 1, uint8_t{0});
        for (uint32_t j = 0; j < ph; ++j) {
            if (j % 64 == 0 && std::chrono::steady_clock::now() > deadline) return Result::TooSlow;
            if (!in.Read(cur, n + 1)) return Result::Invalid;
            if (!Unfilter(cur[0], cur + 1, prior + 1, n, bpp)) return Result::Invalid;
            uint32_t* out = s.ScanLine(static_cast<int>(y0 + j * dy));
            if (dx == 1 && h.colourType == 6 && h.depth == 8) {
                // The common case, a byte swap from RGBA to BGRA.
                const uint8_t* p = cur + 1;
                for (uint32_t i = 0; i < pw; ++i, p += 4)
                    out[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            } else if (dx == 1 && h.colourType == 2 && h.depth == 8 && !h.key) {
                const uint8_t* p = cur + 1;
                for (uint32_t i = 0; i < pw; ++i, p += 3) out[i] = kPixelOpaque | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            } else {
                for (uint32_t i = 0; i < pw; ++i) out[x0 + i * dx] = PixelAt(h, cur + 1, i);
            }
            std::swap(cur, prior);
        }
    }
    // The rest of the compressed data, to its end: damage past the rows is let be, as libpng
    // let it be; image data that stops before its stream ends is refused.
    uint8_t rest[256];
    while (!in.ended && !in.bad)
        if (!in.Read(rest, sizeof rest) && !in.ended && !in.bad) return Result::Invalid;
    while (in.chunkLeft > 0 || (in.at + 12 <= size && Is(d + in.at + 4, "IDAT"))) {
        if (in.chunkLeft == 0 && !in.NextChunk()) return Result::Invalid;
        in.chunkLeft = 0;
    }
    // The chunks after the image data, to the end chunk, which must be there.
    for (size_t at = in.at; at + 12 <= size;) {
        const uint32_t n = Be32(d + at);
        if (n > size - at - 12) return Result::Invalid;
        const bool critical = (d[at + 4] & 0x20) == 0;
        if (critical && static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), d + at + 4, n + 4)) != Be32(d + at + 8 + n)) return Result::Invalid;
        if (Is(d + at + 4, "IEND")) return Result::Ok;
        if (critical && !Is(d + at + 4, "IDAT")) return Result::Invalid;
        at += 12 + size_t{n};
    }
    return Result::Invalid;
}

// c over white by alpha a, rounded.
inline uint32_t OverWhite(uint32_t c, uint32_t a) { return (c * a + 255 * (255 - a) + 127) / 255; }

}  // namespace

// The address sanitizer's build runs the decoding several times slower (its checks on every
// byte): the same files get ten times as long there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBuildSlowness = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kBuildSlowness = 10;
#else
constexpr int kBuildSlowness = 1;
#endif
#else
constexpr int kBuildSlowness = 1;
#endif

void ReadPng(const uint8_t* data, size_t size, TBitmap& out) { ReadPngWithin(data, size, out, kPngDecodeTime * kBuildSlowness); }

void ReadPngWithin(const uint8_t* data, size_t size, TBitmap& out, std::chrono::milliseconds most) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto deadline = std::chrono::steady_clock::now() + most;
    if (data == nullptr || size < 8 || std::memcmp(data, kSignature, 8) != 0) throw EInvalidGraphic();
    Header h;
    const size_t idat = ReadHeader(data, size, h);
    if (idat == 0) throw EInvalidGraphic();
    if (!ImageSizeAcceptable(h.width, h.height)) throw EOutOfResources(ImageTooLargeMessage(h.width, h.height));
    // Deflate packs at most 1032 bytes into one, so a file this short cannot hold the rows it
    // claims; refused before their memory is allocated.
    const uint64_t rowBytes = (uint64_t{h.width} * static_cast<uint64_t>(h.channels) * static_cast<uint64_t>(h.depth) + 7) / 8;
    if (uint64_t{h.height} * (rowBytes + 1) > uint64_t{1032} * size + 4096) throw EInvalidGraphic();
    h.alpha = h.alpha || (h.colourType & 4) != 0;
    TSurface s;
    s.Resize(static_cast<int>(h.width), static_cast<int>(h.height), kPixelOpaque);
    switch (ReadRows(data, size, idat, h, s, deadline)) {
        case Result::Ok: break;
        case Result::TooSlow:
        case Result::TooLarge: throw EOutOfResources(ImageTooLargeMessage(h.width, h.height));
        case Result::Invalid: throw EInvalidGraphic();
    }
    if (h.alpha) {
        for (int y = 0; y < static_cast<int>(h.height); ++y) {
            uint32_t* row = s.ScanLine(y);
            for (int x = 0; x < static_cast<int>(h.width); ++x) {
                const uint32_t p = row[x], a = p >> 24;
                row[x] = kPixelOpaque | (OverWhite((p >> 16) & 0xFF, a) << 16) |
                         (OverWhite((p >> 8) & 0xFF, a) << 8) | OverWhite(p & 0xFF, a);
            }
        }
    }
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}

TOfferStart PngOfferStart(const uint8_t* d, size_t size, size_t limit) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(d, signature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return {TOfferStart::Invalid};
    const int64_t w = Be32(d + 16), h = Be32(d + 20);
    // At most 8 bytes a pixel (16-bit RGBA), a filter byte a row, and deflate's own overhead
    // on data that does not compress.
    const uint64_t raw = static_cast<uint64_t>(h) * (static_cast<uint64_t>(w) * 8 + 1);
    return OfferOfSize(w, h, raw + raw / 64, limit);
}
