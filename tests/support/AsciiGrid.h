// Small pixel fixtures as text: each character of a grid stands for one colour.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include "toolkit/canvas/Surface.h"
#include "toolkit/canvas/Types.h"

// Renders the rectangle r of a surface as rows of characters: colours found in `legend`
// print as their character, any other colour as '?'.
inline std::string AsciiGrid(const TSurface& s, const TRect& r, const std::map<char, TColor>& legend) {
    std::ostringstream out;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            char ch = '?';
            if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height()) {
                const TColor c = ColorOf(s.ScanLine(y)[x]);
                for (const auto& [k, v] : legend)
                    if ((ColorToRGB(v) & 0xFFFFFF) == c) { ch = k; break; }
            }
            out << ch;
        }
        out << '\n';
    }
    return out.str();
}

// Joins grid rows written one per string literal, for readable expectations.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) { s += r; s += '\n'; }
    return s;
}
