// Writes a program's manual page from its configured template, with the sections that come from
// the command line's tables put in at their marks: the synopsis, and the options, keys and exit
// statuses. So the page lists what --help lists, from the same records.
//   manual_sections NAME COMMAND TEMPLATE OUTPUT    (NAME: Easel, Trio, Tinker or Elastic)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include "easel/EaselKeys.h"
#include "platform/calls/CallOptions.h"
#include "platform/forms/ExitStatus.h"

namespace {
const std::string kSynopsisMark = ".\\\" the synopsis, from the option table";
const std::string kSectionsMark = ".\\\" the options, keys and exit statuses, from their tables";

// Text for roff: backslashes and dashes escaped.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

// The first letter in upper case and a full stop at the end: a sentence of the page.
std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return Roff(text);
}

std::string Synopsis(const std::string& command) {
    std::string s = ".B " + Roff(command) + "\n";
    for (const TOptionRecord& o : CommandLineOptions()) {
        if (o.action != TOptionRecord::Sets) continue;
        s += o.argument ? "[\\fB" + Roff(o.name) + "\\fR \\fI" + Roff(o.argument) + "\\fR]\n" : ".RB [ " + Roff(o.name) + " ]\n";
    }
    s += ".br\n.B " + Roff(command) + "\n.BR \\-\\-help \" | \" \\-\\-version\n";
    return s;
}

std::string Sections(const TProgramFacts& program) {
    std::ostringstream s;
    s << ".SH OPTIONS\n";
    for (const TOptionRecord& o : CommandLineOptions()) {
        // The item's tag is one line: the option, its other spelling, the name of its value.
        s << ".TP\n";
        if (o.alias) s << "\\fB" << Roff(o.alias) << "\\fR, ";
        s << "\\fB" << Roff(o.name) << "\\fR";
        if (o.argument) s << " \\fI" << Roff(o.argument) << "\\fR";
        s << "\n" << Sentence(o.description) << "\n";
    }
    s << ".PP\nThe window system's own options are taken as well, each with its value where it takes one:\n";
    const auto& windowSystem = WindowSystemOptions();
    for (size_t i = 0; i < windowSystem.size(); ++i)
        s << ".BR \\-" << Roff(windowSystem[i].name) << (i + 1 < windowSystem.size() ? " ,\n" : " .\n");
    s << "Anything else on the command line (an unknown option, a file name) is refused with one line on\n"
         "standard error and exit status "
      << kExitUsage << ", before any window opens.\n";
    s << ".SH KEYS\n";
    // The keys' column wide enough for "Ctrl+C" and a space; later items keep that indent.
    bool first = true;
    for (const TProgramKey& k : ProgramKeys(program)) {
        s << (first ? ".TP 9\n" : ".TP\n") << ".B " << Roff(k.keys) << "\n" << Sentence(k.does) << "\n";
        first = false;
    }
    if (!program.keysNote.empty()) s << ".PP\n" << Roff(program.keysNote) << "\n";
    s << ".SH \"EXIT STATUS\"\n";
    for (const TExitStatus& e : ExitStatuses()) s << ".TP\n.B " << e.status << "\n" << Sentence(e.meaning) << "\n";
    return s.str();
}

// The program's keys, as its main.cpp gives them to the platform: Easel has its own; the
// drawing surfaces of Easel and Elastic take the keyboard pointer.
TProgramFacts Facts(const std::string& name) {
    TProgramFacts facts{name, "", "", {}, "", name == "Easel" || name == "Elastic"};
    if (name == "Easel") {
        facts.keys = EaselKeys();
        facts.keysNote = EaselKeysNote();
    }
    return facts;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: manual_sections NAME COMMAND TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::string name = argv[1], command = argv[2];
    std::ifstream in(argv[3]);
    std::ostringstream page;
    std::string line;
    int marks = 0;
    while (std::getline(in, line)) {
        if (line == kSynopsisMark) {
            page << Synopsis(command);
            ++marks;
        } else if (line == kSectionsMark) {
            page << Sections(Facts(name));
            ++marks;
        } else {
            page << line << "\n";
        }
    }
    if (!in.eof() || marks != 2) {
        std::cerr << "manual_sections: " << argv[3] << " is not a page template with both marks\n";
        return 1;
    }
    std::ofstream out(argv[4]);
    out << page.str();
    return out.good() ? 0 : 1;
}
