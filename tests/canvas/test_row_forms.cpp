// The row fill and the row copy: every form this processor runs against the plain form, over
// the lengths around each form's block sizes and seeded random lengths and places, with guard
// pixels either side that no form may touch; the short-run form FillPixels keeps in line; and
// the choice each level of forms makes.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "toolkit/canvas/internal/RowKernels.h"
#include "tests/canvas/test_forms_support.h"

namespace {

constexpr uint32_t kGuard = 0xDEADBEEFu;
constexpr int kSlack = 40;  // guard pixels either side of the run

// The lengths where a form changes its step: below and at the vector widths, their multiples
// of four and eight (every length of the short runs), the wide-character fill's and the string
// store's thresholds.
const int kLengths[] = {0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  12,   13,   14,    15,   16,    17,
                        31, 32, 33, 63, 64, 65, 95, 96, 97, 127, 128, 129, 255, 256, 257, 1000, 1023, 16383, 16384, 16385};

struct Case {
    int from, count;
};

std::vector<Case> Cases(unsigned seed) {
    std::vector<Case> cases;
    for (const int count : kLengths)
        for (int from = 0; from < 8; ++from) cases.push_back({from, count});
    std::mt19937 rng(seed);
    for (int i = 0; i < 300; ++i) cases.push_back({static_cast<int>(rng() % 16), static_cast<int>(rng() % 3000)});
    return cases;
}

std::vector<uint32_t> Noise(size_t n, std::mt19937& rng) {
    std::vector<uint32_t> v(n);
    for (uint32_t& p : v) p = static_cast<uint32_t>(rng());
    return v;
}

TEST(RowForms, EveryFormOfTheRowFillStoresWhatThePlainFormStores) {
    const auto forms = RunnableForms(raster::kFillRowForms);
    ASSERT_STREQ(forms.back().name, "plain");
    std::mt19937 rng(21);
    for (const Case& c : Cases(22)) {
        const uint32_t px = static_cast<uint32_t>(rng());
        std::vector<uint32_t> want(static_cast<size_t>(c.from + c.count + kSlack), kGuard);
        raster::FillRowPlain(want.data() + c.from, c.count, px);
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(want[static_cast<size_t>(c.from + i)], px);
        for (const auto& form : forms) {
            std::vector<uint32_t> got(want.size(), kGuard);
            form.fn(got.data() + c.from, c.count, px);
            ASSERT_EQ(got, want) << form.name << ", from " << c.from << ", count " << c.count;
        }
        // The form stored in line, for the runs it is for.
        if (c.count <= raster::kInlineFill.longest) {
            std::vector<uint32_t> got(want.size(), kGuard);
            raster::kInlineFill.fn(got.data() + c.from, c.count, px);
            ASSERT_EQ(got, want) << raster::kInlineFill.name << ", from " << c.from << ", count " << c.count;
        }
        // The inline helper, with its short runs stored in line, at every level.
        AtEveryLevel([&](TCanvasForms level) {
            std::vector<uint32_t> got(want.size(), kGuard);
            raster::FillPixels(got.data() + c.from, c.count, px);
            ASSERT_EQ(got, want) << "FillPixels at level " << int(level) << ", count " << c.count;
        });
    }
}

TEST(RowForms, EveryFormOfTheRowCopiesCopiesWhatThePlainFormCopies) {
    auto forms = RunnableForms(raster::kCopyRowForms);
    ASSERT_STREQ(forms.back().name, "plain");
    for (const auto& form : RunnableForms(raster::kStreamedCopyForms)) forms.push_back(form);
    std::mt19937 rng(23);
    for (const Case& c : Cases(24)) {
        const std::vector<uint32_t> source = Noise(static_cast<size_t>(c.from + c.count + kSlack), rng);
        const int sourceFrom = static_cast<int>(rng() % 8);
        std::vector<uint32_t> want(source.size(), kGuard);
        raster::CopyRowPlain(want.data() + c.from, source.data() + sourceFrom, std::min(c.count, int(source.size()) - sourceFrom));
        const int count = std::min(c.count, int(source.size()) - sourceFrom);
        for (int i = 0; i < count; ++i) ASSERT_EQ(want[size_t(c.from + i)], source[size_t(sourceFrom + i)]);
        for (const auto& form : forms) {
            std::vector<uint32_t> got(want.size(), kGuard);
            form.fn(got.data() + c.from, source.data() + sourceFrom, count);
            ASSERT_EQ(got, want) << form.name << ", from " << c.from << ", count " << count;
        }
    }
}

// Each level takes the first form of the table it allows: the plain level only plain forms,
// the baseline level none of the 256-bit ones, and the string store only for long runs.
TEST(RowForms, EachLevelChoosesTheFastestFormItAllows) {
    auto nameOf = [](const auto& table, auto fn) {
        for (const auto& f : table.Forms())
            if (f.fn == fn) return std::string(f.name);
        return std::string("?");
    };
    AtEveryLevel([&](TCanvasForms level) {
        const std::string shortFill = nameOf(raster::kFillRowForms, raster::kFillRowForms.For(100));
        const std::string longFill = nameOf(raster::kFillRowForms, raster::kFillRowForms.For(20000));
        const std::string copy = nameOf(raster::kCopyRowForms, raster::kCopyRowForms.For(100));
        const std::string longCopy = nameOf(raster::kCopyRowForms, raster::kCopyRowForms.For(1008));
        const std::string streamed = nameOf(raster::kStreamedCopyForms, raster::kStreamedCopyForms.For(100));
        const std::string keyed = nameOf(raster::kKeyedRowForms, raster::kKeyedRowForms.For(100));
        const std::string mask = nameOf(raster::kMaskRowForms, raster::kMaskRowForms.For(100));
        // FillPixels stores its short runs in line above the plain level, and only those.
        for (int count = 0; count <= raster::kInlineFill.longest + 1; ++count)
            EXPECT_EQ(raster::FillsInLine(count), level != TCanvasForms::Plain && count <= raster::kInlineFill.longest)
                << "count " << count;
        if (level == TCanvasForms::Plain) {
            for (const std::string& n : {shortFill, longFill, copy, longCopy, streamed, keyed, mask}) EXPECT_EQ(n, "plain");
        }
#if defined(__x86_64__)
        if (level == TCanvasForms::Baseline) {
            EXPECT_EQ(shortFill, "sse2");
            EXPECT_EQ(longFill, "string-store");
            EXPECT_EQ(longCopy, "c-library");
            EXPECT_EQ(streamed, "sse2-prefetch");
            for (const std::string& n : {copy, keyed, mask}) EXPECT_EQ(n, "sse2");
        }
        if (level == TCanvasForms::Wide) {
            EXPECT_EQ(shortFill, "avx2");
            EXPECT_EQ(longFill, "string-store");
            EXPECT_EQ(streamed, "sse2-prefetch");
            for (const std::string& n : {copy, longCopy, keyed, mask}) EXPECT_EQ(n, "avx2");
        }
#endif
    });
}

// CANVAS_FORMS sets the level the program starts with; the test runs of scripts/test use it.
TEST(RowForms, TheEnvironmentSetsTheStartingLevel) {
    const char* forms = std::getenv("CANVAS_FORMS");
    const std::string wanted = forms ? forms : "";
    const TCanvasForms expected = wanted == "plain"      ? TCanvasForms::Plain
                                  : wanted == "baseline" ? std::min(TCanvasForms::Baseline, ProcessorForms())
                                                         : ProcessorForms();
    EXPECT_EQ(CanvasForms(), expected);
}

}  // namespace
