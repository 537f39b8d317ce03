// Windows bitmap files of the public corpus: good files show their reference pictures, bad
// ones are refused and leave the bitmap alone, damaged and truncated ones fail cleanly.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "tests/canvas/test_bmp_support.h"

using namespace bmptest;

namespace {

TEST(BmpCorpus, EveryGoodFileShowsItsReferencePicture) {
    const auto files = FilesIn("g");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Picture ref = ReadPpm(kSuite / "ref" / (file.stem().string() + ".ppm"));
        ASSERT_FALSE(ref.pixels.empty()) << "no reference picture";
        TBitmap bmp;
        bmp.LoadFromFile(file.string());
        EXPECT_EQ(FirstDifference(bmp, ref), "");
    }
}

TEST(BmpCorpus, PixelFormatComesFromTheFile) {
    const std::pair<const char*, TPixelFormat> cases[] = {
        {"pal1", pf1bit},        {"pal4", pf4bit},   {"pal4rle", pf4bit},       {"pal8", pf8bit},
        {"pal8os2", pf8bit},     {"pal8rle", pf8bit}, {"rgb16", pf15bit},       {"rgb16bfdef", pf15bit},
        {"rgb16-565", pf16bit},  {"rgb24", pf24bit},  {"rgb32", pf32bit},       {"rgb32bf", pf32bit},
    };
    for (const auto& [name, format] : cases) {
        TBitmap bmp;
        bmp.LoadFromFile((kSuite / "g" / (std::string(name) + ".bmp")).string());
        EXPECT_EQ(bmp.PixelFormat(), format) << name;
    }
}

TEST(BmpCorpus, EveryBadFileIsRefusedAndLeavesTheBitmapAlone) {
    const auto files = FilesIn("b");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bmp;
        MakeSentinel(bmp);
        EXPECT_EQ(Outcome(ReadFile(file), bmp), "invalid");
        ExpectSentinel(bmp);
    }
}

TEST(BmpCorpus, QuestionableFilesLoadOrAreRefused) {
    const auto files = FilesIn("q");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bmp;
        const std::string outcome = Outcome(ReadFile(file), bmp);
        EXPECT_TRUE(outcome == "ok" || outcome == "invalid") << outcome;
        if (outcome != "ok") continue;
        EXPECT_EQ(bmp.Width(), 127);
        EXPECT_EQ(bmp.Height(), 64);
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x) ASSERT_EQ(bmp.ScanLine(y)[x] & kPixelOpaque, kPixelOpaque);
    }
}

// Every good file cut short is refused, also when its file size field is made to agree.
TEST(BmpCorpus, TruncatedGoodFilesAreRefused) {
    for (const auto& file : FilesIn("g")) {
        const std::vector<uint8_t> whole = ReadFile(file);
        for (size_t cut = 0; cut < whole.size(); cut += std::max<size_t>(1, whole.size() / 61)) {
            for (bool fixSize : {false, true}) {
                std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
                if (fixSize && part.size() >= 6) Put(part, 2, static_cast<uint32_t>(part.size()), 4);
                TBitmap bmp;
                EXPECT_EQ(Outcome(part, bmp), "invalid") << file.filename() << " cut at " << cut;
            }
        }
    }
}

// Random damage to good files: the reader either loads or refuses, and never reads outside
// the data (the sanitizer build checks that).
TEST(BmpCorpus, DamagedGoodFilesNeverFailOtherwise) {
    std::mt19937 rng(20261222);
    for (const auto& file : FilesIn("g")) {
        const std::vector<uint8_t> whole = ReadFile(file);
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> bytes = whole;
            const int hits = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < hits; ++i) {
                // Mostly the headers and colour table, where one byte changes the most.
                const size_t span = (rng() % 4 == 0) ? bytes.size() : std::min<size_t>(bytes.size(), 80);
                bytes[rng() % span] = static_cast<uint8_t>(rng());
            }
            if (round % 10 == 0) bytes.resize(rng() % bytes.size());
            TBitmap bmp;
            const std::string outcome = Outcome(bytes, bmp);
            // A damaged size field may also claim more than the image limit allows.
            const bool tooLarge = outcome.ends_with("pixels is too large");
            ASSERT_TRUE(outcome == "ok" || outcome == "invalid" || tooLarge) << file.filename() << " round " << round << ": " << outcome;
        }
    }
}

}  // namespace
