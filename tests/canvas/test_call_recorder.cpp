// The record of canvas calls: each public call and each pen, brush and font change on a named
// canvas, written as the code reads; nothing recorded on unnamed canvases, outside a handler's
// run, or once the recorder stops; scopes, nesting and the trace's summary of long scopes.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/CallsRecording.h"
#include "tests/support/DesktopColour.h"
#include "toolkit/canvas/CallProgram.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Text.h"

namespace {
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// Writes a colour the way the record does: a dollar sign and eight upper-case hex digits, so
// RGB(1, 2, 3) gives "$00030201", with red in the lowest byte. That is nine characters and a
// terminator, which fits the buffer.
std::string Hex(TColor c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(c));
    return hex;
}

// The box of "x" in the default font of the given height, measured on an unwatched canvas.
TSize MeasuredX(int height) {
    // The bitmap has no name, so a measure taken here while a recorder is running adds no line to
    // the record. The rectangle starts at (0, 0), which makes the right and bottom edges the width
    // and height themselves.
    TBitmap b;
    b.Canvas().Font.SetHeight(height);
    TRect r{0, 0, 0, 0};
    DrawText(b.Canvas(), "x", r, DT_CALCRECT);
    return {r.Right, r.Bottom};
}

// One row of the table: a name for failure messages, the calls to make, and the lines they must
// leave, in order. The second bitmap is there for calls that need a source or a pattern. An empty
// list means that the run must come back with nothing at all, not even its heading.
struct CallCase {
    const char* what;
    std::function<void(TBitmap& bmp, TBitmap& other)> call;
    Lines expected;  // without the heading
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallCase. Without it a failing case would be shown as the raw bytes of the struct instead of its
// name.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.what; }

class CanvasCallsTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(CanvasCallsTest, EachCallIsOneLineInTheInterfacesNotation) {
    const CallCase& c = GetParam();
    // The bitmaps are created and sized before the run starts, so the expected lines hold neither
    // step. Inside a run both would be lines of their own, as the test of the freed bitmap shows.
    CallsRecording rec;
    TBitmap bmp("bmpDrawing");
    bmp.SetSize(40, 30);
    TBitmap other("bmpPattern");
    other.SetSize(8, 8);
    // A run that records nothing has no heading either.
    Lines expected;
    if (!c.expected.empty()) expected.push_back("Handler");
    // Calls made directly by a handler stand one level, two spaces, below its heading. The table
    // leaves out that indent, and it is added here.
    for (const std::string& l : c.expected) expected.push_back("  " + l);
    EXPECT_EQ(rec.Run("Handler", [&] { c.call(bmp, other); }), expected) << c.what;
}

// Colours without a name are expected as hex with blue in the high byte: RGB(0, 0x80, 0xFF) is
// $00FF8000. The value beside clBtnFace is computed while this table is initialised, before the
// tests run, so the desktop colour must still be the same when the case is executed.
const CallCase kCalls[] = {
    {"pen mode", [](TBitmap& b, TBitmap&) { b.Canvas().Pen.SetMode(pmXor); }, {"bmpDrawing.Canvas.Pen.Mode := pmXor"}},
    {"pen colour by name", [](TBitmap& b, TBitmap&) { b.Canvas().Pen.SetColor(clRed); }, {"bmpDrawing.Canvas.Pen.Color := clRed"}},
    {"pen colour without a name", [](TBitmap& b, TBitmap&) { b.Canvas().Pen.SetColor(RGB(0, 0x80, 0xFF)); },
     {"bmpDrawing.Canvas.Pen.Color := $00FF8000"}},
    {"pen width and style", [](TBitmap& b, TBitmap&) { b.Canvas().Pen.SetWidth(3); b.Canvas().Pen.SetStyle(psDashDot); },
     {"bmpDrawing.Canvas.Pen.Width := 3", "bmpDrawing.Canvas.Pen.Style := psDashDot"}},
    {"brush colour, a desktop colour with its value", [](TBitmap& b, TBitmap&) { b.Canvas().Brush.SetColor(clBtnFace); },
     {"bmpDrawing.Canvas.Brush.Color := clBtnFace {" + Hex(ColorToRGB(clBtnFace)) + "}"}},
    {"brush style", [](TBitmap& b, TBitmap&) { b.Canvas().Brush.SetStyle(bsClear); }, {"bmpDrawing.Canvas.Brush.Style := bsClear"}},
    {"brush pattern and none", [](TBitmap& b, TBitmap& o) { b.Canvas().Brush.SetBitmap(&o); b.Canvas().Brush.SetBitmap(nullptr); },
     {"bmpDrawing.Canvas.Brush.Bitmap := bmpPattern", "bmpDrawing.Canvas.Brush.Bitmap := nil"}},
    {"font", [](TBitmap& b, TBitmap&) {
         TFont& f = b.Canvas().Font;
         f.SetName("Liberation Serif");
         f.SetSize(12);
         f.SetStyle(fsBold | fsUnderline);
         // An empty style set still gets a line, written as [].
         f.SetStyle(0);
         f.SetColor(clNavy);
         f.SetCharset(SYMBOL_CHARSET);
         f.SetHeight(-20);
     },
     {"bmpDrawing.Canvas.Font.Name := 'Liberation Serif'", "bmpDrawing.Canvas.Font.Size := 12",
      "bmpDrawing.Canvas.Font.Style := [fsBold, fsUnderline]", "bmpDrawing.Canvas.Font.Style := []",
      "bmpDrawing.Canvas.Font.Color := clNavy", "bmpDrawing.Canvas.Font.Charset := SYMBOL_CHARSET",
      "bmpDrawing.Canvas.Font.Height := -20"}},
    {"move and line", [](TBitmap& b, TBitmap&) { b.Canvas().MoveTo(1, 2); b.Canvas().LineTo(30, -4); },
     {"bmpDrawing.Canvas.MoveTo(1, 2)", "bmpDrawing.Canvas.LineTo(30, -4)"}},
    {"rectangle, by corners and by TRect", [](TBitmap& b, TBitmap&) {
         b.Canvas().Rectangle(104, 50, 300, 200);
         // Both overloads must read alike: the TRect form is written as four plain numbers,
         // whereas FillRect and DrawFocusRect keep the Rect(...) around theirs.
         b.Canvas().Rectangle(Rect(1, 2, 3, 4));
     },
     {"bmpDrawing.Canvas.Rectangle(104, 50, 300, 200)", "bmpDrawing.Canvas.Rectangle(1, 2, 3, 4)"}},
    {"polyline and polygon", [](TBitmap& b, TBitmap&) {
         b.Canvas().Polyline({Point(1, 2), Point(3, 4)});
         b.Canvas().Polygon({Point(0, 0), Point(9, 0), Point(5, 7)});
     },
     {"bmpDrawing.Canvas.Polyline([Point(1, 2), Point(3, 4)])",
      "bmpDrawing.Canvas.Polygon([Point(0, 0), Point(9, 0), Point(5, 7)])"}},
    {"ellipse, round rectangle, arc", [](TBitmap& b, TBitmap&) {
         b.Canvas().Ellipse(1, 2, 30, 20);
         b.Canvas().RoundRect(1, 2, 30, 20, 10, 6);
         b.Canvas().Arc(0, 0, 20, 20, 20, 10, 10, 0);
     },
     {"bmpDrawing.Canvas.Ellipse(1, 2, 30, 20)", "bmpDrawing.Canvas.RoundRect(1, 2, 30, 20, 10, 6)",
      "bmpDrawing.Canvas.Arc(0, 0, 20, 20, 20, 10, 10, 0)"}},
    {"fills", [](TBitmap& b, TBitmap&) {
         b.Canvas().FillRect(Rect(0, 0, 10, 10));
         b.Canvas().FloodFill(5, 6, clWhite, fsSurface);
         b.Canvas().FloodFill(5, 6, clBlack, fsBorder);
     },
     {"bmpDrawing.Canvas.FillRect(Rect(0, 0, 10, 10))", "bmpDrawing.Canvas.FloodFill(5, 6, clWhite, fsSurface)",
      "bmpDrawing.Canvas.FloodFill(5, 6, clBlack, fsBorder)"}},
    {"pixels written and read", [](TBitmap& b, TBitmap&) {
         // A write is recorded with := and a read with = and the value found. The read gives clRed
         // because it looks at the pixel just written, so the two calls must stay in this order.
         b.Canvas().SetPixel(1, 2, clRed);
         (void)b.Canvas().Pixel(1, 2);
     },
     {"bmpDrawing.Canvas.Pixels[1, 2] := clRed", "bmpDrawing.Canvas.Pixels[1, 2] = clRed"}},
    {"focus rectangle", [](TBitmap& b, TBitmap&) { b.Canvas().DrawFocusRect(Rect(104, 50, 300, 200)); },
     {"bmpDrawing.Canvas.DrawFocusRect(Rect(104, 50, 300, 200))"}},
    {"text, quotes doubled, line breaks as character codes", [](TBitmap& b, TBitmap&) {
         b.Canvas().TextOut(10, 20, "It's");
         // A carriage return and line feed cannot stand inside a quoted string, so the literal is
         // closed, the codes #13#10 follow, and it is opened again for the rest.
         b.Canvas().TextOut(0, 0, "one\r\ntwo");
         b.Canvas().TextOut(0, 0, "");
     },
     {"bmpDrawing.Canvas.TextOut(10, 20, 'It''s')", "bmpDrawing.Canvas.TextOut(0, 0, 'one'#13#10'two')",
      "bmpDrawing.Canvas.TextOut(0, 0, '')"}},
    {"the text routine", [](TBitmap& b, TBitmap&) {
         TRect r{0, 0, 30, 20};
         // The flags reach the recorder as one number, so the order they were combined in is lost:
         // DT_CENTER is listed first although the call names it second. The next call shows that
         // DT_LEFT alone is still written by name.
         DrawText(b.Canvas(), "x", r, DT_NOCLIP | DT_CENTER);
         DrawText(b.Canvas(), "x", r, DT_LEFT);
     },
     {"bmpDrawing.Canvas.DrawText('x', Rect(0, 0, 30, 20), DT_CENTER or DT_NOCLIP)",
      "bmpDrawing.Canvas.DrawText('x', Rect(0, 0, 30, 20), DT_LEFT)"}},
    {"copies between canvases", [](TBitmap& b, TBitmap& o) {
         // The source is named in the form the call takes it: a bitmap for Draw and Assign, a
         // canvas for CopyRect. Each copy is one line on the destination, and reading from the
         // other named bitmap adds none.
         b.Canvas().Draw(0, 0, o);
         b.Canvas().CopyRect(Rect(0, 0, 8, 8), o.Canvas(), Rect(0, 0, 4, 4));
         b.Assign(o);
     },
     {"bmpDrawing.Canvas.Draw(0, 0, bmpPattern)",
      "bmpDrawing.Canvas.CopyRect(Rect(0, 0, 8, 8), bmpPattern.Canvas, Rect(0, 0, 4, 4))",
      "bmpDrawing.Assign(bmpPattern)"}},
    {"assigning a pen records what changes", [](TBitmap& b, TBitmap&) {
         // This pen belongs to no canvas, so setting it up leaves no lines. The first Assign then
         // records just the colour and the mode, because width and style already agree, and the
         // second finds nothing to change.
         TPen p;
         p.SetColor(clRed);
         p.SetMode(pmXor);
         b.Canvas().Pen.Assign(p);
         b.Canvas().Pen.Assign(p);
     },
     {"bmpDrawing.Canvas.Pen.Color := clRed", "bmpDrawing.Canvas.Pen.Mode := pmXor"}},
    {"assigning brushes records the steps that give them", [](TBitmap& b, TBitmap& o) {
         // Each Assign is recorded against the state the previous one left, so reordering them
         // changes the expected lines. Going from clear to red takes a style and a colour, the
         // pattern takes one line, and a default brush after the pattern needs only bsSolid, with
         // no colour line although the brush had been red earlier.
         TBrush clear, red, pattern;
         clear.SetStyle(bsClear);
         red.SetColor(clRed);
         pattern.SetBitmap(&o);
         b.Canvas().Brush.Assign(clear);
         b.Canvas().Brush.Assign(red);
         b.Canvas().Brush.Assign(pattern);
         b.Canvas().Brush.Assign(TBrush{});
     },
     {"bmpDrawing.Canvas.Brush.Style := bsClear", "bmpDrawing.Canvas.Brush.Style := bsSolid",
      "bmpDrawing.Canvas.Brush.Color := clRed", "bmpDrawing.Canvas.Brush.Bitmap := bmpPattern",
      "bmpDrawing.Canvas.Brush.Style := bsSolid"}},
    {"assigning a font records sizes as sizes", [](TBitmap& b, TBitmap&) {
         TFont f;
         // Taking over the canvas font's own colour keeps a colour line out of the result, which
         // leaves the size and the style as the only differences.
         f.SetColor(b.Canvas().Font.Color());
         f.SetSize(14);
         f.SetStyle(fsItalic);
         b.Canvas().Font.Assign(f);
     },
     {"bmpDrawing.Canvas.Font.Size := 14", "bmpDrawing.Canvas.Font.Style := [fsItalic]"}},
    {"a pen copied aside records nothing", [](TBitmap& b, TBitmap&) {
         // A copy of a watched pen is not watched itself, so changing it must leave no line. The
         // same holds for a pen that was assigned from the canvas's pen.
         TPen saved = b.Canvas().Pen;
         saved.SetColor(clRed);
         TPen other;
         other.Assign(b.Canvas().Pen);
         other.SetWidth(4);
     },
     {}},
};
INSTANTIATE_TEST_SUITE_P(Calls, CanvasCallsTest, ::testing::ValuesIn(kCalls));

// What a call gives back is written beside it: the extent of a text, the box a measure gives.
TEST(CanvasCalls, ResultsStandBesideTheirCalls) {
    // Measured on an unnamed canvas with the default font, this is the size the named canvas must
    // report. The handler calls TextWidth, but the line expected is a TextExtent with both width
    // and height.
    TBitmap plain;
    const TSize ab = plain.Canvas().TextExtent("ab");
    CallsRecording rec;
    TBitmap b("bmpDrawing");
    const Lines lines = rec.Run("Handler", [&] {
        (void)b.Canvas().TextWidth("ab");
        // The corner is away from the origin to show that the measure keeps it: the right edge
        // becomes 5 plus the text width and the bottom 6 plus its height. The line shows the
        // rectangle as passed in, then as it came back.
        TRect r{5, 6, 0, 0};
        DrawText(b.Canvas(), "x", r, DT_CALCRECT);
        // The new height lies between the two measures, so the second result must come from the
        // larger font.
        b.Canvas().Font.SetHeight(-20);
        TRect big{0, 0, 0, 0};
        DrawText(b.Canvas(), "x", big, DT_CALCRECT);
    });
    const TSize x11 = MeasuredX(-11), x20 = MeasuredX(-20);
    // If both heights measured the same, the comparison below could not tell whether the font
    // change reached the second measure.
    EXPECT_NE(x11, x20);
    EXPECT_EQ(lines, (Lines{"Handler",
                            "  bmpDrawing.Canvas.TextExtent('ab') = (" + std::to_string(ab.cx) + ", " + std::to_string(ab.cy) + ")",
                            "  bmpDrawing.Canvas.DrawText('x', Rect(5, 6, 0, 0), DT_CALCRECT) = Rect(5, 6, " +
                                std::to_string(5 + x11.cx) + ", " + std::to_string(6 + x11.cy) + ")",
                            "  bmpDrawing.Canvas.Font.Height := -20",
                            "  bmpDrawing.Canvas.DrawText('x', Rect(0, 0, 0, 0), DT_CALCRECT) = Rect(0, 0, " +
                                std::to_string(x20.cx) + ", " + std::to_string(x20.cy) + ")"}))
        << Joined(lines);
}

TEST(CanvasCalls, RecordingDoesNotChangeWhatIsDrawn) {
    // The same drawing runs on both bitmaps. It mixes plain figures with an XOR pen and a focus
    // rectangle, whose results depend on the pixels already there, so a call drawn twice or left
    // out by the recording would show.
    auto draw = [](TBitmap& b) {
        TCanvas& c = b.Canvas();
        c.Pen.SetWidth(3);
        c.Brush.SetColor(clYellow);
        c.Ellipse(2, 3, 50, 40);
        c.Pen.SetMode(pmXor);
        c.Polyline({Point(0, 0), Point(60, 45), Point(5, 40)});
        c.DrawFocusRect(Rect(4, 4, 30, 30));
    };
    TBitmap plain;
    plain.SetSize(64, 48);
    draw(plain);
    CallsRecording rec;
    TBitmap watched("bmpDrawing");
    watched.SetSize(64, 48);
    rec.Run("Handler", [&] { draw(watched); });
    // The heading and the six calls. This shows that the second drawing really was recorded;
    // otherwise the pixel comparison would prove nothing.
    EXPECT_EQ(rec.lines.size(), 7u);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(plain.Canvas().Pixel(x, y), watched.Canvas().Pixel(x, y)) << x << "," << y;
}

TEST(CanvasCalls, OnlyNamedCanvasesInsideAHandlersRunAreRecorded) {
    CallsRecording rec;
    TBitmap named("bmpDrawing"), unnamed;
    named.SetSize(10, 10);
    unnamed.SetSize(10, 10);
    rec.Reset();  // the named bitmap's introduction
    named.Canvas().Rectangle(0, 0, 5, 5);  // outside any handler
    EXPECT_EQ(rec.groups, 0);
    // The bitmap without a name is drawn on inside a run, the reverse of the case above, where a
    // named one was drawn on outside any run. Neither may produce a group.
    rec.Run("Handler", [&] { unnamed.Canvas().Rectangle(0, 0, 5, 5); });
    EXPECT_EQ(rec.groups, 0) << "a run that drew on no named canvas reaches no sink";
    // The same call as the one ignored above, now inside a run, does get recorded. This shows that
    // the zero counts did not come from a recorder that was not working.
    EXPECT_EQ(rec.Run("Handler", [&] { named.Canvas().Rectangle(0, 0, 5, 5); }),
              (Lines{"Handler", "  bmpDrawing.Canvas.Rectangle(0, 0, 5, 5)"}));
}

TEST(CanvasCalls, CanvasesAreWatchedOnlyWhileTheRecorderRuns) {
    TBitmap before("bmpBefore");
    EXPECT_EQ(before.Canvas().Recorder(), nullptr);
    {
        CallsRecording rec;
        TBitmap after("bmpAfter");
        // A recorder takes on the named canvases that already exist when it starts, as well as
        // those created later, so both orders are checked.
        EXPECT_EQ(before.Canvas().Recorder(), &rec.recorder);
        EXPECT_EQ(after.Canvas().Recorder(), &rec.recorder);
        EXPECT_EQ(TCanvasRecorder::Active(), &rec.recorder);
        // Stopping must release every canvas while the recorder object itself still exists. The
        // reset that follows makes the group count below cover only the run after the stop.
        rec.recorder.Stop();
        rec.Reset();
        EXPECT_EQ(after.Canvas().Recorder(), nullptr);
        EXPECT_EQ(TCanvasRecorder::Active(), nullptr);
        rec.Run("Handler", [&] { after.Canvas().Pen.SetColor(clRed); });
        EXPECT_EQ(rec.groups, 0);
    }
    // This bitmap outlives the recorder, so a pointer left in its canvas would refer to a
    // destroyed object.
    EXPECT_EQ(before.Canvas().Recorder(), nullptr);
}

TEST(CanvasCalls, ABitmapFreedDuringTheRunKeepsItsNameInTheRecord) {
    CallsRecording rec;
    TBitmap drawing("bmpDrawing");
    drawing.SetSize(10, 10);
    const Lines lines = rec.Run("btnPasteClick", [&] {
        // The bitmap is gone before the run ends and its lines are compared, so the record must
        // hold the name itself and not look it up through the bitmap. The next bitmap may be given
        // the same memory and must still appear under its own name. Freeing a bitmap leaves no
        // line.
        auto piece = std::make_unique<TBitmap>("piece");
        piece->SetSize(4, 4);
        drawing.Canvas().Draw(1, 1, *piece);
        piece.reset();
        auto another = std::make_unique<TBitmap>("bmpPickup");
        another->SetSize(4, 4);
        drawing.Canvas().Draw(2, 2, *another);
    });
    EXPECT_EQ(lines, (Lines{"btnPasteClick", "  piece := TBitmap.Create", "  piece.SetSize(4, 4)",
                            "  bmpDrawing.Canvas.Draw(1, 1, piece)", "  bmpPickup := TBitmap.Create",
                            "  bmpPickup.SetSize(4, 4)", "  bmpDrawing.Canvas.Draw(2, 2, bmpPickup)"}));
}

TEST(CanvasCalls, RoutinesAndNestedHandlersFoldTheirCallsBeneathThem) {
    CallsRecording rec;
    TBitmap b("bmpDrawing");
    b.SetSize(20, 20);
    const Lines lines = rec.Run("pntOnScreenMouseUp", [&] {
        b.Canvas().Rectangle(1, 1, 9, 9);
        {
            // The first argument is the canvas whose recorder is used; the name and the remaining
            // arguments make up the line. The scope lasts as long as the variable, so it needs a
            // name: an unnamed temporary would end at once and the calls after it would not be
            // indented.
            const TCallScope routine(b.Canvas(), "ZubBorder", b.Canvas(), Rect(0, 0, 20, 20));
            b.Canvas().Polyline({Point(0, 0), Point(5, 0)});
            // Opened while the routine's scope is still open, so it stands one level deeper and
            // its calls two. Both close at the brace, the inner one first.
            const TCallScope inner(b.Canvas(), "DrawCircle", b.Canvas(), Point(5, 5), Point(8, 5));
            b.Canvas().Ellipse(2, 2, 8, 8);
        }
        {
            const TCallGroupScope empty("pntPenExamplePaint");  // draws nothing: leaves nothing
        }
        // A nested handler is written as its bare name, without parentheses or arguments. This
        // scope stays open to the end of the run, so a call added below would be indented under it
        // as well.
        const TCallGroupScope paint("pntOnScreenPaint");
        b.Canvas().Draw(0, 0, b);
    });
    EXPECT_EQ(lines, (Lines{"pntOnScreenMouseUp",
                            "  bmpDrawing.Canvas.Rectangle(1, 1, 9, 9)",
                            "  ZubBorder(bmpDrawing.Canvas, Rect(0, 0, 20, 20))",
                            "    bmpDrawing.Canvas.Polyline([Point(0, 0), Point(5, 0)])",
                            "    DrawCircle(bmpDrawing.Canvas, Point(5, 5), Point(8, 5))",
                            "      bmpDrawing.Canvas.Ellipse(2, 2, 8, 8)",
                            "  pntOnScreenPaint",
                            "    bmpDrawing.Canvas.Draw(0, 0, bmpDrawing)"}))
        << Joined(lines);
}

TEST(CanvasCalls, MutedBookkeepingIsLeftOut) {
    CallsRecording rec;
    TBitmap b("bmpDrawing");
    const Lines lines = rec.Run("Handler", [&] {
        b.Canvas().Pen.SetColor(clRed);
        // Muting lasts until the end of the enclosing block. The red set before it stays in the
        // record, and the blue set after it does not appear.
        const TCallsMuted quiet(b.Canvas().Recorder());
        b.Canvas().Pen.SetColor(clBlue);
    });
    EXPECT_EQ(lines, (Lines{"Handler", "  bmpDrawing.Canvas.Pen.Color := clRed"}));
}

// The trace carries every line of a routine; with a limit it shows that many lines of each
// scope, then how many more it has, and the handler's own calls all.
TEST(CallTraceText, RoutinesAreWholeUnlessALimitIsAsked) {
    // The trace's line count is the heading, the routine's line, at most 20 inner calls, one line
    // for the rest if there are more, and the handler's own calls. For 368 inner and 25 own calls
    // that is 1 + 1 + 20 + 1 + 25 = 48, with 368 - 20 = 348 left out.
    struct Case {
        int inner;       // calls inside the routine
        int own;         // calls of the handler after it
        size_t lines;    // lines of the trace
        const char* last_of_scope;
    };
    const Case cases[] = {
        {20, 0, 22, "    bmpDrawing.Canvas.LineTo(19, 0)"},
        {21, 0, 23, "    \u2026 1 more"},
        {368, 25, 48, "    \u2026 348 more"},
    };
    // Keeps the group as data, because the trace is made from it after the run has returned.
    struct LastGroup : TCallSink {
        TCallGroup group;
        void GroupDone(const TCallGroup& g) override { group = g; }
    };
    for (const Case& c : cases) {
        CallsRecording rec;
        LastGroup last;
        rec.recorder.AddSink(&last);
        TBitmap b("bmpDrawing");
        const Lines whole = rec.Run("btnGraduClearClick", [&] {
            {
                // The colours are wrapped in TCallColour and appear by name, and the bool appears
                // as False.
                const TCallScope routine(b.Canvas(), "GradientFill", b.Canvas(), Rect(0, 0, 9, 9),
                                         TCallColour{clRed}, TCallColour{clBlue}, false);
                for (int i = 0; i < c.inner; ++i) b.Canvas().LineTo(i, 0);
            }
            // The routine's scope has closed by now, so these calls belong to the handler and the
            // limit must not shorten them.
            for (int i = 0; i < c.own; ++i) b.Canvas().MoveTo(i, 1);
        });
        // The sink is declared after the recorder and so is destroyed before it; it is taken off
        // while both still exist.
        rec.recorder.RemoveSink(&last);
        EXPECT_EQ(whole.size(), static_cast<size_t>(2 + c.inner + c.own));
        // Index 0 is the heading and index 1 the routine's line, so the inner calls fill 2 to 1 +
        // inner. The last one being in place shows that nothing was cut from the untraced record.
        EXPECT_EQ(whole[1 + static_cast<size_t>(c.inner)], "    bmpDrawing.Canvas.LineTo(" + std::to_string(c.inner - 1) + ", 0)");
        std::istringstream text(TraceText(FormatCallGroup(last.group, 1), 20));
        Lines lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        // The indexing below relies on this count, so a wrong one has to end the test here.
        ASSERT_EQ(lines.size(), c.lines) << Joined(lines);
        EXPECT_EQ(lines[1], "  GradientFill(bmpDrawing.Canvas, Rect(0, 0, 9, 9), clRed, clBlue, False)");
        // Counting back over the handler's own calls finds the last line of the routine: 48 - 1 -
        // 25 = 22, which is the heading, the routine's line and 20 calls further on.
        EXPECT_EQ(lines[c.lines - 1 - static_cast<size_t>(c.own)], c.last_of_scope) << Joined(lines);
        if (c.own) {
            EXPECT_EQ(lines.back(), "  bmpDrawing.Canvas.MoveTo(" + std::to_string(c.own - 1) + ", 1)");
        }
    }
}

TEST(CallTraceText, HeadingsCountRunsOfTheSameHandlerInARow) {
    TCallRunCounter runs;
    // The order matters, since the counter remembers the previous handler. Three moves in a row
    // count 1, 2, 3, and the move after the mouse-up starts again at 1.
    const std::pair<const char*, int> steps[] = {{"pntOnScreenMouseDown", 1}, {"pntOnScreenMouseMove", 1},
                                                 {"pntOnScreenMouseMove", 2}, {"pntOnScreenMouseMove", 3},
                                                 {"pntOnScreenMouseUp", 1},   {"pntOnScreenMouseMove", 1}};
    for (const auto& [handler, expected] : steps) EXPECT_EQ(runs.Next(handler), expected) << handler;
    // A first run is headed by the bare name; a count is added for repeats.
    EXPECT_EQ(CallHeading("pntOnScreenMouseMove", 1), "pntOnScreenMouseMove");
    EXPECT_EQ(CallHeading("pntOnScreenMouseMove", 12), "pntOnScreenMouseMove (\u00D712)");
}

TEST(CallTraceText, ColoursByNameOrValue) {
    // The last value has its high bit set, as desktop colours do, but has no name here, so it is
    // written as it stands and not resolved to a colour.
    const std::pair<TColor, const char*> cases[] = {
        {clBlack, "clBlack"}, {clRed, "clRed"},   {clWhite, "clWhite"}, {RGB(1, 2, 3), "$00030201"},
        {static_cast<TColor>(0x80000063), "$80000063"}};
    for (const auto& [colour, text] : cases) EXPECT_EQ(ColourText(colour), text);
    // A desktop colour by name with its value on this desktop.
    {
        // With the button face set to a known value the full text can be checked: red 0xEF, green
        // 0xEE and blue 0xED read as $00EDEEEF. The block limits how long the change object lives.
        const TDesktopColourChange face(COLOR_BTNFACE, RGB(0xEF, 0xEE, 0xED));
        EXPECT_EQ(ColourText(clBtnFace), "clBtnFace {$00EDEEEF}");
    }
    EXPECT_EQ(ColourText(clWindowText), "clWindowText {" + Hex(ColorToRGB(clWindowText)) + "}");
}

TEST(CallTraceText, ARunBeyondTheGroupLimitCountsWhatItLeftOut) {
    CallsRecording rec;
    TBitmap b("bmpDrawing");
    const size_t extra = 5;
    const Lines lines = rec.Run("Handler", [&] {
        // Identical calls are not merged, so each MoveTo takes up one record and exactly five go
        // past the limit.
        for (size_t i = 0; i < TCanvasRecorder::kMaxRecords + extra; ++i) b.Canvas().MoveTo(1, 1);
    });
    // The heading, the records up to the limit, and the closing line that counts the rest.
    ASSERT_EQ(lines.size(), TCanvasRecorder::kMaxRecords + 2);
    EXPECT_EQ(lines.back(), "  \u2026 5 more calls not recorded");
}

}  // namespace

namespace {
// The program's names of canvases: the owner's name where it can be one, else made into one.
TEST(CallProgramText, CanvasNamesBecomeIdentifiersThatClashWithNothing) {
    // Characters that cannot be in an identifier become underscores, and a name that is empty or
    // starts with a digit gets c_ in front. An underscore is added behind a name that is well
    // formed but would clash, such as the C++ keyword new.
    const std::pair<const char*, const char*> cases[] = {
        {"bmpDrawing", "bmpDrawing"}, {"pnl Header-2", "pnl_Header_2"}, {"2nd", "c_2nd"},     {"", "c_"},
        {"new", "new_"},              {"Run", "Run_"},                  {"Part1", "Part1_"}, {"kPicture3", "kPicture3_"},
    };
    for (const auto& [name, identifier] : cases) EXPECT_EQ(CallProgramIdentifier(name), identifier) << name;
}
}  // namespace
