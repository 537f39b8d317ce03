// Recorded calls made again on copies of the canvases (what the calls window's step pictures
// are): each kind of call, recorded on a named bitmap, replayed from the copies taken as the
// group first used each canvas, gives the bitmap's real pixels; and the step pictures of a run
// of groups, replayed from the first group's copies, match each group's own.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include "platform/calls/CallReplay.h"
#include "platform/calls/StepPictures.h"
#include "toolkit/canvas/Bitmap.h"

namespace {

// Copies of every canvas as each group first used it, and the finished groups.
class Copies : public TCallWatcher, public TCallSink {
public:
    // Runs when a group uses a canvas, with the canvas's name as an index into the group's
    // strings. Just the first copy per name and group is kept: one taken later would already
    // contain drawing of the group, and replaying would then draw it twice.
    void CanvasUsed(const TCallGroup& g, int32_t name, const TCanvas& canvas, const TBitmap* bitmap) override {
        TReplayCanvases& c = starts[g.serial];
        const std::string& key = g.strings[static_cast<size_t>(name)];
        if (!c.Find(key)) c.Take(key, canvas, bitmap);
        if (also) also->CanvasUsed(g, name, canvas, bitmap);
    }
    // Keeps the group by value, so the tests can replay it after recording has stopped. The
    // pictures get a shared copy of their own.
    void GroupDone(const TCallGroup& g) override {
        groups.push_back(g);
        if (pictures) pictures->GroupDone(std::make_shared<const TCallGroup>(g));
    }
    // Keyed by group serial. CanvasUsed fills an entry while the group runs, and the tests look it
    // up with the serial of the finished group.
    std::map<uint64_t, TReplayCanvases> starts;
    std::vector<TCallGroup> groups;
    TCallWatcher* also = nullptr;
    TStepPictures* pictures = nullptr;
};

// Compares sizes first, because the loops below index both bitmaps with the size of a. It then
// goes pixel by pixel, so padding at the end of a row does not count.
bool Same(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) return false;
    return true;
}

// One scene for the replay test. draw runs inside a recorded group and gets the target's canvas
// along with a second bitmap that it may draw from or change.
struct Case {
    const char* what;
    std::function<void(TCanvas& c, TBitmap& source)> draw;
};

// For each scene, draws on real bitmaps while recording, then replays the records on a clone of
// the copies taken at first use. Real and replayed target must agree in size and in every pixel.
TEST(CallReplay, EveryKindOfCallReplaysToTheRealPixels) {
    const Case cases[] = {
        {"wide coloured lines", [](TCanvas& c, TBitmap&) {
             c.Pen.SetWidth(3);
             c.Pen.SetColor(clRed);
             c.MoveTo(2, 3);
             c.LineTo(50, 30);
         }},
        {"dashed XOR polyline", [](TCanvas& c, TBitmap&) {
             c.Pen.SetStyle(psDash);
             // XOR combines the pen with what is already there, so a replay that started from
             // other pixels than the green ground would give another picture.
             c.Pen.SetMode(pmXor);
             c.Pen.SetColor(clWhite);
             c.Polyline({Point(1, 1), Point(58, 5), Point(30, 38)});
         }},
        {"hatched rectangle and ellipse", [](TCanvas& c, TBitmap&) {
             c.Brush.SetStyle(bsDiagCross);
             c.Brush.SetColor(clBlue);
             c.Rectangle(3, 3, 40, 30);
             c.Brush.SetStyle(bsSolid);
             c.Ellipse(20, 10, 58, 38);
         }},
        {"round rectangle, arc, polygon", [](TCanvas& c, TBitmap&) {
             c.RoundRect(2, 2, 40, 30, 10, 8);
             c.Arc(10, 5, 55, 35, 55, 20, 10, 20);
             c.Brush.SetColor(clLime);
             c.Polygon({Point(30, 2), Point(58, 38), Point(2, 38)});
         }},
        {"fills and pixels", [](TCanvas& c, TBitmap&) {
             c.Brush.SetColor(clYellow);
             c.FillRect(Rect(5, 5, 30, 20));
             c.Brush.SetColor(clFuchsia);
             // Fills the connected area that is green, so the result depends on the ground painted
             // before the group and on the yellow rectangle just drawn.
             c.FloodFill(40, 30, clGreen, fsSurface);
             c.SetPixel(3, 1, clNavy);
             c.DrawFocusRect(Rect(4, 4, 50, 35));
         }},
        {"text in a font", [](TCanvas& c, TBitmap&) {
             c.Font.SetName("Liberation Serif");
             c.Font.SetSize(12);
             c.Font.SetStyle(fsBold | fsUnderline);
             c.Font.SetColor(clMaroon);
             c.TextOut(2, 2, "Zub");
             c.Font.SetHeight(-20);
             c.Brush.SetStyle(bsClear);
             c.TextOut(10, 15, "ab");
         }},
        {"bitmaps drawn, stretched, as a pattern, assigned", [](TCanvas& c, TBitmap& source) {
             // Changes the source inside the group, before it is drawn: the replay has to bring
             // the transparency settings to its own copy of the source for Draw to leave out the
             // white pixels.
             source.SetTransparent(true);
             source.SetTransparentColor(clWhite);
             c.Draw(7, 4, source);
             c.CopyRect(Rect(30, 20, 60, 40), source.Canvas(), Rect(0, 0, 10, 10));
             c.Brush.SetBitmap(&source);
             c.FillRect(Rect(0, 30, 25, 40));
         }},
    };
    for (const Case& k : cases) {
        // The names are the keys under which the canvases are copied and found again; "bmpTarget"
        // is looked up after the replay.
        TBitmap target("bmpTarget"), source("bmpSource");
        target.SetSize(60, 40);
        target.Canvas().Brush.SetColor(clGreen);
        target.Canvas().FillRect(Rect(0, 0, 60, 40));
        target.Canvas().Pen.SetColor(clGray);  // state from before the group: in the copies
        // Leaves columns 58 and 59 and row 39 outside the clip. The scene that copies to Rect(30,
        // 20, 60, 40) reaches past it, so a replay that lost the clip would differ there.
        target.Canvas().SetClipRect(Rect(0, 0, 58, 39));
        source.SetSize(12, 12);
        source.Canvas().Brush.SetColor(clRed);
        source.Canvas().Ellipse(0, 0, 12, 12);
        // Taken before the recorder starts, so this Assign is not among the recorded calls.
        TBitmap before;
        before.Assign(target);

        Copies copies;
        TCanvasRecorder recorder;
        recorder.AddSink(&copies);
        // One object plays both parts: as watcher it sees the canvases while the group runs, as
        // sink it receives the group once that ends.
        recorder.SetWatcher(&copies);
        recorder.Start();
        {
            // The scope's end finishes the group, so the inner braces have to close before the
            // recorder stops.
            const TCallGroupScope group("Case");
            k.draw(target.Canvas(), source);
        }
        recorder.Stop();
        ASSERT_EQ(copies.groups.size(), 1u) << k.what;
        const TCallGroup& g = copies.groups[0];
        // Replaying draws on the canvases it is given, so it works on a clone and the copies stay
        // as they were taken.
        TReplayCanvases replay = copies.starts[g.serial].Clone();
        // Records build on each other, a pen colour set by one being used by the next, so they are
        // replayed from the first in order.
        for (size_t i = 0; i < g.records.size(); ++i) ReplayRecord(g, i, replay);
        ASSERT_NE(replay.Find("bmpTarget"), nullptr) << k.what;
        // Guards the comparison that follows: a scene that left the target as it was would match
        // even if the replay did nothing.
        EXPECT_FALSE(Same(before, target)) << k.what << ": the case draws nothing";
        EXPECT_TRUE(Same(*replay.Find("bmpTarget"), target)) << k.what;
    }
}

// The target starts at 5 x 5 and becomes 9 x 7 inside the group. The line then runs to (8, 6),
// outside the old size, so a replay that kept the old size or pixels would not match.
TEST(CallReplay, AssignTakesTheSourcesPixelsAndSize) {
    TBitmap target("bmpTarget"), source("bmpSource");
    target.SetSize(5, 5);
    source.SetSize(9, 7);
    source.Canvas().Brush.SetColor(clTeal);
    source.Canvas().FillRect(Rect(2, 2, 8, 6));
    Copies copies;
    TCanvasRecorder recorder;
    recorder.AddSink(&copies);
    recorder.SetWatcher(&copies);
    recorder.Start();
    {
        const TCallGroupScope group("Case");
        target.Assign(source);
        target.Canvas().MoveTo(0, 0);
        target.Canvas().LineTo(8, 6);
    }
    recorder.Stop();
    const TCallGroup& g = copies.groups.at(0);
    TReplayCanvases replay = copies.starts[g.serial].Clone();
    for (size_t i = 0; i < g.records.size(); ++i) ReplayRecord(g, i, replay);
    EXPECT_TRUE(Same(*replay.Find("bmpTarget"), target));
}

// Twelve runs of one handler: the later ones take no copies of their own, yet every step of
// every run is the picture that run's own copies give.
TEST(StepPictures, ARunOfGroupsIsReplayedFromTheFirstGroupsCopiesAndKeepsOneCopy) {
    TBitmap screen("pntOnScreen");
    screen.SetSize(80, 50);
    TStepPictures pictures;
    Copies copies;
    // The pictures get their events through copies, so both see the same groups. copies keeps
    // starting canvases for each group, which makes it the reference for the pictures that share
    // one set.
    copies.also = &pictures;
    copies.pictures = &pictures;
    TCanvasRecorder recorder;
    recorder.AddSink(&copies);
    recorder.SetWatcher(&copies);
    recorder.Start();
    for (int i = 0; i < 12; ++i) {
        const TCallGroupScope group("pntOnScreenMouseMove");
        // Drawing a focus rectangle a second time removes it. Run 0 draws (5, 5, 15, 11); run 1
        // draws that same rectangle again, since 10 + 5 = 15 and 8 + 3 = 11, and then draws (5, 5,
        // 20, 14).
        if (i) screen.Canvas().DrawFocusRect(Rect(5, 5, 10 + 5 * i, 8 + 3 * i));
        screen.Canvas().DrawFocusRect(Rect(5, 5, 15 + 5 * i, 11 + 3 * i));
    }
    recorder.Stop();
    // The bytes of one copy are the stride times the 50 rows, and twelve groups must not add to
    // that.
    EXPECT_EQ(pictures.Bytes(), screen.Surface().StrideBytes() * 50) << "one copy for the whole run";
    ASSERT_EQ(copies.groups.size(), 12u);
    // Backwards, so that each step starts over from the copies at least once.
    for (size_t n = copies.groups.size(); n-- > 0;) {
        const TCallGroup& g = copies.groups[n];
        for (size_t r = 0; r < g.records.size(); ++r) {
            TStepPictures::TStep step;
            // The two numbers are a half-open range, so r to r + 1 asks for the picture after the
            // single record r.
            ASSERT_TRUE(pictures.Step(g.serial, r, r + 1, step));
            TReplayCanvases own = copies.starts[g.serial].Clone();
            // Builds the expected picture from this run's own copies, starting over for each
            // record, so an error in one step cannot carry over into the next comparison.
            for (size_t i = 0; i <= r; ++i) ReplayRecord(g, i, own);
            EXPECT_EQ(step.canvas, "pntOnScreen");
            EXPECT_TRUE(Same(*step.picture, *own.Find("pntOnScreen"))) << "run " << n << " record " << r;
            EXPECT_FALSE(IsRectEmpty(step.bounds));
        }
    }
    // A run broken by another handler starts with copies of its own.
    const size_t kept = pictures.Bytes();
    // The same recorder goes on with the same sink and watcher, so this group follows the twelve
    // directly and differs from them by its handler name.
    recorder.Start();
    { const TCallGroupScope group("pntOnScreenMouseUp"); screen.Canvas().FillRect(Rect(0, 0, 4, 4)); }
    recorder.Stop();
    EXPECT_EQ(pictures.Bytes() - kept, screen.Surface().StrideBytes() * 50);
}

// Copies are kept for the newest runs only: past the bound the oldest runs go, the newest stays.
TEST(StepPictures, KeepCopiesOnlyUpToTheirBound) {
    TBitmap big("bmpDrawing");
    big.SetSize(2000, 2000);  // 16 MB a copy
    // Bytes of one copy: the stride times the 2000 rows.
    const size_t copy = big.Surface().StrideBytes() * 2000;
    TStepPictures pictures;
    Copies copies;
    copies.also = &pictures;
    copies.pictures = &pictures;
    TCanvasRecorder recorder;
    recorder.AddSink(&copies);
    recorder.SetWatcher(&copies);
    recorder.Start();
    // The two names alternate, so no group continues the run before it and each needs a copy of
    // its own. With a single name, the eight groups would share one copy and the bound would not
    // be reached.
    static const char* const handlers[] = {"btnLineClick", "btnLinesClick"};
    for (int i = 0; i < 8; ++i) {
        const TCallGroupScope group(handlers[i % 2]);
        big.Canvas().Rectangle(i, i, 100 + i, 100 + i);
    }
    recorder.Stop();
    ASSERT_EQ(copies.groups.size(), 8u);
    EXPECT_LE(pictures.Bytes(), TStepPictures::kMaxBytes);
    // The division rounds down to whole copies: a bound with room for four and a half copies would
    // give four. Together with the check on the first group below, this needs the bound to be
    // smaller than eight copies.
    EXPECT_EQ(pictures.Bytes(), (TStepPictures::kMaxBytes / copy) * copy) << "as many as fit";
    EXPECT_FALSE(pictures.Has(copies.groups.front().serial));
    EXPECT_TRUE(pictures.Has(copies.groups.back().serial));
    TStepPictures::TStep step;
    // A group whose copies are gone gives no step, and the call says so by returning false.
    EXPECT_FALSE(pictures.Step(copies.groups.front().serial, 0, 1, step));
    ASSERT_TRUE(pictures.Step(copies.groups.back().serial, 0, 1, step));
    // The last group has i = 7, so its rectangle runs from 7 to 107 in both directions.
    EXPECT_EQ(step.bounds, Rect(7, 7, 107, 107));
}

}  // namespace
