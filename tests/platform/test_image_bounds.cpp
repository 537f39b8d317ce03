// What a decode of a foreign image may cost: JPEG through our libjpeg reader gives the pixels
// Qt's reader gives; a JPEG of more scans than its size allows is refused with the limit's
// message (a progressive file of thousands of empty scans kept the decoder busy for minutes);
// multi-scan files keep their coefficients in the bitmap's rows and give djpeg's pixels; a PNG
// past its time is refused; types that nest other images are not taken; GIF and any-map
// headers are asked first; and each decode peaks at little more than the picture it makes.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/clipboard/ImageDecode.h"
#include "platform/clipboard/JpegReader.h"
#include "platform/clipboard/PngReader.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

std::string Decode(const char* type, const std::vector<uint8_t>& bytes, TBitmap& out) {
    try {
        DecodeImageOffer(type, bytes.data(), bytes.size(), out);
        return "ok";
    } catch (const EOutOfResources& e) {
        return e.Message;
    } catch (const EInvalidGraphic&) {
        return "invalid";
    }
}

std::vector<uint8_t> Encoded(const QImage& img, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(img));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A picture with something in every channel: gradients and a few hard edges.
QImage Pattern(int w, int h, QImage::Format format) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x / 9 + y / 5) & 1) ? 230 : 20));
    return img.convertToFormat(format);
}

void Segment(std::vector<uint8_t>& out, uint8_t marker, const std::vector<uint8_t>& body) {
    out.insert(out.end(), {0xFF, marker, static_cast<uint8_t>((body.size() + 2) >> 8), static_cast<uint8_t>(body.size() + 2)});
    out.insert(out.end(), body.begin(), body.end());
}

// `input` through a real tool's command, `{in}` and `{out}` standing for the files; empty when
// the tool wrote nothing.
std::vector<uint8_t> ThroughPeer(const std::string& command, const std::vector<uint8_t>& input) {
    char dir[] = "/tmp/peak-peer-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return {};
    const std::string in = std::string(dir) + "/in.ppm", out = std::string(dir) + "/out";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    std::string cmd = command;
    cmd.replace(cmd.find("{in}"), 4, in);
    cmd.replace(cmd.find("{out}"), 5, out);
    // Whatever the tool wrote, whatever its status: djpeg says 2 for a file cut short that it
    // decodes all the same, with a warning.
    [[maybe_unused]] const int status = std::system((cmd + " 2>/dev/null").c_str());
    std::vector<uint8_t> bytes;
    {
        std::ifstream f(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    return bytes;
}

// A progressive JPEG of w x h with a first scan and `scans` more, none holding any data: a few
// bytes a scan, yet each one costs the decoder a pass over the whole picture. Grey, or with
// `colour` three components, the first sampled `luma` (0x22: 4:2:0, 0x11: 4:4:4).
std::vector<uint8_t> ScanBomb(int w, int h, int scans, bool colour = false, uint8_t luma = 0x11) {
    std::vector<uint8_t> f{0xFF, 0xD8};
    std::vector<uint8_t> q(65, 1);
    q[0] = 0;
    Segment(f, 0xDB, q);
    std::vector<uint8_t> frame{8, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
                               static_cast<uint8_t>(w), static_cast<uint8_t>(colour ? 3 : 1), 1, luma, 0};
    if (colour) frame.insert(frame.end(), {2, 0x11, 0, 3, 0x11, 0});
    Segment(f, 0xC2, frame);
    std::vector<uint8_t> table(17, 0);
    table[1] = 1;  // one code of one bit
    table.push_back(0);
    Segment(f, 0xC4, table);
    table[0] = 0x10;
    Segment(f, 0xC4, table);
    if (colour) Segment(f, 0xDA, {3, 1, 0, 2, 0, 3, 0, 0, 0, 0});
    else Segment(f, 0xDA, {1, 1, 0, 0, 0, 0});
    for (int i = 0; i < scans; ++i) Segment(f, 0xDA, {1, 1, 0, 1, 63, 0});
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

TEST(JpegReader, GivesThePixelsQtsReaderGives) {
    const struct { const char* what; QImage::Format format; bool progressive; } cases[] = {
        {"colour, sequential", QImage::Format_RGB32, false},
        {"colour, progressive", QImage::Format_RGB32, true},
        {"grey", QImage::Format_Grayscale8, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Encoded(Pattern(61, 37, c.format), "JPEG", c.progressive);
        QImage reference;
        ASSERT_TRUE(reference.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG")) << c.what;
        reference = reference.convertToFormat(QImage::Format_RGB32);
        TBitmap out;
        ASSERT_EQ(Decode("image/jpeg", bytes, out), "ok") << c.what;
        ASSERT_EQ(out.Width(), 61);
        ASSERT_EQ(out.Height(), 37);
        int worst = 0;
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 61; ++x) {
                const uint32_t p = out.ScanLine(y)[x], r = reference.pixel(x, y);
                ASSERT_EQ(p >> 24, 0xFFu) << c.what << " at " << x << "," << y;
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((r >> shift) & 255)));
            }
        EXPECT_LE(worst, 2) << c.what;
    }
}

TEST(JpegReader, ScansBeyondWhatTheSizeAllowsAreRefused) {
    EXPECT_EQ(MaxJpegScans(int64_t{8192} * 8192), 64);
    EXPECT_EQ(MaxJpegScans(int64_t{4096} * 4096), 256);
    EXPECT_EQ(MaxJpegScans(100), 64 * (int64_t{64} << 20) / 100);  // small pictures: many cheap scans
    const struct { int w, h, scans; std::string outcome; } cases[] = {
        {1024, 1024, 1000, "ok"},
        {4096, 4096, 250, "ok"},
        // ScanBomb's first scan besides: 256 scans in all, the most this size is allowed, then one more.
        {4096, 4096, 255, "ok"},
        {4096, 4096, 256, "The image of 4096 x 4096 pixels is too large"},
        {4096, 4096, 260, "The image of 4096 x 4096 pixels is too large"},
        {8192, 8192, 2000, "The image of 8192 x 8192 pixels is too large"},
    };
    for (const auto& c : cases) {
        TBitmap out;
        EXPECT_EQ(Decode("image/jpeg", ScanBomb(c.w, c.h, c.scans), out), c.outcome)
            << c.w << " x " << c.h << ", " << c.scans << " scans";
    }
}

// A multi-scan file's coefficients are kept in the bitmap's own rows while its scans are read:
// grey and 4:2:0 files are taken up to the limit, at the bitmap's cost; 4:4:4 ones, whose
// coefficients alone are 1.5 pictures, while that is within 1.2 pictures at the limit.
TEST(JpegReader, MultiScanFilesAreTakenWhileTheirCoefficientsFit) {
    const struct { const char* what; int w, h; bool colour; uint8_t luma; std::string outcome; } cases[] = {
        {"grey at the limit", 8192, 8192, false, 0x11, "ok"},
        {"4:2:0 at the limit", 8192, 8192, true, 0x22, "ok"},
        {"4:4:4 at the limit", 8192, 8192, true, 0x11, "The image of 8192 x 8192 pixels is too large"},
        {"4:4:4 at 0.75 of the limit", 7168, 7168, true, 0x11, "ok"},
        {"4:4:4 at 0.85 of the limit", 7552, 7552, true, 0x11, "The image of 7552 x 7552 pixels is too large"},
    };
    for (const auto& c : cases) {
        TBitmap out;
        EXPECT_EQ(Decode("image/jpeg", ScanBomb(c.w, c.h, 2, c.colour, c.luma), out), c.outcome) << c.what;
        if (c.outcome == "ok") {
            EXPECT_EQ(out.Width(), c.w) << c.what;
        }
    }
}

// The pixels of multi-scan files, whose coefficients share the bitmap's rows, are djpeg's to the
// last bit (the same library, the same defaults): progressive in each sampling, scans of one
// component each, and a progressive file cut short, whose missing scans make the decoder smooth
// each band with the two on either side of it.
TEST(JpegReader, MultiScanPixelsAreDjpegs) {
    const int w = 701, h = 517;
    const std::vector<uint8_t> ppm = Encoded(Pattern(w, h, QImage::Format_RGB32), "PPM");
    const struct { const char* what; std::string cjpeg; size_t keep; } cases[] = {
        {"progressive 4:2:0", "cjpeg -progressive", 0},
        {"progressive 4:4:4", "cjpeg -progressive -sample 1x1", 0},
        {"progressive 4:2:2", "cjpeg -progressive -sample 2x1", 0},
        {"progressive grey", "cjpeg -progressive -grayscale", 0},
        {"progressive, cut short", "cjpeg -progressive -sample 1x1", 60000},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> jpeg = ThroughPeer(c.cjpeg + " -outfile {out} {in}", ppm);
        ASSERT_FALSE(jpeg.empty()) << c.what;
        if (c.keep > 0) {
            ASSERT_GT(jpeg.size(), c.keep) << c.what;
            jpeg.resize(c.keep);
        }
        const std::vector<uint8_t> reference = ThroughPeer("djpeg -pnm -outfile {out} {in}", jpeg);
        ASSERT_FALSE(reference.empty()) << c.what;
        TBitmap out;
        ASSERT_EQ(Decode("image/jpeg", jpeg, out), "ok") << c.what;
        const bool grey = reference[1] == '5';
        const size_t channels = grey ? 1 : 3, at = reference.size() - size_t{w} * h * channels;
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = reference.data() + at + (size_t{static_cast<size_t>(y)} * w + x) * channels;
                const uint32_t want = kPixelOpaque | (grey ? p[0] * 0x010101u : uint32_t{p[0]} << 16 | p[1] << 8 | p[2]);
                differ += out.ScanLine(y)[x] != want;
            }
        EXPECT_EQ(differ, 0) << c.what;
    }
}

// The same picture written progressive and sequential by the same encoder holds the same
// coefficients, so it decodes to the same pixels: for the kinds djpeg cannot check, CMYK (four
// components) and samplings whose bands differ in height and width.
TEST(JpegReader, ProgressiveFilesDecodeAsTheirSequentialTwins) {
    const std::vector<uint8_t> ppm = Encoded(Pattern(333, 211, QImage::Format_RGB32), "PPM");
    for (const std::string options : {"-colorspace CMYK", "-sampling-factor 4x1", "-sampling-factor 1x2",
                                      "-sampling-factor 2x2 -quality 98"}) {
        const std::vector<uint8_t> progressive = ThroughPeer("convert {in} " + options + " -interlace JPEG jpg:{out}", ppm);
        const std::vector<uint8_t> sequential = ThroughPeer("convert {in} " + options + " -interlace none jpg:{out}", ppm);
        ASSERT_FALSE(progressive.empty() || sequential.empty()) << options;
        ASSERT_NE(progressive, sequential) << options;
        TBitmap a, b;
        ASSERT_EQ(Decode("image/jpeg", progressive, a), "ok") << options;
        ASSERT_EQ(Decode("image/jpeg", sequential, b), "ok") << options;
        ASSERT_EQ(a.Width(), 333);
        int differ = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) differ += a.ScanLine(y)[x] != b.ScanLine(y)[x];
        EXPECT_EQ(differ, 0) << options;
    }
}

// A PNG whose rows take longer than the time a decode may take is refused with the limit's
// message, interlaced or not; the time is read as the rows go, so the refusal comes soon after.
TEST(PngReader, RowsPastTheTimeLimitAreRefused) {
    const QImage picture = Pattern(1500, 1000, QImage::Format_RGB32);
    const std::vector<uint8_t> ppm = Encoded(picture, "PPM");
    for (const char* interlace : {"None", "PNG"}) {
        const std::vector<uint8_t> png = ThroughPeer(std::string("convert {in} -interlace ") + interlace + " png:{out}", ppm);
        ASSERT_FALSE(png.empty()) << interlace;
        TBitmap out;
        try {
            ReadPngWithin(png.data(), png.size(), out, std::chrono::milliseconds(0));
            ADD_FAILURE() << interlace << ": decoded past its time";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message, "The image of 1500 x 1000 pixels is too large") << interlace;
        }
        EXPECT_TRUE(out.Empty()) << interlace;
        ReadPngWithin(png.data(), png.size(), out, std::chrono::seconds(60));
        EXPECT_EQ(out.Width(), 1500) << interlace;
    }
}

// A PNG of `w` x `h` (grey, all one colour) inside an icon directory that claims 16 x 16.
std::vector<uint8_t> IconAround(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> ico{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    for (int i = 0; i < 4; ++i) ico.push_back(static_cast<uint8_t>(png.size() >> (8 * i)));
    ico.insert(ico.end(), {22, 0, 0, 0});
    ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

TEST(ImageDecode, TypesThatNestOrParseSlowlyAreNotTaken) {
    const std::vector<uint8_t> png = Encoded(Pattern(16, 16, QImage::Format_RGB32), "PNG");
    for (const char* type : {"image/vnd.microsoft.icon", "image/x-icon", "image/x-xpixmap", "image/x-xbitmap",
                             "image/svg+xml"}) {
        EXPECT_TRUE(ImageOfferOf(type) == TImageOffer::None) << type;
        TBitmap out;
        EXPECT_EQ(Decode(type, IconAround(png), out), "invalid") << type;
    }
    for (const char* type : {"image/bmp", "image/png", "image/jpeg", "image/gif", "IMAGE/GIF"})
        EXPECT_FALSE(ImageOfferOf(type) == TImageOffer::None) << type;
}

// GIF and the any-maps: the size in the header is asked first; a header within the limit with
// too little data behind it is refused before the picture exists.
TEST(ImageDecode, GifAndAnyMapHeadersAreAskedFirst) {
    // A GIF's header: its logical screen and one image descriptor of that size, then nothing.
    const auto gif = [](int w, int h) {
        std::vector<uint8_t> g{'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                               static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 0, 0, 0};
        g.insert(g.end(), {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                           static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
        return g;
    };
    const auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
    const struct { const char* type; std::vector<uint8_t> bytes; std::string outcome; } cases[] = {
        {"image/gif", gif(8192, 8193), "The image of 8192 x 8193 pixels is too large"},
        {"image/gif", gif(40000, 2), "The image of 40000 x 2 pixels is too large"},
        {"image/gif", gif(600, 400), "ok"},
        // Codes of more than 8 bits below the clear code would be colours past any table.
        {"image/gif", [&] { auto g = gif(600, 400); g[g.size() - 6] = 10; return g; }(), "invalid"},
        // The header ends before the first picture.
        {"image/gif", [&] { auto g = gif(600, 400); g.resize(15); return g; }(), "invalid"},
        {"image/x-portable-pixmap", text("P6 9000 8000 255\n"), "The image of 9000 x 8000 pixels is too large"},
        {"image/x-portable-pixmap", text("P6 9000 4000 255\n"), "invalid"},
        {"image/x-portable-graymap", text("P2 3 1 65535\n0 1 65535"), "ok"},
        {"image/x-portable-bitmap", text("P1\n# a comment\n2 2\n1 0 01"), "ok"},
        {"image/x-portable-bitmap", text("P1\n2 2\n1 0 0"), "invalid"},
        {"image/x-portable-anymap", text("P7 2 2 255\n"), "invalid"},
    };
    for (const auto& c : cases) {
        TBitmap out;
        EXPECT_EQ(Decode(c.type, c.bytes, out), c.outcome) << c.type << " " << c.bytes.size() << " bytes";
    }
}

// The peak resident size of this process so far, in KB.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return kb;
}

// Each decoder's peak above the memory it started with, measured in a child process of its
// own, against the picture's own 4 bytes a pixel. The files come from the real tools where Qt
// writes none (GIF) or not in that form (libjpeg's progressive scripts, both samplings).
TEST(ImageDecode, ADecodePeaksNearThePicturesOwnSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory for a while: peaks say nothing here";
#endif
    const int w = 3000, h = 3000;
    const QImage picture = Pattern(w, h, QImage::Format_RGB32);
    const std::vector<uint8_t> ppm = Encoded(picture, "PPM");
    // 256 colours, so that the GIF needs no quantising.
    QImage few(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) few.setPixel(x, y, qRgb((x % 16) * 16, (y % 16) * 16, (x / 16 + y / 16) % 2 * 200));
    const struct { const char* what; const char* type; std::vector<uint8_t> bytes; double most; } cases[] = {
        {"PNG", "image/png", Encoded(picture, "PNG"), 1.2},
        {"interlaced PNG", "image/png", ThroughPeer("convert {in} -interlace PNG png:{out}", ppm), 1.2},
        {"BMP", "image/bmp", Encoded(picture, "BMP"), 1.2},
        {"baseline JPEG", "image/jpeg", Encoded(picture, "JPEG"), 1.2},
        {"progressive JPEG, 4:2:0", "image/jpeg", ThroughPeer("cjpeg -progressive -outfile {out} {in}", ppm), 1.2},
        {"progressive JPEG, grey", "image/jpeg", ThroughPeer("cjpeg -grayscale -progressive -outfile {out} {in}", ppm), 1.2},
        // Every coefficient of three full-size components is kept until the last scan: two bytes
        // a sample, 1.5 pictures, before the first row can be made.
        {"progressive JPEG, 4:4:4", "image/jpeg", ThroughPeer("cjpeg -progressive -sample 1x1 -outfile {out} {in}", ppm), 1.6},
        {"PPM", "image/x-portable-pixmap", ppm, 1.2},
        {"plain PGM", "image/x-portable-graymap", ThroughPeer("ppmtopgm {in} | pnmtoplainpnm >{out}", ppm), 1.2},
        {"GIF", "image/gif", ThroughPeer("convert {in} gif:{out}", Encoded(few, "PPM")), 1.2},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what << ": the peer wrote nothing";
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child starts with its parent's peak, and with the memory the parent freed still
            // resident in its heap, where a decoder's buffers would cost nothing new: that memory
            // is given back first, and the peak set back to what is held then.
            ::malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";
            const long before = PeakKb();
            TBitmap out;
            if (Decode(c.type, c.bytes, out) != "ok" || out.Width() != w) std::_Exit(100);
            const double grown = static_cast<double>(PeakKb() - before) * 1024 / (double{w} * h * 4);
            (void)!::write(report[1], &grown, sizeof grown);
            std::_Exit(grown > c.most ? 101 : 0);
        }
        ::close(report[1]);
        double grown = -1;
        (void)!::read(report[0], &grown, sizeof grown);
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        std::printf("  %-26s peak %.2f x the picture\n", c.what, grown);
        EXPECT_NE(WEXITSTATUS(status), 100) << c.what << " did not decode";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << " peaked at " << grown << ", above " << c.most << " times the picture";
    }
}

}  // namespace
