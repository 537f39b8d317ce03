// A fresh folder under /tmp for each test of files, gone after it with everything in it, and
// small file systems mounted inside it where the test may mount them. The user's state folder
// (XDG_STATE_HOME, where in-place saves keep their backups) is a fresh folder of its own beside it.
#pragma once
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/filetest-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState = old;
        hadState = std::getenv("XDG_STATE_HOME") != nullptr;
        char stateTmpl[] = "/tmp/filestate-XXXXXX";
        ASSERT_NE(::mkdtemp(stateTmpl), nullptr);
        state = stateTmpl;
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    void TearDown() override {
        for (const std::filesystem::path& m : mounts) ::umount2(m.c_str(), MNT_DETACH);
        std::error_code ec;
        // A test may have taken the folder's own write permission away.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove_all(state, ec);
        if (hadState) ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
    // A tmpfs of `options` at dir/name, or an empty path when mounting is not allowed here.
    std::filesystem::path Mount(const std::string& name, unsigned long flags, const char* options) {
        const std::filesystem::path m = dir / name;
        std::filesystem::create_directory(m);
        if (::mount("tmpfs", m.c_str(), "tmpfs", flags, options) != 0) return {};
        mounts.push_back(m);
        return m;
    }
    std::filesystem::path dir;
    std::filesystem::path state;  // XDG_STATE_HOME
    std::string oldState;
    bool hadState = false;
    std::vector<std::filesystem::path> mounts;
};
