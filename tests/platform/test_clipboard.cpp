// The clipboard through the offscreen platform's real QClipboard: bitmaps put there and taken
// back, what other programs would find there, and foreign data that must be refused cleanly.
// Also the system beep, which a paste sounds when the clipboard holds no bitmap.
#include <gtest/gtest.h>
#include <algorithm>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"
#include "toolkit/canvas/Exceptions.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/SelectionReader.h"
#include "platform/forms/Application.h"
#include "platform/sound/Beep.h"

namespace fs = std::filesystem;

namespace {

void EnsureApp() {
    if (Application->Initialized()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
}

QClipboard* Qt() { return QGuiApplication::clipboard(); }

// Puts raw offers on the clipboard, as another program would.
void Offer(std::initializer_list<std::pair<const char*, QByteArray>> offers) {
    auto* md = new QMimeData;
    for (const auto& [type, bytes] : offers) md->setData(QString::fromLatin1(type), bytes);
    Qt()->setMimeData(md);
}

void FillRandom(TBitmap& bmp, int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

std::vector<uint32_t> PixelsOf(const TBitmap& b) {
    std::vector<uint32_t> px;
    for (int y = 0; y < b.Height(); ++y) px.insert(px.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return px;
}

QByteArray Encoded(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format));
    return bytes;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void PutBE32(QByteArray& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.append(static_cast<char>((v >> s) & 0xFF));
}

void Chunk(QByteArray& png, const char* type, const QByteArray& data) {
    PutBE32(png, static_cast<uint32_t>(data.size()));
    QByteArray body(type, 4);
    body += data;
    png += body;
    PutBE32(png, Crc32(reinterpret_cast<const uint8_t*>(body.constData()), static_cast<size_t>(body.size())));
}

// A PNG whose header claims w x h 8-bit RGB pixels, followed by `idat` as its image data.
QByteArray HandMadePng(uint32_t w, uint32_t h, const QByteArray& idat) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr.append("\x08\x02\x00\x00\x00", 5);  // depth 8, RGB, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", QByteArray());
    return png;
}

// A bitmap the tests take into, with a picture that must survive a refused paste.
struct Target {
    TBitmap bmp;
    std::vector<uint32_t> before;
    Target() {
        FillRandom(bmp, 3, 2, 99);
        bmp.SetPixelFormat(pf24bit);
        before = PixelsOf(bmp);
    }
    bool Unchanged() const { return PixelsOf(bmp) == before && bmp.Width() == 3 && bmp.PixelFormat() == pf24bit; }
};

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        Qt()->clear();
    }
};

TEST_F(ClipboardTest, BitmapRoundTripIsPixelExact) {
    TBitmap src;
    FillRandom(src, 37, 23, 1);
    Clipboard()->Assign(src);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    Target t;
    Clipboard()->AssignTo(t.bmp);
    EXPECT_EQ(t.bmp.Width(), 37);
    EXPECT_EQ(t.bmp.Height(), 23);
    EXPECT_EQ(t.bmp.PixelFormat(), pf32bit);
    EXPECT_EQ(PixelsOf(t.bmp), PixelsOf(src));
}

TEST_F(ClipboardTest, BitmapWithRowsFurtherApartThanItsWidthRoundTrips) {
    TBitmap tight, spread;
    FillRandom(tight, 37, 23, 5);
    spread.Surface().Resize(37, 23, PixelOf(clFuchsia), 45);
    for (int y = 0; y < 23; ++y) std::copy(tight.ScanLine(y), tight.ScanLine(y) + 37, spread.ScanLine(y));
    Clipboard()->Assign(spread);
    Target t;
    Clipboard()->AssignTo(t.bmp);
    EXPECT_EQ(t.bmp.Width(), 37);
    EXPECT_EQ(PixelsOf(t.bmp), PixelsOf(tight));
}

// What another program finds: a PNG and a 24-bit BMP of the same picture.
TEST_F(ClipboardTest, OffersPngAndBmpThatDecodeToTheSamePixels) {
    TBitmap src;
    FillRandom(src, 9, 5, 2);
    Clipboard()->Assign(src);
    const QMimeData* md = Qt()->mimeData();
    ASSERT_NE(md, nullptr);
    ASSERT_TRUE(md->hasFormat("image/png"));
    ASSERT_TRUE(md->hasFormat("image/bmp"));

    const QImage png = QImage::fromData(md->data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(9, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(png.pixel(x, y) & 0xFFFFFFu, src.ScanLine(y)[x] & 0xFFFFFFu) << x << "," << y;

    const QByteArray bmp = md->data("image/bmp");
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24);  // bits a pixel
    TBitmap back;
    ReadBmp(reinterpret_cast<const uint8_t*>(bmp.constData()), static_cast<size_t>(bmp.size()), back);
    EXPECT_EQ(PixelsOf(back), PixelsOf(src));
}

TEST_F(ClipboardTest, AssignReplacesWhatWasThere) {
    Qt()->setText("some text");
    TBitmap src;
    FillRandom(src, 4, 4, 3);
    Clipboard()->Assign(src);
    ASSERT_NE(Qt()->mimeData(), nullptr);
    EXPECT_FALSE(Qt()->mimeData()->hasText());
    TBitmap empty;
    Clipboard()->Assign(empty);
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

// No bitmap: HasFormat says so (a paste beeps), and taking one anyway is refused.
TEST_F(ClipboardTest, ClipboardsWithoutABitmap) {
    struct Case {
        const char* what;
        void (*put)();
    };
    const Case cases[] = {
        {"cleared", [] { Qt()->clear(); }},
        {"text only", [] { Qt()->setText("hello"); }},
        {"html only", [] { Offer({{"text/html", QByteArray("<b>x</b>")}}); }},
        {"an unknown image type", [] { Offer({{"image/x-nothing-we-read", QByteArray("xyz")}}); }},
    };
    for (const Case& c : cases) {
        c.put();
        EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP)) << c.what;
        Target t;
        EXPECT_THROW(Clipboard()->AssignTo(t.bmp), EInvalidGraphic) << c.what;
        EXPECT_TRUE(t.Unchanged()) << c.what;
    }
}

TEST_F(ClipboardTest, OnlyTheBitmapFormatIsReported) {
    TBitmap src;
    FillRandom(src, 2, 2, 4);
    Clipboard()->Assign(src);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    for (unsigned other : {0u, 1u, 3u, 8u, 17u}) EXPECT_FALSE(Clipboard()->HasFormat(other)) << other;
}

// Every file of the corpus's bad set, offered as image/bmp: refused by our reader, no crash.
TEST_F(ClipboardTest, HostileBmpsAreRefused) {
    int tried = 0;
    for (const auto& e : fs::directory_iterator(fs::path(TEST_DATA_DIR) / "bmpsuite" / "b")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Offer({{"image/bmp", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))}});
        EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
        Target t;
        EXPECT_THROW(Clipboard()->AssignTo(t.bmp), EInvalidGraphic) << e.path().filename();
        EXPECT_TRUE(t.Unchanged()) << e.path().filename();
        ++tried;
    }
    EXPECT_GT(tried, 10);
}

// The header's claim is checked before any pixel memory exists: these would need from
// 160 MB to 40 GB.
TEST_F(ClipboardTest, PngsClaimingHugeSizesAreRefusedBeforeDecoding) {
    const QByteArray idat("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);  // an empty zlib stream
    struct Case {
        uint32_t w, h;
    };
    for (const Case c : {Case{100000, 100000}, Case{16000, 16000}, Case{40000, 1}, Case{1, 40000}}) {
        Offer({{"image/png", HandMadePng(c.w, c.h, idat)}});
        Target t;
        try {
            Clipboard()->AssignTo(t.bmp);
            ADD_FAILURE() << c.w << " x " << c.h << " accepted";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message, "The image of " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                                     " pixels is too large");
        }
        EXPECT_TRUE(t.Unchanged());
    }
}

TEST_F(ClipboardTest, DamagedPngsAreRefused) {
    const QByteArray good = Encoded(QImage(4, 4, QImage::Format_RGB32), "PNG");
    const QByteArray cases[] = {
        HandMadePng(4, 4, QByteArray("this is not a zlib stream at all")),
        good.left(good.size() / 2),      // cut off
        QByteArray("\x89PNG\r\n\x1a\n", 8),  // a signature and nothing else
    };
    for (const QByteArray& png : cases) {
        Offer({{"image/png", png}});
        Target t;
        EXPECT_THROW(Clipboard()->AssignTo(t.bmp), EInvalidGraphic) << png.size() << " bytes";
        EXPECT_TRUE(t.Unchanged());
    }
}

// A palette PNG reads back as an indexed QImage; the bitmap gets its colours.
TEST_F(ClipboardTest, IndexedPngIsConvertedToPlainPixels) {
    QImage img(5, 3, QImage::Format_Indexed8);
    img.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(1, 2, 3), qRgb(255, 255, 255)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, static_cast<uint>((x + y) % 4));
    Offer({{"image/png", Encoded(img, "PNG")}});
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap out;
    Clipboard()->AssignTo(out);
    ASSERT_EQ(out.Width(), 5);
    ASSERT_EQ(out.Height(), 3);
    EXPECT_EQ(out.PixelFormat(), pf32bit);
    const TColor colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(1, 2, 3), RGB(255, 255, 255)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(out.ScanLine(y)[x], PixelOf(colours[(x + y) % 4])) << x << "," << y;
}

TEST_F(ClipboardTest, TransparentPixelsArriveOverWhite) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 255, 255));
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));
    Offer({{"image/png", Encoded(img, "PNG")}});
    TBitmap out;
    Clipboard()->AssignTo(out);
    ASSERT_EQ(out.Width(), 2);
    EXPECT_EQ(out.ScanLine(0)[0], PixelOf(clBlue));
    EXPECT_EQ(out.ScanLine(0)[1], PixelOf(clWhite));
}

// A damaged offer does not hide a good one in the other format, whichever is damaged.
TEST_F(ClipboardTest, AGoodOfferWinsOverADamagedOne) {
    TBitmap src;
    FillRandom(src, 6, 4, 5);
    const QImage img = QImage(reinterpret_cast<const uchar*>(src.ScanLine(0)), 6, 4, 24, QImage::Format_RGB32).copy();
    const QByteArray png = Encoded(img, "PNG");
    const std::vector<uint8_t> bmpBytes = WriteBmp(src);
    const QByteArray bmp(reinterpret_cast<const char*>(bmpBytes.data()), static_cast<qsizetype>(bmpBytes.size()));
    const QByteArray junk("BM this is no bitmap");
    for (int damaged = 0; damaged < 2; ++damaged) {
        Offer({{"image/bmp", damaged == 0 ? junk : bmp}, {"image/png", damaged == 1 ? junk : png}});
        TBitmap out;
        Clipboard()->AssignTo(out);
        EXPECT_EQ(PixelsOf(out), PixelsOf(src)) << (damaged == 0 ? "bmp damaged" : "png damaged");
    }
}

// An image another part of this process put there as a QImage, with no encoded bytes.
TEST_F(ClipboardTest, InProcessQImageIsTaken) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    Qt()->setImage(img);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap out;
    Clipboard()->AssignTo(out);
    ASSERT_EQ(out.Width(), 3);
    EXPECT_EQ(out.ScanLine(1)[2], PixelOf(RGB(10, 20, 30)));
}

// A window system's reader standing in for another program's clipboard: it offers one type
// with the given bytes, or, `kept`, cannot reach the selection at all (a compositor that does
// not give the reader's window the keyboard), or reaches it and finds nobody there.
struct StandInReader final : TSelectionReader {
    enum class Reach { Offers, Kept, Empty } reach = Reach::Offers;
    std::string type;
    QByteArray bytes;
    int fetches = 0;

    TSelectionResult Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point,
                             std::vector<std::string>& offered, TSelectionName, uint32_t) override {
        offered.clear();
        if (Owner() == 0) return TSelectionResult::NoOwner;
        if (std::find(wanted.begin(), wanted.end(), type) != wanted.end()) offered.push_back(type);
        return TSelectionResult::Ok;
    }
    TSelectionResult Fetch(const std::string&, TClipboardClock::time_point, TOfferBytes& data, TSelectionName, bool,
                           TOfferStart*, uint32_t) override {
        ++fetches;
        if (!data.Append(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())))
            return TSelectionResult::TooLarge;
        return TSelectionResult::Ok;
    }
    uint32_t Owner(TSelectionName = TSelectionName::Clipboard) override { return reach == Reach::Offers ? 7 : 0; }
    bool Unreached() const override { return reach == Reach::Kept; }
};
struct UsingReader {
    explicit UsingReader(TSelectionReader& r) { SetSelectionReaderForTests(&r); }
    ~UsingReader() { SetSelectionReaderForTests(nullptr); }
};

// What the reader brings is pasted; a clipboard the window system keeps from the reader is
// read through Qt's instead (what Qt's clipboard holds here: a different picture), so a paste
// never comes up empty for that; a clipboard the reader reaches and finds empty pastes nothing.
TEST_F(ClipboardTest, APasteTakesTheReadersOfferOrQtsWhenTheReaderIsKeptOut) {
    QImage ours(4, 3, QImage::Format_RGB32), qts(2, 5, QImage::Format_RGB32);
    ours.fill(qRgb(200, 10, 10));
    qts.fill(qRgb(10, 10, 200));
    Offer({{"image/png", Encoded(qts, "PNG")}});
    StandInReader reader;
    reader.type = "image/png";
    reader.bytes = Encoded(ours, "PNG");
    const UsingReader using_(reader);

    const struct {
        StandInReader::Reach reach;
        int width;  // 0: the paste fails and the target is unchanged
        TColor colour;
    } cases[] = {
        {StandInReader::Reach::Offers, 4, RGB(200, 10, 10)},
        {StandInReader::Reach::Kept, 2, RGB(10, 10, 200)},
        {StandInReader::Reach::Empty, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reach));
        reader.reach = c.reach;
        Target t;
        if (c.width == 0) {
            EXPECT_THROW(Clipboard()->AssignTo(t.bmp), EInvalidGraphic);
            EXPECT_TRUE(t.Unchanged());
            continue;
        }
        Clipboard()->AssignTo(t.bmp);
        EXPECT_EQ(t.bmp.Width(), c.width);
        EXPECT_EQ(t.bmp.ScanLine(0)[0], PixelOf(c.colour));
    }
}

// The same for text: read by the reader within its bound, or left to Qt's clipboard when the
// reader is kept out, or nothing.
TEST_F(ClipboardTest, ATextPasteIsTheReadersOrQtsWhenTheReaderIsKeptOut) {
    StandInReader reader;
    reader.type = "UTF8_STRING";
    reader.bytes = "from the reader";
    const UsingReader using_(reader);
    const struct {
        StandInReader::Reach reach;
        size_t maxBytes;
        TClipboardText result;
    } cases[] = {
        {StandInReader::Reach::Offers, 64, TClipboardText::Read},
        {StandInReader::Reach::Offers, 4, TClipboardText::TooLong},
        {StandInReader::Reach::Kept, 64, TClipboardText::NotForeign},
        {StandInReader::Reach::Empty, 64, TClipboardText::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reach));
        reader.reach = c.reach;
        std::string utf8;
        EXPECT_EQ(ReadForeignClipboardText(c.maxBytes, utf8), c.result);
        EXPECT_EQ(utf8, c.result == TClipboardText::Read ? "from the reader" : "");
    }
}

// The clipboard belongs to the user-interface thread; from any other it cannot be opened.
TEST_F(ClipboardTest, OtherThreadsCannotOpenTheClipboard) {
    std::vector<std::string> messages;
    std::thread worker([&] {
        TBitmap b;
        b.SetSize(1, 1);
        const std::function<void()> ops[] = {
            [] { (void)Clipboard()->HasFormat(CF_BITMAP); },
            [&] { Clipboard()->Assign(b); },
            [&] { Clipboard()->AssignTo(b); },
            [] { Clipboard()->Clear(); },
        };
        for (const auto& op : ops) {
            try {
                op();
                messages.push_back("no error");
            } catch (const EClipboardException& e) {
                messages.push_back(e.Message);
            }
        }
    });
    worker.join();
    EXPECT_EQ(messages, std::vector<std::string>(4, "Cannot open clipboard"));
}

// Before the application exists there is no clipboard to open. Run in a fresh process, where
// no test has started the application yet.
TEST(ClipboardDeathTest, NoApplicationCannotOpenTheClipboard) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance() != nullptr) std::_Exit(2);
            try {
                (void)Clipboard()->HasFormat(CF_BITMAP);
            } catch (const EClipboardException& e) {
                std::fprintf(stderr, "%s\n", e.what());
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "Cannot open clipboard");
}

TEST(Beep, EachBeepIsCounted) {
    EnsureApp();
    const unsigned long before = BeepCount();
    MessageBeep();
    MessageBeep();
    EXPECT_EQ(BeepCount(), before + 2);
}

}  // namespace
