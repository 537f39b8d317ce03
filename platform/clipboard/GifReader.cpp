#include "platform/clipboard/GifReader.h"
#include <algorithm>
#include <array>
#include <cstring>
#include "platform/clipboard/OfferStart.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kMaxCodes = 4096;  // codes are at most 12 bits

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

// The file up to the first picture's compressed data.
struct Layout {
    uint32_t screenWidth = 0, screenHeight = 0;
    std::array<uint32_t, 256> colours{};  // the picture's own table, or the file's
    uint32_t background = kWhite;         // where the picture does not cover the screen
    uint32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;  // the colour index shown as transparent, from the control extension
    int minCodeSize = 0;
    size_t dataAt = 0;  // the first data sub-block
};

// A colour table of 2^(bits+1) entries at `at`, as opaque pixels; entries past it are white, as
// Qt's reader showed them (transparent, over white).
bool ReadColours(const uint8_t* d, size_t size, size_t& at, int bits, std::array<uint32_t, 256>& colours) {
    const size_t n = size_t{2} << bits;
    if (size - at < 3 * n) return false;
    colours.fill(kWhite);
    for (size_t i = 0; i < n; ++i, at += 3)
        colours[i] = kPixelOpaque | uint32_t{d[at]} << 16 | uint32_t{d[at + 1]} << 8 | d[at + 2];
    return true;
}

// Steps over a chain of sub-blocks (a length byte, that many bytes, until a length of 0).
bool SkipSubBlocks(const uint8_t* d, size_t size, size_t& at) {
    while (at < size) {
        const size_t n = d[at++];
        if (n == 0) return true;
        if (size - at < n) return false;
        at += n;
    }
    return false;
}

enum class Parse { Ok, NeedMore, Invalid };

// The header, the screen and the blocks before the first picture. NeedMore when the bytes end
// first (an offer still arriving), Invalid when they cannot be a GIF.
Parse ParseLayout(const uint8_t* d, size_t size, Layout& g) {
    if (size < 13) return Parse::NeedMore;
    if (std::memcmp(d, "GIF87a", 6) != 0 && std::memcmp(d, "GIF89a", 6) != 0) return Parse::Invalid;
    g.screenWidth = Le16(d + 6);
    g.screenHeight = Le16(d + 8);
    size_t at = 13;
    if ((d[10] & 0x80) && !ReadColours(d, size, at, d[10] & 7, g.colours)) return Parse::NeedMore;
    if (!(d[10] & 0x80)) g.colours.fill(kPixelOpaque);
    // The screen's background colour, from the file's table; white without one.
    if (d[10] & 0x80) g.background = g.colours[d[11]];
    for (;;) {
        if (at >= size) return Parse::NeedMore;
        const uint8_t block = d[at++];
        if (block == 0x21) {  // an extension: only the graphic control's transparency matters
            if (at >= size) return Parse::NeedMore;
            const uint8_t label = d[at++];
            if (label == 0xF9 && size - at >= 5 && d[at] >= 4) g.transparent = d[at + 1] & 1 ? d[at + 4] : -1;
            if (!SkipSubBlocks(d, size, at)) return Parse::NeedMore;
        } else if (block == 0x2C) {  // the first picture
            if (size - at < 10) return Parse::NeedMore;
            g.left = Le16(d + at);
            g.top = Le16(d + at + 2);
            g.width = Le16(d + at + 4);
            g.height = Le16(d + at + 6);
            const uint8_t flags = d[at + 8];
            g.interlaced = (flags & 0x40) != 0;
            at += 9;
            if ((flags & 0x80) && !ReadColours(d, size, at, flags & 7, g.colours)) return Parse::NeedMore;
            if (at >= size) return Parse::NeedMore;
            // A picture with a transparent colour shows white where it does not cover.
            if (g.transparent >= 0) g.background = kWhite;
            g.minCodeSize = d[at++];
            // Codes below the clear code are colour indices: at most 8 bits.
            if (g.minCodeSize < 1 || g.minCodeSize > 8) return Parse::Invalid;
            g.dataAt = at;
            return Parse::Ok;
        } else {  // the trailer before any picture, or a block that is no GIF's
            return Parse::Invalid;
        }
    }
}

// The picture's pixels in the order the data gives them: row by row, or for an interlaced
// picture every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1. Pixels
// that fall off the screen are dropped.
struct PixelSink {
    TSurface& s;
    const Layout& g;
    uint32_t x = 0, row = 0, pass = 0;
    uint32_t y;  // the picture's row being written, in the picture's coordinates
    bool full = false;

    PixelSink(TSurface& surface, const Layout& layout) : s(surface), g(layout), y(0) {}

    void Put(uint32_t index) {
        if (full) return;
        const uint32_t sx = g.left + x, sy = g.top + y;
        if (sx < g.screenWidth && sy < g.screenHeight)
            s.ScanLine(static_cast<int>(sy))[sx] = static_cast<int>(index) == g.transparent ? kWhite : g.colours[index];
        if (++x < g.width) return;
        x = 0;
        if (++row == g.height) {
            full = true;
            return;
        }
        if (!g.interlaced) {
            y = row;
            return;
        }
        static constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        y += kStep[pass];
        while (y >= g.height && pass < 3) y = kStart[++pass];
    }
};

// The LZW data's codes, least significant bit first, across the sub-blocks.
struct CodeReader {
    const uint8_t* d;
    size_t size, at;
    size_t blockLeft = 0;
    uint32_t bits = 0;
    int count = 0;
    bool ended = false;

    // The next code of `width` bits; false at the end of the data.
    bool Next(int width, uint32_t& code) {
        while (count < width) {
            if (blockLeft == 0) {
                if (ended || at >= size || d[at] == 0) return ended = true, false;
                blockLeft = d[at++];
            }
            if (at >= size) return ended = true, false;
            bits |= uint32_t{d[at++]} << count;
            count += 8;
            --blockLeft;
        }
        code = bits & ((1u << width) - 1);
        bits >>= width;
        count -= width;
        return true;
    }
};

// Decodes the picture's data into the sink until its end code, its last pixel or the end of
// the bytes, whichever comes first; false when the bytes end first.
bool DecodeLzw(const uint8_t* d, size_t size, const Layout& g, PixelSink& sink) {
    static thread_local uint16_t prefix[kMaxCodes];
    static thread_local uint8_t suffix[kMaxCodes], first[kMaxCodes];
    static thread_local uint8_t stack[kMaxCodes];
    const uint32_t clear = 1u << g.minCodeSize, end = clear + 1;
    for (uint32_t i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<uint8_t>(i);
    CodeReader codes{d, size, g.dataAt};
    int width = g.minCodeSize + 1;
    uint32_t next = clear + 2, code = 0;
    int old = -1;
    while (!sink.full) {
        if (!codes.Next(width, code)) return false;
        if (code == clear) {
            width = g.minCodeSize + 1;
            next = clear + 2;
            old = -1;
            continue;
        }
        if (code == end) return true;
        if (old < 0) {
            if (code >= clear) return true;  // a first code that names no string
            sink.Put(code);
            old = static_cast<int>(code);
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return true;
        // The string of `code` (or, for the code being defined, the old string and its first
        // byte), walked backwards from its last byte.
        int depth = 0;
        uint32_t c = code;
        if (code == next) {
            stack[depth++] = first[old];
            c = static_cast<uint32_t>(old);
        }
        while (c >= clear) {
            stack[depth++] = suffix[c];
            c = prefix[c];
        }
        stack[depth++] = static_cast<uint8_t>(c);
        if (next < kMaxCodes) {
            prefix[next] = static_cast<uint16_t>(old);
            suffix[next] = static_cast<uint8_t>(c);
            first[next] = first[old];
            if (++next == (1u << width) && width < 12) ++width;
        }
        while (depth > 0 && !sink.full) sink.Put(stack[--depth]);
        old = static_cast<int>(code);
    }
    return true;
}

}  // namespace

void ReadGif(const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr) throw EInvalidGraphic();
    Layout g;
    if (size >= 10 && std::memcmp(data, "GIF8", 4) == 0) CheckImageSize(Le16(data + 6), Le16(data + 8));
    if (ParseLayout(data, size, g) != Parse::Ok) throw EInvalidGraphic();
    if (g.screenWidth == 0 || g.screenHeight == 0) throw EInvalidGraphic();
    TSurface s;
    s.Resize(static_cast<int>(g.screenWidth), static_cast<int>(g.screenHeight), g.background);
    PixelSink sink(s, g);
    // A file cut short inside the picture's data is refused, as Qt's reader did.
    if (g.width > 0 && g.height > 0 && !DecodeLzw(data, size, g, sink)) throw EInvalidGraphic();
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}

TOfferStart GifOfferStart(const uint8_t* data, size_t size, size_t limit) {
    if (size < 10 || std::memcmp(data, "GIF8", 4) != 0) return {TOfferStart::Invalid};
    // Animations may hold many frames: only the limit bounds them.
    return OfferOfSize(Le16(data + 6), Le16(data + 8), limit, limit);
}
