// In-place saves that are killed part way: the backup and record a save keeps until it has
// finished, and what the next start makes of them — nothing to say for a whole file, the old
// picture put back into a torn one, one message with the command that puts it back otherwise.
// Each case stops a save at one point (the backup kept, the file then left as a kill would
// leave it) and runs what a start runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "platform/files/InterruptedSaves.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SaveBackup.h"

namespace fs = std::filesystem;
using filetest::Bytes;
using filetest::ReadAll;
using filetest::WriteAll;

namespace {

// A bitmap-like file: "BM", its length in the header, then filler.
std::string Picture(size_t length, char fill) {
    std::string s(length, fill);
    s[0] = 'B';
    s[1] = 'M';
    for (int i = 0; i < 4; ++i) s[2 + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return s;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class InterruptedSaveTest : public ScratchFolderTest {
protected:
    fs::path Records() const { return state / "zub-canvas-demos" / "interrupted-saves"; }
    // Keeps the backup of a save of `next` over the file holding `old`, then leaves the file
    // as `leave` makes it and ends without discarding the backup: a save killed at that point.
    void KillSave(const std::string& old, const std::string& next, const std::function<void()>& leave) {
        WriteAll(target, old);
        fs::create_hard_link(target, dir / "two.bmp");
        {
            const int fd = ::open(target.c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            TInPlaceBackup backup;
            ASSERT_TRUE(backup.Keep(fd, AbsolutePathOf(target.string()), true, Bytes(next)));
            ::close(fd);
            leave();
        }
    }
    fs::path target = dir / "one.bmp";
    void SetUp() override {
        ScratchFolderTest::SetUp();
        target = dir / "one.bmp";
    }
};

enum class Said { Nothing, PutBack, Told };

struct KillCase {
    const char* name;
    size_t oldLength, newLength;
    // What the kill left in the file, from the old and the new content.
    std::function<std::string(const std::string& old, const std::string& next)> left;
    Said said;
    bool oldAfter;  // the file holds the old picture after the start (else what the kill left)
};

class InterruptedSaveCases : public InterruptedSaveTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(InterruptedSaveCases, TheNextStartLeavesAWholeFileOrSaysHowToGetItBack) {
    const KillCase& c = GetParam();
    const std::string old = Picture(c.oldLength, 'o'), next = Picture(c.newLength, 'n');
    const std::string left = c.left(old, next);
    KillSave(old, next, [&] {
        // Written through the hard link, so the file stays the same file.
        const int fd = ::open((dir / "two.bmp").c_str(), O_WRONLY | O_TRUNC);
        ASSERT_EQ(::write(fd, left.data(), left.size()), static_cast<ssize_t>(left.size()));
        ::close(fd);
    });
    const std::vector<std::string> messages = RecoverInterruptedSaves();
    switch (c.said) {
        case Said::Nothing: EXPECT_TRUE(messages.empty()) << messages[0]; break;
        case Said::PutBack:
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(target.string()), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("has been put back"), std::string::npos) << messages[0];
            break;
        case Said::Told: {
            ASSERT_EQ(messages.size(), 1u);
            const size_t at = messages[0].find("To put it back: ");
            ASSERT_NE(at, std::string::npos) << messages[0];
            EXPECT_EQ(ReadAll(target), left);
            // The one command the message names brings the old picture back.
            const std::string command = messages[0].substr(at + 16);
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            break;
        }
    }
    EXPECT_EQ(ReadAll(target), c.oldAfter || c.said == Said::Told ? old : left);
    EXPECT_EQ(ReadAll(dir / "two.bmp"), ReadAll(target));
    if (c.said != Said::Told) {
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"one.bmp", "two.bmp"}));
        EXPECT_TRUE(Entries(Records()).empty());
    }
    // Said once: the next start has nothing more to say.
    EXPECT_TRUE(RecoverInterruptedSaves().empty());
}

std::string Mixed(const std::string& next, const std::string& old, size_t written, size_t length) {
    std::string s = next.substr(0, written) + old.substr(std::min(written, old.size()));
    s.resize(length, '\0');
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Kills, InterruptedSaveCases,
    ::testing::Values(
        KillCase{"BeforeTheFileChanged", 3000, 2000, [](auto& o, auto&) { return o; }, Said::Nothing, true},
        KillCase{"AfterTheNewPictureWasWhole", 3000, 2000, [](auto&, auto& n) { return n; }, Said::Nothing, false},
        // Part of the new picture over the old, at the old length: what the issue saw.
        KillCase{"NewOverOldTail", 3000, 2000, [](auto& o, auto& n) { return Mixed(n, o, 1500, 3000); },
                 Said::PutBack, true},
        // A longer new picture: the file already has the new length, the rest is old or empty.
        KillCase{"LongerNewCutShort", 2000, 3000, [](auto& o, auto& n) { return Mixed(n, o, 2500, 3000); },
                 Said::PutBack, true},
        // Another length, but a bitmap header that gives another length still.
        KillCase{"HeaderDisagreesWithTheLength", 3000, 2000, [](auto&, auto& n) { return n.substr(0, 1200); },
                 Said::PutBack, true},
        // Not plainly torn (a whole file of another length, changed since?): the user decides.
        KillCase{"ChangedSince", 3000, 2000, [](auto&, auto&) { return std::string("another program's text"); },
                 Said::Told, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InterruptedSaveTest, AFileReplacedSinceIsNeverWrittenOver) {
    const std::string old = Picture(3000, 'o'), next = Picture(2000, 'n');
    const std::string torn = Mixed(next, old, 1000, 3000);
    KillSave(old, next, [&] {
        fs::remove(target);
        WriteAll(target, torn);  // a new file under the name, of the length a tear would have
    });
    const std::vector<std::string> messages = RecoverInterruptedSaves();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("To put it back: "), std::string::npos) << messages[0];
    EXPECT_EQ(ReadAll(target), torn);
}

TEST_F(InterruptedSaveTest, ARecordWhoseCopyIsGoneIsForgotten) {
    KillSave(Picture(3000, 'o'), Picture(2000, 'n'), [&] { fs::remove(dir / ".one.bmp.before-save"); });
    EXPECT_TRUE(RecoverInterruptedSaves().empty());
    EXPECT_TRUE(Entries(Records()).empty());
}

// A start while another program is in the middle of a save leaves that save alone.
TEST_F(InterruptedSaveTest, ASaveStillRunningIsLeftAlone) {
    const std::string old = Picture(3000, 'o');
    WriteAll(target, old);
    fs::create_hard_link(target, dir / "two.bmp");
    const int fd = ::open(target.c_str(), O_RDWR);
    TInPlaceBackup backup;
    ASSERT_TRUE(backup.Keep(fd, AbsolutePathOf(target.string()), true, Bytes(Picture(2000, 'n'))));
    ASSERT_EQ(::ftruncate(fd, 100), 0);  // torn, for all a start can see
    EXPECT_TRUE(RecoverInterruptedSaves().empty());
    EXPECT_EQ(fs::file_size(target), 100u);
    EXPECT_EQ(ReadAll(dir / ".one.bmp.before-save"), old);
    backup.Discard();
    ::close(fd);
}

// Where the file's folder cannot take the copy, it goes to the state folder.
TEST_F(InterruptedSaveTest, TheCopyGoesToTheStateFolderWhenNotBeside) {
    const std::string old = Picture(3000, 'o');
    WriteAll(target, old);
    const int fd = ::open(target.c_str(), O_RDWR);
    TInPlaceBackup backup;
    ASSERT_TRUE(backup.Keep(fd, AbsolutePathOf(target.string()), false, Bytes("new")));
    ::close(fd);
    EXPECT_EQ(fs::path(backup.Record().backup).parent_path(), Records());
    EXPECT_EQ(ReadAll(backup.Record().backup), old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"one.bmp"});
    backup.Discard();
    EXPECT_TRUE(Entries(Records()).empty());
}

// A save in place that finishes keeps nothing: no copy beside the file, no record.
TEST_F(InterruptedSaveTest, AFinishedSaveInPlaceLeavesNothingBehind) {
    WriteAll(target, Picture(3000, 'o'));
    fs::create_hard_link(target, dir / "two.bmp");
    WriteFileReplacing(target.string(), Bytes("the new picture"));
    EXPECT_EQ(ReadAll(dir / "two.bmp"), "the new picture");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"one.bmp", "two.bmp"}));
    EXPECT_TRUE(Entries(Records()).empty());
}

}  // namespace
