// Helpers for the Tinker tests: run the form in a folder of our choosing (the start-up bitmap
// is read from the current folder), and read the window's and the header's surfaces.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "tinker/F_Tinker.h"
#include "tests/support/FormTest.h"
#include "toolkit/ZubCommon.h"

namespace tinkertest {

// Changes the current folder while it lives.
class ScopedFolder {
public:
    explicit ScopedFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedFolder() { std::filesystem::current_path(old_); }
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;

private:
    std::filesystem::path old_;
};

// A fresh empty folder under the system's temporary folder, removed when it goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tinker-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The ten colours of the cycle, in order.
inline const TColor kCycle[10] = {clMaroon, clRed, clGreen, clLime, clNavy, clBlue, clOlive, clYellow, clWhite, clBlack};
// The colour after `c` in the cycle.
inline TColor CycleAfter(TColor c) {
    for (int i = 0; i < 10; ++i)
        if (kCycle[i] == c) return kCycle[(i + 1) % 10];
    ADD_FAILURE() << "not a cycle colour: " << std::hex << c;
    return c;
}

}  // namespace tinkertest
