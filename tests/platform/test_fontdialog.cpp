// The font dialog: the family it shows for a font, the test seam, and the real dialog driven
// under the offscreen platform.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "toolkit/canvas/FontFaces.h"
#include "platform/dialogs/FontDialog.h"
#include "platform/forms/Application.h"

namespace {

void EnsureApp() {
    if (Application->Initialized()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
}

TFont PanelFont() {
    TFont f;  // "MS Sans Serif", 8 points, no style, the window text colour
    return f;
}

// The real dialog: `drive` runs once it is the active modal widget; a guard closes it if the
// drive left it open, so a failing test does not hang.
bool RunReal(TFontDialog& d, const std::function<void(QDialog*)>& drive, bool* leftOpen = nullptr) {
    EnsureApp();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dlg == nullptr || dlg->objectName() != "fontDialog" || !dlg->isVisible()) return;
        poll.stop();
        drive(dlg);
    });
    QTimer guard;
    guard.setSingleShot(true);
    guard.setInterval(3000);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (leftOpen != nullptr) *leftOpen = true;
            dlg->reject();
        }
    });
    poll.start();
    guard.start();
    return d.Execute();
}

template <class W>
W* Child(QDialog* dlg, const char* name) {
    W* w = dlg->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString Current(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
QPushButton* Ok(QDialog* dlg) { return Child<QDialogButtonBox>(dlg, "buttons")->button(QDialogButtonBox::Ok); }

void TypeSize(QDialog* dlg, const char* text) {
    auto* edit = Child<QLineEdit>(dlg, "sizeEdit");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// The installed families the dialog lists (without the panel font's own name, which it lists
// first when no family of that name is installed).
std::vector<std::string> ListedFamilies() {
    std::vector<std::string> names;
    TFontDialog d;
    d.SetFont(PanelFont());
    const bool ownNameInstalled = fontengine::FamilyFor(PanelFont()) == PanelFont().Name();
    RunReal(d, [&](QDialog* dlg) {
        auto* list = Child<QListWidget>(dlg, "familyList");
        for (int i = 0; i < list->count(); ++i) {
            const std::string name = list->item(i)->text().toStdString();
            if (ownNameInstalled || name != PanelFont().Name()) names.push_back(name);
        }
        dlg->reject();
    });
    return names;
}

bool Installed(const std::string& family) {
    static const std::vector<std::string> names = ListedFamilies();
    return std::find(names.begin(), names.end(), family) != names.end();
}

TEST(FontDialogFamily, ShownFamilyIsTheInstalledSpellingOrTheFontsOwnName) {
    EnsureApp();
    TFont f = PanelFont();
    // "MS Sans Serif" is not installed here: the canvas draws it with another face, and the
    // dialog shows it by its own name.
    if (!Installed(f.Name())) {
        EXPECT_NE(fontengine::FamilyFor(f), f.Name());
        EXPECT_EQ(FontDialogFamilyFor(f), "MS Sans Serif");
    }
    if (!Installed("DejaVu Serif")) GTEST_SKIP() << "DejaVu Serif is not installed";
    f.SetName("dejavu serif");
    EXPECT_EQ(FontDialogFamilyFor(f), "DejaVu Serif");
}

// What is chosen is what is drawn: the canvas finds every listed family under its own name.
TEST(FontDialogFamily, EveryListedFamilyIsTheOneTheCanvasDraws) {
    const std::vector<std::string> names = ListedFamilies();
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        TFont f;
        f.SetName(n);
        EXPECT_EQ(fontengine::FamilyFor(f), n);
    }
}

class FontDialogHookTest : public ::testing::Test {
protected:
    void TearDown() override { SetFontDialogHook(nullptr); }
};

TEST_F(FontDialogHookTest, CancelLeavesTheFontAsItWas) {
    SetFontDialogHook([](TFontDialog& d) {
        d.Font().SetName("DejaVu Serif");
        d.Font().SetSize(40);
        d.Font().SetStyle(fsBold | fsUnderline);
        return false;
    });
    TFontDialog d;
    d.SetFont(PanelFont());
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.Font(), PanelFont());
}

TEST_F(FontDialogHookTest, OkTakesTheChoiceWithinTheDialogsLimits) {
    struct Case {
        TFontDialogOptions options;
        int size;
        TFontStyles style;
        TColor colour;
        int wantSize;
        TFontStyles wantStyle;
        TColor wantColour;
    };
    // The panel font has no style and the window text colour.
    const Case cases[] = {
        {fdEffects, 96, fsBold | fsUnderline, clRed, 96, fsBold | fsUnderline, clRed},
        {fdEffects, 2000, 0, clRed, kFontDialogMaxSize, 0, clRed},
        {0, 12, fsItalic | fsStrikeOut, clRed, 12, fsItalic, clWindowText},  // effects hidden
    };
    for (const Case& c : cases) {
        SetFontDialogHook([&](TFontDialog& d) {
            d.Font().SetSize(c.size);
            d.Font().SetStyle(c.style);
            d.Font().SetColor(c.colour);
            return true;
        });
        TFontDialog d;
        d.SetFont(PanelFont());
        d.SetOptions(c.options);
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.Font().Size(), c.wantSize) << c.size;
        EXPECT_EQ(d.Font().Style(), c.wantStyle) << c.size;
        EXPECT_EQ(d.Font().Color(), c.wantColour) << c.size;
    }
}

// Another family brings the default character set; the shown one keeps the font's.
TEST_F(FontDialogHookTest, ChangingTheFamilyResetsTheCharacterSet) {
    EnsureApp();
    TFont start = PanelFont();
    start.SetCharset(0);
    const std::string shown = FontDialogFamilyFor(start);
    for (const std::string& chosen : {shown, std::string("Some Other Family")}) {
        SetFontDialogHook([&](TFontDialog& d) {
            d.Font().SetName(chosen);
            return true;
        });
        TFontDialog d;
        d.SetFont(start);
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.Font().Charset(), chosen == shown ? 0 : DEFAULT_CHARSET) << chosen;
    }
}

TEST(RealFontDialog, ShowsTheFontAndCancelChangesNothing) {
    TFontDialog d;
    d.SetFont(PanelFont());
    QString family, style, size, colour;
    bool underline = true, strike = true, effectsShown = false;
    const bool ok = RunReal(d, [&](QDialog* dlg) {
        family = Current(Child<QListWidget>(dlg, "familyList"));
        style = Current(Child<QListWidget>(dlg, "styleList"));
        size = Child<QLineEdit>(dlg, "sizeEdit")->text();
        colour = Child<QComboBox>(dlg, "colorBox")->currentText();
        underline = Child<QCheckBox>(dlg, "underlineBox")->isChecked();
        strike = Child<QCheckBox>(dlg, "strikeOutBox")->isChecked();
        effectsShown = Child<QGroupBox>(dlg, "effectsBox")->isVisibleTo(dlg);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(family.toStdString(), FontDialogFamilyFor(PanelFont()));
    EXPECT_EQ(style, "Regular");
    EXPECT_EQ(size, "8");
    EXPECT_EQ(colour, "Black");  // the window text colour shows as the basic colour it is
    EXPECT_FALSE(underline);
    EXPECT_FALSE(strike);
    EXPECT_TRUE(effectsShown);
    EXPECT_EQ(d.Font(), PanelFont());
}

TEST(RealFontDialog, ChoosingEverythingAndOk) {
    if (!Installed("DejaVu Serif")) GTEST_SKIP() << "DejaVu Serif is not installed";
    TFontDialog d;
    d.SetFont(PanelFont());
    QFont sample;
    const bool ok = RunReal(d, [&](QDialog* dlg) {
        auto* families = Child<QListWidget>(dlg, "familyList");
        families->setCurrentItem(families->findItems("DejaVu Serif", Qt::MatchExactly).value(0));
        Child<QListWidget>(dlg, "styleList")->setCurrentRow(3);  // Bold Italic
        TypeSize(dlg, "96");
        QTest::mouseClick(Child<QCheckBox>(dlg, "underlineBox"), Qt::LeftButton);
        QTest::mouseClick(Child<QCheckBox>(dlg, "strikeOutBox"), Qt::LeftButton);
        auto* colours = Child<QComboBox>(dlg, "colorBox");
        colours->setCurrentIndex(colours->findText("Red"));
        sample = Child<QLabel>(dlg, "sampleLabel")->font();
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.Font().Name(), "DejaVu Serif");
    EXPECT_EQ(d.Font().Size(), 96);
    EXPECT_EQ(d.Font().Style(), fsBold | fsItalic | fsUnderline | fsStrikeOut);
    EXPECT_EQ(d.Font().Color(), clRed);
    EXPECT_EQ(d.Font().Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(sample.family(), "DejaVu Serif");
    EXPECT_EQ(sample.pixelSize(), 128);  // 96 points at 96 pixels an inch
    EXPECT_TRUE(sample.bold() && sample.italic() && sample.underline() && sample.strikeOut());
}

TEST(RealFontDialog, PickingASizeFromTheListFillsTheEntry) {
    TFontDialog d;
    d.SetFont(PanelFont());
    ASSERT_TRUE(RunReal(d, [&](QDialog* dlg) {
        auto* sizes = Child<QListWidget>(dlg, "sizeList");
        sizes->setCurrentItem(sizes->findItems("36", Qt::MatchExactly).value(0));
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
    }));
    EXPECT_EQ(d.Font().Size(), 36);
}

// Only sizes from 1 to 999 can be confirmed.
TEST(RealFontDialog, OkNeedsASizeInRange) {
    TFontDialog d;
    d.SetFont(PanelFont());
    std::vector<std::pair<std::string, bool>> seen;
    const bool ok = RunReal(d, [&](QDialog* dlg) {
        for (const char* typed : {"", "0", "1", "999", "1000"}) {
            TypeSize(dlg, typed);
            seen.emplace_back(Child<QLineEdit>(dlg, "sizeEdit")->text().toStdString(), Ok(dlg)->isEnabled());
        }
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    // "1000" cannot be typed: its last digit is refused, leaving "100".
    const std::vector<std::pair<std::string, bool>> expected = {
        {"", false}, {"0", false}, {"1", true}, {"999", true}, {"100", true}};
    EXPECT_EQ(seen, expected);
}

// A colour that is none of the 16 stays selectable as it was, so OK keeps it.
TEST(RealFontDialog, OkWithoutChangesKeepsAnUnlistedColour) {
    TFont start = PanelFont();
    start.SetColor(RGB(1, 2, 3));
    TFontDialog d;
    d.SetFont(start);
    QString shown;
    ASSERT_TRUE(RunReal(d, [&](QDialog* dlg) {
        shown = Child<QComboBox>(dlg, "colorBox")->currentText();
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
    }));
    EXPECT_EQ(shown, "Custom");
    EXPECT_EQ(d.Font().Color(), RGB(1, 2, 3));
    EXPECT_EQ(d.Font().Name(), FontDialogFamilyFor(start));
    EXPECT_EQ(d.Font().Size(), 8);
}

TEST(RealFontDialog, WithoutEffectsTheyAreHiddenAndKept) {
    TFont start = PanelFont();
    start.SetStyle(fsUnderline);
    start.SetColor(clRed);
    TFontDialog d;
    d.SetFont(start);
    d.SetOptions(0);
    bool effectsShown = true;
    ASSERT_TRUE(RunReal(d, [&](QDialog* dlg) {
        effectsShown = Child<QGroupBox>(dlg, "effectsBox")->isVisibleTo(dlg);
        Child<QListWidget>(dlg, "styleList")->setCurrentRow(2);  // Bold
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
    }));
    EXPECT_FALSE(effectsShown);
    EXPECT_EQ(d.Font().Style(), fsBold | fsUnderline);
    EXPECT_EQ(d.Font().Color(), clRed);
}

// Every label with a mnemonic shows it underlined, which a label does only when it has a
// buddy to give the focus to; without one it prints the ampersand.
TEST(RealFontDialog, EveryLabelShowsItsMnemonic) {
    TFontDialog d;
    d.SetFont(PanelFont());
    std::vector<std::string> withoutBuddy;
    int labels = 0;
    RunReal(d, [&](QDialog* dlg) {
        for (QLabel* label : dlg->findChildren<QLabel*>()) {
            if (!label->text().contains(QLatin1Char('&'))) continue;
            ++labels;
            if (label->buddy() == nullptr) withoutBuddy.push_back(label->text().toStdString());
        }
        dlg->reject();
    });
    EXPECT_EQ(labels, 4);  // font, style, size, colour
    EXPECT_EQ(withoutBuddy, std::vector<std::string>{});
}

// The list offers the small sizes too, and shows the current size selected and in view; a
// size it does not offer is shown in the entry alone and kept by OK.
TEST(RealFontDialog, SizeListSelectsAndShowsTheCurrentSize) {
    for (const int size : {6, 7, 8, 28, 48, 72, 13}) {
        SCOPED_TRACE(size);
        TFont start = PanelFont();
        start.SetSize(size);
        TFontDialog d;
        d.SetFont(start);
        QString entry, selected;
        bool inView = false;
        ASSERT_TRUE(RunReal(d, [&](QDialog* dlg) {
            auto* sizes = Child<QListWidget>(dlg, "sizeList");
            entry = Child<QLineEdit>(dlg, "sizeEdit")->text();
            selected = Current(sizes);
            if (QListWidgetItem* item = sizes->findItems(QString::number(size), Qt::MatchExactly).value(0))
                inView = sizes->viewport()->rect().contains(sizes->visualItemRect(item));
            QTest::mouseClick(Ok(dlg), Qt::LeftButton);
        }));
        EXPECT_EQ(entry, QString::number(size));
        if (size == 13) {
            EXPECT_EQ(selected, QString());
        } else {
            EXPECT_EQ(selected, QString::number(size));
            EXPECT_TRUE(inView) << "the current size is not scrolled into view";
        }
        EXPECT_EQ(d.Font().Size(), size);
    }
}

// The dialog opens on the font as its caller names it, so OK without a change changes
// nothing, not even the name of a family the canvas draws with another face.
TEST(RealFontDialog, OkWithoutAChangeKeepsTheFontAsNamed) {
    TFont start = PanelFont();
    start.SetStyle(fsBold | fsUnderline);
    start.SetSize(10);
    ASSERT_NE(fontengine::FamilyFor(start), start.Name()) << "the panel's font is installed under its own name";
    TFontDialog d;
    d.SetFont(start);
    QString family;
    ASSERT_TRUE(RunReal(d, [&](QDialog* dlg) {
        family = Current(Child<QListWidget>(dlg, "familyList"));
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
    }));
    EXPECT_EQ(family.toStdString(), start.Name());
    EXPECT_EQ(d.Font(), start);
}

// The sample box shows the whole text at every size: its ink keeps clear of the box's edges.
TEST(RealFontDialog, SampleShowsTheWholeTextAtEverySize) {
    for (const int size : {8, 36, 72, 400}) {
        SCOPED_TRACE(size);
        TFont start = PanelFont();
        start.SetSize(size);
        TFontDialog d;
        d.SetFont(start);
        QImage shot;
        RunReal(d, [&](QDialog* dlg) {
            shot = Child<QLabel>(dlg, "sampleLabel")->grab().toImage().convertToFormat(QImage::Format_RGB32);
            dlg->reject();
        });
        ASSERT_FALSE(shot.isNull());
        const QRgb paper = shot.pixel(0, 0);
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != paper) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
        EXPECT_TRUE(shot.rect().adjusted(1, 1, -1, -1).contains(ink))
            << "ink (" << ink.left() << "," << ink.top() << ")-(" << ink.right() << "," << ink.bottom()
            << ") reaches the edge of the " << shot.width() << " x " << shot.height() << " sample";
        if (size == 8) {
            EXPECT_LT(ink.height(), 20) << "a small size is drawn at its own size";
        }
    }
}

}  // namespace
