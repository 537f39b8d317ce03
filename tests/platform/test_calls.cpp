// The platform's side of the canvas calls: handlers bound with their names open the groups,
// the trace on a pipe, and the "Canvas calls" window (folding runs, folding
// routines, its line limit, Clear and Copy, following the newest group, F12).
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include "platform/calls/CallOptions.h"
#include "platform/calls/CallSession.h"
#include "platform/calls/CallTrace.h"
#include "platform/calls/CallsWindow.h"
#include "tests/platform/ProbeForm.h"
#include "tests/support/CallsRecording.h"
#include "tests/support/FormTest.h"
#include "toolkit/canvas/Bitmap.h"

using namespace formtest;

namespace {
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// A form with one paint box whose press and click handlers are bound with names and whose release
// handler is not. The press handler also fires the click itself, which gives the tests a nested
// group.
class NamedHandlerForm : public TForm {
public:
    explicit NamedHandlerForm(TComponent* owner) : TForm(owner) {
        // The names set here show up in the recorded lines: calls on the box's canvas read as
        // pntBox.Canvas.
        SetName("frmProbe");
        SetClientSize(300, 200);
        box = new TPaintBox(this);
        box->SetName("pntBox");
        box->SetParent(this);
        // The box is named before it gets its bounds, so a canvas state recorded at naming has the
        // earlier size; the test of the calls option expects 105 x 105 for that reason.
        box->SetBounds(10, 10, 200, 150);
        // The braces pair a name with the function. The name opens the group while the function
        // runs; a plain lambda, as for OnMouseUp, leaves the name null and opens none.
        box->OnMouseDown = {"pntBoxMouseDown", [this](TObject*, TMouseButton, TShiftState, int x, int y) {
                                box->Canvas()->Rectangle(x, y, x + 5, y + 5);
                                if (box->OnClick) box->OnClick(box);
                            }};
        box->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { box->Canvas()->MoveTo(x, y); };
        box->OnClick = {"pntBoxClick", [this](TObject*) { box->Canvas()->Pen.SetColor(clRed); }};
    }
    TPaintBox* box;
};

TEST(CallGroups, AHandlerBoundWithItsNameIsAGroupOfThatName) {
    EnsureApplication();
    CallsRecording rec;
    auto form = CreateForm<NamedHandlerForm>();
    // Drops what creating the form recorded, so the expected lines start with the press.
    rec.Reset();
    Press(form->box, 20, 30);
    Release(form->box, 20, 30);
    Settle();
    // The click fired from inside the press is nested; the release's handler has no name and
    // is not recorded; the click that the release fires runs on its own.
    EXPECT_EQ(rec.lines, (Lines{"pntBoxMouseDown", "  pntBox.Canvas.Rectangle(20, 30, 25, 35)", "  pntBoxClick",
                                "    pntBox.Canvas.Pen.Color := clRed", "pntBoxClick",
                                "  pntBox.Canvas.Pen.Color := clRed"}))
        << Joined(rec.lines);
    EXPECT_STREQ(form->box->OnMouseDown.Name(), "pntBoxMouseDown");
    EXPECT_EQ(form->box->OnMouseUp.Name(), nullptr);
}

TEST(CallGroups, WithoutARecorderNamedHandlersRunAsBefore) {
    EnsureApplication();
    // Recorders are global, so one left active by an earlier test would make this test
    // meaningless. It stops here in that case.
    ASSERT_EQ(TCanvasRecorder::Active(), nullptr);
    auto form = CreateForm<NamedHandlerForm>();
    EXPECT_EQ(form->box->Canvas()->Recorder(), nullptr);
    Press(form->box, 20, 30);
    Release(form->box, 20, 30);
    Settle();
    // The red pen comes from the named click handler and the pen position from the unnamed release
    // handler, so both kinds are seen to run.
    EXPECT_EQ(form->box->Canvas()->Pen.Color(), clRed);
    EXPECT_EQ(form->box->Canvas()->PenPos, Point(20, 30));
}

// A group recorded by hand: `handler` drawing `n` rectangles on bmpDrawing, the last inside a
// routine when `routine` is set.
class GroupMaker : public TCallSink {
public:
    // Registers itself as a sink, so a group that ends while this object lives and its recorder is
    // the active one lands in last, also when a test opens the scope itself.
    GroupMaker() {
        recorder.AddSink(this);
        recorder.Start();
        drawing.SetSize(50, 50);
    }
    // Runs before the members are destroyed, so the recorder stops while the bitmap and last still
    // exist.
    ~GroupMaker() override { recorder.Stop(); }
    void GroupDone(const TCallGroup& g) override { last = g; }
    // Returns a reference on purpose: last is filled by GroupDone when the scope closes, which is
    // after the return expression has been evaluated. Returned by value, the group would be copied
    // while still empty. The reference shows the next group after another call, so copy it to keep
    // it.
    const TCallGroup& Make(const char* handler, int n, bool routine = false) {
        // Clears the previous group, so a call that records nothing gives an empty group and not
        // the one before.
        last = TCallGroup{};
        const TCallGroupScope group(handler);
        // Rectangle i starts at x = i, so a test can tell the calls apart: the third one reads
        // Rectangle(2, 0, 11, 9).
        for (int i = 0; i < n; ++i) drawing.Canvas().Rectangle(i, 0, i + 9, 9);
        if (routine) {
            // Opens a routine inside the group: the Polyline is recorded beneath a line that reads
            // ZubBorder(bmpDrawing.Canvas, Rect(0, 0, 40, 40)).
            const TCallScope scope(drawing.Canvas(), "ZubBorder", drawing.Canvas(), Rect(0, 0, 40, 40));
            drawing.Canvas().Polyline({Point(15, 0), Point(25, 0)});
        }
        return last;
    }
    // Built inside GroupDone's copy: the group outlives the scope.
    const TCallGroup& Done() const { return last; }

    TCanvasRecorder recorder;
    TBitmap drawing{"bmpDrawing"};
    TCallGroup last;
};

// Standard error, read back: the messages the trace gives on its own.
class StderrCapture {
public:
    // The old descriptor is duplicated before dup2 replaces it. The members are initialised in the
    // order they are declared, so file_ is open by the time the body uses it.
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) { dup2(fileno(file_), STDERR_FILENO); }
    // Standard error goes back to its old target before the temporary file closes.
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }
    void Restore() {
        // The -1 marks standard error as already restored, so the destructor can call this again
        // after a test has done so.
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    // Standard error shares the file's position through dup2, so the tests call Restore first;
    // writing and this reading would otherwise move each other's position.
    std::string Text() {
        std::string out;
        std::rewind(file_);
        // The int keeps EOF apart from a byte of value 255.
        for (int ch; (ch = std::fgetc(file_)) != EOF;) out += static_cast<char>(ch);
        return out;
    }

private:
    FILE* file_;
    int saved_;
};

// Takes what the pipe holds now and returns. A plain read on an empty pipe whose writer is open
// would wait, so the descriptor is made non-blocking for the loop; read then gives -1 when the
// pipe is empty, or 0 at its end, and the loop stops.
std::string ReadAvailable(int fd) {
    std::string out;
    char buf[65536];
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    // Puts the old flags back, so the descriptor blocks again if it did before.
    fcntl(fd, F_SETFL, flags);
    return out;
}

// Hands groups to the trace directly, reads them back from the pipe, then closes the reading end
// to make the next write fail. The trace has to report that once and ignore later groups, while
// the test program goes on.
TEST(CallTrace, EachRunIsWrittenAsItEndsAndAGoneReaderEndsOnlyTheTrace) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Declared outside the block, so it is still capturing when the trace is destroyed.
    StderrCapture err;
    {
        TCallTrace trace(fds[1], "Probe");
        int ended = 0;
        trace.OnEnded = [&] { ++ended; };
        GroupMaker make;
        {
            const TCallGroupScope group("pntOnScreenMouseMove");
            make.drawing.Canvas().DrawFocusRect(Rect(1, 2, 3, 4));
        }
        // A copy and not a reference, because the next scope overwrites make.last.
        const TCallGroup first = make.last;
        {
            const TCallGroupScope group("pntOnScreenMouseMove");
            make.drawing.Canvas().DrawFocusRect(Rect(1, 2, 3, 4));
        }
        trace.GroupDone(first);
        trace.GroupDone(make.last);
        ASSERT_TRUE(trace.WaitWritten(5000));
        // The first run's text is already in the pipe when the second arrives, so its heading
        // cannot be changed. The second run is written in full under a heading with the count so
        // far.
        EXPECT_EQ(ReadAvailable(fds[0]),
                  "pntOnScreenMouseMove\n  bmpDrawing.Canvas.DrawFocusRect(Rect(1, 2, 3, 4))\n"
                  "pntOnScreenMouseMove (\u00D72)\n  bmpDrawing.Canvas.DrawFocusRect(Rect(1, 2, 3, 4))\n");
        close(fds[0]);
        // The reader has gone: the write fails instead of ending the program.
        trace.GroupDone(make.last);
        // The result is not checked, because the trace ends here instead of writing the group. The
        // next line looks at that outcome.
        trace.WaitWritten(5000);
        EXPECT_FALSE(trace.Writing());
        // Two more groups after the end: neither may call OnEnded again or add a second message.
        trace.GroupDone(make.last);
        trace.GroupDone(make.last);
        EXPECT_EQ(ended, 1);
    }
    // The descriptor belongs to the test and is closed after the block has destroyed the trace
    // that used it.
    close(fds[1]);
    err.Restore();
    // "Broken pipe" is the system's text for EPIPE, the error of a write to a pipe without a
    // reader.
    EXPECT_EQ(err.Text(), "Probe: the trace on its file ended: Broken pipe\n");
}

// The trace is handed the three move groups and not told of the empty one between the first and
// second. The count must start over all the same: the second heading carries no number and the
// third says 2.
TEST(CallTrace, AGroupAfterOneThatRecordedNothingStartsItsOwnRun) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TCallTrace trace(fds[1], "Probe");
    GroupMaker make;
    trace.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    { const TCallGroupScope nothing("pntOnScreenMouseUp"); }
    trace.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    trace.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    ASSERT_TRUE(trace.WaitWritten(5000));
    EXPECT_EQ(ReadAvailable(fds[0]),
              "pntOnScreenMouseMove\n  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n"
              "pntOnScreenMouseMove\n  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n"
              "pntOnScreenMouseMove (\u00D72)\n  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n");
    close(fds[0]);
    close(fds[1]);
}

// A pipe nobody reads: the groups go on being taken at once, what the pipe and the queue cannot
// hold is dropped, and once the reader catches up a line says how many lines it lost.
TEST(CallTrace, AnUnreadPipeHoldsNothingUpAndWhatIsDroppedIsCounted) {
    EnsureApplication();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TCallTrace trace(fds[1], "Probe");
    GroupMaker make;
    // A reference into make, valid as this group until the next Make; the loop hands the same
    // group over again and again.
    const TCallGroup& big = make.Make("btnLinesClick", 2000);  // about 80 KB of text a group
    // The text of one group, used for its size and its number of lines. Later runs carry a count
    // in the heading, which changes the size a little but not the number of lines.
    const std::string text = TraceText(FormatCallGroup(big, 1));
    // Enough groups to come to about three times what the queue may hold, so part of them has to
    // be dropped while nobody reads.
    const size_t groups = 3 * TCallTrace::kMaxQueuedBytes / text.size();
    for (size_t i = 0; i < groups; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        trace.GroupDone(big);
        // A write that waited for the reader would hang here, as nothing reads until the loop is
        // over. Asserting inside the loop names the group that was held up.
        ASSERT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100)) << "group " << i;
    }
    // The event loop answers meanwhile.
    bool answered = false;
    // Fires once events are processed, so it shows that the event loop still turns while the pipe
    // is full. The loop below gives up after a second.
    QTimer::singleShot(0, [&] { answered = true; });
    const auto t0 = std::chrono::steady_clock::now();
    while (!answered && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(answered);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));

    // The reader catches up; one more group brings the count of what was lost.
    std::string read;
    // The pipe has room again only as this test reads it, so short waits and reads alternate until
    // the queue is written out. The limit of 2000 rounds of 10 ms keeps a stuck trace from hanging
    // the test.
    for (int i = 0; i < 2000 && !trace.WaitWritten(10); ++i) read += ReadAvailable(fds[0]);
    // The last write may have ended after the last read, so what is left in the pipe is fetched
    // here.
    read += ReadAvailable(fds[0]);
    // This call replaces the group that big refers to; from here on the test uses just text and
    // groups.
    trace.GroupDone(make.Make("pntOnScreenMouseUp", 1));
    ASSERT_TRUE(trace.WaitWritten(5000));
    read += ReadAvailable(fds[0]);
    const size_t at = read.find("\u2026 ");
    ASSERT_NE(at, std::string::npos) << "no line about dropped lines";
    // The notice is cut out up to the end of its line, and the rest is compared with the last
    // group further down.
    const size_t lineEnd = read.find('\n', at);
    const std::string notice = read.substr(at, lineEnd - at);
    EXPECT_EQ(notice.substr(notice.find(" lines")), " lines of the trace dropped: its reader did not keep up");
    // The ellipsis takes three bytes in UTF-8, so its length is measured and not written as 1. The
    // number follows it, and stoull stops at the space after the digits.
    const uint64_t dropped = std::stoull(notice.substr(std::string("\u2026 ").size()));
    const uint64_t written = static_cast<uint64_t>(std::count(read.begin(), read.end(), '\n'));
    // Every line made is either written or counted as dropped; the notice and the last group
    // (3 lines) come on top.
    EXPECT_EQ(written - 1 - 2 + dropped, groups * static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n')));
    EXPECT_GT(dropped, 0u);
    // The last group follows the notice directly and in full, so the count of lost lines comes
    // before newer text.
    EXPECT_EQ(read.substr(lineEnd + 1), "pntOnScreenMouseUp\n  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n");
    close(fds[0]);
    close(fds[1]);
}

// Writes to /dev/full fail with ENOSPC, whose text ends the expected message. Of the five groups
// handed over, the later ones meet a trace that has already ended and must add nothing.
TEST(CallTrace, AFullDeviceEndsTheTraceWithOneMessage) {
    const int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    StderrCapture err;
    int ended = 0;
    {
        TCallTrace trace(fd, "Probe");
        trace.OnEnded = [&] { ++ended; };
        GroupMaker make;
        for (int i = 0; i < 5; ++i) {
            trace.GroupDone(make.Make("btnLineClick", 3));
            // Lets the failure arrive before the next group is made. The result is left unchecked,
            // since a failed write is what this test wants.
            trace.WaitWritten(5000);
        }
        EXPECT_FALSE(trace.Writing());
    }
    err.Restore();
    close(fd);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(err.Text(), "Probe: the trace on its file ended: No space left on device\n");
}

TEST(CallTrace, ADescriptorThatCannotTakeTheTraceIsToldApart) {
    std::string why;
    const int readOnly = open("/dev/null", O_RDONLY);
    EXPECT_FALSE(TCallTrace::CanWriteTo(readOnly, why));
    EXPECT_EQ(why, "the file is not open for writing");
    close(readOnly);
    // The same number as above, now closed, has to give the other reason; why is overwritten by
    // the call.
    EXPECT_FALSE(TCallTrace::CanWriteTo(readOnly, why));
    EXPECT_EQ(why, "the file is closed");
    // Opened after the closed case has been checked, because the system may hand out the same
    // number again and make it look open.
    const int writable = open("/dev/null", O_WRONLY);
    EXPECT_TRUE(TCallTrace::CanWriteTo(writable, why));
    close(writable);
}

// Members are built in the order they are declared: first the application through started_, then
// make, then the window. Moving the window up would build a QWidget without a QApplication, which
// Qt answers by aborting. Destruction runs the other way, so the window goes before the recorder
// in make.
class CallsWindowTest : public ::testing::Test {
protected:
    // Looked up anew at each use; top-level items are the headings and their children the calls.
    QTreeWidget* tree() { return window.Tree(); }
    QString Heading(int i) { return tree()->topLevelItem(i)->text(0); }
    // The window needs the application before it is built.
    bool started_ = (EnsureApplication(), true);
    // Groups made here do not reach the window by themselves. A test passes them to
    // window.GroupDone, or adds the window as a sink of make.recorder and removes it before the
    // end.
    GroupMaker make;
    TCallsWindow window{QStringLiteral("Probe")};
};

TEST_F(CallsWindowTest, RunsOfOneHandlerShareAHeadingWithTheCallsOfTheLastRunAndTheEarlierOnesBeneath) {
    window.GroupDone(make.Make("pntOnScreenMouseDown", 1));
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.GroupDone(make.Make("pntOnScreenMouseMove", 2));
    // Shows what has been handed over without waiting for the window's own update. The first two
    // moves fold before they are shown; the third then folds into a heading already in the tree.
    window.Flush();
    window.GroupDone(make.Make("pntOnScreenMouseMove", 3));  // folds into the shown heading
    window.Flush();
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(Heading(0), "pntOnScreenMouseDown");
    EXPECT_EQ(Heading(1), QString::fromUtf8("pntOnScreenMouseMove (\u00D73)"));
    QTreeWidgetItem* last = tree()->topLevelItem(1);
    // One row for the folder of earlier runs, then the three calls of the newest run.
    ASSERT_EQ(last->childCount(), 1 + 3);
    EXPECT_EQ(last->child(3)->text(0), "bmpDrawing.Canvas.Rectangle(2, 0, 11, 9)");
    EXPECT_TRUE(last->isExpanded());
    // Heading and calls of the four runs: 2 for the press, then 2, 3 and 4 for the moves, 11 in
    // all. The row "2 earlier runs" is not counted.
    EXPECT_EQ(window.LineCount(), 2 + 2 + 3 + 4) << "every run's lines are kept";

    // The earlier runs, each one opened on its own.
    QTreeWidgetItem* earlier = last->child(0);
    EXPECT_EQ(earlier->text(0), "2 earlier runs");
    EXPECT_FALSE(earlier->isExpanded());
    earlier->setExpanded(true);
    ASSERT_EQ(earlier->childCount(), 2);
    EXPECT_EQ(earlier->child(0)->text(0), "pntOnScreenMouseMove");
    EXPECT_EQ(earlier->child(1)->text(0), QString::fromUtf8("pntOnScreenMouseMove (\u00D72)"));
    earlier->child(1)->setExpanded(true);
    ASSERT_EQ(earlier->child(1)->childCount(), 2);
    // The second run drew two rectangles, so its last call has i = 1.
    EXPECT_EQ(earlier->child(1)->child(1)->text(0), "bmpDrawing.Canvas.Rectangle(1, 0, 10, 9)");
    // An opened folder takes the run that the next one pushes back.
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.Flush();
    EXPECT_EQ(earlier->text(0), "3 earlier runs");
    ASSERT_EQ(earlier->childCount(), 3);
    EXPECT_EQ(earlier->child(2)->text(0), QString::fromUtf8("pntOnScreenMouseMove (\u00D73)"));
    // The folder and the single call of the new run; the three rows of the run before it have
    // moved into the folder.
    ASSERT_EQ(last->childCount(), 1 + 1);

    window.GroupDone(make.Make("pntOnScreenMouseUp", 1));
    window.Flush();
    EXPECT_EQ(Heading(2), "pntOnScreenMouseUp");
    // Copy carries every run.
    const std::string text = window.Text().toStdString();
    // The first run, with no count, is followed directly by the second one with its count, so the
    // copied text spells out earlier runs as well as the newest.
    EXPECT_NE(text.find("pntOnScreenMouseMove\n  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\npntOnScreenMouseMove (\u00D72)\n"),
              std::string::npos)
        << text;
}

// A selected line of the newest heading follows the drag: it comes to stand for the newest
// run's call, and the picture beside the list with it.
TEST_F(CallsWindowTest, ASelectedLineOfADragFollowsItsNewestRun) {
    make.drawing.SetSize(60, 12);
    make.recorder.AddSink(&window);
    // The pictures need copies of the canvases from the time of drawing, so they watch the
    // recorder; ShownStep replays from those copies.
    make.recorder.SetWatcher(&window.Pictures());
    auto move = [&](int x) {
        const TCallGroupScope group("pntOnScreenMouseMove");
        make.drawing.Canvas().DrawFocusRect(Rect(0, 0, x, 8));
    };
    move(10);
    move(20);
    window.Flush();
    QTreeWidgetItem* heading = tree()->topLevelItem(0);
    // The folder with the first run, then the one call of the second, so child(1) is the newest
    // run's call.
    ASSERT_EQ(heading->childCount(), 2);
    tree()->setCurrentItem(heading->child(1));
    ASSERT_NE(window.ShownStep(), nullptr);
    EXPECT_EQ(window.ShownStep()->bounds, Rect(0, 0, 20, 8));
    move(30);
    move(40);
    window.Flush();
    // The selected item is still the same object after two more runs: the row takes new text and
    // is not replaced, which would lose the selection.
    EXPECT_EQ(tree()->currentItem(), heading->child(1));
    EXPECT_EQ(heading->child(1)->text(0), "bmpDrawing.Canvas.DrawFocusRect(Rect(0, 0, 40, 8))");
    ASSERT_NE(window.ShownStep(), nullptr);
    EXPECT_EQ(window.ShownStep()->bounds, Rect(0, 0, 40, 8));
    EXPECT_NE(window.PictureCaption()->text().indexOf(QStringLiteral("bmpDrawing after this call")), -1);
    // The window is destroyed before make, whose recorder still runs until then, so both pointers
    // to the window are taken out of the recorder here.
    make.recorder.RemoveSink(&window);
    make.recorder.SetWatcher(nullptr);
}

// Left to its own updates during a drag, the window tells the heading's count as the runs come
// and the last run's rows at most once a second; a run of another handler brings the rows up
// to date at once.
TEST_F(CallsWindowTest, ADragsRowsAreToldAgainOnceASecondAndItsCountAsItComes) {
    make.drawing.SetSize(60, 12);
    make.recorder.AddSink(&window);
    auto move = [&](int x) {
        const TCallGroupScope group("pntOnScreenMouseMove");
        make.drawing.Canvas().DrawFocusRect(Rect(0, 0, x, 8));
    };
    // The last row under the first heading, which is the newest run's call. It gives an empty
    // string while there is no heading or no row yet, so it can be polled from the start.
    auto row = [&] {
        QTreeWidgetItem* h = tree()->topLevelItem(0);
        return h && h->childCount() ? h->child(h->childCount() - 1)->text(0) : QString();
    };
    auto frame = [](int x) { return QStringLiteral("bmpDrawing.Canvas.DrawFocusRect(Rect(0, 0, %1, 8))").arg(x); };
    // Events handled until `done` holds, for 5 s at most.
    auto eventually = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) QTest::qWait(10);
        return done();
    };
    const QString three = QString::fromUtf8("pntOnScreenMouseMove (\u00D73)");
    move(10);
    move(20);
    // This test does not call Flush: the window has to update through its own timers, which run
    // while eventually waits in the event loop.
    ASSERT_TRUE(eventually([&] { return tree()->topLevelItemCount() == 1 && row() == frame(20); }))
        << "the first showing tells the rows";
    QElapsedTimer told;
    told.start();
    move(30);
    ASSERT_TRUE(eventually([&] { return Heading(0) == three; }));
    // On a slow machine the wait for the heading may itself outlast the delay, and the rows may
    // then rightly have changed. The check is made just when the delay cannot have passed yet.
    if (told.elapsed() < TCallsWindow::kRunRowsDelayMs) {
        EXPECT_EQ(row(), frame(20)) << "the count came, the rows wait";
    }
    EXPECT_TRUE(eventually([&] { return row() == frame(30); })) << "then are told again";
    // The timer starts after the first showing, so a delay counted from that showing reads shorter
    // here; half of it leaves room for the difference.
    EXPECT_GE(told.elapsed(), TCallsWindow::kRunRowsDelayMs / 2);
    move(40);
    {
        const TCallGroupScope group("pntOnScreenMouseUp");
        make.drawing.Canvas().Rectangle(0, 0, 5, 5);
    }
    ASSERT_TRUE(eventually([&] { return tree()->topLevelItemCount() == 2; }));
    // The wait above was for the second heading, with none for the rows: the run of the other
    // handler has to bring them up to date along with it.
    EXPECT_EQ(row(), frame(40)) << "the drag's last run, once another handler ran";
    EXPECT_EQ(Heading(1), "pntOnScreenMouseUp");
    // Taken out before the fixture destroys the window, as the recorder in make lives longer.
    make.recorder.RemoveSink(&window);
}

TEST_F(CallsWindowTest, RunsFoldOnlyWhileNothingElseRanBetween) {
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    { const TCallGroupScope nothing("pntOnScreenMouseUp"); }  // drew nothing: no group shown
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.Flush();
    // Three runs of one handler give two headings, because the empty group between the first and
    // second breaks the run.
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(Heading(0), "pntOnScreenMouseMove");
    EXPECT_EQ(Heading(1), QString::fromUtf8("pntOnScreenMouseMove (\u00D72)"));
}

TEST_F(CallsWindowTest, ARoutinesCallsAreFoldedBeneathItAndMadeWhenOpened) {
    window.GroupDone(make.Make("pntOnScreenMouseUp", 1, true));
    window.Flush();
    QTreeWidgetItem* group = tree()->topLevelItem(0);
    ASSERT_EQ(group->childCount(), 2);
    QTreeWidgetItem* routine = group->child(1);
    EXPECT_EQ(routine->text(0), "ZubBorder(bmpDrawing.Canvas, Rect(0, 0, 40, 40))");
    EXPECT_FALSE(routine->isExpanded());
    // The arrow is forced on, since the calls beneath the routine are not made until it is opened
    // and an item without children would show none.
    EXPECT_EQ(routine->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    routine->setExpanded(true);
    ASSERT_EQ(routine->childCount(), 1);
    EXPECT_EQ(routine->child(0)->text(0), "bmpDrawing.Canvas.Polyline([Point(15, 0), Point(25, 0)])");
    // The heading, the Rectangle, the ZubBorder line and the Polyline beneath it.
    EXPECT_EQ(window.LineCount(), 4);
}

TEST_F(CallsWindowTest, KeepsTheLastTenThousandLines) {
    // 100 groups of 150 calls, different handlers so none fold: 15,100 lines in all.
    static const char* const names[] = {"btnLineClick", "btnLinesClick"};
    for (int i = 0; i < 100; ++i) {
        window.GroupDone(make.Make(names[i % 2], 150));
        // Flushes after every tenth group, so old groups have to give way both among those waiting
        // and among those already in the tree.
        if (i % 10 == 9) window.Flush();
    }
    window.Flush();
    EXPECT_LE(window.LineCount(), TCallsWindow::kMaxLines);
    // Whole groups of 151 lines are dropped, so the total stays less than one group below the
    // limit. With 10,000 lines, 66 groups fit, which is 9,966; a 67th would make 10,117.
    EXPECT_GT(window.LineCount(), TCallsWindow::kMaxLines - 151);
    // Counts the rows in the tree itself, to see that the window's own total agrees. One level of
    // children is enough, as these groups hold no routines and no earlier runs.
    int lines = 0;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) lines += 1 + tree()->topLevelItem(i)->childCount();
    EXPECT_EQ(lines, window.LineCount());
    EXPECT_EQ(Heading(tree()->topLevelItemCount() - 1), "btnLinesClick");
}

TEST_F(CallsWindowTest, OneRunLongerThanTheWindowShowsItsFirstLinesAndTheRest) {
    window.GroupDone(make.Make("btnGraduClearClick", 12000));
    window.Flush();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* g = tree()->topLevelItem(0);
    EXPECT_EQ(window.LineCount(), TCallsWindow::kMaxLines);
    // The heading and this closing row count as lines too, which leaves 9,998 of the 10,000 for
    // calls, and 12,000 - 9,998 = 2,002.
    EXPECT_EQ(g->child(g->childCount() - 1)->text(0), QString::fromUtf8("\u2026 2002 more"));
}

TEST_F(CallsWindowTest, ClearEmptiesItAndCopyPutsTheTextOnTheClipboard) {
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.Flush();
    window.ClearButton()->click();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(window.LineCount(), 0);
    window.GroupDone(make.Make("pntOnScreenMouseMove", 1));
    window.GroupDone(make.Make("btnArmUndoClick", 1, true));
    // There is no Flush before this: Copy has to include the groups that are still waiting to be
    // shown, and the heading checked next has to be in the tree.
    window.CopyButton()->click();
    EXPECT_EQ(Heading(0), "pntOnScreenMouseMove") << "a cleared window starts counting again";
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "pntOnScreenMouseMove\n"
              "  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n"
              "btnArmUndoClick\n"
              "  bmpDrawing.Canvas.Rectangle(0, 0, 9, 9)\n"
              "  ZubBorder(bmpDrawing.Canvas, Rect(0, 0, 40, 40))\n"
              "    bmpDrawing.Canvas.Polyline([Point(15, 0), Point(25, 0)])\n");
}

TEST_F(CallsWindowTest, FollowsTheNewestGroupUnlessScrolledBack) {
    // The window has to be shown and laid out before the scroll bar has a range to follow.
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // The two names alternate, so the 40 groups get headings of their own and make the list longer
    // than the window.
    for (int i = 0; i < 40; ++i) window.GroupDone(make.Make(i % 2 ? "a" : "b", 3));
    window.Flush();
    Settle();
    QScrollBar* bar = tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    window.GroupDone(make.Make("c", 3));
    window.Flush();
    Settle();
    EXPECT_EQ(bar->value(), bar->maximum()) << "followed the newest";
    // Moves the view away from the end, which is what stops the window from following; the next
    // group must leave it there.
    bar->setValue(0);
    window.GroupDone(make.Make("d", 3));
    window.Flush();
    Settle();
    EXPECT_EQ(bar->value(), 0) << "scrolled back: stays";
    window.hide();
}

TEST(CallsSession, F12OpensAndClosesTheWindowWithoutTakingTheFocusAndRecordsOnlyWhileOpen) {
    EnsureApplication();
    auto form = CreateForm<TProbeForm>();
    WORD seen = 0;
    // The form sees keys before the focused control does, so an F12 passed on to the program would
    // set seen.
    form->SetKeyPreview(true);
    form->OnKeyUp = [&](TObject*, WORD& key, TShiftState) { seen = key; };
    QWidget* window = form->Widget()->window();
    window->activateWindow();
    Settle();
    QWidget* focusBefore = QApplication::focusWidget();
    TCallSession& session = TCallSession::Instance();
    // The session is one object for all tests, so this test depends on earlier ones having closed
    // the window and stopped recording.
    ASSERT_FALSE(session.WindowOpen());
    ASSERT_EQ(TCanvasRecorder::Active(), nullptr);

    // Sends both press and release, so the release that could reach OnKeyUp is covered too.
    QTest::keyClick(window, Qt::Key_F12);
    Settle();
    EXPECT_TRUE(session.WindowOpen());
    // Opening the window starts the session's own recorder, and closing it further down has to
    // leave none active.
    EXPECT_EQ(TCanvasRecorder::Active(), &session.Recorder());
    EXPECT_EQ(form->box->Canvas()->Recorder(), nullptr) << "an unnamed canvas is not watched";
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);
    EXPECT_EQ(seen, 0) << "F12 reaches no handler";

    QTest::keyClick(window, Qt::Key_F12);
    Settle();
    EXPECT_FALSE(session.WindowOpen());
    EXPECT_EQ(TCanvasRecorder::Active(), nullptr);
    // Ends the session's work, so the next test that uses the shared object starts from its idle
    // state.
    session.Finish();
}

TEST(CallsSession, WithTheCallsOptionTheWindowShowsTheMainFormsCreationBesideIt) {
    EnsureApplication();
    TCallSession& session = TCallSession::Instance();
    TCallOptions options;
    options.window = true;
    session.Start(options, "Probe");
    // Start builds the window at once, so its title can be read, but leaves it closed until
    // MainFormShown.
    ASSERT_NE(session.WindowIfAny(), nullptr);
    EXPECT_EQ(session.WindowIfAny()->windowTitle().toStdString(), "Canvas calls - Probe");
    EXPECT_FALSE(session.WindowOpen()) << "shown with the main window, not before";
    auto form = CreateForm<NamedHandlerForm>(false);
    // Bound after the form has been built, so the test fires it by hand, before Show, to have a
    // creation group recorded before the main window appears.
    form->OnCreate = {"FormCreate", [&](TObject*) { form->box->Canvas()->MoveTo(1, 2); }};
    form->OnCreate(form.get());
    form->Show();
    // Tells the session which window to open beside and which widget its own window should keep
    // off.
    session.MainFormShown(form->Widget()->window(), form->DrawingSurfaceWidget());
    Settle();
    EXPECT_TRUE(session.WindowOpen());
    // Brings groups still waiting into the window before its text is read.
    session.FlushWindow();
    // The canvases as they were when named, then the creation's calls.
    const std::string text = session.WindowIfAny()->Text().toStdString();
    EXPECT_NE(text.find("(canvas state)\n  pntBox.SetSize(105, 105, "), std::string::npos) << text;
    EXPECT_NE(text.find("FormCreate\n  pntBox.Canvas.MoveTo(1, 2)\n"), std::string::npos) << text;
    // It goes on recording once shown (it may have waited for the main window's exposure).
    EXPECT_EQ(TCanvasRecorder::Active(), &session.Recorder());
    Press(form->box, 20, 30);
    Release(form->box, 20, 30);
    Settle();
    session.FlushWindow();
    EXPECT_NE(session.WindowIfAny()->Text().toStdString().find("pntBoxMouseDown\n"), std::string::npos);
    // The 800 x 800 screen has no room beside the main window: the calls window stays off its
    // paint box.
    QWidget* box = form->box->Widget();
    // Both rectangles are in screen coordinates: the frame includes the window's borders, and the
    // box is mapped from its own coordinates.
    EXPECT_FALSE(session.WindowIfAny()->frameGeometry().intersects(QRect(box->mapToGlobal(QPoint(0, 0)), box->size())));
    session.Finish();
    EXPECT_EQ(TCanvasRecorder::Active(), nullptr);
}

// The session outlives the forms it opened its window beside (a test program makes many).
TEST(CallsSession, F12AfterTheMainFormIsGoneOpensTheWindowOnItsOwn) {
    EnsureApplication();
    TCallSession& session = TCallSession::Instance();
    {
        auto form = CreateForm<TProbeForm>();
        // The session now knows widgets that are destroyed with the form at the end of this block,
        // and the toggle after it must work without them.
        session.MainFormShown(form->Widget()->window(), form->DrawingSurfaceWidget());
        Settle();
    }
    session.ToggleWindow();
    Settle();
    EXPECT_TRUE(session.WindowOpen());
    // The second toggle closes the window directly, so its state is checked without handling
    // events first.
    session.ToggleWindow();
    EXPECT_FALSE(session.WindowOpen());
    session.Finish();
}

}  // namespace
