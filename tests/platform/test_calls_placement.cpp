// Where the "Canvas calls" window opens beside the main window, on screens with room beside it
// and on screens without: a table of frames worked out by hand.
#include <gtest/gtest.h>
#include <QRect>
#include <ostream>
#include "platform/calls/CallsWindowPlacement.h"

// Frames shown as WxH+X+Y in the failure messages.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << "x" << r.height() << "+" << r.left() << "+" << r.top();
}

namespace {

// The programs' main window framed as a window manager frames it: a 1016 x 741 client with a
// 20-pixel title bar, 1-pixel sides and a 5-pixel bottom edge; its drawing surface at (4, 389)
// of the client, 1008 x 348. The calls window wants 480 x 741 and is of use from 320 x 240,
// framed alike.
constexpr int kMainW = 1018, kMainH = 766;
const QSize kWanted(482, 766), kLeast(322, 265);

QRect Main(int x, int y) { return {x, y, kMainW, kMainH}; }
QRect SurfaceOf(const QRect& main) { return {main.left() + 5, main.top() + 409, 1008, 348}; }
// A form that draws on all of its client area.
QRect ClientOf(const QRect& main) { return {main.left() + 1, main.top() + 20, 1016, 741}; }

struct Case {
    const char* name;
    QRect available, main, surface, expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

const Case kCases[] = {
    {"RoomOnTheRight", {0, 0, 2560, 1440}, Main(100, 100), SurfaceOf(Main(100, 100)), {1118, 100, 482, 766}},
    {"RoomOnlyOnTheLeft", {0, 0, 1920, 1080}, Main(900, 100), SurfaceOf(Main(900, 100)), {418, 100, 482, 766}},
    // 451 pixels on either side: narrower than wanted but of use, on the right.
    {"FullHdCentredNarrowerInTheGap", {0, 0, 1920, 1080}, Main(451, 157), SurfaceOf(Main(451, 157)),
     {1469, 157, 451, 766}},
    // Exactly the room on the right; then less than wanted there, and too little on the left.
    {"ExactlyRoomOnTheRight", {0, 0, 1600, 1080}, Main(100, 157), SurfaceOf(Main(100, 157)), {1118, 157, 482, 766}},
    {"NarrowerGapOnTheRightOnly", {0, 0, 1500, 1080}, Main(100, 157), SurfaceOf(Main(100, 157)),
     {1118, 157, 382, 766}},
    // 174 pixels on either side: too narrow. Above the drawing surface (row 410 down), against
    // the screen's right edge, at the least width: over 148 columns of the main window's upper
    // right, not 308.
    {"SmallScreenAboveTheDrawingSurface", {0, 0, 1366, 768}, Main(174, 1), SurfaceOf(Main(174, 1)),
     {1044, 0, 322, 410}},
    // The same with a panel at the top: the available area starts lower.
    {"SmallScreenBelowAPanel", {0, 30, 1366, 738}, Main(174, 30), SurfaceOf(Main(174, 30)), {1044, 30, 322, 409}},
    // A drawing surface in the upper part (rows 22 to 369): below it, though above it would
    // cover as much of the main window.
    {"SmallScreenBelowADrawingSurfaceAtTheTop", {0, 0, 1366, 768}, Main(174, 1), {179, 22, 1008, 348},
     {1044, 370, 322, 398}},
    // A drawing surface down the left of the main window (columns 305 to 395): kept clear at
    // the right edge, though that covers 274 columns of the main window, not 22.
    {"DrawingKeptClearBeforeTheMainWindow", {0, 0, 1366, 768}, Main(300, 1), {305, 21, 91, 741},
     {1044, 0, 322, 766}},
    // A form that draws on all of itself, filling the screen: the least of it, at the least
    // width at the right edge (315 columns of the drawing, not 321) and as low as it goes (2
    // rows of the frame fewer).
    {"NoWayAroundTheDrawingCoverTheLeast", {0, 0, 1024, 768}, Main(0, 0), ClientOf(Main(0, 0)), {702, 2, 322, 766}},
    {"ScreenLowerThanWanted", {0, 0, 2560, 700}, Main(100, 0), SurfaceOf(Main(100, 0)), {1118, 0, 482, 700}},
    // The main window's top above the screen's: the calls window starts on the screen.
    {"MainWindowAboveTheScreen", {0, 0, 2560, 1440}, Main(100, -50), SurfaceOf(Main(100, -50)), {1118, 0, 482, 766}},
    {"NoScreenKnownBesideTheRightEdge", QRect(), Main(100, 100), SurfaceOf(Main(100, 100)), {1118, 100, 482, 766}},
};

class CallsWindowPlacement : public ::testing::TestWithParam<Case> {};

TEST_P(CallsWindowPlacement, OpensWhereItCoversTheLeast) {
    const Case& c = GetParam();
    const QRect placed = PlaceCallsWindow({c.available, c.main, c.surface, kWanted, kLeast});
    EXPECT_EQ(placed, c.expected);
    if (!c.available.isEmpty()) {
        EXPECT_TRUE(c.available.contains(placed)) << ::testing::PrintToString(placed);
    }
    EXPECT_LE(placed.width(), kWanted.width());
    EXPECT_LE(placed.height(), kWanted.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, CallsWindowPlacement, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
