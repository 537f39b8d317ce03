// The programs' own command-line options: --calls opens the "Canvas calls" window at start,
// --trace writes the same calls to standard output.
#pragma once
#include <string>
#include <vector>

struct TCallOptions {
    bool window = false;
    bool trace = false;
};

// Reads the arguments after the program's name (those the window system left). At the first
// unknown option returns false with the option in `unknown`; arguments that are not options
// are left alone.
bool ParseCallOptions(const std::vector<std::string>& args, TCallOptions& options, std::string& unknown);

// Before the window system starts (it may end the program when there is no display): an
// option written with two dashes that is neither the program's nor the window system's. Returns
// false with it in `unknown`; single-dash options are left to ParseCallOptions.
bool CheckLongOptions(const std::vector<std::string>& args, std::string& unknown);

// Whether the arguments ask for the options to be described (--help or -h).
bool AsksForHelp(const std::vector<std::string>& args);

// What --help prints to standard output: the usage line and what each option does.
std::string CallOptionsHelp(const std::string& program);

// What an unknown option prints to standard error: the option and the usage line.
std::string CallOptionsUsage(const std::string& program, const std::string& unknown);
