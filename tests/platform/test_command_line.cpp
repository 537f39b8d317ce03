// The programs' command line read from the option table: what each command line gives, the
// texts of --help and --version and of a wrong line, and the one line said when the window
// system cannot start (from the messages Qt 6.4 gives in each case).
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "platform/calls/CallOptions.h"
#include "platform/forms/ExitStatus.h"
#include "platform/forms/NoDisplay.h"

namespace {
using Args = std::vector<std::string>;

// Puts brackets round each argument for the failure messages, so the borders between arguments
// stay visible: {"-title", "--trace"} reads [-title][--trace]. An empty list gives an empty
// string.
std::string Joined(const Args& args) {
    std::string s;
    for (const std::string& a : args) s += "[" + a + "]";
    return s;
}

TEST(CommandLine, EachLineGivesItsOutcome) {
    struct Case {
        Args args;
        TCommandLine::TOutcome outcome;
        // What was read before the line ended stays set, whatever the outcome: "--calls --version"
        // gives Version with window true.
        bool window, trace;
        const char* wrong;
        // The window system's arguments in their order and spelling, a separate value as its own
        // entry. An option refused for its value is expected here too: "-platform" alone is Wrong
        // and still listed.
        Args windowSystem;
    };
    const auto Run = TCommandLine::Run, Help = TCommandLine::Help, Version = TCommandLine::Version,
               Wrong = TCommandLine::Wrong;
    // Names have to match in full, so --call and --helper are unknown rather than short or long
    // forms of our own. A lone "-" counts as an argument. "--" ends the options, so the --calls
    // after it is an unexpected argument and window stays false.
    const Case cases[] = {
        {{}, Run, false, false, "", {}},
        {{"--calls"}, Run, true, false, "", {}},
        {{"--trace", "--calls"}, Run, true, true, "", {}},
        {{"--help"}, Help, false, false, "", {}},
        {{"-h"}, Help, false, false, "", {}},
        {{"--calls", "--version"}, Version, true, false, "", {}},
        // The first thing that ends the line decides.
        {{"--version", "--bogus"}, Version, false, false, "", {}},
        {{"--bogus", "--help"}, Wrong, false, false, "unknown option --bogus", {}},
        {{"-v"}, Wrong, false, false, "unknown option -v", {}},
        {{"--call"}, Wrong, false, false, "unknown option --call", {}},
        {{"--helper"}, Wrong, false, false, "unknown option --helper", {}},
        {{"x.png"}, Wrong, false, false, "unexpected argument x.png", {}},
        {{"--calls", "help"}, Wrong, true, false, "unexpected argument help", {}},
        {{"-"}, Wrong, false, false, "unexpected argument -", {}},
        {{"--", "--calls"}, Wrong, false, false, "unexpected argument --calls", {}},
        {{"--"}, Run, false, false, "", {}},
        {{"--calls=yes"}, Wrong, false, false, "option --calls takes no value", {}},
        {{"--version=2"}, Wrong, false, false, "option --version takes no value", {}},
        // The window system's options, with one dash or two, their values kept with them.
        {{"-platform", "offscreen", "--calls"}, Run, true, false, "", {"-platform", "offscreen"}},
        {{"--platform", "offscreen", "--style=fusion"}, Run, false, false, "", {"--platform", "offscreen", "--style=fusion"}},
        {{"-display", ":3", "-reverse"}, Run, false, false, "", {"-display", ":3", "-reverse"}},
        // A value that looks like one of ours is the window system's value, not our option.
        {{"-title", "--trace"}, Run, false, false, "", {"-title", "--trace"}},
        {{"-platform"}, Wrong, false, false, "option -platform needs a value", {"-platform"}},
        {{"-reverse=1"}, Wrong, false, false, "option -reverse takes no value", {"-reverse=1"}},
        {{"--platforms"}, Wrong, false, false, "unknown option --platforms", {}},
    };
    // All five fields are compared for each row, the Wrong ones included, so a half-read line has
    // a fixed result as well.
    for (const Case& c : cases) {
        const TCommandLine line = ReadCommandLine(c.args);
        EXPECT_EQ(line.outcome, c.outcome) << Joined(c.args);
        EXPECT_EQ(line.options.window, c.window) << Joined(c.args);
        EXPECT_EQ(line.options.trace, c.trace) << Joined(c.args);
        EXPECT_EQ(line.wrong, c.wrong) << Joined(c.args);
        EXPECT_EQ(line.windowSystem, c.windowSystem) << Joined(c.args);
    }
}

TEST(CommandLine, TheCallsProgramTakesItsFileEitherWay) {
    const std::pair<Args, const char*> files[] = {
        {{"--calls-program", "out.cpp"}, "out.cpp"},
        {{"--trace", "--calls-program=dir/out.cpp", "--calls"}, "dir/out.cpp"},
        // The next argument is the file, whatever it looks like.
        {{"--calls-program", "--trace"}, "--trace"},
    };
    // The reader's own complaint is printed beside the arguments, which tells why a line expected
    // to run was refused.
    for (const auto& [args, file] : files) {
        const TCommandLine line = ReadCommandLine(args);
        EXPECT_EQ(line.outcome, TCommandLine::Run) << Joined(args) << line.wrong;
        EXPECT_EQ(line.options.programFile, file) << Joined(args);
    }
    // With nothing after it, the option has no argument to take as its file. The message adds the
    // placeholder FILE, which the one for -platform does not have.
    const TCommandLine missing = ReadCommandLine({"--calls-program"});
    EXPECT_EQ(missing.outcome, TCommandLine::Wrong);
    EXPECT_EQ(missing.wrong, "option --calls-program needs a value (FILE)");
}

// The facts shared by the tests below. Its two keys and its closing sentence are looked up in the
// help, and keys[2] there counts on exactly two keys here. The keyboard pointer is not set, so no
// surface keys are expected for it.
TProgramFacts Workbench() {
    return {"Easel", "zub-canvas-demos", "0.1.0", {{"Ctrl+C", "copy"}, {"Ctrl+Z", "undo"}}, "Let go of the letter first."};
}

TEST(CommandLine, EndsWithTheStatusAndTextOfEachOutcome) {
    struct Case {
        Args args;
        bool ends;
        int status;
        // Only the start of the output, since the help goes on after its usage line. An empty
        // string matches whatever the output is.
        const char* outStart;
        const char* err;
    };
    const Case cases[] = {
        {{"--calls"}, false, 0, "", ""},
        {{"--version"}, true, kExitDone, "Easel (zub-canvas-demos) 0.1.0\n", ""},
        {{"--help"}, true, kExitDone, "usage: zub-easel [--calls] [--trace] [--calls-program FILE]\n", ""},
        {{"--bogus"}, true, kExitUsage, "", "zub-easel: unknown option --bogus (zub-easel --help lists the options)\n"},
        {{"x.png"}, true, kExitUsage, "", "zub-easel: unexpected argument x.png (zub-easel --help lists the options)\n"},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a call that ends the program without setting the status fails the
        // check below.
        int status = -1;
        std::string out, err;
        EXPECT_EQ(CommandLineEnds(c.args, "zub-easel", Workbench(), status, out, err), c.ends) << Joined(c.args);
        // For a line that lets the program run on, only the return value is checked.
        if (!c.ends) continue;
        EXPECT_EQ(status, c.status) << Joined(c.args);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test.
        EXPECT_EQ(out.rfind(c.outStart, 0), 0u) << out;
        EXPECT_EQ(err, c.err);
    }
    // The directories are dropped; a name without a slash comes back unchanged.
    EXPECT_EQ(CommandName("/usr/bin/zub-easel"), "zub-easel");
    EXPECT_EQ(CommandName("Easel"), "Easel");
}

// Every record of the tables appears in the help, each line within 79 columns.
TEST(CommandLine, HelpListsEveryOptionKeyAndStatus) {
    const std::string help = HelpText("zub-easel", Workbench());
    // An alias comes before the name with a comma between, so -x and --long would be sought as "
    // -x, --long".
    for (const TOptionRecord& o : CommandLineOptions()) {
        EXPECT_NE(help.find(std::string("  ") + (o.alias ? std::string(o.alias) + ", " : "") + o.name), std::string::npos)
            << o.name << "\n" << help;
    }
    // The descriptions start in one column, three spaces after the widest option.
    size_t widest = 0;
    // The width counts the alias with its comma and space, the name, and a space with the
    // argument's placeholder: "--calls-program FILE" is 15 + 1 + 4 = 20. Were that the widest, the
    // descriptions would start in column 25, counted from 0.
    for (const TOptionRecord& o : CommandLineOptions())
        widest = std::max(widest, std::string(o.alias ? std::string(o.alias) + ", " : "").size() +
                                      std::string(o.name).size() + (o.argument ? 1 + std::string(o.argument).size() : 0));
    for (const TOptionRecord& o : CommandLineOptions()) {
        // Twelve characters are enough to find a description even if the rest of it is wrapped.
        // The first match is the one measured, so this start must not occur earlier in the help.
        const std::string start = std::string(o.description).substr(0, 12);
        const size_t at = help.find(start);
        ASSERT_NE(at, std::string::npos) << start;
        // The distance from the line break before it, less one, is the column: a break at 100 and
        // a description at 126 give 25. The 2 is the indent and the 3 the gap.
        EXPECT_EQ(at - help.rfind('\n', at) - 1, 2 + widest + 3) << start;
    }
    EXPECT_EQ(help.substr(help.find('\n') + 1, 6), "Easel,");
    for (const TWindowSystemOption& w : WindowSystemOptions())
        EXPECT_NE(help.find(std::string("-") + w.name), std::string::npos) << w.name;
    // The program's own keys come first and the common ones follow, hence F12 at index 2. The size
    // is asserted before anything is indexed.
    const auto keys = ProgramKeys(Workbench());
    ASSERT_GT(keys.size(), 3u);
    EXPECT_STREQ(keys[0].keys, "Ctrl+C");
    EXPECT_STREQ(keys[2].keys, "F12");
    // The spaces on both sides tie the match to the key column, so a key merely mentioned in a
    // sentence does not count.
    for (const TProgramKey& k : keys) EXPECT_NE(help.find(std::string("  ") + k.keys + "  "), std::string::npos) << k.keys;
    EXPECT_NE(help.find("Let go of the letter first."), std::string::npos);
    for (const TExitStatus& s : ExitStatuses())
        EXPECT_NE(help.find("  " + std::to_string(s.status) + "  "), std::string::npos) << s.status;
    // Walks the help line by line, the break itself not counted. The assertion must stop the test
    // when no break is found: end would be npos, end + 1 would wrap to 0 and the loop would start
    // over for ever.
    size_t start = 0;
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the help ends without a line break";
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// The surface's keys are listed only for a program whose surface takes the keyboard pointer.
TEST(CommandLine, SurfaceKeysOnlyWithTheKeyboardPointer) {
    TProgramFacts withPointer = Workbench();
    withPointer.keyboardPointer = true;
    // Counts the keys whose description begins with this phrase; each comparison adds 0 or 1.
    auto onSurface = [](const std::vector<TProgramKey>& keys) {
        int n = 0;
        for (const TProgramKey& k : keys) n += std::string(k.does).rfind("on the drawing surface", 0) == 0;
        return n;
    };
    EXPECT_EQ(onSurface(ProgramKeys(Workbench())), 0);
    EXPECT_GE(onSurface(ProgramKeys(withPointer)), 3);
    // The line break and indent in front pin the text to the start of a row in the key list.
    EXPECT_NE(HelpText("zub-elastic", withPointer).find("\n  Shift+Space, Menu "), std::string::npos);
    EXPECT_EQ(HelpText("zub-trio", Workbench()).find("\n  Shift+Space, Menu "), std::string::npos);
}

TEST(CommandLine, ExitStatusesAreDistinct) {
    EXPECT_EQ(kExitUsage, 2);
    EXPECT_EQ(kExitDisplayLost, 74);
    // Records are told apart by address, so ExitStatuses() has to hand out the same table on each
    // call. With a fresh copy each time, a record would be compared with its own twin and fail.
    for (const TExitStatus& a : ExitStatuses())
        for (const TExitStatus& b : ExitStatuses())
            if (&a != &b) {
                EXPECT_NE(a.status, b.status);
            }
}

// The messages are Qt's own, in the order it gives them.
TEST(NoDisplay, OneLineNamesWhatIsMissing) {
    using Messages = std::vector<std::pair<std::string, std::string>>;
    // The closing message is the same for each case. Its list of available plugins supplies the
    // "installed:" part of the line for a plugin that is not found.
    const std::string fatal =
        "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
        "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb, wayland.\n";
    // Follows the X server's own message in the first two cases and adds nothing to the line
    // expected there, since the reason is already known.
    const std::string loadFailed = "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.";
    struct Case {
        Messages messages;
        // The values of DISPLAY and WAYLAND_DISPLAY, null when the variable is not set. They are
        // passed in, so the cases do not depend on the environment the tests run in.
        const char* display;
        const char* wayland;
        const char* line;
    };
    // Several reasons are joined with "; " in the order of their messages. A break inside a
    // message becomes a space, as in "the eglfs backend failed", so the result remains one line.
    const Case cases[] = {
        {{{"qt.qpa.xcb", "could not connect to display "}, {"qt.qpa.plugin", loadFailed}}, nullptr, nullptr,
         "zub-easel: no display to open a window on: DISPLAY is not set\n"},
        {{{"qt.qpa.xcb", "could not connect to display :777"}, {"qt.qpa.plugin", loadFailed}}, ":777", nullptr,
         "zub-easel: no display to open a window on: no X server answers at display :777\n"},
        {{{"default", "Failed to create wl_display (No such file or directory)"}}, nullptr, "wayland-5",
         "zub-easel: no display to open a window on: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-5\n"},
        {{{"qt.qpa.plugin", "Could not find the Qt platform plugin \"nosuch\" in \"\""}}, ":0", nullptr,
         "zub-easel: no display to open a window on: the platform plugin \"nosuch\" is not installed (installed: "
         "minimal, offscreen, xcb, wayland)\n"},
        // Qt tries each plugin of a list: each one's reason.
        {{{"default", "Failed to create wl_display (No such file or directory)"},
          {"qt.qpa.xcb", "could not connect to display "}},
         nullptr, nullptr,
         "zub-easel: no display to open a window on: no Wayland compositor answers (WAYLAND_DISPLAY is not set); "
         "DISPLAY is not set\n"},
        // A failure of another kind: what the window system said first, on the one line.
        {{{"qt.qpa.plugin", "the eglfs\nbackend failed"}}, ":0", nullptr,
         "zub-easel: no display to open a window on: the window system could not start: the eglfs backend failed\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(NoDisplayLine("zub-easel", c.messages, fatal, c.display, c.wayland), c.line);
}
}  // namespace
