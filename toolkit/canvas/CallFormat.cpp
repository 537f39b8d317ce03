// Formatting of recorded calls; nothing here runs on the drawing path.
#include "toolkit/canvas/CallFormat.h"
#include <cstdio>
#include <cstdint>
#include "toolkit/canvas/Font.h"
#include "toolkit/canvas/BrushStyles.h"
#include "toolkit/canvas/PenStyles.h"

namespace {

// Turns the calls recorded in a group into lines of text and joins those lines into an indented
// trace. FormatCallGroup puts a Writer over the group and asks it for the text of one record after
// another; the Writer reads a record's slice of the group's flat argument array, with an index
// that moves forward as arguments are consumed. Records that open a scope deepen the lines after
// them, and End records close the scope and hang its result on the line that opened it. TraceText
// takes the finished lines and needs no group. The run counter supplies the number shown in a
// heading.
const char* const kPenModes[] = {"pmCopy", "pmXor", "pmNot", "pmNop"};
const char* const kFillStyles[] = {"fsSurface", "fsBorder"};
const char* const kAlignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};

// The table is indexed by the enum's value, so its order must be that of the enum. A value outside
// it is written as a number: with kPenModes, 2 gives "pmNot" and 9 gives "9". The sign is tested
// before the cast, which would turn -1 into a huge index.
template <size_t N>
std::string EnumText(const char* const (&names)[N], int32_t v) {
    if (v >= 0 && static_cast<size_t>(v) < N) return names[v];
    return std::to_string(v);
}

// The loop reads unsigned chars so that bytes from 0x80 up, such as those of UTF-8 text, are not
// taken for control characters and pass through unchanged. A quote inside the text is doubled:
// it's becomes 'it''s'.
std::string Quoted(const std::string& s) {
    // Printable runs in quotes, control characters as #n between them: 'one'#13#10'two'.
    std::string out;
    bool open = false;
    for (unsigned char ch : s) {
        if (ch < 0x20 || ch == 0x7F) {
            if (open) out += '\'';
            open = false;
            out += '#' + std::to_string(ch);
            continue;
        }
        if (!open) out += '\'';
        open = true;
        if (ch == '\'') out += '\'';
        out += static_cast<char>(ch);
    }
    if (open) out += '\'';
    // Nothing was appended, so the text was empty; it still needs a pair of quotes to show as an
    // argument.
    if (out.empty()) out = "''";
    return out;
}

std::string FontStylesText(int32_t v) {
    unsigned rest;
    return "[" + FlagNames(static_cast<unsigned>(v), kFontStyleNames, ", ", rest) + "]";
}

// Bits without a name are kept as one decimal number at the end: 0x25 gives "DT_CENTER or
// DT_SINGLELINE or 4". DT_LEFT is zero and has no bit to find, so it stands for the case where no
// flag is set.
std::string TextFormatText(int32_t v) {
    unsigned rest;
    std::string out = FlagNames(static_cast<unsigned>(v), kTextFormatNames, " or ", rest);
    if (rest) {
        if (!out.empty()) out += " or ";
        out += std::to_string(rest);
    }
    return out.empty() ? "DT_LEFT" : out;
}

class Writer {
public:
    explicit Writer(const TCallGroup& g) : g_(g) {}

    // An index outside the group's strings gives `none`, which the caller picks for its context,
    // while a valid index to an empty string gives "(unnamed)". A bitmap argument can therefore
    // tell nil from a bitmap that has no name.
    std::string Name(int32_t index, const char* none) const {
        if (index < 0 || static_cast<size_t>(index) >= g_.strings.size()) return none;
        const std::string& s = g_.strings[static_cast<size_t>(index)];
        return s.empty() ? "(unnamed)" : s;
    }

    // The argument at i, moving i past it (a point list takes its points along).
    std::string Arg(uint32_t& i) const {
        // The index moves before the switch, so in the list kinds it already stands on the first
        // element. A caller must not add its own increment, and must go on from where this leaves
        // i.
        const TCallArg& a = g_.args[i++];
        switch (a.kind) {
            case TCallArgKind::Int: return std::to_string(a.v[0]);
            case TCallArgKind::Bool: return a.v[0] ? "True" : "False";
            case TCallArgKind::Colour: return ColourText(a.v[0]);
            case TCallArgKind::Point: return Point(a);
            case TCallArgKind::Rect:
                return "Rect(" + std::to_string(a.v[0]) + ", " + std::to_string(a.v[1]) + ", " +
                       std::to_string(a.v[2]) + ", " + std::to_string(a.v[3]) + ")";
            case TCallArgKind::Canvas: return Name(a.v[0], "nil") + ".Canvas";
            case TCallArgKind::Bitmap: return Name(a.v[0], "nil");
            case TCallArgKind::Text:
                return a.v[0] >= 0 && static_cast<size_t>(a.v[0]) < g_.strings.size()
                           ? Quoted(g_.strings[static_cast<size_t>(a.v[0])])
                           : "''";
            case TCallArgKind::PenStyle: {
                const TPenStyleRecord* r = PenStyleRecord(a.v[0]);
                return r ? r->name : std::to_string(a.v[0]);
            }
            case TCallArgKind::PenMode: return EnumText(kPenModes, a.v[0]);
            case TCallArgKind::BrushStyle: {
                const TBrushStyleRecord* r = BrushStyleRecord(a.v[0]);
                return r ? r->name : std::to_string(a.v[0]);
            }
            case TCallArgKind::FillStyle: return EnumText(kFillStyles, a.v[0]);
            case TCallArgKind::FontStyles: return FontStylesText(a.v[0]);
            case TCallArgKind::Charset:
                if (a.v[0] == DEFAULT_CHARSET) return "DEFAULT_CHARSET";
                if (a.v[0] == SYMBOL_CHARSET) return "SYMBOL_CHARSET";
                return std::to_string(a.v[0]);
            case TCallArgKind::TextFormat: return TextFormatText(a.v[0]);
            case TCallArgKind::Points: {
                std::string out = "[";
                // The count comes from the record, so the loop also stops at the end of the
                // argument array. A list of two points reads three entries in all: the count, then
                // one for each point.
                for (int32_t k = 0; k < a.v[0] && i < g_.args.size(); ++k) {
                    if (k) out += ", ";
                    out += Point(g_.args[i++]);
                }
                return out + "]";
            }
            case TCallArgKind::Rects: {
                std::string out;
                for (int32_t k = 0; k < a.v[0] && i < g_.args.size(); ++k) {
                    if (k) out += ", ";
                    // Arg moves i past the rectangle itself, so the loop does not. The rectangles
                    // get no brackets because the paint line writes them straight after the word
                    // "less".
                    out += Arg(i);
                }
                return out;
            }
            case TCallArgKind::Alignment: return EnumText(kAlignments, a.v[0]);
            case TCallArgKind::Size: {
                std::string out = "(";
                out += std::to_string(a.v[0]);
                out += ", ";
                out += std::to_string(a.v[1]);
                out += ")";
                return out;
            }
            case TCallArgKind::Word:
                return a.v[0] >= 0 && static_cast<size_t>(a.v[0]) < g_.strings.size() ? g_.strings[static_cast<size_t>(a.v[0])]
                                                                                       : "?";
            case TCallArgKind::Picture: {
                if (a.v[0] < 0 || static_cast<size_t>(a.v[0]) >= g_.pictures.size()) return "{no pixels}";
                const TCallPicture& p = g_.pictures[static_cast<size_t>(a.v[0])];
                std::string out = "{";
                out += std::to_string(p.width);
                out += " \u00D7 ";
                out += std::to_string(p.height);
                out += " pixels}";
                return out;
            }
            // The marker has no text of its own. Args stops in front of it and Returned steps over
            // it.
            case TCallArgKind::Result: return "";
        }
        return "?";
    }

    // Where the arguments of [from, to) end and the result begins (to when there is none).
    uint32_t ResultAt(uint32_t from, uint32_t to) const {
        for (uint32_t i = from; i < to; ++i)
            if (g_.args[i].kind == TCallArgKind::Result) return i;
        return to;
    }

    // The arguments [from, to) of a record, comma-separated; a result is left for Returned.
    std::string Args(uint32_t from, uint32_t to) const {
        // Cutting the range at the marker first keeps the result out of the parentheses. The loop
        // below has no increment of its own because Arg may consume several entries at once.
        to = ResultAt(from, to);
        std::string out;
        for (uint32_t i = from; i < to;) {
            if (!out.empty()) out += ", ";
            out += Arg(i);
        }
        return out;
    }

    // " = value" for a record that has a result, else nothing.
    std::string Returned(uint32_t from, uint32_t to) const {
        uint32_t i = ResultAt(from, to);
        if (i >= to) return {};
        // Steps over the marker to the first result value. One size of 12 by 13 then gives " =
        // (12, 13)", and further values follow after commas.
        ++i;
        std::string out;
        while (i < to) {
            out += out.empty() ? " = " : ", ";
            out += Arg(i);
        }
        return out;
    }

    // The record's arguments are the half-open range [from, to) of the group's array. What
    // r.canvas names depends on the kind: the owner of a canvas for calls and properties, the
    // bitmap itself for the bitmap kinds. Routines and procedures get no owner in front, since
    // their canvas is among the arguments.
    std::string Line(const TCallRecord& r) const {
        const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
        const std::string name = r.name;
        switch (r.kind) {
            case TCallKind::Call: {
                const std::string head = Name(r.canvas, "(unnamed)") + ".Canvas." + name;
                // A read of a pixel is an index, not a call.
                if (name == "Pixels") return head + "[" + Args(from, to) + "]" + Returned(from, to);
                return head + "(" + Args(from, to) + ")" + Returned(from, to);
            }
            case TCallKind::Property:
            case TCallKind::BitmapProperty: {
                std::string head = Name(r.canvas, "(unnamed)") + (r.kind == TCallKind::Property ? ".Canvas." : ".") + name;
                if (r.argCount == 0) return head;
                // The arguments before the value are indexes: Pixels[10, 20] := clRed.
                const uint32_t last = LastArg(from, to);
                if (last > from) {
                    head += '[';
                    head += Args(from, last);
                    head += ']';
                }
                uint32_t i = last;
                return head + " := " + Arg(i);
            }
            case TCallKind::Bitmap:
                if (name == "Create") return Name(r.canvas, "(unnamed)") + " := TBitmap.Create";
                return Name(r.canvas, "(unnamed)") + "." + name + "(" + Args(from, to) + ")" + Returned(from, to);
            case TCallKind::Clipboard: {
                std::string out = "Clipboard.";
                out += name;
                return out + "(" + Args(from, to) + ")";
            }
            case TCallKind::Routine:
            case TCallKind::Procedure: return name + "(" + Args(from, to) + ")";
            case TCallKind::Handler: return name;
            case TCallKind::Paint: {
                // The clip, then the parts of it the paint leaves alone.
                uint32_t i = from;
                std::string out = name;
                if (i < to) out += ", clip " + Arg(i);
                // Arg has moved i on to the list of kept rectangles. Its count is checked first so
                // that an empty list does not leave a bare " less " at the end of the line.
                if (i < to && g_.args[i].kind == TCallArgKind::Rects && g_.args[i].v[0] > 0) out += " less " + Arg(i);
                return out;
            }
            // The text is a suffix, empty when the scope returned nothing; FormatCallGroup appends
            // it to the line that opened the scope.
            case TCallKind::End: return Returned(from, to);
        }
        return {};
    }

private:
    static std::string Point(const TCallArg& a) {
        return "Point(" + std::to_string(a.v[0]) + ", " + std::to_string(a.v[1]) + ")";
    }
    // Where the last argument of [from, to) starts (a point list spans several entries).
    uint32_t LastArg(uint32_t from, uint32_t to) const {
        uint32_t last = from;
        for (uint32_t i = from; i < to;) {
            last = i;
            const TCallArg& a = g_.args[i++];
            // Jumps over the points of a list so that none of them is taken for an argument. With
            // a list of three points at entry 1, i becomes 2 and then 5, and `last` stays at 1.
            if (a.kind == TCallArgKind::Points) i += static_cast<uint32_t>(a.v[0]);
        }
        return last;
    }

    const TCallGroup& g_;
};

}  // namespace

// Searches the names from the top and falls back to hex. Desktop colours are the negative values,
// which is why the sign decides whether the resolved value is added. CallProgram.cpp relies on the
// shape of this text: a name starts with 'c' and ends at the first space, and a hex value starts
// with '$'.
std::string ColourText(TColor colour) {
    static const std::pair<TColor, const char*> names[] = {
        {clBlack, "clBlack"},         {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},         {clOlive, "clOlive"},
        {clNavy, "clNavy"},           {clPurple, "clPurple"},
        {clTeal, "clTeal"},           {clGray, "clGray"},
        {clSilver, "clSilver"},       {clRed, "clRed"},
        {clLime, "clLime"},           {clYellow, "clYellow"},
        {clBlue, "clBlue"},           {clFuchsia, "clFuchsia"},
        {clAqua, "clAqua"},           {clWhite, "clWhite"},
        {clBtnFace, "clBtnFace"},     {clWindow, "clWindow"},
        {clWindowText, "clWindowText"}, {clBtnText, "clBtnText"},
        {clBtnShadow, "clBtnShadow"}, {clBtnHighlight, "clBtnHighlight"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
        {clGrayText, "clGrayText"},   {cl3DDkShadow, "cl3DDkShadow"},
        {cl3DLight, "cl3DLight"}};
    char hex[16];
    for (const auto& [value, name] : names) {
        if (value != colour) continue;
        if (colour >= 0) return name;
        // A desktop colour: its value on this desktop beside it.
        std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(ColorToRGB(colour)));
        return std::string(name) + " {" + hex + "}";
    }
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(colour));
    return hex;
}

std::string CallHeading(const char* handler, int runs) {
    std::string h = handler ? handler : "";
    if (runs > 1) h += " (\u00D7" + std::to_string(runs) + ")";
    return h;
}

std::vector<TCallLine> FormatCallGroup(const TCallGroup& group, int runs) {
    const Writer w(group);
    std::vector<TCallLine> lines;
    // Room for a line for each record, the heading and the note on dropped calls.
    lines.reserve(group.records.size() + 2);
    lines.push_back({0, true, false, CallHeading(group.handler, runs)});
    size_t first = 0, last = group.records.size();
    // A paint the platform ran on its own is the group: its line is the heading.
    if (last >= 2 && group.records[0].kind == TCallKind::Paint && group.records[last - 1].kind == TCallKind::End) {
        // Looks for the End that matches the opening paint. The records Paint, End, Paint, End
        // begin with a Paint and finish with an End too, but the match is at 1 and not at 3, so
        // there the heading stays the handler's name.
        int open = 0;
        size_t end = 0;
        for (size_t k = 0; k < last; ++k) {
            const TCallKind kind = group.records[k].kind;
            if (kind == TCallKind::Routine || kind == TCallKind::Handler || kind == TCallKind::Paint) ++open;
            else if (kind == TCallKind::End && --open == 0) {
                end = k;
                break;
            }
        }
        if (end == last - 1) {
            // The temporary string lives until the statement ends, so the pointer handed to
            // CallHeading stays valid for the call. The paint's own record and its End are then
            // left out of the loop, which keeps the calls inside it at depth 1.
            lines[0].text = CallHeading(w.Line(group.records[0]).c_str(), runs);
            first = 1;
            --last;
        }
    }
    int depth = 1;
    // The line of each open scope, innermost last: a routine's result goes on it.
    std::vector<size_t> scopes;
    for (size_t k = first; k < last; ++k) {
        const TCallRecord& r = group.records[k];
        if (r.kind == TCallKind::End) {
            // An End without an open scope changes nothing: the depth stays at 1 or more, since 0
            // belongs to the heading.
            if (depth > 1) --depth;
            if (!scopes.empty()) {
                // Scopes are kept as indexes into `lines`, which stay right if the vector moves
                // its storage as it grows.
                lines[scopes.back()].text += w.Line(r);
                scopes.pop_back();
            }
            continue;
        }
        const bool scope = r.kind == TCallKind::Routine || r.kind == TCallKind::Handler || r.kind == TCallKind::Paint;
        lines.push_back({depth, scope, r.kind == TCallKind::Routine, w.Line(r)});
        if (scope) {
            ++depth;
            scopes.push_back(lines.size() - 1);
        }
    }
    if (group.dropped)
        lines.push_back({1, false, false, "\u2026 " + std::to_string(group.dropped) + " more calls not recorded"});
    return lines;
}

// Keeps a stack of the scopes around the current line, with counts of lines shown and hidden. With
// a limit of 2, a routine that made five calls prints two of them and then "… 3 more", indented
// like the calls it stands for. The heading at depth 0 is not put on the stack, so the handler's
// own calls are not limited.
std::string TraceText(const std::vector<TCallLine>& lines, size_t shownPerScope) {
    struct Open {
        int depth;
        size_t shown = 0, hidden = 0;
    };
    std::vector<Open> open;
    std::string out;
    auto close = [&](int depth) {
        // A line at some depth ends the scopes at that depth and deeper. Their summaries have to
        // be written now, before the line itself.
        while (!open.empty() && open.back().depth >= depth) {
            if (open.back().hidden) {
                out.append(static_cast<size_t>(2 * (open.back().depth + 1)), ' ');
                out += "\u2026 " + std::to_string(open.back().hidden) + " more\n";
            }
            open.pop_back();
        }
    };
    for (const TCallLine& l : lines) {
        close(l.depth);
        bool hidden = false;
        for (Open& o : open) {
            if (o.shown >= shownPerScope) {
                // The search runs from the outermost scope inwards and stops at the first full
                // one, so a hidden line is counted once, in the summary that covers it.
                ++o.hidden;
                hidden = true;
                break;
            }
        }
        if (!hidden) {
            // A line that is printed counts in all the scopes around it, so the calls of a nested
            // routine use up the outer routine's limit as well.
            for (Open& o : open) ++o.shown;
            out.append(static_cast<size_t>(2 * l.depth), ' ');
            out += l.text;
            out += '\n';
        }
        // A scope past the limit of an outer one is hidden whole with it.
        if (l.scope && l.depth >= 1 && !hidden) open.push_back({l.depth});
        else if (l.scope && l.depth >= 1) open.push_back({l.depth, shownPerScope, 0});
    }
    // Writes the summaries of scopes still open after the last line.
    close(0);
    return out;
}

int TCallRunCounter::Next(const char* handler) {
    const std::string name = handler ? handler : "";
    // The test of runs_ matters for an empty name, which would otherwise match the empty last_ of
    // a new or reset counter.
    if (runs_ > 0 && name == last_) return ++runs_;
    last_ = name;
    return runs_ = 1;
}

int TCallRunCounter::Next(const TCallGroup& group) {
    const std::string name = group.handler ? group.handler : "";
    // Statements of canvases are not runs of a handler: each stands alone.
    const bool inARow = runs_ > 0 && name == last_ && group.serial == serial_ + 1 && group.handler != kCallStateHeading;
    // Stored before either return, so the next group is compared with this one. Serials 7 and 8 of
    // the same handler count 1 and 2; if 10 comes next, the count starts again at 1.
    serial_ = group.serial;
    if (inARow) return ++runs_;
    last_ = name;
    return runs_ = 1;
}

// The order here is the order in which FlagNames writes the names. The extern declarations in the
// header give these const tables external linkage, which CallProgram.cpp needs to use them.
const TFlagName kFontStyleNames[4] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};
const TFlagName kTextFormatNames[6] = {{0x0001, "DT_CENTER"}, {0x0002, "DT_RIGHT"},    {0x0020, "DT_SINGLELINE"},
                                       {0x0100, "DT_NOCLIP"}, {0x0400, "DT_CALCRECT"}, {0x0800, "DT_NOPREFIX"}};
