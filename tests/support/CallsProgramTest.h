// Runs the exported program of a session and compares what it draws with what the program had:
// a recording of every call from before the form is made (as --calls-program records), the
// pixels of every named canvas at the end of a gesture, the program written for it, and one
// build of all the programs of a test (one translation unit, scripts/calls-program) that runs
// each in a folder of its own and saves its canvases there.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/calls/CallsProgram.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/CallProgram.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/CanvasRecorder.h"

namespace callsprogramtest {
namespace fs = std::filesystem;

// Records every call from its making, into a program.
class ProgramRecording {
public:
    ProgramRecording() {
        recorder.AddSink(&program);
        recorder.Start(true);
    }
    ~ProgramRecording() { recorder.Stop(); }

    TCanvasRecorder recorder;
    TCallsProgram program;
};

// Every named canvas's pixels now, by its owner's name (the last canvas of a name counts, as in
// the program, where a name made again replaces the one before).
inline std::map<std::string, TCallPicture> NamedCanvasPixels() {
    std::map<std::string, TCallPicture> out;
    for (const TCanvas* c : TCanvasRecorder::NamedCanvases())
        if (c->Surface() && !c->Surface()->Empty()) out[c->Name()] = TCallPicture::Of(*c->Surface());
    return out;
}

// Pixels that differ between two pictures, RGB only; -1 when the sizes differ.
inline long Differing(const TCallPicture& a, const TSurface& b) {
    if (a.width != b.Width() || a.height != b.Height()) return -1;
    TSurface s;
    a.To(s);
    long n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += (s.ScanLine(y)[x] & 0xFFFFFFu) != (b.ScanLine(y)[x] & 0xFFFFFFu);
    return n;
}

// The programs of a test, built and run together.
class ProgramRuns {
public:
    ProgramRuns() {
        std::string pattern = (fs::temp_directory_path() / "calls-program-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ProgramRuns() {
        // Kept for a look at what went wrong, or when CALLS_PROGRAM_KEEP is set.
        if (::testing::Test::HasFailure() || std::getenv("CALLS_PROGRAM_KEEP")) {
            std::fprintf(stderr, "the programs and their pictures: %s\n", dir_.c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ProgramRuns(const ProgramRuns&) = delete;
    ProgramRuns& operator=(const ProgramRuns&) = delete;

    // The program of `recording` so far, and the named canvases as they are now, to compare
    // with it. `canvases` limits the comparison (all when empty).
    void Add(const std::string& what, const ProgramRecording& recording, const std::string& program,
             std::vector<std::string> canvases = {}) {
        Case c;
        c.what = what;
        c.folder = dir_ / ("case" + std::to_string(cases_.size()));
        fs::create_directories(c.folder);
        std::ofstream out(c.folder / "program.cpp");
        WriteCallProgram(out, recording.program.Groups(), program);
        c.expected = NamedCanvasPixels();
        c.only = std::move(canvases);
        cases_.push_back(std::move(c));
    }

    // Builds every program in one translation unit and runs each in its folder; then each
    // canvas it saved must equal the program's, to the pixel. Returns the command's output on
    // failure.
    void BuildRunAndCompare() {
        ASSERT_FALSE(cases_.empty());
        {
            std::ofstream all(dir_ / "all.cpp");
            all << "#define CALLS_PROGRAM_NO_MAIN\n";
            for (size_t k = 0; k < cases_.size(); ++k)
                all << "#define CALLS_PROGRAM_NAMESPACE case" << k << "\n#include \"" << (cases_[k].folder / "program.cpp").string()
                    << "\"\n#undef CALLS_PROGRAM_NAMESPACE\n";
            all << "#include <unistd.h>\nint main() {\n    int failed = 0;\n";
            for (size_t k = 0; k < cases_.size(); ++k)
                all << "    if (chdir(\"" << cases_[k].folder.string() << "\") != 0) return 2;\n    failed |= case" << k
                    << "::Run();\n";
            all << "    return failed;\n}\n";
        }
        const fs::path log = dir_ / "build.log";
        const std::string command = "cd '" + dir_.string() + "' && SUITE_BUILD='" SUITE_BUILD_DIR "' CALLS_PROGRAM_WORK='" +
                                    (dir_ / "work").string() + "' '" SUITE_SOURCE_DIR "/scripts/calls-program' all.cpp > '" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(status, 0) << command << "\n" << output;
        for (const Case& c : cases_) {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(c.expected.empty());
            for (const auto& [owner, pixels] : c.expected) {
                if (!c.only.empty() && std::find(c.only.begin(), c.only.end(), owner) == c.only.end()) continue;
                const fs::path saved = c.folder / (owner + ".bmp");
                ASSERT_TRUE(fs::exists(saved)) << saved;
                TBitmap got;
                got.LoadFromFile(saved.string());
                EXPECT_EQ(Differing(pixels, got.Surface()), 0)
                    << owner << " (" << pixels.width << " x " << pixels.height << " in the program, " << got.Width()
                    << " x " << got.Height() << " from its calls): " << saved;
            }
        }
    }

private:
    struct Case {
        std::string what;
        fs::path folder;
        std::map<std::string, TCallPicture> expected;
        std::vector<std::string> only;
    };
    fs::path dir_;
    std::vector<Case> cases_;
};

}  // namespace callsprogramtest
