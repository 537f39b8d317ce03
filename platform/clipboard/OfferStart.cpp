#include "platform/clipboard/OfferStart.h"
#include <algorithm>
#include <cstring>
#include "platform/clipboard/ImageDecode.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]}; }

// Room for what a file may carry besides its pixels: colour tables, profiles, text.
constexpr size_t kMetadataSlack = size_t{16} << 20;

TOfferStart Sized(int64_t w, int64_t h, uint64_t pixelBytes, size_t limit) {
    TOfferStart r;
    if (w <= 0 || h <= 0) {
        r.verdict = TOfferStart::Invalid;
        return r;
    }
    if (!ImageSizeAcceptable(w, h)) {
        r.verdict = TOfferStart::TooLarge;
        r.width = w;
        r.height = h;
        return r;
    }
    r.verdict = TOfferStart::Plausible;
    r.maxBytes = static_cast<size_t>(std::min<uint64_t>(limit, pixelBytes + kMetadataSlack));
    return r;
}

TOfferStart Bmp(const uint8_t* d, size_t size, size_t limit) {
    if (d[0] != 'B' || d[1] != 'M') return {TOfferStart::Invalid};
    const uint32_t header = Le32(d + 14);
    int64_t w = 0, h = 0;
    uint32_t bits = 0;
    if (header == 12) {  // the old OS/2 header
        w = Le16(d + 18);
        h = Le16(d + 20);
        bits = Le16(d + 24);
    } else if (header >= 40 && size >= 30) {
        w = static_cast<int32_t>(Le32(d + 18));
        h = static_cast<int32_t>(Le32(d + 22));
        if (h < 0) h = -h;
        bits = Le16(d + 28);
    } else {
        return {TOfferStart::Invalid};
    }
    if (bits == 0 || bits > 32) bits = 32;
    // The rows uncompressed, twice over for run-length data that encodes worse than raw.
    const uint64_t stride = ((static_cast<uint64_t>(std::max<int64_t>(w, 0)) * bits + 31) / 32) * 4;
    return Sized(w, h, 2 * stride * static_cast<uint64_t>(std::max<int64_t>(h, 0)), limit);
}

TOfferStart Png(const uint8_t* d, size_t, size_t limit) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(d, signature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return {TOfferStart::Invalid};
    const int64_t w = Be32(d + 16), h = Be32(d + 20);
    // At most 8 bytes a pixel (16-bit RGBA), a filter byte a row, and deflate's own overhead
    // on data that does not compress.
    const uint64_t raw = static_cast<uint64_t>(h) * (static_cast<uint64_t>(w) * 8 + 1);
    return Sized(w, h, raw + raw / 64, limit);
}

TOfferStart Gif(const uint8_t* d, size_t, size_t limit) {
    if (std::memcmp(d, "GIF8", 4) != 0) return {TOfferStart::Invalid};
    const int64_t w = Le16(d + 6), h = Le16(d + 8);
    // Animations may hold many frames: only the limit bounds them.
    TOfferStart r = Sized(w, h, limit, limit);
    return r;
}

}  // namespace

TOfferStart CheckOfferStart(const std::string& type, const uint8_t* data, size_t size, bool complete, size_t limit) {
    if (size < kOfferStartBytes && !complete) return {};
    if (size < 8) return {TOfferStart::Invalid};
    TOfferStart r;
    switch (ImageOfferOf(type)) {
        case TImageOffer::Bmp: r = size < 30 ? TOfferStart{TOfferStart::Invalid} : Bmp(data, size, limit); break;
        case TImageOffer::Png: r = size < 24 ? TOfferStart{TOfferStart::Invalid} : Png(data, size, limit); break;
        case TImageOffer::Jpeg:
            // The size comes after segments of any length: only the start is checked here.
            r = data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF ? TOfferStart{TOfferStart::Plausible, limit}
                                                                       : TOfferStart{TOfferStart::Invalid};
            break;
        case TImageOffer::Other:
            if (size >= 10 && std::memcmp(data, "GIF8", 4) == 0) r = Gif(data, size, limit);
            else r = data[0] == 'P' && data[1] >= '1' && data[1] <= '6' ? TOfferStart{TOfferStart::Plausible, limit}
                                                                        : TOfferStart{TOfferStart::Invalid};
            break;
        case TImageOffer::None: r = {TOfferStart::Invalid}; break;
    }
    if (r.verdict == TOfferStart::Plausible && r.maxBytes > limit) r.maxBytes = limit;
    return r;
}
