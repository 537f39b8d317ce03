#include "platform/clipboard/PnmReader.h"
#include <algorithm>
#include "platform/clipboard/OfferStart.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

// Larger header numbers are kept at this, which is past every limit: "too large", not wrapped.
constexpr int64_t kNumberCap = int64_t{1} << 40;

struct Header {
    int kind = 0;  // 1 to 6, the digit after the P
    int64_t width = 0, height = 0, maxval = 1;
    size_t pixelsAt = 0;  // where the raster starts
};

enum class Parse { Ok, NeedMore, Invalid };

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments (a # to the end of its line) from `at`.
void SkipSpace(const uint8_t* d, size_t size, size_t& at) {
    while (at < size) {
        if (IsSpace(d[at])) {
            ++at;
        } else if (d[at] == '#') {
            while (at < size && d[at] != '\n' && d[at] != '\r') ++at;
        } else {
            return;
        }
    }
}

// One decimal number of the header. NeedMore when the bytes end inside it or before it.
Parse Number(const uint8_t* d, size_t size, size_t& at, int64_t& value) {
    SkipSpace(d, size, at);
    if (at >= size) return Parse::NeedMore;
    if (d[at] < '0' || d[at] > '9') return Parse::Invalid;
    value = 0;
    while (at < size && d[at] >= '0' && d[at] <= '9') value = std::min(kNumberCap, value * 10 + (d[at++] - '0'));
    // A number that runs to the end of what has arrived may go on.
    return at < size ? Parse::Ok : Parse::NeedMore;
}

// The magic number, the size, the largest value (none for the bitmaps) and the one white space
// character that ends the header.
Parse ParseHeader(const uint8_t* d, size_t size, Header& h) {
    if (size < 2) return Parse::NeedMore;
    if (d[0] != 'P' || d[1] < '1' || d[1] > '6') return Parse::Invalid;
    h.kind = d[1] - '0';
    size_t at = 2;
    if (at < size && !IsSpace(d[at]) && d[at] != '#') return Parse::Invalid;
    for (int64_t* v : {&h.width, &h.height, &h.maxval}) {
        if (v == &h.maxval && (h.kind == 1 || h.kind == 4)) break;
        if (const Parse p = Number(d, size, at, *v); p != Parse::Ok) return p;
    }
    if (h.maxval < 1 || h.maxval > 65535) return Parse::Invalid;
    if (!IsSpace(d[at])) return Parse::Invalid;
    h.pixelsAt = at + 1;
    return Parse::Ok;
}

int SamplesOf(int kind) { return kind == 3 || kind == 6 ? 3 : 1; }

// The fewest bytes a raster of the header's size can be written in.
uint64_t LeastRasterBytes(const Header& h) {
    const uint64_t w = static_cast<uint64_t>(h.width), n = w * static_cast<uint64_t>(h.height);
    switch (h.kind) {
        case 1: return n;                                                   // one digit a pixel
        case 4: return (w + 7) / 8 * static_cast<uint64_t>(h.height);       // a bit a pixel, rows in whole bytes
        case 2: case 3: return n * SamplesOf(h.kind) * 2 - 1;               // a digit and a space a sample
        default: return n * SamplesOf(h.kind) * (h.maxval > 255 ? 2 : 1);  // binary, one or two bytes a sample
    }
}

// The most bytes: text samples of five digits and some space, binary ones of two bytes.
uint64_t MostRasterBytes(const Header& h) {
    const uint64_t n = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) * SamplesOf(h.kind);
    return h.kind <= 3 ? n * 8 : n * 2;
}

// Reads the raster sample by sample; the text forms and the binary ones differ only here.
struct Raster {
    const uint8_t* d;
    size_t size, at;
    const Header& h;
    bool ok = true;

    uint32_t Text() {
        SkipSpace(d, size, at);
        if (at >= size || d[at] < '0' || d[at] > '9') return ok = false, 0;
        uint32_t v = 0;
        while (at < size && d[at] >= '0' && d[at] <= '9') v = std::min<uint32_t>(65536, v * 10 + (d[at++] - '0'));
        return v;
    }
    uint32_t Binary() {
        if (h.maxval <= 255) return at < size ? d[at++] : (ok = false, 0);
        if (size - at < 2) return ok = false, 0;
        const uint32_t v = uint32_t{d[at]} << 8 | d[at + 1];
        at += 2;
        return v;
    }
    // A sample scaled to 0..255; a value past the largest counts as the largest. Rounded down,
    // except for colour samples of more than a byte, which are rounded to the nearest: the
    // values the pictures pasted before through Qt's readers had, so a paste looks as it did.
    uint32_t Sample() {
        const uint32_t v = std::min<uint32_t>(h.kind <= 3 ? Text() : Binary(), static_cast<uint32_t>(h.maxval));
        const uint32_t most = static_cast<uint32_t>(h.maxval);
        const bool nearest = most > 255 && SamplesOf(h.kind) == 3;
        return most == 255 ? v : (v * 255 + (nearest ? most / 2 : 0)) / most;
    }
    // One pixel of a text bitmap: a 0 or a 1, white space between them optional.
    bool TextBit() {
        SkipSpace(d, size, at);
        if (at >= size || (d[at] != '0' && d[at] != '1')) return ok = false, false;
        return d[at++] == '1';
    }
};

constexpr uint32_t kBlack = kPixelOpaque, kWhite = 0xFFFFFFFFu;

void ReadRows(Raster& r, TSurface& s) {
    const Header& h = r.h;
    const int w = static_cast<int>(h.width), height = static_cast<int>(h.height);
    for (int y = 0; y < height && r.ok; ++y) {
        uint32_t* row = s.ScanLine(y);
        switch (h.kind) {
            case 1:
                for (int x = 0; x < w; ++x) row[x] = r.TextBit() ? kBlack : kWhite;
                break;
            case 4:
                for (int x = 0; x < w; ++x) row[x] = r.d[r.at + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8)) ? kBlack : kWhite;
                r.at += static_cast<size_t>(w + 7) / 8;
                break;
            case 2:
            case 5:
                for (int x = 0; x < w; ++x) row[x] = kPixelOpaque | r.Sample() * 0x010101u;
                break;
            default:
                for (int x = 0; x < w; ++x) {
                    const uint32_t red = r.Sample(), green = r.Sample(), blue = r.Sample();
                    row[x] = kPixelOpaque | red << 16 | green << 8 | blue;
                }
                break;
        }
    }
}

}  // namespace

void ReadPnm(const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr) throw EInvalidGraphic();
    Header h;
    if (ParseHeader(data, size, h) != Parse::Ok) throw EInvalidGraphic();
    CheckImageSize(h.width, h.height);
    if (h.width == 0 || h.height == 0 || LeastRasterBytes(h) > size - h.pixelsAt) throw EInvalidGraphic();
    TSurface s;
    s.Resize(static_cast<int>(h.width), static_cast<int>(h.height), kPixelOpaque);
    Raster r{data, size, h.pixelsAt, h};
    ReadRows(r, s);
    if (!r.ok) throw EInvalidGraphic();
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}

TOfferStart PnmOfferStart(const uint8_t* data, size_t size, size_t limit) {
    Header h;
    switch (ParseHeader(data, size, h)) {
        case Parse::Invalid: return {TOfferStart::Invalid};
        // A long comment: the header is not all here yet, the limit bounds the offer.
        case Parse::NeedMore: return {TOfferStart::Plausible, limit};
        case Parse::Ok: break;
    }
    return OfferOfSize(h.width, h.height, h.pixelsAt + MostRasterBytes(h), limit);
}
