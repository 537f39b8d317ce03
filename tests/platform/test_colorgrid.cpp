// Colour grid: squares and their marks on the canvas, selection by each mouse button and by
// dragging, disabled selections, the change event only on a real change, and the program's
// mouse-down handler running before the grid's own handling.
#include <gtest/gtest.h>
#include "toolkit/canvas/Exceptions.h"
#include "tests/support/FormTest.h"
#include "platform/forms/ColorGrid.h"

using namespace formtest;

namespace {
class TGridForm : public TForm {
public:
    explicit TGridForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 300);
        pen = Add(10, "pen");
        pen->SetBackgroundEnabled(false);
        brush = Add(60, "brush");
        brush->SetForegroundEnabled(false);
        brush->SetBackgroundIndex(15);   // while the form is built: no change event
        // The brush panel's handler: a left press picks the background from Y alone.
        brush->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int y) {
            log.push_back("brush down fg=" + std::to_string(brush->ForegroundIndex()) +
                          " bg=" + std::to_string(brush->BackgroundIndex()));
            if (b == mbLeft) brush->SetBackgroundIndex(y / (brush->Height() / 16));
        };
        pen->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("pen down fg=" + std::to_string(pen->ForegroundIndex()));
        };
    }
    TColorGrid* Add(int left, const std::string& name) {
        auto* g = new TColorGrid(this);
        g->SetParent(this);
        g->SetGridOrdering(go1x16);
        g->SetBounds(left, 18, 32, 240);
        g->OnChange = [this, g, name](TObject* sender) {
            EXPECT_EQ(sender, g);
            log.push_back(name + " change fg=" + std::to_string(g->ForegroundIndex()) +
                          " bg=" + std::to_string(g->BackgroundIndex()));
        };
        return g;
    }
    TColorGrid *pen, *brush;
    std::vector<std::string> log;
};

class ColorGridTest : public ::testing::Test {
protected:
    FormPtr<TGridForm> form = CreateForm<TGridForm>();
    TColorGrid* pen() { return form->pen; }
    TColorGrid* brush() { return form->brush; }
    // The middle of square i.
    static int Mid(int i) { return i * 15 + 7; }
    // Pixels of square i that are not the square's colour (its mark).
    int MarkPixels(TColorGrid* g, int i) {
        Settle();
        const TRect r = g->SquareRect(i);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += SurfacePixel(g, x, y) != ColorGridColors[i];
        return n;
    }
    std::vector<std::string> Log() {
        auto l = form->log;
        form->log.clear();
        return l;
    }
};
}  // namespace

TEST_F(ColorGridTest, SixteenSquaresInOneColumnOfTheStandardColours) {
    const TColor expected[16] = {RGB(0, 0, 0), RGB(0x80, 0, 0), RGB(0, 0x80, 0), RGB(0x80, 0x80, 0),
                                 RGB(0, 0, 0x80), RGB(0x80, 0, 0x80), RGB(0, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
                                 RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0), RGB(0, 0xFF, 0), RGB(0xFF, 0xFF, 0),
                                 RGB(0, 0, 0xFF), RGB(0xFF, 0, 0xFF), RGB(0, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF)};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ColorGridColors[i], expected[i]) << i;
        EXPECT_EQ(pen()->SquareRect(i), Rect(0, 15 * i, 32, 15 * i + 15)) << i;
        EXPECT_EQ(pen()->SquareAt(31, 15 * i), i);
        EXPECT_EQ(pen()->SquareAt(0, 15 * i + 14), i);
        // The square's corners show its colour, on the surface and on the screen.
        EXPECT_EQ(SurfacePixel(pen(), 0, 15 * i), expected[i]) << i;
        EXPECT_EQ(ScreenPixel(ScreenOf(pen()), 31, 15 * i + 14), expected[i]) << i;
    }
    EXPECT_EQ(pen()->SquareAt(0, 240), -1);
    EXPECT_EQ(pen()->SquareAt(-1, 0), -1);
    EXPECT_EQ(pen()->SquareAt(32, 0), -1);
    // The height stays a multiple of 16.
    pen()->SetBounds(10, 18, 32, 250);
    EXPECT_EQ(pen()->Height(), 240);
    EXPECT_EQ(brush()->ForegroundColor(), clBlack);
    EXPECT_EQ(brush()->BackgroundColor(), clWhite);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ColorGridTest, MarksShowTheEnabledSelectionsOnly) {
    // Pen: foreground 0 marked, its disabled background (also 0) not: "FG".
    EXPECT_GT(MarkPixels(pen(), 0), 0);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(MarkPixels(pen(), i), 0) << i;
    // Brush: only the background 15 is marked.
    EXPECT_EQ(MarkPixels(brush(), 0), 0);
    EXPECT_GT(MarkPixels(brush(), 15), 0);

    // Both selections on one square read "FB", which differs from "FG" and "BG".
    pen()->SetBackgroundEnabled(true);
    const QImage fb = ImageOf(pen()).copy(0, 0, 32, 15);
    pen()->SetBackgroundEnabled(false);
    const QImage fg = ImageOf(pen()).copy(0, 0, 32, 15);
    pen()->SetBackgroundEnabled(true);
    pen()->SetForegroundEnabled(false);
    const QImage bg = ImageOf(pen()).copy(0, 0, 32, 15);
    EXPECT_NE(fb, fg);
    EXPECT_NE(fb, bg);
    EXPECT_NE(fg, bg);
    // Dark squares get a light mark and light squares a dark one.
    pen()->SetBackgroundIndex(15);
    EXPECT_EQ(MarkPixels(pen(), 0), 0);
    const TRect white = pen()->SquareRect(15);
    bool dark = false;
    for (int y = white.Top; y < white.Bottom; ++y)
        for (int x = 0; x < 32; ++x) dark |= SurfacePixel(pen(), x, y) == clBlack;
    EXPECT_TRUE(dark);
}

TEST_F(ColorGridTest, LeftPressSelectsTheForegroundOtherButtonsTheBackground) {
    TColorGrid* g = brush();
    g->SetForegroundEnabled(true);
    Click(g, 10, Mid(5));
    EXPECT_EQ(g->ForegroundIndex(), 5);
    Click(g, 10, Mid(3), Qt::RightButton);
    EXPECT_EQ(g->BackgroundIndex(), 3);
    Click(g, 10, Mid(9), Qt::MiddleButton);
    EXPECT_EQ(g->BackgroundIndex(), 9);
    EXPECT_EQ(g->BackgroundColor(), clRed);
    Log();
    // The same squares again: nothing changes, no event (the handler's own log aside).
    Click(g, 20, Mid(9), Qt::RightButton);
    Click(g, 20, Mid(5) + 6, Qt::LeftButton);   // left: the handler sets background 5, a change
    EXPECT_EQ(Log(), (std::vector<std::string>{"brush down fg=5 bg=9", "brush down fg=5 bg=9", "brush change fg=5 bg=5"}));
    // Its marks moved with it.
    EXPECT_EQ(MarkPixels(g, 3), 0);
    EXPECT_GT(MarkPixels(g, 5), 0);
}

TEST_F(ColorGridTest, MouseDownHandlerRunsBeforeTheGridsOwnSelection) {
    Click(pen(), 16, Mid(9));
    EXPECT_EQ(Log(), (std::vector<std::string>{"pen down fg=0", "pen change fg=9 bg=0"}));
}

TEST_F(ColorGridTest, DraggingKeepsSelectingWithTheButtonThatWasPressed) {
    TColorGrid* g = pen();
    Move(g, 16, Mid(2));
    Press(g, 16, Mid(2));
    Drag(g, 16, Mid(2), 16, Mid(6), 4);
    // Outside the grid (the left press holds the mouse): nothing is selected.
    Move(g, 100, Mid(10));
    Move(g, 16, 270);
    EXPECT_EQ(g->ForegroundIndex(), 6);
    Move(g, 16, Mid(8));
    Release(g, 16, Mid(8));
    Move(g, 16, Mid(12));   // the button is up: moving selects nothing
    EXPECT_EQ(g->ForegroundIndex(), 8);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pen down fg=0", "pen change fg=2 bg=0", "pen change fg=3 bg=0",
                                               "pen change fg=4 bg=0", "pen change fg=5 bg=0", "pen change fg=6 bg=0",
                                               "pen change fg=8 bg=0"}));
}

TEST_F(ColorGridTest, BrushGridLeftDragChangesOnlyAtThePressRightDragFollows) {
    TColorGrid* g = brush();
    Move(g, 16, Mid(2));
    Press(g, 16, Mid(2));
    Drag(g, 16, Mid(2), 16, Mid(5), 3);
    Release(g, 16, Mid(5));
    EXPECT_EQ(g->BackgroundIndex(), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"brush down fg=0 bg=15", "brush change fg=0 bg=2"}));
    Press(g, 16, Mid(5), Qt::RightButton);
    Drag(g, 16, Mid(5), 16, Mid(7), 2);
    Release(g, 16, Mid(7), Qt::RightButton);
    EXPECT_EQ(g->BackgroundIndex(), 7);
    EXPECT_EQ(g->ForegroundIndex(), 0);   // disabled: never changed
    EXPECT_EQ(Log(), (std::vector<std::string>{"brush down fg=0 bg=2", "brush change fg=0 bg=5",
                                               "brush change fg=0 bg=6", "brush change fg=0 bg=7"}));
}

TEST_F(ColorGridTest, DisabledSelectionNeverChanges) {
    Click(pen(), 16, Mid(4), Qt::RightButton);
    pen()->SetBackgroundIndex(4);
    EXPECT_EQ(pen()->BackgroundIndex(), 0);
    brush()->SetForegroundIndex(4);
    EXPECT_EQ(brush()->ForegroundIndex(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"pen down fg=0"});
}

TEST_F(ColorGridTest, IndexFromCodeRedrawsThenRunsTheChangeOnce) {
    pen()->OnChange = [this](TObject*) {
        // The squares are redrawn before the event: the mark has moved already.
        form->log.push_back("marks 0:" + std::to_string(MarkPixels(pen(), 0) > 0) +
                            " 12:" + std::to_string(MarkPixels(pen(), 12) > 0));
    };
    pen()->SetForegroundIndex(12);
    pen()->SetForegroundIndex(12);
    EXPECT_EQ(Log(), std::vector<std::string>{"marks 0:0 12:1"});
    EXPECT_EQ(pen()->ForegroundColor(), clBlue);
    EXPECT_THROW(pen()->SetForegroundIndex(16), ERangeError);
    EXPECT_THROW(pen()->SetBackgroundIndex(-1), ERangeError);
    EXPECT_EQ(pen()->ForegroundIndex(), 12);
}

// ---- keys ----

namespace {
class ColorGridKeysTest : public ColorGridTest {
protected:
    void SetUp() override {
        for (TColorGrid* g : {pen(), brush()}) {
            g->OnClick = [this, g](TObject*) { form->log.push_back(std::string(g == pen() ? "pen" : "brush") + " click"); };
            g->OnMouseUp = [this, g](TObject*, TMouseButton b, TShiftState s, int, int y) {
                form->log.push_back(std::string(g == pen() ? "pen" : "brush") + " up " + std::to_string(b) + " " +
                                    std::to_string(s) + " y=" + std::to_string(y));
            };
        }
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    }
    void Keys(Qt::Key k, int times) {
        for (int i = 0; i < times; ++i) Key(k);
    }
    // Gives the grid the focus as Tab does (from the window, if the grid had it already).
    void TabInto(TColorGrid* g) {
        form->Widget()->setFocus(Qt::OtherFocusReason);
        Settle();
        g->Widget()->setFocus(Qt::TabFocusReason);
        Settle();
    }
    // The focus cell's frame: the square's corner pixel is black, the one inside it white.
    bool FrameOn(TColorGrid* g, int i) {
        const TRect r = g->SquareRect(i);
        return SurfacePixel(g, r.Left, r.Top) == clBlack && SurfacePixel(g, r.Left + 1, r.Top + 1) == clWhite &&
               SurfacePixel(g, r.Right - 1, r.Bottom - 1) == clBlack;
    }
};
}  // namespace

TEST_F(ColorGridKeysTest, SpaceGivesTheEventsOfALeftClickOnTheFocusCell) {
    // The mouse's click on square 3 of the brush grid...
    Click(brush(), 16, Mid(3));
    const auto byMouse = Log();
    brush()->SetBackgroundIndex(15);
    Log();
    // ... and the keys' on the same square.
    TabInto(brush());
    EXPECT_EQ(brush()->FocusCell(), 15);   // starts on the selection
    Key(Qt::Key_Home);
    Keys(Qt::Key_Down, 3);
    Key(Qt::Key_Space);
    EXPECT_EQ(brush()->BackgroundIndex(), 3);
    auto byKeys = Log();
    // Only the pointer's place within the square may differ (the keys click its middle).
    EXPECT_EQ(byKeys.size(), byMouse.size());
    for (size_t i = 0; i < std::min(byKeys.size(), byMouse.size()); ++i)
        EXPECT_EQ(byKeys[i].substr(0, byKeys[i].find(" y=")), byMouse[i].substr(0, byMouse[i].find(" y=")));
}

TEST_F(ColorGridKeysTest, ShiftSpaceAndTheMenuKeyGiveARightClick) {
    form->pen->SetBackgroundEnabled(true);
    TabInto(pen());
    Keys(Qt::Key_Down, 2);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(pen()->BackgroundIndex(), 2);
    EXPECT_EQ(pen()->ForegroundIndex(), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Menu);
    EXPECT_EQ(pen()->BackgroundIndex(), 3);
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    // A right click fires no OnClick.
    for (const auto& line : log) EXPECT_EQ(line.find("click"), std::string::npos) << line;
}

TEST_F(ColorGridKeysTest, MovementKeysStopAtTheEndsAndTheFrameFollows) {
    TabInto(pen());
    EXPECT_TRUE(FrameOn(pen(), 0));
    const struct { Qt::Key key; int to; } steps[] = {
        {Qt::Key_Up, 0}, {Qt::Key_Left, 0}, {Qt::Key_Down, 1}, {Qt::Key_Right, 2},
        {Qt::Key_End, 15}, {Qt::Key_Down, 15}, {Qt::Key_Right, 15}, {Qt::Key_Up, 14}, {Qt::Key_Home, 0},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(pen()->FocusCell(), s.to) << s.key;
        EXPECT_TRUE(FrameOn(pen(), s.to)) << s.key;
    }
    EXPECT_FALSE(FrameOn(pen(), 14));
    EXPECT_TRUE(Log().empty());   // moving picks nothing
    // Leaving takes the frame away, and the screen shows what the surface holds.
    brush()->Widget()->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_FALSE(FrameOn(pen(), 0));
    EXPECT_EQ(DifferingPixels(ScreenOf(pen()), ImageOf(pen())), 0);
}

TEST_F(ColorGridKeysTest, AClickShowsNoFrameAndTheFirstKeyOnlyShowsIt) {
    Click(pen(), 16, Mid(5));
    ASSERT_TRUE(pen()->Focused());
    EXPECT_FALSE(pen()->FocusCellShown());
    EXPECT_FALSE(FrameOn(pen(), 5));
    Log();
    Key(Qt::Key_Down);     // shows the cell on the square clicked, moves nothing
    EXPECT_TRUE(FrameOn(pen(), 5));
    EXPECT_EQ(pen()->FocusCell(), 5);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    EXPECT_EQ(pen()->ForegroundIndex(), 6);
}

TEST_F(ColorGridKeysTest, KeysDoNothingDuringAMouseDragOrWithoutTheirPress) {
    TabInto(pen());
    Press(pen(), 16, Mid(4));
    Log();
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    EXPECT_EQ(pen()->ForegroundIndex(), 4);
    Release(pen(), 16, Mid(4));
    Log();
    // A release of Space whose press went elsewhere (a button that moved the focus here).
    KeyRelease(form.get(), Qt::Key_Space);
    Settle();
    EXPECT_TRUE(Log().empty());
    // Ctrl+Space is no click either.
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(Log().empty());
}
