// Windows bitmap files: the reader accepts the uncompressed, colour-table, bit-mask and
// run-length variants under the core, information, V4 and V5 headers; the writer produces
// plain 24- or 32-bit files.
//
// The reader validates every header field before it allocates, and every read of the pixel
// data is bounded by the file: an uncompressed image must have all its rows in the file, a
// run-length image may not claim far more pixels than its data could describe, and no run
// may leave the image. A file that is otherwise sound but larger than the one image size
// limit (ImageLimit.h) is refused as too large, before its pixels are allocated.
#include "toolkit/canvas/Bmp.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include "toolkit/canvas/ImageLimit.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// No header field may claim more than 2^28 pixels (1 GiB), as for any bitmap: beyond it a file
// is not valid at all. The size the reader builds is bounded more tightly by the image limit.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
// A run-length image may describe at most this many pixels per byte of its data, or
// kRleFreePixels whatever its size: skips and end-of-line codes cover many pixels with few
// bytes, but not millions with a handful.
constexpr uint64_t kRlePixelsPerByte = 1024;
constexpr uint64_t kRleFreePixels = uint64_t{1} << 22;
// Densities above this (about 25,400 dots an inch) are not a real device's.
constexpr int32_t kMaxDensity = 1000000;

constexpr int32_t kWriteDensity = 3780;  // 96 dots an inch

[[noreturn]] void Invalid() { throw EInvalidGraphic(); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// One colour channel of a bit-mask format: where it lies and how its values map to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    uint8_t scale[256] = {};  // for channels of up to 8 bits

    // A channel mask must be one run of set bits inside the pixel.
    static Channel From(uint32_t mask, int bitCount) {
        if (mask == 0) Invalid();
        if (bitCount < 32 && (mask >> bitCount) != 0) Invalid();
        Channel c;
        c.mask = mask;
        while (((mask >> c.shift) & 1u) == 0) ++c.shift;
        const uint64_t run = static_cast<uint64_t>(mask >> c.shift);
        if ((run & (run + 1)) != 0) Invalid();
        while ((run >> c.bits) != 0) ++c.bits;
        // Narrow channels repeat their bits to fill 8 (5 bits abcde become abcdeabc), so the
        // lowest and highest values map to 0 and 255.
        if (c.bits <= 8) {
            for (uint32_t v = 0; v < (1u << c.bits); ++v) {
                uint32_t wide = 0;
                int filled = 0;
                for (; filled < 8; filled += c.bits) wide = (wide << c.bits) | v;
                c.scale[v] = static_cast<uint8_t>(wide >> (filled - 8));
            }
        }
        return c;
    }
    uint32_t Get(uint32_t px) const {
        const uint32_t v = (px & mask) >> shift;
        return bits > 8 ? v >> (bits - 8) : scale[v];
    }
};

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[3] = {};
    Channel red, green, blue;  // for 16 and 32 bits a pixel
    // The colour table as stored pixels; entries past `paletteSize` are not valid indexes.
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    uint64_t dataOffset = 0;
    uint64_t dataSize = 0;  // bytes of pixel data available from dataOffset
};

// Reads and checks the headers and colour table; throws for anything not a valid bitmap.
Layout ReadLayout(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kFileHeaderSize + 4) Invalid();
    if (data[0] != 'B' || data[1] != 'M') Invalid();
    // A file that says it is longer than it is has been cut short.
    if (U32(data + 2) > size) Invalid();
    const uint64_t offBits = U32(data + 10);
    const uint32_t headerSize = U32(data + kFileHeaderSize);
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize != kInfoHeaderSize && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        Invalid();
    if (kFileHeaderSize + uint64_t{headerSize} > size) Invalid();
    const uint8_t* h = data + kFileHeaderSize;

    Layout L;
    int64_t width, height;
    uint32_t planes, colorsUsed = 0;
    uint64_t sizeImage = 0;
    if (core) {
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        L.bitCount = U16(h + 10);
        if (L.bitCount != 1 && L.bitCount != 4 && L.bitCount != 8 && L.bitCount != 24) Invalid();
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        planes = U16(h + 12);
        L.bitCount = U16(h + 14);
        L.compression = U32(h + 16);
        sizeImage = U32(h + 20);
        const int32_t xDensity = I32(h + 24), yDensity = I32(h + 28);
        colorsUsed = U32(h + 32);
        if (xDensity < 0 || yDensity < 0 || xDensity > kMaxDensity || yDensity > kMaxDensity) Invalid();
    }
    if (planes != 1) Invalid();
    switch (L.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: Invalid();
    }
    switch (L.compression) {
        case kRgb: break;
        case kRle8: if (L.bitCount != 8) Invalid(); break;
        case kRle4: if (L.bitCount != 4) Invalid(); break;
        case kBitFields: if (L.bitCount != 16 && L.bitCount != 32) Invalid(); break;
        default: Invalid();
    }
    if (width < 0) Invalid();
    if (height < 0) {
        // Top-down rows; run-length images are always bottom-up.
        if (L.compression == kRle8 || L.compression == kRle4) Invalid();
        L.topDown = true;
        height = -height;
    }
    // Each side is bounded too, so that an image with no width cannot claim 2^31 rows.
    if (static_cast<uint64_t>(width) > kMaxPixels || static_cast<uint64_t>(height) > kMaxPixels ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        Invalid();
    L.width = static_cast<int>(width);
    L.height = static_cast<int>(height);

    // Masks: after a 40-byte header, or inside the longer headers, always at file offset 54.
    uint64_t tableStart = kFileHeaderSize + uint64_t{headerSize};
    if (L.compression == kBitFields) {
        if (headerSize == kInfoHeaderSize) tableStart += 12;
        if (tableStart > size) Invalid();
        for (int i = 0; i < 3; ++i) L.masks[i] = U32(data + kFileHeaderSize + kInfoHeaderSize + 4 * i);
    } else if (L.bitCount == 16) {
        L.masks[0] = 0x7C00; L.masks[1] = 0x03E0; L.masks[2] = 0x001F;
    } else if (L.bitCount == 32) {
        L.masks[0] = 0xFF0000; L.masks[1] = 0xFF00; L.masks[2] = 0xFF;
    }
    if (L.bitCount == 16 || L.bitCount == 32) {
        L.red = Channel::From(L.masks[0], L.bitCount);
        L.green = Channel::From(L.masks[1], L.bitCount);
        L.blue = Channel::From(L.masks[2], L.bitCount);
        if ((L.masks[0] & L.masks[1]) | (L.masks[0] & L.masks[2]) | (L.masks[1] & L.masks[2])) Invalid();
    }

    // The pixels start after the headers, masks and colour table, and inside the file.
    if (offBits < tableStart || offBits > size) Invalid();
    if (L.bitCount <= 8) {
        const uint32_t maxEntries = 1u << L.bitCount;
        if (colorsUsed > maxEntries) Invalid();
        uint32_t entries = colorsUsed != 0 ? colorsUsed : maxEntries;
        const uint32_t entrySize = core ? 3 : 4;
        // The core header has no entry count: the table fills the gap before the pixels.
        if (core) entries = static_cast<uint32_t>(std::min<uint64_t>(maxEntries, (offBits - tableStart) / 3));
        if (tableStart + uint64_t{entries} * entrySize > offBits) Invalid();
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + tableStart + uint64_t{i} * entrySize;
            L.palette[i] = kPixelOpaque | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
        }
        L.paletteSize = entries;
    }

    L.dataOffset = offBits;
    // An image without rows (or columns) needs no pixel memory, but its other side is still
    // held to the limit: what the bitmap says its size is must be a size the limit accepts.
    if (L.width == 0 || L.height == 0) {
        CheckImageSize(L.width, L.height);
        return L;
    }
    if (offBits >= size) Invalid();
    L.dataSize = size - offBits;
    if (sizeImage > L.dataSize) Invalid();
    if (L.compression == kRle8 || L.compression == kRle4) {
        if (sizeImage != 0) L.dataSize = sizeImage;
        const uint64_t pixels = static_cast<uint64_t>(L.width) * static_cast<uint64_t>(L.height);
        if (pixels > kRleFreePixels && pixels > L.dataSize * kRlePixelsPerByte) Invalid();
    } else {
        const uint64_t rowBytes = (static_cast<uint64_t>(L.width) * static_cast<uint64_t>(L.bitCount) + 31) / 32 * 4;
        if (rowBytes * static_cast<uint64_t>(L.height) > L.dataSize) Invalid();
    }
    CheckImageSize(L.width, L.height);
    return L;
}

TPixelFormat FormatOf(const Layout& L) {
    switch (L.bitCount) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 16: return (L.masks[0] == 0x7C00 && L.masks[1] == 0x03E0 && L.masks[2] == 0x001F) ? pf15bit : pf16bit;
        case 24: return pf24bit;
        default: return pf32bit;
    }
}

// Rows of 1, 4 or 8 bits a pixel through the colour table; an index outside the table is
// an invalid file.
void DecodeIndexed(const Layout& L, const uint8_t* src, uint64_t rowBytes, TSurface& s) {
    const int bits = L.bitCount;
    const uint32_t mask = (1u << bits) - 1;
    uint32_t highest = 0;
    for (int r = 0; r < L.height; ++r) {
        const uint8_t* row = src + static_cast<uint64_t>(r) * rowBytes;
        uint32_t* out = s.ScanLine(L.topDown ? r : L.height - 1 - r);
        if (bits == 8) {
            for (int x = 0; x < L.width; ++x) {
                highest = std::max<uint32_t>(highest, row[x]);
                out[x] = L.palette[row[x]];
            }
        } else {
            // The leftmost pixel is in the high bits of each byte.
            for (int x = 0; x < L.width; ++x) {
                const uint32_t bit = static_cast<uint32_t>(x) * static_cast<uint32_t>(bits);
                const uint32_t idx = (row[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
                highest = std::max(highest, idx);
                out[x] = L.palette[idx];
            }
        }
    }
    if (highest >= L.paletteSize) Invalid();
}

void DecodeDirect(const Layout& L, const uint8_t* src, uint64_t rowBytes, TSurface& s) {
    for (int r = 0; r < L.height; ++r) {
        const uint8_t* row = src + static_cast<uint64_t>(r) * rowBytes;
        uint32_t* out = s.ScanLine(L.topDown ? r : L.height - 1 - r);
        if (L.bitCount == 24) {
            for (int x = 0; x < L.width; ++x, row += 3)
                out[x] = kPixelOpaque | (uint32_t{row[2]} << 16) | (uint32_t{row[1]} << 8) | row[0];
        } else if (L.bitCount == 32 && L.masks[0] == 0xFF0000 && L.masks[1] == 0xFF00 && L.masks[2] == 0xFF) {
            // The common layout: the stored pixel is the file's pixel with the fourth byte set.
            static_assert(std::endian::native == std::endian::little, "pixels are stored little-endian");
            std::memcpy(out, row, static_cast<size_t>(L.width) * 4);
            for (int x = 0; x < L.width; ++x) out[x] = (out[x] & 0x00FFFFFFu) | kPixelOpaque;
        } else {
            const int step = L.bitCount / 8;
            for (int x = 0; x < L.width; ++x, row += step) {
                const uint32_t px = step == 2 ? U16(row) : U32(row);
                out[x] = kPixelOpaque | (L.red.Get(px) << 16) | (L.green.Get(px) << 8) | L.blue.Get(px);
            }
        }
    }
}

// Run-length data, 8 or 4 bits a pixel. Codes (two bytes each unless said):
//   n > 0, c      n pixels of index c (RLE4: the two nibbles of c alternate)
//   0, 0          end of line: to the start of the next row up
//   0, 1          end of bitmap
//   0, 2, dx, dy  skip right dx and up dy; skipped pixels keep colour index 0
//   0, n >= 3     n literal indexes follow, padded to an even number of bytes
// A run that leaves its row or a skip that leaves the image is invalid, and so is data that
// ends before the end-of-bitmap code.
void DecodeRle(const Layout& L, const uint8_t* src, TSurface& s) {
    const bool four = L.compression == kRle4;
    const uint64_t n = L.dataSize;
    const int w = L.width, h = L.height;
    uint64_t pos = 0;
    int x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint32_t idx) {
        if (idx >= L.paletteSize) Invalid();
        s.ScanLine(h - 1 - y)[x++] = L.palette[idx];
    };
    for (;;) {
        if (n - pos < 2) Invalid();
        const uint32_t a = src[pos], b = src[pos + 1];
        pos += 2;
        if (a > 0) {
            if (y >= h || static_cast<uint32_t>(w - x) < a) Invalid();
            for (uint32_t i = 0; i < a; ++i) put(four ? ((i & 1) ? (b & 0xF) : (b >> 4)) : b);
        } else if (b == 0) {
            if (y >= h) Invalid();
            x = 0;
            ++y;
        } else if (b == 1) {
            return;
        } else if (b == 2) {
            if (n - pos < 2) Invalid();
            const int dx = src[pos], dy = src[pos + 1];
            pos += 2;
            if (dx > w - x || dy > h - y) Invalid();
            x += dx;
            y += dy;
        } else {
            const uint64_t bytes = four ? (b + 1) / 2 : b;
            const uint64_t padded = (bytes + 1) & ~uint64_t{1};
            if (n - pos < padded) Invalid();
            if (y >= h || static_cast<uint32_t>(w - x) < b) Invalid();
            const uint8_t* lit = src + pos;
            for (uint32_t i = 0; i < b; ++i) put(four ? ((i & 1) ? (lit[i / 2] & 0xF) : (lit[i / 2] >> 4)) : lit[i]);
            pos += padded;
        }
    }
}

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

void ReadBmp(const uint8_t* data, size_t size, TBitmap& out) {
    const Layout L = ReadLayout(data, size);
    // Decode into a surface of our own so that `out` is untouched when the data proves bad.
    TSurface s;
    s.Resize(L.width, L.height, L.paletteSize > 0 ? L.palette[0] : kPixelOpaque);
    if (!s.Empty()) {
        const uint8_t* src = data + L.dataOffset;
        const uint64_t rowBytes = (static_cast<uint64_t>(L.width) * static_cast<uint64_t>(L.bitCount) + 31) / 32 * 4;
        if (L.compression == kRle8 || L.compression == kRle4)
            DecodeRle(L, src, s);
        else if (L.bitCount <= 8)
            DecodeIndexed(L, src, rowBytes, s);
        else
            DecodeDirect(L, src, rowBytes, s);
    }
    out.Surface() = std::move(s);
    out.SetPixelFormat(FormatOf(L));
}

std::vector<uint8_t> WriteBmp(const TBitmap& bmp) {
    const bool wide = bmp.PixelFormat() == pf32bit || bmp.PixelFormat() == pfDevice;
    const uint32_t bitCount = wide ? 32 : 24;
    const int w = bmp.Width(), h = bmp.Height();
    const size_t rowBytes = (static_cast<size_t>(w) * bitCount + 31) / 32 * 4;
    const size_t imageSize = rowBytes * static_cast<size_t>(h);
    const size_t headers = kFileHeaderSize + kInfoHeaderSize;
    std::vector<uint8_t> f(headers + imageSize, 0);

    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    Put32(f, 10, static_cast<uint32_t>(headers));
    Put32(f, 14, kInfoHeaderSize);
    Put32(f, 18, static_cast<uint32_t>(w));
    Put32(f, 22, static_cast<uint32_t>(h));
    Put16(f, 26, 1);
    Put16(f, 28, bitCount);
    Put32(f, 30, kRgb);
    Put32(f, 34, static_cast<uint32_t>(imageSize));
    Put32(f, 38, kWriteDensity);
    Put32(f, 42, kWriteDensity);

    // Rows bottom-up; padding bytes and the unused fourth byte stay 0.
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = bmp.Surface().ScanLine(y);
        uint8_t* row = f.data() + headers + static_cast<size_t>(h - 1 - y) * rowBytes;
        if (wide) {
            // Whole pixels at a time: in memory a pixel already is blue, green, red, fourth
            // byte; only the fourth byte is cleared.
            static_assert(std::endian::native == std::endian::little);
            for (int x = 0; x < w; ++x) {
                const uint32_t v = in[x] & 0x00FFFFFFu;
                std::memcpy(row + 4 * static_cast<size_t>(x), &v, 4);
            }
        } else {
            for (int x = 0; x < w; ++x, row += 3) {
                row[0] = static_cast<uint8_t>(in[x]);
                row[1] = static_cast<uint8_t>(in[x] >> 8);
                row[2] = static_cast<uint8_t>(in[x] >> 16);
            }
        }
    }
    return f;
}
