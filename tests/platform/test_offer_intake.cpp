// A transfer from another program counted as it arrives, as both clipboard readers (X and
// Wayland) take it: never held past its capacity, nor past what its first bytes allow, and
// emptied when it must end.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clipboard/OfferIntake.h"

namespace {

std::vector<uint8_t> PngStart(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b(kOfferStartBytes, 0);
    const uint8_t head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::copy(head, head + 16, b.begin());
    for (int i = 0; i < 4; ++i) {
        b[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(w >> (24 - 8 * i));
        b[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return b;
}

// Feeds `total` bytes, `start` first and zeros after, in pieces of `piece`; the result of the
// first piece that ends the transfer, or of Complete.
TSelectionResult Feed(TOfferIntake& in, const std::vector<uint8_t>& start, size_t total, size_t piece) {
    std::vector<uint8_t> bytes(total, 0);
    std::copy(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(std::min(start.size(), total)), bytes.begin());
    for (size_t at = 0; at < total; at += piece) {
        const TSelectionResult r = in.Add(bytes.data() + at, std::min(piece, total - at));
        if (r != TSelectionResult::Ok) return r;
    }
    return in.Complete();
}

TEST(OfferIntake, HoldsAPlainTransferUpToItsCapacityAndNotAByteMore) {
    for (size_t piece : {size_t{1}, size_t{7}, size_t{100}}) {
        SCOPED_TRACE(piece);
        TOfferBytes out(100);
        TOfferIntake exact(out);
        EXPECT_EQ(Feed(exact, {}, 100, piece), TSelectionResult::Ok);
        EXPECT_EQ(out.Size(), 100u);
        TOfferIntake over(out);  // starts empty again
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_EQ(Feed(over, {}, 101, piece), TSelectionResult::TooLarge);
        EXPECT_EQ(out.Size(), 0u) << "a refused transfer leaves nothing held";
    }
    TOfferBytes out(100);
    TOfferIntake in(out);
    EXPECT_FALSE(in.Exceeds(100));
    EXPECT_TRUE(in.Exceeds(101));
}

TEST(OfferIntake, TheFirstBytesDecideWhatTheRestMayBe) {
    const std::string png = "image/png";
    const struct {
        const char* what;
        std::vector<uint8_t> start;
        size_t total;
        TSelectionResult result;
        TOfferStart::Verdict verdict;
    } cases[] = {
        {"a small PNG's start and its plausible length", PngStart(10, 10), 4096, TSelectionResult::Ok,
         TOfferStart::Plausible},
        {"a small PNG's start and far more than such a file holds", PngStart(10, 10), size_t{20} << 20,
         TSelectionResult::TooLarge, TOfferStart::Plausible},
        {"a header past the image limit", PngStart(100000, 100000), 4096, TSelectionResult::Stopped,
         TOfferStart::TooLarge},
        {"no PNG at all", std::vector<uint8_t>(64, 'x'), 4096, TSelectionResult::Stopped, TOfferStart::Invalid},
        {"a whole offer shorter than any header", {0x89, 'P', 'N'}, 3, TSelectionResult::Stopped,
         TOfferStart::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TOfferBytes out(size_t{64} << 20);
        TOfferIntake in(out, &png);
        EXPECT_EQ(Feed(in, c.start, c.total, 4096), c.result);
        EXPECT_EQ(in.Verdict().verdict, c.verdict);
        EXPECT_EQ(out.Size(), c.result == TSelectionResult::Ok ? c.total : 0u);
    }
}

TEST(OfferIntake, ATransferEndsAtTheFirstPieceItsStartCondemns) {
    // A header past the limit is refused as soon as it has arrived, whatever follows.
    const std::string png = "image/png";
    TOfferBytes out(size_t{64} << 20);
    TOfferIntake in(out, &png);
    const std::vector<uint8_t> start = PngStart(100000, 100000);
    EXPECT_EQ(in.Add(start.data(), 30), TSelectionResult::Ok);  // too few bytes yet to tell
    EXPECT_EQ(in.Add(start.data() + 30, start.size() - 30), TSelectionResult::Stopped);
    EXPECT_EQ(in.Verdict().width, 100000);
}

}  // namespace
