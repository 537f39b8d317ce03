// Saving through what the file system arranged: symbolic links (followed, kept, their missing
// file created), hard links and folders we may not write (the file rewritten in place), and the
// hidden temporaries a killed save leaves (removed by the next save of that name, unless a save
// still holds them).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "platform/files/SafeFile.h"
#include "toolkit/canvas/Exceptions.h"

namespace fs = std::filesystem;

namespace {

using filetest::Bytes;
using filetest::ReadAll;
using filetest::WriteAll;

ino_t InodeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_ino;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using SaveLinksTest = ScratchFolderTest;

}  // namespace

// Each arrangement of links, saved through the name the user picked: the file the links end
// at holds the new content, and every link is still the link it was.
TEST_F(SaveLinksTest, SymbolicLinksAreFollowedAndKept) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> where it points
        std::string existing;                                     // a file there before, or ""
        std::string saved;                                        // the name saved to
        std::string written;                                      // the file that gets the content
    };
    const Case cases[] = {
        {"a link to a file", {{"link.bmp", "real.bmp"}}, "real.bmp", "link.bmp", "real.bmp"},
        {"a dangling link", {{"link.bmp", "new.bmp"}}, "", "link.bmp", "new.bmp"},
        {"a link into another folder", {{"sub/link.bmp", "../real.bmp"}}, "real.bmp", "sub/link.bmp", "real.bmp"},
        {"an absolute dangling link", {{"link.bmp", "@/abs.bmp"}}, "", "link.bmp", "abs.bmp"},
        {"a chain ending nowhere", {{"a.bmp", "b.bmp"}, {"b.bmp", "sub/c.bmp"}}, "", "a.bmp", "sub/c.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        if (!c.existing.empty()) WriteAll(dir / c.existing, "old");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to.front() == '@' ? (dir.string() + to.substr(1)) : to, dir / name);
        WriteFileReplacing((dir / c.saved).string(), Bytes("new picture"));
        EXPECT_EQ(ReadAll(dir / c.written), "new picture");
        for (const auto& [name, to] : c.links) {
            ASSERT_TRUE(fs::is_symlink(dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(dir / name).string(), to.front() == '@' ? (dir.string() + to.substr(1)) : to);
        }
        // Nothing but the links, the file and the folder: no temporary left.
        for (const std::string& e : Entries(dir)) EXPECT_NE(e.front(), '.') << e;
    }
}

TEST_F(SaveLinksTest, LinksThatLoopAreRefused) {
    fs::create_symlink("b.bmp", dir / "a.bmp");
    fs::create_symlink("a.bmp", dir / "b.bmp");
    const std::string path = (dir / "a.bmp").string();
    try {
        WriteFileReplacing(path, Bytes("new"));
        ADD_FAILURE() << "saved through a loop";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file " + path);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "a.bmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "b.bmp"));
}

// Every name of a file with several hard links sees the new picture: the file is rewritten,
// not replaced.
TEST_F(SaveLinksTest, HardLinkedFileIsRewrittenInPlace) {
    WriteAll(dir / "one.bmp", "a longer old picture");
    fs::create_hard_link(dir / "one.bmp", dir / "two.bmp");
    const ino_t inode = InodeOf(dir / "one.bmp");
    WriteFileReplacing((dir / "one.bmp").string(), Bytes("new"));
    EXPECT_EQ(ReadAll(dir / "one.bmp"), "new");
    EXPECT_EQ(ReadAll(dir / "two.bmp"), "new");
    EXPECT_EQ(InodeOf(dir / "two.bmp"), inode);
    EXPECT_EQ(fs::hard_link_count(dir / "one.bmp"), 2u);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"one.bmp", "two.bmp"}));
}

// A disc too full for the new picture fails the in-place rewrite before the old picture is
// touched: its space is reserved first.
TEST_F(SaveLinksTest, FullDiscLeavesAHardLinkedFileWhole) {
    const fs::path small = Mount("small", 0, "size=64k");
    if (small.empty()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    WriteAll(small / "one.bmp", "the old drawing");
    fs::create_hard_link(small / "one.bmp", small / "two.bmp");
    const std::vector<uint8_t> big(1 << 20, 0xAB);
    EXPECT_THROW(WriteFileReplacing((small / "one.bmp").string(), big), EWriteError);
    EXPECT_EQ(ReadAll(small / "two.bmp"), "the old drawing");
}

// A writable file in a folder the user may not write: rename is impossible, the file itself
// is rewritten. Root writes into any folder, so the save runs as an unprivileged user then.
TEST_F(SaveLinksTest, WritableFileInAnUnwritableFolderIsRewrittenInPlace) {
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    const fs::path target = locked / "drawing.bmp";
    WriteAll(target, "old picture");
    const ino_t inode = InodeOf(target);
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(::chown(target.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(state.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's folder
    EXPECT_EXIT(
        {
            if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
            if (::access(locked.c_str(), W_OK) == 0) std::_Exit(3);  // the folder must be unwritable
            try {
                WriteFileReplacing(target.string(), Bytes("new"));
            } catch (...) {
                std::_Exit(4);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(InodeOf(target), inode);
    EXPECT_EQ(Entries(locked), std::vector<std::string>{"drawing.bmp"});
}

// Hidden temporaries of this name that no save holds are what a killed save left: the next save
// of the name removes them. One still locked belongs to a save in progress and stays, and so do
// other names' temporaries and files that only look alike.
TEST_F(SaveLinksTest, ASaveRemovesTheTemporariesAKilledSaveLeft) {
    for (const char* name : {".drawing.bmp.Ab12Cd", ".drawing.bmp.x_-9Zq", ".drawing.bmp.held00", ".other.bmp.Ab12Cd",
                             ".drawing.bmp.toolong", ".drawing.bmp.Ab12C"})
        WriteAll(dir / name, "left over");
    const int held = ::open((dir / ".drawing.bmp.held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileReplacing((dir / "drawing.bmp").string(), Bytes("new"));
    ::close(held);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{".drawing.bmp.Ab12C", ".drawing.bmp.held00",
                                                      ".drawing.bmp.toolong", ".other.bmp.Ab12Cd", "drawing.bmp"}));
    EXPECT_EQ(ReadAll(dir / "drawing.bmp"), "new");
}

// A save killed while it writes leaves no name behind at all: the temporary has none until it
// is complete. Killed at many points of a large save, the folder holds the old file only, or the
// new one.
TEST_F(SaveLinksTest, KilledSavesLeaveNoTemporaryBehind) {
    WriteAll(dir / "drawing.bmp", "old");
    const std::vector<uint8_t> big(64 << 20, 0x5A);
    for (int delayUs : {0, 2000, 10000, 30000, 80000}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                WriteFileReplacing((dir / "drawing.bmp").string(), big);
            } catch (...) {
            }
            std::_Exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"drawing.bmp"}) << "killed after " << delayUs << " us";
        const auto size = fs::file_size(dir / "drawing.bmp");
        EXPECT_TRUE(size == 3 || size == big.size()) << size;
    }
}
