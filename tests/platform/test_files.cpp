// Replacing files safely: new files, replaced files, and every failure leaving the old file
// and no temporary behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "toolkit/canvas/Exceptions.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "platform/files/SafeFile.h"

namespace fs = std::filesystem;

namespace {

using filetest::Bytes;
using filetest::ReadAll;
using filetest::WriteAll;

// Masks off the file type and keeps the permission, set-id and sticky bits. If stat fails, the
// zeroed structure gives 0 and the test is marked failed; an ASSERT could not be used in a
// function that returns a value.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare with fixed lists. Names
    // starting with a dot are listed too, which means a hidden temporary would show up.
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the exception `f` throws, with its kind checked.
template <class E>
std::string MessageOf(const std::function<void()>& f) {
    // Handlers are tried in order, so E stands before the general one. A wrong kind or no
    // exception comes back as a text that differs from the expected message, which lets one
    // comparison check both kind and message.
    try {
        f();
    } catch (const E& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "nothing thrown";
}

using SafeFileTest = ScratchFolderTest;

TEST_F(SafeFileTest, NewFileHoldsTheBytesWithTheUmaskMode) {
    // The umask belongs to the whole process, so it is put back straight after the write. A new
    // file gets 0666 without the bits of 027, which is 0640.
    const mode_t old = ::umask(027);
    const fs::path target = dir / "new.jpg";
    WriteFileReplacing(target, Bytes("hello"));
    ::umask(old);
    EXPECT_EQ(ReadAll(target), "hello");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"new.jpg"});
}

TEST_F(SafeFileTest, ReplacingKeepsThePermissionsAndLeavesNoTemporary) {
    const fs::path target = dir / "old.bmp";
    // Longer than the new content, so any old bytes left behind the new ones would show.
    WriteAll(target, "a much longer old content");
    // 0604 is a mode the usual umasks do not give a new file, so finding it afterwards means it
    // was carried over from the old one.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    WriteFileReplacing(target, Bytes("new"));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"old.bmp"});
}

TEST_F(SafeFileTest, EmptyContentMakesAnEmptyFile) {
    const fs::path target = dir / "empty";
    WriteAll(target, "something");
    WriteFileReplacing(target, {});
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(SafeFileTest, LinkToAFileStaysALinkAndTheFileIsReplaced) {
    const fs::path real = dir / "real.jpg";
    const fs::path link = dir / "link.jpg";
    WriteAll(real, "old");
    fs::create_symlink(real, link);
    // Renaming a temporary onto the link's own path would turn the link into a plain file; the
    // link has to be followed to its target first.
    WriteFileReplacing(link, Bytes("new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "new");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"link.jpg", "real.jpg"}));
}

TEST_F(SafeFileTest, LongNamesStillGetATemporaryBesideThem) {
    // Common Linux file systems allow 255 bytes in a name, so only 5 are left here: a temporary
    // named by adding a longer suffix to the target's name could not be created.
    const std::string name(250, 'n');
    WriteFileReplacing(dir / name, Bytes("x"));
    EXPECT_EQ(ReadAll(dir / name), "x");
    EXPECT_EQ(Entries(dir).size(), 1u);
}

// Targets that cannot be created: the error names the file as passed, the folder is as before.
TEST_F(SafeFileTest, TargetsThatCannotBeCreatedAreRefused) {
    WriteAll(dir / "readonly.jpg", "keep me");
    // Renaming over a file needs write permission on its folder, not on the file, so the read-only
    // mode must be checked for on purpose.
    ASSERT_EQ(::chmod((dir / "readonly.jpg").c_str(), 0444), 0);
    fs::create_directory(dir / "folder.jpg");
    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"read-only file", dir / "readonly.jpg"},
        {"missing folder", dir / "missing" / "x.jpg"},
        {"a folder as the name", dir / "folder.jpg"},
        {"a name ending in a slash", dir.string() + "/"},
    };
    // Taken once before all the cases, so a temporary left by any of them, or a missing folder
    // created on the way, shows in the comparison after the loop.
    const std::vector<std::string> before = Entries(dir);
    for (const Case& c : cases) {
        const std::string path = c.path.string();
        EXPECT_EQ(MessageOf<EFCreateError>([&] { WriteFileReplacing(path, Bytes("new")); }),
                  "Cannot create file " + path)
            << c.what;
    }
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(ReadAll(dir / "readonly.jpg"), "keep me");
}

// A folder we may not write into. A privileged user writes into any folder whatever its mode,
// so for root the folder is a read-only mount instead; where neither can be arranged the test
// is skipped.
TEST_F(SafeFileTest, UnwritableFolderIsRefused) {
    fs::path folder = dir / "locked";
    fs::create_directory(folder);
    WriteAll(folder / "old.jpg", "old");
    // Reading and searching stay allowed, so the exists() check at the end can still look inside.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // Tests the effect rather than the user: access() succeeds for root in spite of mode 0555, and
    // then the read-only mount takes the folder's place.
    if (::access(folder.c_str(), W_OK) == 0) {
        folder = Mount("ro", MS_RDONLY, "size=64k");
        if (folder.empty()) GTEST_SKIP() << "root bypasses folder modes and mounting is not allowed";
    }
    const std::string target = (folder / "x.jpg").string();
    EXPECT_EQ(MessageOf<EFCreateError>([&] { WriteFileReplacing(target, Bytes("new")); }),
              "Cannot create file " + target);
    EXPECT_FALSE(fs::exists(target));
}

// An access list in the kernel's form (system.posix_acl_access): the owner, one more user, the
// owning group, the mask and others, with their rwx bits.
std::string AccessList(uint32_t user, int userBits, int maskBits) {
    std::string acl;
    const auto put = [&acl](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // version
    const struct { uint16_t tag, perm; uint32_t id; } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, static_cast<uint16_t>(userBits), user}, {0x04, 4, 0xFFFFFFFF},
        {0x10, static_cast<uint16_t>(maskBits), 0xFFFFFFFF}, {0x20, 4, 0xFFFFFFFF}};
    for (const auto& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

std::string AttributeOf(const fs::path& p, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(p.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

// The replaced file's extended attributes and access list go with its name to the new file.
TEST_F(SafeFileTest, ReplacingKeepsExtendedAttributesAndTheAccessList) {
    const fs::path target = dir / "old.bmp";
    WriteAll(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    if (::setxattr(target.c_str(), "user.origin", "scanner 7", 9, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    const std::string acl = AccessList(4242, 6, 6);
    const bool withAcl = ::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    WriteFileReplacing(target, Bytes("new"));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(AttributeOf(target, "user.origin"), "scanner 7");
    if (withAcl) {
        EXPECT_EQ(AttributeOf(target, "system.posix_acl_access"), acl);
        EXPECT_EQ(ModeOf(target), 0664u) << "the mask shows as the group's bits";
    }
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"old.bmp"});
}

// A disc that fills up part way: a 64 KiB tmpfs holding the old file.
TEST_F(SafeFileTest, FullDiscIsAWriteErrorAndTheOldFileStays) {
    const fs::path small = Mount("small", 0, "size=64k");
    if (small.empty()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const fs::path target = small / "drawing.bmp";
    WriteAll(target, "the old drawing");
    // 1 MiB is sixteen times the size of the disc, so the file can be created but its data cannot
    // fit. That is why a write error is expected here and not a create error.
    const std::vector<uint8_t> big(1 << 20, 0xAB);
    EXPECT_EQ(MessageOf<EWriteError>([&] { WriteFileReplacing(target, big); }), "Stream write error");
    // Writing straight into the target would already have destroyed the old drawing by the time
    // the space ran out.
    EXPECT_EQ(ReadAll(target), "the old drawing");
    EXPECT_EQ(Entries(small), std::vector<std::string>{"drawing.bmp"});
}

}  // namespace
