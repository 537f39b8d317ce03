// What the first bytes of an image offer say, while the rest is still arriving: whether it can be
// an image of its type at all, whether the size its header claims is within the image limit, and
// how long a file of that size can reasonably be. A transfer that fails these stops at once,
// instead of being held up to the clipboard's size limit only to be refused by the decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TOfferStart {
    enum Verdict {
        NeedMore,  // too few bytes yet to tell
        Plausible, // go on, up to `maxBytes`
        Invalid,   // not an image of that type
        TooLarge,  // its header claims `width` x `height`, past the limit
    } verdict = NeedMore;
    size_t maxBytes = 0;
    int64_t width = 0, height = 0;
};

// The bytes needed before CheckOfferStart can decide for any type.
constexpr size_t kOfferStartBytes = 64;

// Judges the first `size` bytes of an offer of MIME type `type`; `complete` when that is all of
// it. `limit` is the most any offer may hold; a Plausible verdict never allows more.
// The judgement itself comes from the format's record (ImageFormats.h).
TOfferStart CheckOfferStart(const std::string& type, const uint8_t* data, size_t size, bool complete, size_t limit);

// For the formats' own judgements: the verdict on a header claiming `w` x `h`, in a file of at
// most `fileBytes` besides room for metadata (Invalid for an empty size, TooLarge past the
// image limit).
TOfferStart OfferOfSize(int64_t w, int64_t h, uint64_t fileBytes, size_t limit);

// The bitmap's judgement (its reader, the canvas's own, knows nothing of offers).
TOfferStart BmpOfferStart(const uint8_t* data, size_t size, size_t limit);
