// The start-up bitmap loader: the current folder first, then the application's data folder;
// "Cannot open file" with the name as passed only when neither holds the file; a damaged file
// is reported wherever it was found; every error in the standard box, the bitmap left empty.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/FormTest.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/StartupBitmap.h"

namespace {
namespace fs = std::filesystem;
using namespace formtest;

// Checks where a start-up bitmap is looked for and what the user is told when it can't be read.
// Each lookup case fills a temporary current folder and data folder, calls the loader once, and
// compares the result, the bitmap's size and the recorded message box. The current folder and the
// application's data folder belong to the whole process, so the fixture saves both and puts them
// back. The last test covers the function that works out a folder from the program's own place.
const fs::path kAssets = ASSETS_DIR;

// What a folder holds under the name asked for.
enum class Holds { Nothing, Logo, Pattern, Damaged };

// The pattern is stored under the logo's file name, so the width read tells which folder won: 80
// for the logo, 8 for the pattern. Nothing writes no file at all, and Damaged starts like a bitmap
// but ends after a few characters.
void Put(const fs::path& file, Holds what) {
    switch (what) {
        case Holds::Nothing: break;
        case Holds::Logo: fs::copy_file(kAssets / "Zub_80x40.bmp", file); break;
        case Holds::Pattern: fs::copy_file(kAssets / "Brush_8x8.bmp", file); break;
        case Holds::Damaged: std::ofstream(file) << "BM and no more"; break;
    }
}

struct LookupCase {
    const char* name;
    Holds current;
    Holds data;
    bool dataFolderSet;
    int width;            // of the bitmap read; 0: empty
    const char* message;  // of the error box; null: none
};

class StartupBitmapLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override {
        EnsureApplication();
        // mkdtemp writes the unique name over the six X characters, so it needs a writable string.
        // The space in the name is deliberate, like those in the data folder below: paths with
        // spaces must work.
        std::string pattern = (fs::temp_directory_path() / "startup XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "current");
        fs::create_directories(root_ / "share with spaces" / "suite");
        old_ = fs::current_path();
        fs::current_path(root_ / "current");
        oldData_ = Application->DataFolder();
    }
    void TearDown() override {
        Application->SetDataFolder(oldData_);
        // Step out of the temporary tree before it is deleted, so the process isn't left in a
        // folder that no longer exists.
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    fs::path root_, old_;
    std::string oldData_;
};

TEST_P(StartupBitmapLookup, ReadsTheFirstFolderHoldingTheFileOrSaysCannotOpenFileOrImageNotValid) {
    const LookupCase& c = GetParam();
    const fs::path data = root_ / "share with spaces" / "suite";
    Put(root_ / "current" / "Zub_80x40.bmp", c.current);
    Put(data / "Zub_80x40.bmp", c.data);
    // The data folder is given with its closing slash; an empty string means none is set.
    Application->SetDataFolder(c.dataFolderSet ? data.string() + "/" : std::string());

    MessageBoxRecorder boxes;
    TBitmap bitmap;
    const bool read = LoadStartupBitmap(bitmap, "Zub_80x40.bmp");

    // A case succeeds exactly when it expects no message.
    EXPECT_EQ(read, c.message == nullptr);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Empty(), c.width == 0);
    if (!c.message) {
        // The streamed text is evaluated only if the check fails, and then the list has a first
        // entry to show.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].Text;
        return;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, c.message);
    EXPECT_EQ(boxes.shown[0].Icon, miStop);
    EXPECT_EQ(boxes.shown[0].Caption, Application->Title());
}

// In the last case the logo does lie in the data folder, but that folder was not set, so the file
// counts as missing. The lambda at the end turns the name into part of the test's name, where only
// letters, digits and underscores belong.
INSTANTIATE_TEST_SUITE_P(
    Folders, StartupBitmapLookup,
    ::testing::Values(
        LookupCase{"CurrentOnly", Holds::Logo, Holds::Nothing, true, 80, nullptr},
        LookupCase{"DataOnly", Holds::Nothing, Holds::Logo, true, 80, nullptr},
        LookupCase{"CurrentWinsOverData", Holds::Pattern, Holds::Logo, true, 8, nullptr},
        LookupCase{"DamagedInCurrentIsReportedNotSkipped", Holds::Damaged, Holds::Logo, true, 0,
                   "Bitmap image is not valid."},
        LookupCase{"DamagedInData", Holds::Nothing, Holds::Damaged, true, 0, "Bitmap image is not valid."},
        LookupCase{"Neither", Holds::Nothing, Holds::Nothing, true, 0, "Cannot open file Zub_80x40.bmp."},
        LookupCase{"NoDataFolder", Holds::Nothing, Holds::Logo, false, 0, "Cannot open file Zub_80x40.bmp."}),
    [](const auto& p) { return std::string(p.param.name); });

// This test shares the fixture but has no parameter, so SetUp and TearDown must not call GetParam.
TEST_F(StartupBitmapLookup, ANameWithAFolderIsNotLookedForInTheDataFolder) {
    const fs::path data = root_ / "share with spaces" / "suite";
    fs::create_directories(data / "sub");
    // The file really exists at this path, so simply joining data folder and name would find it
    // and fail the test.
    Put(data / "sub" / "Zub_80x40.bmp", Holds::Logo);
    Application->SetDataFolder(data.string() + "/");
    MessageBoxRecorder boxes;
    TBitmap bitmap;
    EXPECT_FALSE(LoadStartupBitmap(bitmap, "sub/Zub_80x40.bmp"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Cannot open file sub/Zub_80x40.bmp.");
}

// The data folder is found from the program's own file, not from the current folder.
TEST(FolderFromProgram, LeadsFromTheProgramsFolderCleaned) {
    EnsureApplication();
    // On Linux this link leads to the running program's file, which gives the expected folders
    // without help from the code under test.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string dir = self.parent_path().string();
    const std::string up = self.parent_path().parent_path().string();
    EXPECT_EQ(FolderFromProgram("../share/some suite"), up + "/share/some suite/");
    EXPECT_EQ(FolderFromProgram("."), dir + "/");
    // Dot steps are resolved: "x/.." cancels out and "data/y" remains, with a closing slash.
    EXPECT_EQ(FolderFromProgram("data/./x/../y"), dir + "/data/y/");
    const fs::path old = fs::current_path();
    // With another current folder the answer must stay the same; a path built from it would now
    // start at the root.
    fs::current_path("/");
    EXPECT_EQ(FolderFromProgram("../share/x"), up + "/share/x/");
    fs::current_path(old);
}

}  // namespace
