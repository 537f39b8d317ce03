// The manual pages the build writes from the command line's tables (desktop/manual_sections):
// their options, keys and exit statuses in roff as man renders them: every dash of an option
// escaped, each description one sentence with one full stop, and the window system's options
// one list ending in a full stop.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(ManualPages, OptionsKeysAndStatusesAreWellFormedRoff) {
    const std::filesystem::path folder = MANUAL_PAGES_DIR;
    int pages = 0;
    for (const char* command : {"zub-easel", "zub-trio", "zub-tinker", "zub-elastic"}) {
        const std::filesystem::path page = folder / (std::string(command) + ".1");
        if (!std::filesystem::exists(page)) continue;
        ++pages;
        SCOPED_TRACE(page.string());
        const std::vector<std::string> lines = Lines(page);
        std::string section;
        int descriptions = 0, listed = 0;
        bool inList = false, listEnded = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.rfind(".SH", 0) == 0) section = line;
            if (line.rfind(".\\\"", 0) == 0) continue;  // a comment
            const bool generated =
                section == ".SH OPTIONS" || section == ".SH KEYS" || section == ".SH \"EXIT STATUS\"";
            if (!generated) continue;
            // Dashes in the generated sections are roff's minus signs, never hyphens.
            EXPECT_FALSE(std::regex_search(line, std::regex(R"((^|[^\\])-)"))) << "an unescaped dash: " << line;
            EXPECT_FALSE(EndsWith(line, "..")) << "a doubled full stop: " << line;
            // .TP, the tag, then the description: one sentence.
            if (line == ".TP" && i + 2 < lines.size() && lines[i + 2][0] != '.') {
                ++descriptions;
                EXPECT_TRUE(EndsWith(lines[i + 2], ".")) << "a description without its full stop: " << lines[i + 2];
            }
            // The window system's options: ".BR \-name ," each, the last with a full stop.
            if (line.rfind(".BR \\-", 0) == 0 && section == ".SH OPTIONS") {
                inList = true;
                ++listed;
                EXPECT_FALSE(listEnded) << "the list goes on after its full stop: " << line;
                if (EndsWith(line, " .")) {
                    listEnded = true;
                } else {
                    EXPECT_TRUE(EndsWith(line, " ,")) << line;
                }
            } else if (inList) {
                inList = false;
            }
        }
        EXPECT_GE(descriptions, 8) << "options, keys and statuses";
        EXPECT_GE(listed, 10);
        EXPECT_TRUE(listEnded) << "the window system's options end with a full stop";
    }
    if (pages == 0) GTEST_SKIP() << "no manual pages in " << folder << ": not built in this build";
}
