// Paste into the form layer's text controls takes whatever the clipboard offers: nothing, text,
// an image only, several formats. Only plain text goes in; no offer fails the program.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include "tests/support/FormTest.h"
#include "platform/forms/Memo.h"
#include "platform/forms/SpinEdit.h"

using namespace formtest;

namespace {
// Pastes a series of clipboard offers into a memo and a spin edit and checks that nothing but
// plain text arrives. The table pairs each offer with the text expected in both controls. For each
// entry the test builds a new form, sets a known text, moves the cursor to its end, fills the
// clipboard and sends the paste keys to the window.
class TTextForm : public TForm {
public:
    explicit TTextForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        memo = new TMemo(this);
        memo->SetParent(this);
        memo->SetBounds(10, 10, 120, 60);
        spin = new TSpinEdit(this);
        spin->SetParent(this);
        spin->SetBounds(10, 100, 60, 22);
        spin->SetMaxValue(1000);
    }
    TMemo* memo;
    TSpinEdit* spin;
};

// What the clipboard offers in each case; null means the clipboard is cleared.
struct Offer {
    const char* name;
    // A function and not a ready object: the clipboard takes ownership of the data it is given,
    // and each offer is placed twice, so it has to be made anew.
    QMimeData* (*make)();
    std::string memoAfter;  // "ab", then Ctrl+V and Shift+Insert at its end
    std::string spinAfter;  // "5", then Ctrl+V at its end
};

QMimeData* Nothing() { return nullptr; }
QMimeData* NoFormats() { return new QMimeData; }
QMimeData* Text() {
    auto* md = new QMimeData;
    md->setText("12");
    return md;
}
QMimeData* ImageOnly() {
    auto* md = new QMimeData;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    md->setImageData(img);
    // The type says PNG but the bytes are no picture, so the offer also holds image data that
    // cannot be decoded.
    md->setData("image/png", QByteArray("\x89PNG not really", 15));
    return md;
}
QMimeData* EmptyText() {
    auto* md = new QMimeData;
    // Here the text format is listed but has no bytes, unlike the offer that lists no format.
    md->setData("text/plain", QByteArray());
    return md;
}
QMimeData* MarkdownFirst() {
    auto* md = new QMimeData;
    // Added ahead of the plain text. Inserted as it stands, it would leave asterisks in the
    // control.
    md->setData("text/markdown", QByteArray("**7**"));
    md->setText("7");
    return md;
}

const Offer kOffers[] = {
    {"nothing", Nothing, "ab", "5"},
    {"an offer without formats", NoFormats, "ab", "5"},
    {"text", Text, "ab1212", "512"},
    {"an image only", ImageOnly, "ab", "5"},
    {"empty text", EmptyText, "ab", "5"},
    {"markdown beside text", MarkdownFirst, "ab77", "57"},
};

void Place(QMimeData* md) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (md) cb->setMimeData(md);
    else cb->clear();
}
}  // namespace

TEST(TextPaste, EveryControlTakesEveryOfferAndOnlyTextGoesIn) {
    for (const Offer& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        FormPtr<TTextForm> form = CreateForm<TTextForm>();
        QWindow* win = WindowOf(form.get());

        form->memo->SetText("ab");
        form->memo->SetFocus();
        Settle();
        ASSERT_TRUE(form->memo->Focused());
        // Setting the text is not relied on to place the cursor, since the expected results need
        // the paste after "ab".
        QTest::keyClick(win, Qt::Key_End, Qt::ControlModifier);
        Place(offer.make());
        QTest::keyClick(win, Qt::Key_V, Qt::ControlModifier);
        // The second paste uses the older key pair on the same clipboard content, so "12" arrives
        // twice and gives "ab1212".
        QTest::keyClick(win, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(form->memo->Text(), offer.memoAfter);

        form->spin->SetText("5");
        form->spin->SetFocus();
        Settle();
        ASSERT_TRUE(form->spin->Focused());
        QTest::keyClick(win, Qt::Key_End);
        Place(offer.make());
        QTest::keyClick(win, Qt::Key_V, Qt::ControlModifier);
        // One paste only: "5" and "12" make "512", within the maximum of 1000 set on the form.
        EXPECT_EQ(form->spin->Text(), offer.spinAfter);
    }
}
