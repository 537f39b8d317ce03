#include "platform/calls/CallOptions.h"

bool ParseCallOptions(const std::vector<std::string>& args, TCallOptions& options, std::string& unknown) {
    for (const std::string& a : args) {
        if (a == "--calls") {
            options.window = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (!a.empty() && a[0] == '-') {
            unknown = a;
            return false;
        }
    }
    return true;
}

std::string CallOptionsUsage(const std::string& program, const std::string& unknown) {
    return program + ": unknown option " + unknown + "\nusage: " + program + " [--calls] [--trace]\n";
}
