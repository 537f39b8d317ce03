// The path rules of saving: folder, name and extension of a path, the temporaries' names, and the target a
// save onto a chain of symbolic links writes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "platform/files/SavePath.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(SavePathRules, FolderNameAndJoin) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/tmp/x/k.bmp", "/tmp/x", "k.bmp", ".bmp"},
        {"/k.bmp", "/", "k.bmp", ".bmp"},  // a name in the root folder
        {"k.bmp", ".", "k.bmp", ".bmp"},
        {"w/k.tar.BMP", "w", "k.tar.BMP", ".BMP"},  // the last dot, as written
        {"w.d/k", "w.d", "k", ""},                   // a dot in a folder name is no extension
        {"w/.bmp", "w", ".bmp", ".bmp"},             // a name that is only a dot and an extension
        {"w/k.", "w", "k.", "."},
        {"/tmp/x/", "/tmp/x", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(NameOf(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
    EXPECT_EQ(JoinPath("/", "k.bmp"), "/k.bmp");
    EXPECT_EQ(JoinPath("/tmp/x", "k.bmp"), "/tmp/x/k.bmp");
    EXPECT_EQ(JoinPath("/tmp/x/", "k.bmp"), "/tmp/x/k.bmp");
    EXPECT_EQ(JoinPath("", "k.bmp"), "k.bmp");
}

TEST(SavePathRules, TemporariesAreTheStemADotAndSixCharacters) {
    EXPECT_EQ(TemporaryPattern("k.bmp"), ".k.bmp.XXXXXX");
    struct Case {
        const char* candidate;
        bool is;
    };
    const Case cases[] = {
        {".k.bmp.a1B2_-", true},
        {".k.bmp.abcdef", true},
        {".k.bmp.abcde", false},    // five
        {".k.bmp.abcdefg", false},  // seven
        {".k.bmp.abc/ef", false},
        {".k.bmp.abc.ef", false},
        {"k.bmp.abcdef", false},    // not hidden
        {".k.bmpXabcdef", false},   // no dot after the stem
        {".j.bmp.abcdef", false},   // another file's
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryOf(c.candidate, "k.bmp"), c.is) << c.candidate;
    // A long name's stem is cut, and its temporaries are still recognised.
    const std::string longName(300, 'n');
    EXPECT_EQ(TemporaryStem(longName).size(), 200u);
    EXPECT_TRUE(IsTemporaryOf(TemporaryStem(longName) + ".Qz09_-", longName));
    // Nor is a name ever one of its own: 201 dots and six letters is its cut stem, a dot and six
    // letters (found by the fuzzer).
    const std::string ownStem = std::string(201, '.') + "11111z";
    EXPECT_FALSE(IsTemporaryOf(ownStem, ownStem));
}

class SaveTargetTest : public ScratchFolderTest {};

// Links are followed one by one, each relative link from the folder it lies in, to the file at
// the end, whether or not that file exists; a loop gives the path itself back.
TEST_F(SaveTargetTest, LinksAreFollowedFromTheFolderEachLiesIn) {
    fs::create_directories(dir / "a" / "deeper");
    fs::create_directories(dir / "b");
    // dir/first -> a/second (relative to dir); a/second -> deeper/third (relative to a);
    // a/deeper/third -> ../../b/end.bmp (relative to a/deeper), which does not exist yet.
    fs::create_symlink("a/second", dir / "first");
    fs::create_symlink("deeper/third", dir / "a" / "second");
    fs::create_symlink("../../b/end.bmp", dir / "a" / "deeper" / "third");
    bool loop = true;
    const std::string target = SaveTargetOf((dir / "first").string(), loop);
    EXPECT_FALSE(loop);
    EXPECT_EQ(fs::weakly_canonical(target), fs::weakly_canonical(dir / "b" / "end.bmp"));

    // An absolute link, then a relative one from the absolute link's folder.
    fs::create_symlink(dir / "a" / "hop", dir / "abs");
    fs::create_symlink("../b/end2.bmp", dir / "a" / "hop");
    EXPECT_EQ(fs::weakly_canonical(SaveTargetOf((dir / "abs").string(), loop)), fs::weakly_canonical(dir / "b" / "end2.bmp"));
    EXPECT_FALSE(loop);

    // A plain file and a missing one are their own targets.
    EXPECT_EQ(SaveTargetOf((dir / "b" / "plain.bmp").string(), loop), (dir / "b" / "plain.bmp").string());
    EXPECT_FALSE(loop);

    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    EXPECT_EQ(SaveTargetOf((dir / "loop1").string(), loop), (dir / "loop1").string());
    EXPECT_TRUE(loop);
}
