// The table of image formats, walked: every record is checked for the name it is saved under,
// its place in the save dialog's filter and in the error for an unknown name, a save and a read
// back, and what the clipboard offers and takes for it. A new record is tested by these cases
// without a case of its own.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ImageDecode.h"
#include "platform/forms/Application.h"
#include "platform/images/ImageFormats.h"
#include "tests/support/ScratchFolder.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

// Smooth colour ramps, so that a lossy format stays within a few steps of every pixel (JPEG at
// quality 90 comes within 9 of these).
void Fixture(TBitmap& b, TPixelFormat format) {
    b.SetPixelFormat(format);
    b.SetSize(19, 7);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.ScanLine(y)[x] = kPixelOpaque | static_cast<uint32_t>(40 + 8 * x) << 16 |
                               static_cast<uint32_t>(60 + 12 * y) << 8 | static_cast<uint32_t>(200 - 5 * x);
}

// The largest difference of one channel between the two pictures; -1 when their sizes differ.
int Distance(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a.ScanLine(y)[x] >> shift) & 0xFF) -
                                                 static_cast<int>((b.ScanLine(y)[x] >> shift) & 0xFF)));
    return worst;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Saved(const TImageFormat& f) { return f.encode != nullptr; }

class ImageFormatTable : public ScratchFolderTest {};

TEST_F(ImageFormatTable, EveryExtensionPicksItsFormatInAnyCase) {
    for (const TImageFormat& f : ImageFormats())
        for (const char* ext : f.extensions) {
            SCOPED_TRACE(ext);
            ASSERT_TRUE(Saved(f)) << f.name << " has extensions but no encoder";
            EXPECT_EQ(ImageFormatOfName(std::string("dir.x/picture") + ext), &f);
            EXPECT_EQ(ImageFormatOfName("picture" + Upper(ext)), &f);
            // Only the file's own name counts, and only its last extension.
            EXPECT_EQ(ImageFormatOfName(std::string("pictures") + ext + "/picture"), nullptr);
            EXPECT_EQ(ImageFormatOfName(std::string("picture") + ext + ".txt"), nullptr);
        }
    EXPECT_EQ(ImageFormatOfName("picture"), nullptr);
    EXPECT_EQ(ImageFormatOfName("picture.gif"), nullptr);  // read from the clipboard, never saved
}

TEST_F(ImageFormatTable, FilterAndUnknownNameListEverySavedFormat) {
    const std::string filter = ImageSaveFilter();
    const std::string refusal = UnknownImageExtensionMessage("picture.tiff");
    EXPECT_EQ(refusal.rfind("The drawing cannot be saved as \".tiff\": it can be saved as ", 0), 0u) << refusal;
    for (const TImageFormat& f : ImageFormats()) {
        SCOPED_TRACE(f.name);
        const bool inFilter = filter.find(f.dialogName) < filter.find('|');
        EXPECT_EQ(inFilter, Saved(f)) << filter;
        EXPECT_EQ(refusal.find(std::string(f.name) + " (") != std::string::npos, Saved(f)) << refusal;
        for (const char* ext : f.extensions) {
            EXPECT_NE(filter.find(std::string("*") + ext, filter.find('|')), std::string::npos) << filter;
            EXPECT_NE(refusal.find(ext), std::string::npos) << refusal;
        }
    }
    // The default extension is one a format saves, so a name typed without one saves.
    EXPECT_NE(ImageFormatOfName("picture." + ImageSaveDefaultExt()), nullptr) << ImageSaveDefaultExt();
}

TEST_F(ImageFormatTable, EverySavedFormatWritesItsFileAndReadsItBack) {
    for (const TImageFormat& f : ImageFormats()) {
        if (!Saved(f)) continue;
        for (const TPixelFormat depth : {pf24bit, pf32bit}) {
            SCOPED_TRACE(std::string(f.name) + (depth == pf24bit ? " 24" : " 32"));
            TBitmap src;
            Fixture(src, depth);
            const std::string path = (dir / ("picture" + Upper(f.extensions.front()))).string();
            SaveImageFile(src, path);
            const std::vector<uint8_t> file = FileBytes(path);
            EXPECT_EQ(file, f.encode(src)) << "the file is not the format's encoding";
            // Read back as an offer of the format's type, as a paste of the file would.
            TBitmap back;
            DecodeImageOffer(f.types.front(), file.data(), file.size(), back);
            const int distance = Distance(back, src);
            if (f.lossless) EXPECT_EQ(distance, 0);
            else EXPECT_TRUE(distance >= 0 && distance <= 12) << distance;
        }
    }
}

TEST_F(ImageFormatTable, UnknownExtensionIsRefusedAndNothingWritten) {
    const std::string path = (dir / "picture.tiff").string();
    try {
        TBitmap src;
        Fixture(src, pf24bit);
        SaveImageFile(src, path);
        FAIL() << "saved under an unknown extension";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, UnknownImageExtensionMessage(path));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(ImageFormatTable, EveryTypeIsTakenByItsFormatInPasteOrder) {
    const std::vector<std::string>& paste = ImagePasteTypes();
    int lastRank = -1;
    for (const std::string& type : paste) {
        const TImageFormat* f = ImageFormatOfType(type);
        ASSERT_NE(f, nullptr) << type;
        EXPECT_GE(f->pasteRank, lastRank) << type << " is taken before a better format";
        lastRank = f->pasteRank;
        EXPECT_EQ(ImageFormatOfType(Upper(type)), f) << type;
        EXPECT_EQ(ImageOfferOf(type).format, f) << type;
    }
    for (const TImageFormat& f : ImageFormats())
        for (size_t i = 0; i < f.offered; ++i)
            EXPECT_NE(std::find(paste.begin(), paste.end(), f.types[i]), paste.end())
                << f.types[i] << " is offered on a copy but not taken by a paste";
}

void EnsureApp() {
    if (Application->Initialized()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
}

TEST_F(ImageFormatTable, CopyOffersEveryOfferedTypeAndNothingElse) {
    EnsureApp();
    TBitmap src;
    Fixture(src, pf32bit);
    Clipboard()->Assign(src);
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    size_t offers = 0;
    for (const TImageFormat& f : ImageFormats())
        for (size_t i = 0; i < f.types.size(); ++i) {
            SCOPED_TRACE(f.types[i]);
            EXPECT_EQ(md->hasFormat(f.types[i]), i < f.offered);
            if (i >= f.offered) continue;
            ++offers;
            const QByteArray bytes = md->data(f.types[i]);
            const std::vector<uint8_t> expected = (f.encodeOffer != nullptr ? f.encodeOffer : f.encode)(src);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected) << "not the format's offer";
            TBitmap back;
            DecodeImageOffer(f.types[i], reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size()), back);
            const int distance = Distance(back, src);
            if (f.lossless) EXPECT_EQ(distance, 0);
            else EXPECT_TRUE(distance >= 0 && distance <= 12) << distance;
        }
    EXPECT_GT(offers, 0u);
    // And a paste takes the copy back, whichever type it prefers.
    TBitmap pasted;
    Clipboard()->AssignTo(pasted);
    EXPECT_EQ(Distance(pasted, src), 0);
    Clipboard()->Clear();
}

}  // namespace
