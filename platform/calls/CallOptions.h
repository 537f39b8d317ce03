// The programs' command line: their own options (--calls opens the "Canvas calls" window at
// start, --trace writes the same calls to standard output, --help, --version) and the window
// system's, read before the window system starts, so that a wrong one ends the program before
// any window. One table holds the options: the parser, --help and the manual pages all read it.
#pragma once
#include <string>
#include <vector>

struct TCallOptions {
    bool window = false;
    bool trace = false;
    // --calls-program FILE: the session's calls written to FILE as a program when it ends.
    std::string programFile;
};

// One option. A new one is one more record in CommandLineOptions() (and its field in
// TCallOptions): the parser, --help and the manual page follow.
struct TOptionRecord {
    enum TAction { Sets, Help, Version };
    const char* name;         // "--calls"
    const char* alias;        // another spelling ("-h"), or nullptr
    const char* argument;     // the name of the value it takes ("FILE"), or nullptr for none
    const char* description;  // what it does, one line that starts in lower case
    TAction action = Sets;
    bool TCallOptions::*flag = nullptr;         // what an option without a value sets
    std::string TCallOptions::*value = nullptr;  // where the value of one with a value goes
};
const std::vector<TOptionRecord>& CommandLineOptions();

// The window system's own options, which the programs hand on to it (with one dash or two,
// the value as the next argument or after "="): "-display NAME", "-platform NAME"...
struct TWindowSystemOption {
    const char* name;  // without its dash
    bool takesValue;
};
const std::vector<TWindowSystemOption>& WindowSystemOptions();

// A key a program answers, as --help and the manual page list it.
struct TProgramKey {
    const char* keys;  // "Ctrl+C"
    const char* does;  // "copy the selection to the clipboard"
};

// What the command line answers about one program.
struct TProgramFacts {
    std::string name;       // "Easel"
    std::string package;    // "zub-canvas-demos"
    std::string version;    // "0.1.0"
    std::vector<TProgramKey> keys;  // its own keys (F12, which every program has, is added)
    std::string keysNote;   // a sentence after the keys, or empty
    // Whether its drawing surface takes the keyboard pointer (TPaintBox::SetKeyboardPointer):
    // the arrows, Space and Enter on the surface are listed then.
    bool keyboardPointer = false;
};

// Every key of the program: its own, F12, then the keys that work the controls (and the
// drawing surface's keyboard pointer, where it has one) without a mouse.
std::vector<TProgramKey> ProgramKeys(const TProgramFacts& program);

// The command line read. Help and Version end the program with status 0 after their text,
// Wrong with status 2 after its one line; Run goes on with the options.
struct TCommandLine {
    enum TOutcome { Run, Help, Version, Wrong };
    TOutcome outcome = Run;
    TCallOptions options;
    std::vector<std::string> windowSystem;  // the window system's options with their values
    std::string wrong;  // what is wrong ("unknown option --bogus")
};
TCommandLine ReadCommandLine(const std::vector<std::string>& args);

// The texts for a program started as `command` (its file's name, as typed).
std::string UsageLine(const std::string& command);
std::string HelpText(const std::string& command, const TProgramFacts& program);
std::string VersionText(const TProgramFacts& program);
// One line: "zub-easel: unknown option --bogus (zub-easel --help lists the options)".
std::string WrongLine(const std::string& command, const std::string& wrong);

// The command's status and texts, when the command line ends the program before the window
// system starts: true with the status and what goes to standard output and standard error.
bool CommandLineEnds(const std::vector<std::string>& args, const std::string& command,
                     const TProgramFacts& program, int& status, std::string& out, std::string& err);

// The name a program was started by, for its messages: its file's name without the folder.
std::string CommandName(const std::string& argv0);
