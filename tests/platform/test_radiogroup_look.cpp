// Radio group look: its frame and caption are a group box's, its items' text goes grey when
// the group is disabled, and the keyboard still reaches the items inside the frame.
#include <gtest/gtest.h>
#include <QApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include "tests/support/FormTest.h"
#include "platform/forms/GroupBox.h"

using namespace formtest;

namespace {
constexpr int kW = 150, kH = 120;

class TLookForm : public TForm {
public:
    explicit TLookForm(TComponent* owner) : TForm(owner) {
        SetClientSize(2 * kW + 30, kH + 20);
        box = new TGroupBox(this);
        box->SetParent(this);
        box->SetBounds(10, 10, kW, kH);
        group = new TRadioGroup(this);
        group->SetParent(this);
        group->SetBounds(20 + kW, 10, kW, kH);
        group->Items.Assign({"Left", "Centre", "Right"});
        group->SetItemIndex(0);
        group->OnClick = [this](TObject*) { clicks.push_back(group->ItemIndex()); };
    }
    TGroupBox* box;
    TRadioGroup* group;
    std::vector<int> clicks;
};

class RadioGroupLookTest : public ::testing::Test {
protected:
    FormPtr<TLookForm> form = CreateForm<TLookForm>();
    TRadioGroup* group() { return form->group; }

    bool InAnItem(int x, int y) {
        for (int i = 0; i < group()->Items.Count(); ++i)
            if (PtInRect(group()->ItemRect(i), TPoint{x, y})) return true;
        return false;
    }
    QRadioButton* Button(int i) { return group()->Widget()->findChildren<QRadioButton*>().at(i); }
    // Where the style draws item i's text, in the group's coordinates.
    QRect TextRect(int i) {
        QRadioButton* b = Button(i);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).translated(b->pos()) & b->geometry();
    }
};

bool Near(QRgb p, QColor c, int tolerance) {
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}
}  // namespace

// Everywhere outside the items, the radio group shows exactly what a group box of the same
// size, caption and font shows: the etched frame and the caption over its top line.
TEST_F(RadioGroupLookTest, FrameAndCaptionAreAGroupBoxs) {
    const struct {
        const char* caption;
        bool bold;
        bool enabled;
    } cases[] = {
        {" Style ", false, true},
        {"RubberBand types", true, true},
        {"(Alignment)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TFont f = form->box->Font();
        f.SetStyle(c.bold ? fsBold : 0u);
        for (TWinControl* w : {static_cast<TWinControl*>(form->box), static_cast<TWinControl*>(group())}) {
            w->SetCaption(c.caption);
            w->SetFont(f);
            w->SetEnabled(c.enabled);
        }
        const QImage box = ScreenOf(form->box), radio = ScreenOf(group());
        ASSERT_EQ(box.size(), radio.size());
        const QRgb face = box.pixel(kW / 2, kH / 2);
        int compared = 0, drawn = 0, differing = 0;
        QPoint firstDiff(-1, -1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (InAnItem(x, y)) continue;
                ++compared;
                drawn += box.pixel(x, y) != face;
                if (box.pixel(x, y) != radio.pixel(x, y) && differing++ == 0) firstDiff = QPoint(x, y);
            }
        EXPECT_EQ(differing, 0) << "first at (" << firstDiff.x() << ", " << firstDiff.y() << ")";
        // The pixels compared hold the whole frame and the caption.
        EXPECT_GT(compared, 2 * (kW + kH));
        EXPECT_GT(drawn, 2 * (kW + kH));
    }
}

// A disabled group's items show their text in the desktop's grey text colour, whatever the
// font's colour; enabled, in the font's colour.
TEST_F(RadioGroupLookTest, DisabledItemTextIsGreyEnabledInTheFontColour) {
    TFont f = group()->Font();
    f.SetColor(clRed);
    group()->SetFont(f);
    const QColor grey = ToQColor(clGrayText);
    auto count = [&](const QImage& shot, auto&& pred) {
        int n = 0;
        for (int i = 0; i < group()->Items.Count(); ++i) {
            const QRect r = TextRect(i);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) n += pred(shot.pixel(x, y));
        }
        return n;
    };
    auto red = [](QRgb p) { return qRed(p) - std::max(qGreen(p), qBlue(p)) > 100; };
    auto greyText = [&](QRgb p) { return Near(p, grey, 12); };

    const QImage enabled = ScreenOf(group());
    group()->SetEnabled(false);
    const QImage disabled = ScreenOf(group());
    group()->SetEnabled(true);
    const QImage again = ScreenOf(group());

    EXPECT_GT(count(enabled, red), 20);
    EXPECT_EQ(count(disabled, red), 0);
    EXPECT_GT(count(disabled, greyText), 20);
    EXPECT_EQ(again, enabled);
}

// The frame is drawn by the group itself; the items inside keep the keyboard: the focus given
// to the group goes to the selected item, an arrow selects the next item (as a click on it
// would) and Space on the selected item selects nothing new.
TEST_F(RadioGroupLookTest, FocusGoesToTheSelectedItemAndAnArrowSelectsTheNextOne) {
    QApplication::setActiveWindow(form->Widget());
    (void)QTest::qWaitForWindowActive(form->Widget());
    group()->SetItemIndex(1);
    form->clicks.clear();
    group()->SetFocus();
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), Button(1));
    KeyPress(form.get(), Qt::Key_Down);
    KeyRelease(form.get(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Button(2));
    EXPECT_EQ(group()->ItemIndex(), 2);
    KeyPress(form.get(), Qt::Key_Space);
    KeyRelease(form.get(), Qt::Key_Space);
    EXPECT_EQ(group()->ItemIndex(), 2);
    EXPECT_EQ(form->clicks, std::vector<int>{2});
}
