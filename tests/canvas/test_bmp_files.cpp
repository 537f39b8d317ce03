// Bitmap files on disk: saving and loading, and the errors that name the file.
#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>
#include "tests/canvas/test_bmp_support.h"

using namespace bmptest;

namespace {

// Saves and loads bitmaps in a scratch directory that is created before each test and deleted
// after it, with the process id in its name to keep parallel runs apart. MessageOf turns an
// error's type and text into one string to compare. Failing loads start from the sentinel bitmap
// and check that it is unchanged.
class BmpFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bmp-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test loads it.
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir_;
};

// Only an E yields its bare text. Another standard exception gets a prefix, so the right message
// from the wrong type still fails the comparison.
template <class E>
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "no error";
}

TEST_F(BmpFiles, SaveThenLoadReplacesImageSizeAndFormat) {
    TBitmap out;
    out.SetSize(9, 4);
    out.SetPixelFormat(pf24bit);
    out.Canvas().Brush.SetColor(clRed);
    // Right and bottom are exclusive: columns 2 to 4 and rows 1 to 2 turn red.
    out.Canvas().FillRect(Rect(2, 1, 5, 3));
    out.SaveToFile(Path("a.bmp"));

    TBitmap in;
    // The sentinel is 3 x 2 with pf8bit, so the values checked below must come from the file.
    MakeSentinel(in);
    in.LoadFromFile(Path("a.bmp"));
    EXPECT_EQ(in.Width(), 9);
    EXPECT_EQ(in.Height(), 4);
    EXPECT_EQ(in.PixelFormat(), pf24bit);
    EXPECT_EQ(Grid(in), Rows({".........", "..rrr....", "..rrr....", "........."}));

    // Saving over a longer file leaves only the new file.
    TBitmap small;
    small.SetSize(1, 1);
    small.SaveToFile(Path("a.bmp"));
    EXPECT_EQ(fs::file_size(Path("a.bmp")), small.SaveToBytes().size());
}

TEST_F(BmpFiles, OpenErrorsNameTheFileAsPassed) {
    TBitmap bmp;
    MakeSentinel(bmp);
    EXPECT_EQ(MessageOf<EFOpenError>([&] { bmp.LoadFromFile("No_Such_File.bmp"); }),
              "Cannot open file No_Such_File.bmp");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { bmp.LoadFromFile(dir_.string()); }), "Cannot open file " + dir_.string());
    ExpectSentinel(bmp);
}

TEST_F(BmpFiles, FilesThatAreNotBitmapsAreInvalid) {
    const std::vector<uint8_t> good = ReadFile(kSuite / "g" / "rgb24.bmp");
    Write("cut.bmp", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    Write("text.bmp", {'h', 'e', 'l', 'l', 'o'});
    Write("empty.bmp", {});
    std::vector<uint8_t> huge = Build(Rgb24());
    // At 24 bits this claims 30000 rows of 90000 bytes from a file holding 16 bytes of pixels.
    Put(huge, 18, 30000, 4);
    Put(huge, 22, 30000, 4);
    Write("huge.bmp", huge);
    for (const char* name : {"cut.bmp", "text.bmp", "empty.bmp", "huge.bmp"}) {
        TBitmap bmp;
        MakeSentinel(bmp);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { bmp.LoadFromFile(Path(name)); }), "Bitmap image is not valid")
            << name;
        ExpectSentinel(bmp);
    }
}

TEST_F(BmpFiles, CreateAndWriteErrors) {
    TBitmap bmp;
    bmp.SetSize(64, 64);
    const std::string nowhere = Path("missing-folder/out.bmp");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { bmp.SaveToFile(nowhere); }), "Cannot create file " + nowhere);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { bmp.SaveToFile(dir_.string()); }), "Cannot create file " + dir_.string());
    // /dev/full opens normally but refuses writes, so the error comes after the create step.
    // Skipping here leaves the checks above in force.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(MessageOf<EWriteError>([&] { bmp.SaveToFile("/dev/full"); }), "Stream write error");
}

}  // namespace
