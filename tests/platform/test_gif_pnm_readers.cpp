// The GIF and any-map readers against Qt's readers, which decoded these offers before (through
// BitmapFromQImage: transparency composed over white): the same pixels, every one, for files of
// every structure written by the real tools (tests/data/readers/make.sh).
#include <gtest/gtest.h>
#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/clipboard/ImageDecode.h"
#include "platform/clipboard/QImagePixels.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* TypeOf(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".gif") return "image/gif";
    if (ext == ".pbm") return "image/x-portable-bitmap";
    if (ext == ".pgm") return "image/x-portable-graymap";
    return "image/x-portable-pixmap";
}

TEST(GifPnmReaders, GiveThePixelsQtsReadersGave) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TEST_DATA_DIR) / "readers")) {
        const fs::path& p = entry.path();
        if (p.extension() == ".sh") continue;
        SCOPED_TRACE(p.filename().string());
        ++files;
        const std::vector<uint8_t> bytes = ReadAll(p);
        // Qt's reader takes the text bitmap's digits only with space between them (netpbm writes
        // them packed, as the format allows): that one is held against the binary file of the
        // same picture.
        const fs::path same = p.filename() == "bits-plain.pbm" ? p.parent_path() / "bits-raw.pbm" : p;
        const std::vector<uint8_t> qtBytes = ReadAll(same);
        QImage qt;
        TBitmap reference, ours;
        if (!qt.loadFromData(qtBytes.data(), static_cast<int>(qtBytes.size()))) {
            // A file Qt's readers refused (a GIF cut short) is refused here too.
            EXPECT_THROW(DecodeImageOffer(TypeOf(p), bytes.data(), bytes.size(), ours), EInvalidGraphic);
            continue;
        }
        BitmapFromQImage(qt, reference);
        ASSERT_NO_THROW(DecodeImageOffer(TypeOf(p), bytes.data(), bytes.size(), ours));
        ASSERT_EQ(ours.Width(), reference.Width());
        ASSERT_EQ(ours.Height(), reference.Height());
        int differ = 0;
        for (int y = 0; y < ours.Height(); ++y)
            for (int x = 0; x < ours.Width(); ++x)
                if (ours.ScanLine(y)[x] != reference.ScanLine(y)[x] && differ++ == 0)
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << ours.ScanLine(y)[x]
                                  << " against " << reference.ScanLine(y)[x];
        EXPECT_EQ(differ, 0);
    }
    EXPECT_GE(files, 20);
}

// Headers and rasters written by hand where the tools never write them so: each decodes to the
// pixels given (0 black, 1 white), row by row.
TEST(GifPnmReaders, HandWrittenAnyMapsGiveTheirPixels) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> pixels;
    };
    const Case cases[] = {
        // The fewest bytes a plain raster can have: one digit a sample, no space after the last.
        {"plain grey without a final newline", "P2\n2 1\n9\n0 9", {0, 1}},
        {"plain bitmap with packed digits and no final newline", "P1\n3 1\n101", {0, 1, 0}},
        {"header comments ended by carriage returns", "P2 # made here\r2 1\r# largest\r9\r9 0", {1, 0}},
        {"raw bitmap rows of a width past a whole byte", std::string("P4\n9 2\n\x80\x80") + std::string("\0\x80", 2),
         {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap out;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.file.data());
        ASSERT_NO_THROW(DecodeImageOffer("image/x-portable-anymap", bytes, c.file.size(), out));
        ASSERT_EQ(static_cast<size_t>(out.Width() * out.Height()), c.pixels.size());
        for (int i = 0; i < static_cast<int>(c.pixels.size()); ++i)
            EXPECT_EQ(out.ScanLine(i / out.Width())[i % out.Width()], c.pixels[i] ? 0xFFFFFFFFu : 0xFF000000u)
                << "pixel " << i % out.Width() << "," << i / out.Width();
    }
}

}  // namespace
