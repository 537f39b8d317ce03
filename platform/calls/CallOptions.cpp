/*
 * Turns the argument list into a decision: go on with the options read, or end with a text and a
 * status. CommandLineEnds is the outermost step: it has ReadCommandLine sort the arguments, then
 * picks the text that fits the outcome. The parser looks names up in two constant tables, the
 * program's own options first and the window system's second. The usage and help texts are built
 * from the same tables, so what is accepted and what is listed agree. Texts and status go back to
 * the caller; nothing is printed here.
 */
#include "platform/calls/CallOptions.h"
#include <algorithm>
#include <iterator>
#include "platform/forms/ExitStatus.h"

// Built on the first call and kept until the program ends, so the record pointers that FindOption
// hands out stay valid. A Sets record fills flag or value with the TCallOptions member to write;
// Help and Version leave both null, as the parser returns before using them.
const std::vector<TOptionRecord>& CommandLineOptions() {
    static const std::vector<TOptionRecord> options = {
        {"--calls", nullptr, nullptr, "open the \"Canvas calls\" window at start (F12 opens and closes it)",
         TOptionRecord::Sets, &TCallOptions::window},
        {"--trace", nullptr, nullptr, "write each canvas call to standard output as it happens",
         TOptionRecord::Sets, &TCallOptions::trace},
        {"--calls-program", nullptr, "FILE",
         "when the program ends, write every canvas call it made to FILE as a C++ program that draws the "
         "same canvases (scripts/calls-program FILE builds and runs it)",
         TOptionRecord::Sets, nullptr, &TCallOptions::programFile},
        {"--help", "-h", nullptr, "print the help (the options, the keys and the exit statuses) and end",
         TOptionRecord::Help},
        {"--version", nullptr, nullptr, "print the program's name and version and end", TOptionRecord::Version},
    };
    return options;
}

// takesValue decides whether ReadCommandLine also consumes the next argument. With false for
// "platform", the name typed after it would be read as an argument of its own and refused.
const std::vector<TWindowSystemOption>& WindowSystemOptions() {
    static const std::vector<TWindowSystemOption> options = {
        {"display", true},       {"platform", true},  {"platformpluginpath", true},
        {"platformtheme", true}, {"plugin", true},    {"qwindowgeometry", true},
        {"geometry", true},      {"qwindowtitle", true}, {"title", true},
        {"qwindowicon", true},   {"icon", true},      {"name", true},
        {"session", true},       {"style", true},     {"stylesheet", true},
        {"visual", true},        {"reverse", false},  {"widgetcount", false},
        {"nograb", false},       {"dograb", false},   {"sync", false},
        {"qmljsdebugger", false},
    };
    return options;
}

std::vector<TProgramKey> ProgramKeys(const TProgramFacts& program) {
    std::vector<TProgramKey> keys = program.keys;
    keys.push_back({"F12", "open or close the \"Canvas calls\" window"});
    // The controls' own keys (platform/forms: RadioGroup, ColorGrid, the font name, the swatch).
    const TProgramKey controls[] = {
        {"Tab, Shift+Tab", "move to the next or the previous control"},
        {"Arrows, Home, End",
         "in a radio group: select the item before or after, the first or the last; in a colour grid: move the "
         "focus cell"},
        {"Space, Shift+Space, Menu",
         "in a colour grid: click the focus cell with the left button (Space) or the right one"},
        {"Enter, Space", "on the font name: open the font dialog; on a colour swatch: take the next colour"},
    };
    keys.insert(keys.end(), std::begin(controls), std::end(controls));
    if (program.keyboardPointer) {
        // The drawing surface's keyboard pointer (TPaintBox::KeyPressed).
        const TProgramKey surface[] = {
            {"Arrows", "on the drawing surface: move the keyboard pointer 1 pixel, with Shift 10, with Ctrl 50"},
            {"Space", "on the drawing surface: press the left button at the pointer; the next Space lets it go"},
            {"Enter", "on the drawing surface: a left click at the pointer"},
            {"Shift+Space, Menu", "on the drawing surface: a right click at the pointer"},
        };
        keys.insert(keys.end(), std::begin(surface), std::end(surface));
    }
    return keys;
}

namespace {
// Names are compared whole, dashes included, so "-calls" is not found. The alias is tested for
// null first because comparing a std::string with a null pointer is undefined.
const TOptionRecord* FindOption(const std::string& name) {
    for (const TOptionRecord& o : CommandLineOptions())
        if (name == o.name || (o.alias && name == o.alias)) return &o;
    return nullptr;
}

const TWindowSystemOption* FindWindowSystemOption(const std::string& name) {
    for (const TWindowSystemOption& o : WindowSystemOptions())
        if (name == o.name) return &o;
    return nullptr;
}

// "--name=value" or "-name=value" split at its first "=".
void SplitValue(const std::string& arg, std::string& name, std::string& value, bool& hasValue) {
    // A value may itself hold "=": "--calls-program=a=b" gives "a=b". "--trace=" counts as having
    // a value, an empty one, so the parser refuses it.
    const auto eq = arg.find('=');
    hasValue = eq != std::string::npos;
    name = hasValue ? arg.substr(0, eq) : arg;
    value = hasValue ? arg.substr(eq + 1) : std::string();
}
}  // namespace

// Reads from left to right and stops at the first argument that settles the outcome: "--help
// --bogus" is Help, "--bogus --help" is Wrong.
TCommandLine ReadCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    auto wrong = [&](const std::string& what) {
        line.outcome = TCommandLine::Wrong;
        line.wrong = what;
        return line;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" every argument is refused, a second "--" included, because optionsEnded is
        // tested first.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") return wrong("unexpected argument " + arg);
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name, value;
        bool hasValue = false;
        SplitValue(arg, name, value, hasValue);
        if (const TOptionRecord* o = FindOption(name)) {
            if (o->argument && !hasValue) {
                if (i + 1 >= args.size()) return wrong("option " + name + " needs a value (" + o->argument + ")");
                // The next argument is the value whatever it looks like: "--calls-program --trace"
                // names a file "--trace". Advancing i keeps the loop from reading it again as an
                // option.
                value = args[++i];
            } else if (!o->argument && hasValue) {
                return wrong("option " + name + " takes no value");
            }
            switch (o->action) {
                case TOptionRecord::Help: line.outcome = TCommandLine::Help; return line;
                case TOptionRecord::Version: line.outcome = TCommandLine::Version; return line;
                case TOptionRecord::Sets:
                    if (o->flag) line.options.*(o->flag) = true;
                    if (o->value) line.options.*(o->value) = value;
                    break;
            }
            continue;
        }
        // The window system's options, with one dash or two.
        const std::string bare = name.substr(name.rfind("--", 0) == 0 ? 2 : 1);
        // "-platform" and "--platform" both arrive here as "platform". The program's own table was
        // searched before, so a name in it would hide a window system option spelt the same.
        if (const TWindowSystemOption* w = FindWindowSystemOption(bare)) {
            // Handed on as typed: "-platform=x" adds one entry, "-platform x" adds two.
            line.windowSystem.push_back(arg);
            // qmljsdebugger is the exception among the options without a value: it does not
            // consume the next argument, but a value after "=" is let through.
            if (w->takesValue && !hasValue) {
                if (i + 1 >= args.size()) return wrong("option " + name + " needs a value");
                line.windowSystem.push_back(args[++i]);
            } else if (!w->takesValue && hasValue && bare != "qmljsdebugger") {
                return wrong("option " + name + " takes no value");
            }
            continue;
        }
        return wrong("unknown option " + name);
    }
    return line;
}

std::string UsageLine(const std::string& command) {
    std::string usage = "usage: " + command;
    for (const TOptionRecord& o : CommandLineOptions()) {
        // Options that only print a text and end are left out: "usage: NAME [--calls] [--trace]
        // [--calls-program FILE]".
        if (o.action != TOptionRecord::Sets) continue;
        usage += std::string(" [") + o.name + (o.argument ? std::string(" ") + o.argument : "") + "]";
    }
    return usage + "\n";
}

namespace {
constexpr size_t kHelpWidth = 79;

// `text` broken at spaces into lines of at most kHelpWidth columns, the first starting after
// `first` columns already used, every line after it indented by `indent`.
std::string Wrapped(const std::string& text, size_t first, size_t indent) {
    // column > first stands for "this line already has a word", which decides whether a space is
    // due. After a break column restarts at indent, so the test relies on first and indent being
    // equal, as they are in each call here.
    std::string out;
    size_t column = first, at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the space before the word: at column 75 a word of 3 still fits (79), one of 4
        // moves down (80). A word longer than a line is not cut.
        if (column > first && column + 1 + word.size() > kHelpWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        at = end + 1;
    }
    return out + "\n";
}

// "  -h, --help   text" with the texts in one column, wrapped under themselves.
std::string Columns(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Two spaces before the left part and three after the longest make width + 5. With
    // "--calls-program FILE" (20 characters) the texts start after 25 columns, and "-h, --help"
    // (10) gets 13 spaces behind it.
    size_t width = 0;
    for (const auto& [left, right] : rows) width = std::max(width, left.size());
    std::string text;
    for (const auto& [left, right] : rows)
        text += "  " + left + std::string(width - left.size() + 3, ' ') + Wrapped(right, width + 5, width + 5);
    return text;
}
}  // namespace

// Each section goes through Columns by itself, so its text column depends only on its own longest
// entry.
std::string HelpText(const std::string& command, const TProgramFacts& program) {
    std::vector<std::pair<std::string, std::string>> options;
    for (const TOptionRecord& o : CommandLineOptions()) {
        std::string left = o.alias ? std::string(o.alias) + ", " + o.name : std::string(o.name);
        if (o.argument) left += std::string(" ") + o.argument;
        options.emplace_back(left, o.description);
    }
    std::string windowSystem;
    for (const TWindowSystemOption& w : WindowSystemOptions()) {
        if (!windowSystem.empty()) windowSystem += ", ";
        windowSystem.append("-").append(w.name);
    }
    std::vector<std::pair<std::string, std::string>> keys;
    for (const TProgramKey& k : ProgramKeys(program)) keys.emplace_back(k.keys, k.does);
    std::vector<std::pair<std::string, std::string>> statuses;
    for (const TExitStatus& s : ExitStatuses()) statuses.emplace_back(std::to_string(s.status), s.meaning);

    std::string text = UsageLine(command);
    text += Wrapped(program.name + ", one of the programs of the ZUB Talk canvas demo suite (" + program.package +
                        " " + program.version + ").", 0, 0);
    text += "\nOptions:\n" + Columns(options);
    text += Wrapped("The window system's own options are taken as well, each with its value where it takes one: " +
                        windowSystem + ".", 0, 0);
    text += "\nKeys:\n" + Columns(keys);
    if (!program.keysNote.empty()) text += Wrapped(program.keysNote, 0, 0);
    text += "\nExit status:\n" + Columns(statuses);
    return text;
}

std::string VersionText(const TProgramFacts& program) {
    return program.name + " (" + program.package + ") " + program.version + "\n";
}

std::string WrongLine(const std::string& command, const std::string& wrong) {
    return command + ": " + wrong + " (" + command + " --help lists the options)\n";
}

// Writes only what belongs to the outcome: out for Help and Version, err for Wrong, and status for
// all three. When it returns false, none of them has been touched.
bool CommandLineEnds(const std::vector<std::string>& args, const std::string& command,
                     const TProgramFacts& program, int& status, std::string& out, std::string& err) {
    const TCommandLine line = ReadCommandLine(args);
    switch (line.outcome) {
        case TCommandLine::Run: return false;
        case TCommandLine::Help: out = HelpText(command, program); status = kExitDone; return true;
        case TCommandLine::Version: out = VersionText(program); status = kExitDone; return true;
        case TCommandLine::Wrong: err = WrongLine(command, line.wrong); status = kExitUsage; return true;
    }
    return false;
}

// Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is kept.
// "/usr/bin/zub-easel" gives "zub-easel".
std::string CommandName(const std::string& argv0) { return argv0.substr(argv0.find_last_of('/') + 1); }
