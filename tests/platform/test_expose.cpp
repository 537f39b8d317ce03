// Exposure of part of a window: only the controls and the parts of them under the exposed
// region get the platform's paint; whatever was drawn beside it stays on the screen. An
// exposure of the whole window repaints all of it.
#include <gtest/gtest.h>
#include <QExposeEvent>
#include <string>
#include <vector>
#include "tests/platform/ProbeForm.h"

using namespace formtest;

namespace {

// The probe form (a bevelled panel at (50, 50) holding a paint box) whose paint handler, like
// a program's, fills the whole client rectangle; the platform limits that to the part painted.
struct ExposeFixture {
    FormPtr<TProbeForm> form = CreateForm<TProbeForm>();
    int formPaints = 0;
    QImage plain, marked;

    ExposeFixture() {
        form->OnPaint = [this](TObject*) {
            ++formPaints;
            form->Canvas()->Brush.SetColor(clAqua);
            form->Canvas()->FillRect(form->ClientRect());
        };
        // Everything painted by the platform once, as the screen shows it then.
        TPlatformBridge::InvalidateTree(form.get());
        plain = ScreenOf(form.get());
        // Then drawn over, outside any paint, on every control.
        for (TControl* c : std::vector<TControl*>{form.get(), form->panel, form->box}) {
            TCanvas& canvas = TPlatformBridge::Screen(c)->Canvas();
            canvas.Brush.SetColor(clRed);
            canvas.FillRect(c->ClientRect());
        }
        marked = ScreenOf(form.get());
        formPaints = 0;
        form->paints = 0;
    }

    // Sends the window an exposure of `region` (window coordinates), as the window system does
    // when part of it is uncovered, and lets the paints run.
    void Expose(const QRegion& region) {
        QExposeEvent e(region);
        QCoreApplication::sendEvent(WindowOf(form.get()), &e);
        Settle();
    }

    // The pixels of the window that differ from: the plain look inside `region`, the drawing
    // outside it ("x y" of the first few).
    std::string Mismatches(const QImage& shot, const QRegion& region) const {
        std::string out;
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QImage& want = region.contains(QPoint(x, y)) ? plain : marked;
                if (shot.pixel(x, y) == want.pixel(x, y)) continue;
                if (++n <= 8) out += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return n == 0 ? "" : std::to_string(n) + " pixels wrong:" + out;
    }

    // The pixels where a control's surface differs from what the screen shows of it, outside
    // its children (so a paint changed nothing that did not reach the screen).
    static std::string SurfaceMismatches(TControl* c, const QImage& window) {
        const QPoint origin = WindowPoint(c, 0, 0);
        const TSurface& s = SurfaceOf(c);
        std::string out;
        int n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                bool covered = false;
                for (QObject* o : c->Widget()->children())
                    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && w->geometry().contains(x, y)) covered = true;
                if (covered || SurfacePixel(c, x, y) == ScreenPixel(window, origin.x() + x, origin.y() + y)) continue;
                if (++n <= 8) out += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return n == 0 ? "" : std::to_string(n) + " pixels of the surface differ from the screen:" + out;
    }
};

struct ExposeCase {
    const char* name;
    std::vector<QRect> parts;  // the exposed region, window coordinates
    bool formPainted;          // the region meets the part of the form outside the panel
    bool boxPainted;           // the region meets the paint box
};
void PrintTo(const ExposeCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const QRect& r : c.parts) *os << " " << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}
class FormExpose : public ::testing::TestWithParam<ExposeCase> {};

}  // namespace

TEST_P(FormExpose, OnlyThePartUncoveredIsPaintedAnew) {
    const ExposeCase& c = GetParam();
    ExposeFixture f;
    // The fixture itself: the drawing covers the plain look of every control.
    ASSERT_EQ(ScreenPixel(f.marked, 10, 10), clRed);
    ASSERT_EQ(ScreenPixel(f.plain, 10, 10), clAqua);
    ASSERT_EQ(ScreenPixel(f.marked, 150, 100), clRed);
    ASSERT_NE(ScreenPixel(f.plain, 150, 100), clRed);

    QRegion region;
    for (const QRect& r : c.parts) region += r;
    f.Expose(region);

    const QImage shot = ScreenOf(f.form.get());
    EXPECT_EQ(f.Mismatches(shot, region & QRect(0, 0, 400, 300)), "");
    for (TControl* ctl : std::vector<TControl*>{f.form.get(), f.form->panel, f.form->box})
        EXPECT_EQ(f.SurfaceMismatches(ctl, shot), "") << ctl->Widget()->metaObject()->className();
    // Each control painted once per exposure, however many parts of it are exposed, and not
    // at all when the region misses what the screen shows of it.
    EXPECT_EQ(f.formPaints, c.formPainted ? 1 : 0);
    EXPECT_EQ(f.form->paints, c.boxPainted ? 1 : 0);
}

// The panel is at (50, 50, 258, 158); its paint box is its client area inside the bevels.
INSTANTIATE_TEST_SUITE_P(
    Regions, FormExpose,
    ::testing::Values(
        ExposeCase{"FormCornerOnly", {QRect(0, 0, 40, 40)}, true, false},
        ExposeCase{"AcrossThePanelEdgeIntoTheBox", {QRect(30, 30, 60, 60)}, true, true},
        ExposeCase{"InsideTheBoxOnly", {QRect(100, 80, 30, 20)}, false, true},
        // Two parts of the box far apart: what lies between them in the box stays.
        ExposeCase{"TwoPartsOfTheBox", {QRect(60, 60, 20, 20), QRect(200, 120, 30, 20)}, false, true},
        // An L of the form around the panel: the form's drawing in the corner it leaves stays.
        ExposeCase{"LShapeOfTheForm", {QRect(0, 200, 400, 100), QRect(300, 0, 100, 200)}, true, false},
        ExposeCase{"StripAcrossEverything", {QRect(0, 100, 400, 10)}, true, true},
        ExposeCase{"PartlyBeyondTheWindow", {QRect(350, 250, 200, 200)}, true, false},
        ExposeCase{"TheWholeWindow", {QRect(0, 0, 400, 300)}, true, true},
        ExposeCase{"MoreThanTheWholeWindow", {QRect(-20, -20, 500, 400)}, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FormExpose, APartlyExposedControlPaintsOnlyThatPartEvenWhenItsHandlerDrawsEverywhere) {
    ExposeFixture f;
    // The box's handler fills all of it, like the form's.
    f.form->box->OnPaint = [&f](TObject*) {
        ++f.form->paints;
        f.form->box->Canvas()->Brush.SetColor(clLime);
        f.form->box->Canvas()->FillRect(f.form->box->ClientRect());
    };
    const QPoint at = WindowPoint(f.form->box, 0, 0);
    f.Expose(QRegion(QRect(at + QPoint(10, 10), QSize(5, 5))) + QRect(at + QPoint(40, 30), QSize(5, 5)));
    const QImage box = ScreenOf(f.form->box);
    EXPECT_EQ(f.form->paints, 1);
    EXPECT_EQ(ScreenPixel(box, 10, 10), clLime);
    EXPECT_EQ(ScreenPixel(box, 44, 34), clLime);
    // Inside the bounding box of the two parts, outside both: the drawing stays.
    EXPECT_EQ(ScreenPixel(box, 20, 20), clRed);
    EXPECT_EQ(ScreenPixel(box, 10, 34), clRed);
    EXPECT_EQ(ScreenPixel(box, 45, 35), clRed);
    EXPECT_EQ(box, ImageOf(f.form->box));
}
