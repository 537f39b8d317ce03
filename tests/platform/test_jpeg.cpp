// The JPEG image: what the encoder writes (decoded again with libjpeg and checked by the
// installed peers), its errors, and its own copy of the bitmap.
#include <gtest/gtest.h>
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <jerror.h>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "tests/support/FileBytes.h"
#include "platform/jpeg/JPEGImage.h"

namespace fs = std::filesystem;

namespace {

// 48 x 32: six 16 x 16 blocks of plain colours, so every 8 x 8 block and every 16 x 16
// chroma block is flat, and a channel mix-up shows at once.
const TColor kBlocks[2][3] = {{clRed, clLime, clBlue}, {clYellow, clWhite, clNavy}};

// Encodes small bitmaps with TJPEGImage and examines the stream from several sides: decoded again
// by libjpeg, walked marker by marker, saved to disk and given to command-line tools where they
// are installed. DrawBlocks supplies the usual picture, and Assign has to come before the save
// calls because it hands the bitmap over. DecodeInto collects header facts and pixels into a
// Decoded, which the tests compare with known values. The file tests run in a temporary folder
// that is removed after each one.
void DrawBlocks(TBitmap& bmp) {
    bmp.SetSize(48, 32);
    // Dividing by 16 picks the block: pixel 20,17 falls in row 1, column 1, which is white.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) bmp.ScanLine(y)[x] = PixelOf(kBlocks[y / 16][x / 16]);
}

// What libjpeg reads back from a stream.
struct Decoded {
    // Stays false until the whole image has been read. A failure part way leaves the fields filled
    // so far, so check this one first.
    bool ok = false;
    int width = 0, height = 0, components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool progressive = false;
    bool jfif = false;
    unsigned quant0[DCTSIZE2] = {};  // the luminance table, natural order
    // Three bytes a pixel, rows following each other without padding.
    std::vector<uint8_t> rgb;
};

// The libjpeg part must stay the first member, because JumpExit casts the library's pointer to it
// back to the whole struct.
struct JumpErr {
    jpeg_error_mgr pub;
    jmp_buf jump;
};
// libjpeg does not expect error_exit to return, and its default handler ends the process. The jump
// lands in DecodeInto's setjmp with the value 1.
[[noreturn]] void JumpExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JumpErr*>(c->err)->jump, 1); }

// A C-style decoder: only the output object (filled through a pointer) lives outside.
void DecodeInto(const std::vector<uint8_t>& bytes, Decoded* out) {
    jpeg_decompress_struct cinfo;
    JumpErr err;
    cinfo.err = jpeg_std_error(&err.pub);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    err.pub.error_exit = JumpExit;
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        out->ok = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // TRUE makes a stream that holds only tables and no image an error.
    jpeg_read_header(&cinfo, TRUE);
    out->width = static_cast<int>(cinfo.image_width);
    out->height = static_cast<int>(cinfo.image_height);
    out->components = cinfo.num_components;
    out->colorSpace = cinfo.jpeg_color_space;
    // This reports more than one scan, which a sequential file can have too, so the baseline test
    // also looks at the frame marker itself.
    out->progressive = jpeg_has_multiple_scans(&cinfo);
    out->jfif = cinfo.saw_JFIF_marker;
    if (cinfo.quant_tbl_ptrs[0] != nullptr)
        for (int i = 0; i < DCTSIZE2; ++i) out->quant0[i] = cinfo.quant_tbl_ptrs[0]->quantval[i];
    // jpeg_read_header picks a default output space and jpeg_start_decompress acts on it, so the
    // choice has to be made between the two.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is settled by jpeg_start_decompress, so the buffer cannot be sized before
    // it.
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    out->rgb.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->rgb.data() + stride * cinfo.output_scanline;
        // Each call advances output_scanline, which both moves the row pointer and ends the loop.
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out->ok = true;
}

Decoded Decode(const std::vector<uint8_t>& bytes) {
    Decoded d;
    DecodeInto(bytes, &d);
    return d;
}

// Whether the stream has a start-of-frame marker of this kind (0xC0 baseline, 0xC2
// progressive). Markers are found by walking the segments up to the first scan.
bool HasFrameMarker(const std::vector<uint8_t>& b, uint8_t kind) {
    size_t i = 2;  // after SOI
    // Four bytes must remain, two for the marker and two for its length, before either is read.
    while (i + 4 <= b.size() && b[i] == 0xFF) {
        const uint8_t m = b[i + 1];
        if (m == kind) return true;
        if (m == 0xDA) return false;  // start of scan: no frame header follows
        // The stored length counts its own two bytes but not the marker: a segment at 2 with
        // length 16 puts the next marker at 20.
        i += 2 + ((static_cast<size_t>(b[i + 2]) << 8) | b[i + 3]);
    }
    return false;
}

using filetest::ReadAll;

// Runs a shell command and returns its standard output, or nothing when it failed.
bool RunCommand(const std::string& cmd, std::string& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    if (!p) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    // Releasing the pointer first keeps the deleter from closing the pipe a second time, and
    // closing it by hand gives the command's exit status.
    return ::pclose(p.release()) == 0;
}

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

class JpegFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/jpegtest-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST(JpegImage, EncodesABaselineColourJfifOfTheBitmapsSize) {
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const std::vector<uint8_t> bytes = jpg.SaveToBytes();
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 48);
    EXPECT_EQ(d.height, 32);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.colorSpace, JCS_YCbCr);
    EXPECT_TRUE(d.jfif);
    EXPECT_FALSE(d.progressive);
    EXPECT_TRUE(HasFrameMarker(bytes, 0xC0));
    EXPECT_FALSE(HasFrameMarker(bytes, 0xC2));
}

// Quality 90 scales the standard luminance table by 20 %, each value rounded, at least 1.
TEST(JpegImage, UsesTheQuality90LuminanceTable) {
    static const unsigned kStandard[DCTSIZE2] = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    EXPECT_EQ(jpg.CompressionQuality(), 90);
    const Decoded d = Decode(jpg.SaveToBytes());
    ASSERT_TRUE(d.ok);
    for (int i = 0; i < DCTSIZE2; ++i) {
        // Worked through, 16 gives 370 / 100 = 3 and 99 gives 2030 / 100 = 20. The smallest entry,
        // 10, gives 2, so the lower bound of 1 is not reached at this quality.
        const unsigned expected = std::max(1u, (kStandard[i] * 20 + 50) / 100);
        EXPECT_EQ(d.quant0[i], expected) << "entry " << i;
    }
}

// Away from the block edges every pixel is its block's colour within what quality 90 loses.
TEST(JpegImage, PixelsComeBackWithinJpegTolerance) {
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const Decoded d = Decode(jpg.SaveToBytes());
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.rgb.size(), 48u * 32u * 3u);
    constexpr int kTolerance = 6;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            // Only offsets 2 to 13 of each block are compared, 12 x 12 pixels, since colour can
            // bleed across block edges when chroma is stored at a lower resolution.
            if (x % 16 < 2 || x % 16 > 13 || y % 16 < 2 || y % 16 > 13) continue;
            const TColor want = kBlocks[y / 16][x / 16];
            const uint8_t* got = &d.rgb[(static_cast<size_t>(y) * 48 + x) * 3];
            EXPECT_NEAR(got[0], GetRValue(want), kTolerance) << "red at " << x << "," << y;
            EXPECT_NEAR(got[1], GetGValue(want), kTolerance) << "green at " << x << "," << y;
            EXPECT_NEAR(got[2], GetBValue(want), kTolerance) << "blue at " << x << "," << y;
        }
}

TEST(JpegImage, KeepsItsOwnCopyOfTheBitmap) {
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const std::vector<uint8_t> before = jpg.SaveToBytes();
    // The source is first painted over and then resized, so sharing either the pixels or the size
    // with it would change the second stream.
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = PixelOf(clBlack);
    bmp.SetSize(10, 10);
    EXPECT_EQ(jpg.Width(), 48);
    EXPECT_EQ(jpg.SaveToBytes(), before);
}

TEST(JpegImage, RowsFurtherApartThanTheWidthEncodeAsATightBitmap) {
    TBitmap tight, spread;
    DrawBlocks(tight);
    // Rows start 61 pixels apart, leaving 13 fuchsia ones after each 48. An encoder that stepped
    // by the width would pull them into the picture.
    spread.Surface().Resize(48, 32, PixelOf(clFuchsia), 61);
    for (int y = 0; y < 32; ++y) std::copy(tight.ScanLine(y), tight.ScanLine(y) + 48, spread.ScanLine(y));
    TJPEGImage a, b;
    a.Assign(tight);
    b.Assign(spread);
    EXPECT_EQ(b.SaveToBytes(), a.SaveToBytes());
}

// libjpeg's own refusals come out as "JPEG error #<its message code>".
TEST(JpegImage, EncoderErrorsCarryLibjpegsMessageCode) {
    struct Case {
        int width, height;
        int code;
    };
    // libjpeg limits a side to 65500 pixels, so 70000 is refused in either direction, and a other
    // side of 1 keeps the bitmap small.
    const Case cases[] = {{0, 0, JERR_EMPTY_IMAGE}, {70000, 1, JERR_IMAGE_TOO_BIG}, {1, 70000, JERR_IMAGE_TOO_BIG}};
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.SetSize(c.width, c.height);
        TJPEGImage jpg;
        jpg.Assign(bmp);
        try {
            (void)jpg.SaveToBytes();
            ADD_FAILURE() << c.width << " x " << c.height << " encoded";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message, "JPEG error #" + std::to_string(c.code)) << c.width << " x " << c.height;
        }
    }
}

TEST_F(JpegFileTest, SaveToFileWritesTheStreamAndReplacesAnOldFile) {
    const fs::path target = dir / "drawing.JPG";
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the save begins.
    std::ofstream(target) << "an old file";
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    jpg.SaveToFile(target.string());
    const std::vector<uint8_t> bytes = jpg.SaveToBytes();
    // The file is compared with a second encoding, which relies on the same image giving the same
    // bytes each time.
    EXPECT_EQ(ReadAll(target), std::string(bytes.begin(), bytes.end()));
}

// Encoding happens before the file is touched: a failed encode leaves the old file whole.
TEST_F(JpegFileTest, EncoderErrorLeavesTheOldFile) {
    const fs::path target = dir / "drawing.jpg";
    std::ofstream(target) << "an old file";
    // Never given a size, this bitmap has nothing to encode, which brings about the encoder's
    // refusal.
    TBitmap empty;
    TJPEGImage jpg;
    jpg.Assign(empty);
    EXPECT_THROW(jpg.SaveToFile(target.string()), EJPEG);
    EXPECT_EQ(ReadAll(target), "an old file");
}

TEST_F(JpegFileTest, MissingFolderCannotBeCreated) {
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const std::string target = (dir / "nowhere" / "x.jpg").string();
    try {
        jpg.SaveToFile(target);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file " + target);
    }
}

// The peers: libjpeg's own decoder program and ImageMagick's analysis of the saved file.
TEST_F(JpegFileTest, DjpegDecodesTheSavedFile) {
    if (!HaveTool("djpeg")) GTEST_SKIP() << "djpeg is not installed";
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const fs::path target = dir / "peer.jpg";
    jpg.SaveToFile(target.string());
    std::string ppm;
    ASSERT_TRUE(RunCommand("djpeg -ppm '" + target.string() + "'", ppm));
    EXPECT_EQ(ppm.substr(0, 12), "P6\n48 32\n255");
    // The header is 13 bytes with the newline after 255, followed by 4608 bytes of pixels, three
    // for each.
    EXPECT_EQ(ppm.size(), 13u + 48u * 32u * 3u);
}

TEST_F(JpegFileTest, IdentifySeesQuality90BaselineRgb) {
    if (!HaveTool("identify")) GTEST_SKIP() << "ImageMagick's identify is not installed";
    TBitmap bmp;
    DrawBlocks(bmp);
    TJPEGImage jpg;
    jpg.Assign(bmp);
    const fs::path target = dir / "peer.jpg";
    jpg.SaveToFile(target.string());
    std::string info;
    ASSERT_TRUE(RunCommand("identify -verbose '" + target.string() + "'", info));
    EXPECT_NE(info.find("Format: JPEG"), std::string::npos) << info;
    EXPECT_NE(info.find("Geometry: 48x32+0+0"), std::string::npos) << info;
    // A JPEG stores no quality setting. The tool estimates it from the quantization tables, so
    // this is an outside check of the tables written.
    EXPECT_NE(info.find("Quality: 90"), std::string::npos) << info;
    EXPECT_NE(info.find("Interlace: None"), std::string::npos) << info;
    EXPECT_NE(info.find("Colorspace: sRGB"), std::string::npos) << info;
}

}  // namespace
