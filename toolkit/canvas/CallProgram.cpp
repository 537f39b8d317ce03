// The C++ text of a session's recorded calls; nothing here runs on the drawing path.
#include "toolkit/canvas/CallProgram.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/Font.h"

namespace {

// Statements a function of the program holds at most, so that a long session compiles in
// pieces a compiler takes quickly.
constexpr size_t kStatementsPerPart = 2000;

// These tables are indexed by the enum's value and hold identifiers that the written program must
// be able to compile. The pen and brush styles are listed here apart from the style records, whose
// compile-time checks do not reach this table; a style without an entry comes out as a cast of its
// number.
const char* const kPenStyles[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
const char* const kPenModes[] = {"pmCopy", "pmXor", "pmNot", "pmNop"};
const char* const kBrushStyles[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                    "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const char* const kFillStyles[] = {"fsSurface", "fsBorder"};
// The trace writes alignments in the canvas notation (taCenter), the program with the toolkit's
// constants, so the two tables differ in text but must agree in order.
const char* const kAlignments[] = {"ZubAlignLeft", "ZubAlignRight", "ZubAlignCentre"};

// A value outside the table still has to give code that compiles, so it becomes a cast: 9 as a
// TPenStyle gives static_cast<TPenStyle>(9).
template <size_t N>
std::string EnumCode(const char* const (&names)[N], const char* type, int32_t v) {
    if (v >= 0 && static_cast<size_t>(v) < N) return names[v];
    return std::string("static_cast<") + type + ">(" + std::to_string(v) + ")";
}

std::string Hex(uint32_t v) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", v);
    return hex;
}

// A C++ string literal of the bytes of s: octal escapes for anything not plain ASCII text.
std::string Literal(const std::string& s) {
    // Octal escapes end after three digits at most, so a digit that follows is not drawn into the
    // escape: a line feed and then 1 gives \0121, which reads back as the same two characters. A
    // hex escape would go on taking digits. The question mark is escaped so that no trigraph can
    // form.
    std::string out = "\"";
    for (unsigned char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20 || ch >= 0x7F || ch == '?') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", ch);
            out += esc;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

std::string ColourCode(TColor c) {
    // The named colours are constants of the canvas under the same names.
    const std::string text = ColourText(c);
    // Takes the name and drops the value written beside a desktop colour: "clBtnFace {$00F0F0F0}"
    // gives clBtnFace. Without a space, find returns npos and substr keeps the whole text. Text
    // that starts with '$' is no name and goes on to the cast.
    if (!text.empty() && text[0] == 'c') return text.substr(0, text.find(' '));
    return "static_cast<TColor>(" + Hex(static_cast<uint32_t>(c)) + ")";
}

// No named style gives a plain zero; otherwise the joined flags are wrapped in a TFontStyles cast,
// as in TFontStyles(fsBold | fsItalic).
std::string FontStylesCode(int32_t v) {
    unsigned rest;
    const std::string out = FlagNames(static_cast<unsigned>(v), kFontStyleNames, " | ", rest);
    return out.empty() ? "0u" : "TFontStyles(" + out + ")";
}

// Bits without a name are added as a number so that the flags keep their full value: 0x25 gives
// DT_CENTER | DT_SINGLELINE | 4u.
std::string TextFormatCode(int32_t v) {
    unsigned rest;
    std::string out = FlagNames(static_cast<unsigned>(v), kTextFormatNames, " | ", rest);
    if (rest) {
        if (!out.empty()) out += " | ";
        out += std::to_string(rest) + "u";
    }
    return out.empty() ? "DT_LEFT" : out;
}

std::string RectCode(const TCallArg& a) {
    return "Rect(" + std::to_string(a.v[0]) + ", " + std::to_string(a.v[1]) + ", " + std::to_string(a.v[2]) + ", " +
           std::to_string(a.v[3]) + ")";
}
std::string PointCode(const TCallArg& a) {
    return "Point(" + std::to_string(a.v[0]) + ", " + std::to_string(a.v[1]) + ")";
}

// The whole program: canvases by name, pictures, and the statements of every group.
class ProgramWriter {
public:
    // The writer keeps a reference to the groups, and later pointers to pictures inside them, so
    // they must outlive it and stay unchanged until Write is done.
    explicit ProgramWriter(const std::vector<TCallGroup>& groups) : groups_(groups) {}

    // The groups are turned into statements before anything is written, because that pass finds
    // the canvases and pictures, which the file has to declare above the code that uses them. Main
    // comes last since it needs the number of parts that Parts counted. The lists are not cleared,
    // so a writer serves for one call of Write.
    void Write(std::ostream& out, const std::string& program) {
        for (const TCallGroup& g : groups_) Group(g);
        Heading(out, program);
        Pictures(out);
        Canvases(out);
        Parts(out);
        Main(out);
    }

private:
    // ---- the parts of the file ----

    void Heading(std::ostream& out, const std::string& program) {
        // The two macros let another source file include the written program under a namespace of
        // its own choice and without main, and call Run itself.
        out << "// The canvas calls " << program << " made, in the order it made them, as a program: it draws\n"
               "// every canvas of the session and saves each as OWNER.bmp in the current folder.\n"
               "// Built and run by: scripts/calls-program THIS_FILE (from the folder to save in).\n"
               "#include <algorithm>\n#include <cstdint>\n#include <cstdio>\n#include <exception>\n#include <initializer_list>\n"
               "#include <iterator>\n#include <memory>\n#include <string>\n#include <utility>\n#include <vector>\n"
               "#include \"toolkit/ZubCommon.h\"\n#include \"toolkit/canvas/Bitmap.h\"\n"
               "#include \"toolkit/canvas/Text.h\"\n\n"
               "#ifndef CALLS_PROGRAM_NAMESPACE\n#define CALLS_PROGRAM_NAMESPACE calls_program\n#endif\n"
               "namespace CALLS_PROGRAM_NAMESPACE {\nnamespace {\n\n";
        // The helper functions the statements call. Their names and parameters must agree with the
        // text made in Group, BitmapCode and BitmapPropertyCode, and their names belong in the
        // list of taken words in CallProgramIdentifier. The raw string ends at the first closing
        // parenthesis followed by a double quote, so the helpers must not contain that pair.
        out << R"(// Every canvas of the session, by its owner's name, in the order they first appear; a
// bitmap made again (TBitmap.Create) replaces the one of that name.
std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>>& AllCanvases() {
    static std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> all;
    return all;
}
TBitmap* CreateCanvas(const char* name) {
    for (auto& [owner, bitmap] : AllCanvases())
        if (owner == name) {
            bitmap = std::make_unique<TBitmap>();
            return bitmap.get();
        }
    AllCanvases().emplace_back(name, std::make_unique<TBitmap>());
    return AllCanvases().back().second.get();
}

// Pixels that came from outside the calls: runs of one pixel value, a count and the value.
void SetPicture(TBitmap& bitmap, const uint32_t* picture, size_t words) {
    const int width = static_cast<int>(picture[0]), height = static_cast<int>(picture[1]);
    TSurface& s = bitmap.Surface();
    s.Resize(0, 0, 0);
    s.Resize(width, height, 0);
    size_t at = 2;
    uint32_t left = 0, pixel = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            while (left == 0 && at + 1 < words) {
                left = picture[at];
                pixel = picture[at + 1];
                at += 2;
            }
            s.ScanLine(y)[x] = pixel;
            if (left) --left;
        }
}

// A control's canvas resized by the platform: the picture kept at the top left, new pixels in
// the control's colour.
void ResizeCanvas(TBitmap& bitmap, int width, int height, TColor fill) {
    bitmap.Surface().Resize(width, height, PixelOf(ColorToRGB(fill)));
}

// The platform's own fill (a control's face, a panel's bevel): the pixels of r within the
// canvas, outside its pen, brush and clip.
void FillSurface(TCanvas& canvas, const TRect& r, TColor colour) {
    TSurface& s = *canvas.Surface();
    const TRect c = IntersectRect(r, s.Bounds());
    const uint32_t px = PixelOf(ColorToRGB(colour));
    for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x) s.ScanLine(y)[x] = px;
}

// A paint the platform runs: the canvas clipped to `clip`, and the parts of the clip the
// paint must leave alone put back afterwards.
struct PaintRun {
    TBitmap* bitmap;
    int width, height;
    std::vector<std::pair<TRect, std::vector<uint32_t>>> kept;
};
std::vector<PaintRun>& Paints() {
    static std::vector<PaintRun> paints;
    return paints;
}
void BeginPaint(TBitmap& bitmap, const TRect& clip, std::initializer_list<TRect> kept) {
    PaintRun run{&bitmap, bitmap.Width(), bitmap.Height(), {}};
    for (const TRect& r : kept) {
        std::vector<uint32_t> pixels;
        for (int y = r.Top; y < r.Bottom; ++y)
            pixels.insert(pixels.end(), bitmap.Surface().ScanLine(y) + r.Left, bitmap.Surface().ScanLine(y) + r.Right);
        run.kept.emplace_back(r, std::move(pixels));
    }
    Paints().push_back(std::move(run));
    bitmap.Canvas().SetClipRect(clip);
}
void EndPaint() {
    PaintRun run = std::move(Paints().back());
    Paints().pop_back();
    run.bitmap->Canvas().ResetClipRect();
    if (run.bitmap->Width() != run.width || run.bitmap->Height() != run.height) return;
    for (const auto& [r, pixels] : run.kept) {
        const uint32_t* from = pixels.data();
        for (int y = r.Top; y < r.Bottom; ++y, from += r.Width())
            std::copy(from, from + r.Width(), run.bitmap->Surface().ScanLine(y) + r.Left);
    }
}

)";
    }

    void Pictures(std::ostream& out) {
        if (pictures_.empty()) return;
        out << "// Pixels from files, the clipboard and canvases as recording found them: width, height,\n"
               "// then runs of one pixel value (a count and the value).\n";
        // The arrays are numbered from 1, in step with the numbers Picture has already put into
        // the statements.
        for (size_t k = 0; k < pictures_.size(); ++k) {
            const TCallPicture& p = *pictures_[k];
            out << "const uint32_t kPicture" << k + 1 << "[] = {" << p.width << ", " << p.height << ",";
            // The runs are pairs, so the loop moves by two and writes eight pairs to a row. A
            // picture of 2 by 2 pixels in a single colour comes out as its width and height, then
            // the count 4 and the pixel value.
            for (size_t i = 0; i < p.runs.size(); i += 2) {
                if (i % 16 == 0) out << "\n   ";
                out << ' ' << p.runs[i] << ", " << Hex(p.runs[i + 1]) << ',';
            }
            out << "\n};\n";
        }
        out << "\n";
    }

    void Canvases(std::ostream& out) {
        out << "// The canvases, by their owners' names.\n";
        // These become variables at namespace scope, set before main starts. The helper keeps its
        // list in a function-local static, which is built on first use and so exists by the time
        // the first of them calls CreateCanvas.
        for (const std::string& name : canvasOrder_)
            out << "TBitmap* " << Var(name) << " = CreateCanvas(" << Literal(name) << ");\n";
        out << "\n";
    }

    void Parts(std::ostream& out) {
        // Split at group boundaries once a part is long enough.
        size_t part = 0, count = 0;
        bool open = false;
        for (const Statement& st : statements_) {
            // A part is closed just where a group starts, so the BeginPaint and EndPaint of a
            // group stay in the same function and a part can run past the limit. Groups of 1500,
            // 600 and 10 statements give a first part of 2100 and a second of 10.
            if (st.groupStart && open && count >= kStatementsPerPart) {
                out << "}\n\n";
                open = false;
            }
            if (!open) {
                out << "void Part" << ++part << "() {\n";
                open = true;
                count = 0;
            }
            // Depth is indentation alone: scopes write no braces, so the statements of a part
            // share one block.
            out << std::string(static_cast<size_t>(4 * (st.depth + 1)), ' ') << st.text << "\n";
            ++count;
        }
        if (open) out << "}\n\n";
        // Left for Main, which writes a call for each part from 1 up to this number.
        parts_ = part;
    }

    void Main(std::ostream& out) {
        out << "}  // namespace\n\n// Runs every call, then saves each canvas as OWNER.bmp. Returns 0, or 1 when a call or a save failed.\n"
               "int Run() {\n"
               "    // The desktop's colours as they were in the session.\n";
        // Writes the colours as resolved values, so that clBtnFace and the other desktop colours
        // in the statements draw the same on a desktop with another colour scheme.
        for (int i = 0; i < SystemColorCount; ++i)
            out << "    SetSystemColor(" << i << ", " << Hex(static_cast<uint32_t>(ColorToRGB(clSystemColor | i))) << ");\n";
        out << "    try {\n";
        for (size_t p = 1; p <= parts_; ++p) out << "        Part" << p << "();\n";
        out << "    } catch (const std::exception& e) {\n"
               "        std::fprintf(stderr, \"a call failed: %s\\n\", e.what());\n"
               "        return 1;\n"
               "    }\n"
               "    int failed = 0;\n"
               "    for (const auto& [owner, bitmap] : AllCanvases()) {\n"
               "        if (bitmap->Empty()) continue;\n"
               "        try {\n"
               "            bitmap->SaveToFile(owner + \".bmp\");\n"
               "        } catch (const std::exception& e) {\n"
               "            std::fprintf(stderr, \"%s.bmp: %s\\n\", owner.c_str(), e.what());\n"
               "            failed = 1;\n"
               "        }\n"
               "    }\n"
               "    return failed;\n"
               "}\n\n"
               "}  // namespace CALLS_PROGRAM_NAMESPACE\n\n"
               "#ifndef CALLS_PROGRAM_NO_MAIN\n"
               "int main() { return CALLS_PROGRAM_NAMESPACE::Run(); }\n"
               "#endif\n";
    }

    // ---- the statements ----

    struct Statement {
        int depth;
        // Marks the first statement of a group, where Parts may begin a new function.
        bool groupStart;
        std::string text;
    };

    void Emit(int depth, std::string text, bool groupStart = false) {
        statements_.push_back({depth, groupStart, std::move(text)});
    }

    // The variable of a canvas (by the name's index in the group), made known on first use.
    std::string Canvas(const TCallGroup& g, int32_t index) {
        // An index outside the strings and an empty name both end up as "unnamed", so such
        // canvases share one variable. The insert succeeds the first time an owner is seen, which
        // puts canvasOrder_ in order of first appearance. Code that names a canvas must come
        // through here, as otherwise its variable would not be declared.
        const std::string name = index >= 0 && static_cast<size_t>(index) < g.strings.size()
                                     ? g.strings[static_cast<size_t>(index)]
                                     : std::string();
        const std::string owner = name.empty() ? "unnamed" : name;
        if (known_.insert(owner).second) canvasOrder_.push_back(owner);
        return Var(owner);
    }
    std::string Var(const std::string& owner) { return CallProgramIdentifier(owner); }

    std::string Text(const TCallGroup& g, int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < g.strings.size() ? g.strings[static_cast<size_t>(index)] : "";
    }

    // Adds the picture to the list and returns its number counted from 1. The same picture asked
    // for twice is listed twice, so an argument should be turned into code once. The stored
    // pointer leads into the group's own vector.
    int Picture(const TCallGroup& g, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= g.pictures.size()) return 0;
        pictures_.push_back(&g.pictures[static_cast<size_t>(index)]);
        return static_cast<int>(pictures_.size());
    }

    // The argument at i as C++, moving i past it.
    std::string Arg(const TCallGroup& g, uint32_t& i) {
        // Works like the trace's Arg and consumes the same entries, but has side effects: canvas
        // and bitmap arguments register their names and picture arguments add an array to the
        // program.
        const TCallArg& a = g.args[i++];
        switch (a.kind) {
            case TCallArgKind::Int: return std::to_string(a.v[0]);
            case TCallArgKind::Bool: return a.v[0] ? "true" : "false";
            case TCallArgKind::Colour: return ColourCode(a.v[0]);
            case TCallArgKind::Point: return PointCode(a);
            case TCallArgKind::Rect: return RectCode(a);
            case TCallArgKind::Canvas: return Canvas(g, a.v[0]) + "->Canvas()";
            // A bitmap is passed by reference, so its pointer variable is dereferenced.
            // PropertyCode handles Brush.Bitmap on its own because SetBitmap takes the pointer.
            case TCallArgKind::Bitmap: return a.v[0] < 0 ? "nullptr" : "*" + Canvas(g, a.v[0]);
            case TCallArgKind::Text: return Literal(Text(g, a.v[0]));
            case TCallArgKind::PenStyle: return EnumCode(kPenStyles, "TPenStyle", a.v[0]);
            case TCallArgKind::PenMode: return EnumCode(kPenModes, "TPenMode", a.v[0]);
            case TCallArgKind::BrushStyle: return EnumCode(kBrushStyles, "TBrushStyle", a.v[0]);
            case TCallArgKind::FillStyle: return EnumCode(kFillStyles, "TFillStyle", a.v[0]);
            case TCallArgKind::FontStyles: return FontStylesCode(a.v[0]);
            case TCallArgKind::Charset:
                if (a.v[0] == DEFAULT_CHARSET) return "DEFAULT_CHARSET";
                if (a.v[0] == SYMBOL_CHARSET) return "SYMBOL_CHARSET";
                return std::to_string(a.v[0]);
            case TCallArgKind::TextFormat: return TextFormatCode(a.v[0]);
            case TCallArgKind::Points: {
                std::string out;
                // The bound on the array stops the loop when fewer entries follow than the count
                // says.
                for (int32_t k = 0; k < a.v[0] && i < g.args.size(); ++k) {
                    out += k ? ", " : "";
                    out += PointCode(g.args[i++]);
                }
                // An empty list would not choose between the overloads.
                return a.v[0] > 0 ? "{" + out + "}" : "std::vector<TPoint>{}";
            }
            case TCallArgKind::Rects: {
                std::string out;
                for (int32_t k = 0; k < a.v[0] && i < g.args.size(); ++k) {
                    out += k ? ", " : "";
                    out += RectCode(g.args[i++]);
                }
                // An empty list gives {}, which is a valid empty initializer list for BeginPaint's
                // last parameter.
                return "{" + out + "}";
            }
            case TCallArgKind::Alignment: return EnumCode(kAlignments, "int", a.v[0]);
            case TCallArgKind::Size: return "TSize{" + std::to_string(a.v[0]) + ", " + std::to_string(a.v[1]) + "}";
            // Written without quotes, as code and not as a string literal.
            case TCallArgKind::Word: return Text(g, a.v[0]);
            case TCallArgKind::Picture: {
                // Taken once and used twice, since a second call would add the picture again. The
                // text supplies two arguments, the array and its length, to match the last two
                // parameters of SetPicture.
                const int k = Picture(g, a.v[0]);
                return "kPicture" + std::to_string(k) + ", std::size(kPicture" + std::to_string(k) + ")";
            }
            case TCallArgKind::Result: return "";
        }
        return "0";
    }

    // The C++ arguments of [from, to) up to a result, comma-separated.
    std::string Args(const TCallGroup& g, uint32_t from, uint32_t to) {
        std::string out;
        for (uint32_t i = from; i < to;) {
            // What follows the marker is what the call returned in the session; the program makes
            // the call again and does not pass it.
            if (g.args[i].kind == TCallArgKind::Result) break;
            if (!out.empty()) out += ", ";
            out += Arg(g, i);
        }
        return out;
    }

    // Where the result of [from, to) starts, past its marker; `to` when there is none.
    static uint32_t ResultAt(const TCallGroup& g, uint32_t from, uint32_t to) {
        // Returns the entry after the marker, where the trace's method of the same name returns
        // the marker itself. A marker with nothing behind it gives `to`, the same as no marker.
        for (uint32_t i = from; i < to; ++i)
            if (g.args[i].kind == TCallArgKind::Result) return i + 1;
        return to;
    }

    // Text fit for a line comment: one line, and no backslash at its end to join the next.
    static std::string CommentText(std::string t) {
        for (char& ch : t)
            if (ch == '\n' || ch == '\r') ch = ' ';
        if (!t.empty() && t.back() == '\\') t += '.';
        return t;
    }

    // The trace's line of a record, as a comment beside its statement.
    static std::string Comment(const std::vector<TCallLine>& lines, size_t line) {
        // A record without a line gets no comment, so a shorter trace costs text and does not read
        // past the end.
        if (line >= lines.size()) return {};
        std::string t = lines[line].text;
        return "  // " + CommentText(t);
    }

    // Walks the records once, writing statements while `line` keeps pace with the trace so that
    // each comment belongs to its statement. Handlers become a comment line, paints a BeginPaint
    // and EndPaint pair, and a toolkit routine a single call whose recorded inner calls are passed
    // over.
    void Group(const TCallGroup& g) {
        // The trace's lines of the group, one a record (and the heading first), for comments.
        const std::vector<TCallLine> lines = FormatCallGroup(g, 1);
        // The heading opens the group and is the one statement here that carries the group-start
        // mark.
        Emit(0, "// " + CommentText(lines.front().text), true);
        if (g.dropped) Emit(0, "// " + std::to_string(g.dropped) + " calls of this run were not recorded: what they drew is missing");
        // The lines follow the records but for Ends, the merged paint heading and a skipped
        // routine's calls; `line` follows along.
        size_t line = 1;
        // FormatCallGroup replaces the heading with the paint's line when one paint spans the
        // group. A heading that differs from the plain handler name shows that this happened, and
        // then record 0 has no line of its own.
        bool headingIsPaint = lines.front().text != CallHeading(g.handler, 1);
        std::vector<TCallKind> open;
        int depth = 0;
        size_t skipDepth = 0;  // inside a routine: how many scopes deep
        for (size_t k = 0; k < g.records.size(); ++k) {
            const TCallRecord& r = g.records[k];
            const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
            const bool scope = r.kind == TCallKind::Routine || r.kind == TCallKind::Handler || r.kind == TCallKind::Paint;
            // The routine draws its inner calls itself when the program calls it, so writing them
            // out as well would draw them twice. Nested scopes are counted to find the routine's
            // own End: Routine, Handler, End, End goes 1, 2, 1, 0.
            if (skipDepth > 0) {
                if (scope) ++skipDepth;
                else if (r.kind == TCallKind::End) --skipDepth;
                // Passed-over calls still have lines in the trace, so `line` must move past them
                // or the later comments would sit beside the wrong statements.
                if (r.kind != TCallKind::End) ++line;
                continue;
            }
            const bool merged = k == 0 && headingIsPaint && r.kind == TCallKind::Paint;
            const std::string comment = merged ? std::string() : Comment(lines, line);
            if (r.kind != TCallKind::End && !merged) ++line;
            switch (r.kind) {
                case TCallKind::End: {
                    // An End with nothing open is ignored, as it is in the trace.
                    if (open.empty()) break;
                    const TCallKind kind = open.back();
                    open.pop_back();
                    --depth;
                    // The depth has already been reduced, so EndPaint lines up with its
                    // BeginPaint. A handler needs no closing statement, since it opened with a
                    // comment.
                    if (kind == TCallKind::Paint) Emit(depth, "EndPaint();");
                    break;
                }
                case TCallKind::Handler:
                    // The handler itself is not called: the calls recorded inside it follow as
                    // statements of their own.
                    Emit(depth, "// " + CommentText(r.name));
                    open.push_back(r.kind);
                    ++depth;
                    break;
                case TCallKind::Paint: {
                    uint32_t i = from;
                    // Clip and kept rectangles are read in separate statements because both move i
                    // and the order in which operands of one expression are evaluated is not a
                    // thing to rely on here. A missing argument gets a default so that BeginPaint
                    // still has all its parameters.
                    const std::string clip = i < to ? Arg(g, i) : "Rect(0, 0, 0, 0)";
                    const std::string kept = i < to ? Arg(g, i) : "{}";
                    Emit(depth, "BeginPaint(*" + Canvas(g, r.canvas) + ", " + clip + ", " + kept + ");" + comment);
                    open.push_back(r.kind);
                    ++depth;
                    break;
                }
                case TCallKind::Routine:
                    Emit(depth, std::string(r.name) + "(" + Args(g, from, to) + ");" + comment);
                    // The routine is not put on `open`: its End is consumed by the skipping above
                    // and does not reach the case for End.
                    skipDepth = 1;
                    break;
                // Unlike a routine, a procedure opens no scope, so the record after it is treated
                // as an ordinary one.
                case TCallKind::Procedure: Emit(depth, std::string(r.name) + "(" + Args(g, from, to) + ");" + comment); break;
                case TCallKind::Clipboard: Emit(depth, "// (the clipboard takes no part in the pictures)" + comment); break;
                case TCallKind::Call: Emit(depth, CallCode(g, r) + comment); break;
                case TCallKind::Property: Emit(depth, PropertyCode(g, r) + comment); break;
                case TCallKind::Bitmap: Emit(depth, BitmapCode(g, r) + comment); break;
                case TCallKind::BitmapProperty: Emit(depth, BitmapPropertyCode(g, r) + comment); break;
            }
        }
        // Scopes a failure left open.
        while (!open.empty()) {
            // Works from the innermost scope outwards, which matches the stack the program's
            // EndPaint pops. A paint left open would keep its clip on the canvas for the groups
            // that follow.
            if (open.back() == TCallKind::Paint) Emit(depth - 1, "EndPaint();");
            open.pop_back();
            --depth;
        }
    }

    std::string CallCode(const TCallGroup& g, const TCallRecord& r) {
        const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
        const std::string c = Canvas(g, r.canvas) + "->Canvas()";
        const std::string name = r.name;
        // A read draws nothing, but the call is kept in its place in the order; the cast to void
        // marks the result as unused. The C++ method is called Pixel where the trace says Pixels.
        if (name == "Pixels") return "(void)" + c + ".Pixel(" + Args(g, from, to) + ");";
        if (name == "TextExtent") return "(void)" + c + ".TextExtent(" + Args(g, from, to) + ");";
        if (name == "DrawText") {
            // The three arguments are read in order, each moving i. The rectangle goes into a
            // named variable, and the braces keep that name local, so that another DrawText in the
            // same part can declare a box of its own.
            uint32_t i = from;
            const std::string text = i < to ? Arg(g, i) : "\"\"";
            const std::string rect = i < to ? Arg(g, i) : "Rect(0, 0, 0, 0)";
            const std::string format = i < to ? Arg(g, i) : "DT_LEFT";
            return "{ TRect box = " + rect + "; DrawText(" + c + ", " + text + ", box, " + format + "); }";
        }
        // The remaining calls have the same name in the C++ canvas as in the record.
        return c + "." + name + "(" + Args(g, from, to) + ");";
    }

    std::string PropertyCode(const TCallGroup& g, const TCallRecord& r) {
        const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
        const std::string c = Canvas(g, r.canvas) + "->Canvas()";
        std::string name = r.name;
        // The indexes and the new value stand next to each other in the record, so they serve as
        // they are for x, y and colour.
        if (name == "Pixels") return c + ".SetPixel(" + Args(g, from, to) + ");";
        if (name == "ClipRect") return c + ".SetClipRect(" + Args(g, from, to) + ");";
        // Pen.Color := v is Pen.SetColor(v); Brush.Bitmap takes the bitmap by its address.
        const size_t dot = name.find('.');
        // A name without a dot has no pen, brush or font to set. It is written as a comment, so
        // the program still compiles.
        if (dot == std::string::npos) return "// " + name + " (not a property the canvas has)";
        if (name == "Brush.Bitmap" && r.argCount == 1 && g.args[from].kind == TCallArgKind::Bitmap)
            return c + ".Brush.SetBitmap(" + (g.args[from].v[0] < 0 ? std::string("nullptr") : Canvas(g, g.args[from].v[0])) + ");";
        return c + "." + name.substr(0, dot) + ".Set" + name.substr(dot + 1) + "(" + Args(g, from, to) + ");";
    }

    std::string BitmapCode(const TCallGroup& g, const TCallRecord& r) {
        const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
        const std::string b = Canvas(g, r.canvas);
        const std::string name = r.name;
        if (name == "Create") {
            // The raw name goes into the literal and the identifier made from it into the
            // variable. The fallback must be the same "unnamed" that Canvas uses, or the program
            // would create a second canvas beside the declared one.
            std::string owner = Text(g, r.canvas);
            if (owner.empty()) owner = "unnamed";
            // The variable is assigned again because CreateCanvas frees the old bitmap of that
            // name, and the old pointer would be left pointing at it.
            return b + " = CreateCanvas(" + Literal(owner) + ");";
        }
        // With three arguments the last is the colour for new pixels, which the helper takes. A
        // SetSize with another number of arguments falls through to the bitmap's own method below.
        if (name == "SetSize" && r.argCount == 3) return "ResizeCanvas(*" + b + ", " + Args(g, from, to) + ");";
        // Tested before the picture result: the source is a canvas of the program, so it can be
        // copied there and needs no stored pixels.
        if (name == "Assign" && r.argCount > 0 && g.args[from].kind == TCallArgKind::Bitmap)
            return b + "->Assign(" + Args(g, from, to) + ");";
        const uint32_t result = ResultAt(g, from, to);
        // The range is checked before the entry is read, since ResultAt returns `to` when there is
        // no result.
        if (result < to && g.args[result].kind == TCallArgKind::Picture) {
            // Pixels from a file or the clipboard: the pixels themselves.
            uint32_t i = result;
            // The original call's arguments, such as a file name, are left out, so the program
            // does not depend on the file or the clipboard.
            return "SetPicture(*" + b + ", " + Arg(g, i) + ");";
        }
        return b + "->" + name + "(" + Args(g, from, to) + ");";
    }

    std::string BitmapPropertyCode(const TCallGroup& g, const TCallRecord& r) {
        const uint32_t from = r.firstArg, to = r.firstArg + r.argCount;
        const std::string b = Canvas(g, r.canvas);
        const std::string name = r.name;
        // Pixels set from outside the calls have no setter on the bitmap; the helper unpacks them
        // from the stored array.
        if (name == "Picture") return "SetPicture(*" + b + ", " + Args(g, from, to) + ");";
        return b + "->Set" + name + "(" + Args(g, from, to) + ");";
    }

    const std::vector<TCallGroup>& groups_;
    std::vector<Statement> statements_;
    // The position in this list plus one is the number in the array's name, so entries must not be
    // reordered or removed once a statement refers to them.
    std::vector<const TCallPicture*> pictures_;
    std::vector<std::string> canvasOrder_;
    std::set<std::string> known_;
    size_t parts_ = 0;
};

}  // namespace

std::string CallProgramIdentifier(const std::string& name) {
    std::string out;
    // Replaces bytes one by one, so a letter that takes two bytes in UTF-8 normally turns into two
    // underscores. The unsigned char matters to isalnum, which is undefined for negative values
    // other than EOF.
    for (unsigned char ch : name) out += std::isalnum(ch) || ch == '_' ? static_cast<char>(ch) : '_';
    // An identifier may not be empty or start with a digit: "2nd.bmp" becomes 2nd_bmp and then
    // c_2nd_bmp, and an empty name becomes c_.
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0]))) out = "c_" + out;
    // Names the program itself uses, and words of the language, take a '_' after them.
    static const std::set<std::string> taken = {
        "AllCanvases", "BeginPaint", "CreateCanvas", "EndPaint", "FillSurface", "PaintRun", "Paints", "ResizeCanvas",
        "Run", "SetPicture", "main", "std", "auto", "bool", "break", "case", "catch", "char", "class", "const",
        "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "extern", "false", "float",
        "for", "friend", "goto", "if", "inline", "int", "long", "namespace", "new", "nullptr", "operator", "private",
        "protected", "public", "register", "return", "short", "signed", "sizeof", "static", "struct", "switch",
        "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned", "using", "virtual",
        "void", "volatile", "while"};
    // The rfind from position 0 tests for a prefix. It covers the numbered names of the pictures
    // and parts, which a fixed list could not hold: a canvas named Part1 becomes Part1_.
    if (taken.count(out) || out.rfind("kPicture", 0) == 0 || out.rfind("Part", 0) == 0) out += '_';
    return out;
}

// A new writer for each program starts with empty lists and picture numbers from 1.
void WriteCallProgram(std::ostream& out, const std::vector<TCallGroup>& groups, const std::string& program) {
    ProgramWriter(groups).Write(out, program);
}
