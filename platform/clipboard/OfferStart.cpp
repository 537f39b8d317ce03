/*
 * Judges an image offer from its first bytes, so that a hopeless transfer can stop early.
 * CheckOfferStart waits for enough bytes, then hands them to the judgement in the type's format
 * record. A judgement such as BmpOfferStart reads the claimed size from the header and passes it
 * to OfferOfSize, which turns it into a verdict and a byte bound.
 */
#include "platform/clipboard/OfferStart.h"
#include <algorithm>
#include <cstring>
#include "platform/images/ImageFormats.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Room for what a file may carry besides its pixels: colour tables, profiles, text.
constexpr size_t kMetadataSlack = size_t{16} << 20;

}  // namespace

TOfferStart OfferOfSize(int64_t w, int64_t h, uint64_t fileBytes, size_t limit) {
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
    // Used only once the size has passed, so a product that wrapped for a refused size does no
    // harm.
    r.maxBytes = static_cast<size_t>(std::min<uint64_t>(limit, fileBytes + kMetadataSlack));
    return r;
}

TOfferStart BmpOfferStart(const uint8_t* d, size_t size, size_t limit) {
    // The furthest field read below, the bit count, ends at byte 29.
    if (size < 30 || d[0] != 'B' || d[1] != 'M') return {TOfferStart::Invalid};
    const uint32_t header = Le32(d + 14);
    int64_t w = 0, h = 0;
    uint32_t bits = 0;
    if (header == 12) {  // the old OS/2 header
        w = Le16(d + 18);
        h = Le16(d + 20);
        bits = Le16(d + 24);
    } else if (header >= 40) {
        w = static_cast<int32_t>(Le32(d + 18));
        h = static_cast<int32_t>(Le32(d + 22));
        // A negative height marks rows stored top-down; in 64 bits even the lowest 32-bit value
        // negates without overflow.
        if (h < 0) h = -h;
        bits = Le16(d + 28);
    } else {
        return {TOfferStart::Invalid};
    }
    if (bits == 0 || bits > 32) bits = 32;
    // The rows uncompressed, twice over for run-length data that encodes worse than raw.
    const uint64_t stride = ((static_cast<uint64_t>(std::max<int64_t>(w, 0)) * bits + 31) / 32) * 4;
    // For 3 x 2 pixels at 24 bits the stride is 12 bytes, giving 48.
    return OfferOfSize(w, h, 2 * stride * static_cast<uint64_t>(std::max<int64_t>(h, 0)), limit);
}

TOfferStart CheckOfferStart(const std::string& type, const uint8_t* data, size_t size, bool complete, size_t limit) {
    // The default verdict is NeedMore; a complete offer is judged however short.
    if (size < kOfferStartBytes && !complete) return {};
    if (size < 8) return {TOfferStart::Invalid};
    const TImageFormat* format = ImageFormatOfType(type);
    TOfferStart r = format == nullptr ? TOfferStart{TOfferStart::Invalid} : format->judgeStart(data, size, limit);
    if (r.verdict == TOfferStart::Plausible && r.maxBytes > limit) r.maxBytes = limit;
    return r;
}
