// The editing commands through real clicks and keys on the workbench: copy and cut of the
// selection through the desktop's clipboard (the offscreen platform's, in this process), paste
// into the pick-up and its drop, paste transparent and the brush colour, flip and mirror of the
// pick-up, damaged and unreachable clipboards, and the Ctrl shortcuts.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <exception>
#include <thread>
#include "tests/support/AsciiGrid.h"
#include "tests/easel/EaselTest.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/sound/Beep.h"

using namespace easeltest;

namespace {

// A colour that differs from pixel to pixel, so a copy from the wrong place shows.
TColor SceneColour(int x, int y) {
    return RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * 7 + y * 3));
}

std::unique_ptr<TBitmap> Piece(const TBitmap& from, const TRect& r) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(r.Right - r.Left, r.Bottom - r.Top);
    b->Canvas().CopyRect(Rect(0, 0, b->Width(), b->Height()), from.Canvas(), r);
    return b;
}

// The pixels of `small` found in `big` with their top-left corner at (x, y).
::testing::AssertionResult HoldsAt(const TBitmap& big, int x, int y, const TBitmap& small) {
    const auto part = Piece(big, Rect(x, y, x + small.Width(), y + small.Height()));
    const int n = Differing(part->Surface(), small.Surface());
    if (n == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << n << " pixels at (" << x << ", " << y << ") differ";
}

class EaselEditTest : public EaselTest {
public:
    using EaselTest::box;
    using EaselTest::DragOn;
    using EaselTest::form;
    using EaselTest::SelectMethod;
    using EaselTest::TypeInMemo;

    void SetUp() override {
        EaselTest::SetUp();
        QGuiApplication::clipboard()->clear();
        for (int y = 0; y < drawing().Height(); ++y)
            for (int x = 0; x < drawing().Width(); ++x) drawing().Canvas().SetPixel(x, y, SceneColour(x, y));
        box()->Repaint();
    }
    void TearDown() override {
        SetSaveDialogHook(nullptr);
        EaselTest::TearDown();
    }

    void ClickButton(TControl* b) { Click(b, b->Width() / 2, b->Height() / 2); Settle(); }
    // A selection made with the pointer method by a real drag.
    void Select(int x0, int y0, int x1, int y1) {
        DragOn(x0, y0, x1, y1);
        Settle();
        ASSERT_EQ(form->rctMarquee, Rect(x0, y0, x1, y1));
    }
    void Ctrl(Qt::Key k, Qt::KeyboardModifiers extra = {}) {
        KeyPress(form.get(), k, Qt::ControlModifier | extra);
        KeyRelease(form.get(), k, Qt::ControlModifier | extra);
        Settle();
    }
    static std::unique_ptr<TBitmap> ClipboardBitmap() {
        auto b = std::make_unique<TBitmap>();
        Clipboard()->AssignTo(*b);
        return b;
    }
    // Right-clicks a square of the brush grid, which makes it the brush colour.
    void PickBrushColour(int square) {
        TColorGrid* grid = form->PenBrushFont->cgrBrushColour;
        const TRect r = grid->SquareRect(square);
        Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, Qt::RightButton);
        Settle();
        ASSERT_EQ(grid->BackgroundIndex(), square);
    }
    std::unique_ptr<TBitmap> Snapshot() {
        auto b = std::make_unique<TBitmap>();
        b->Assign(drawing());
        return b;
    }
    // A small bitmap on the clipboard, put there the way another program would (as PNG).
    static void OfferPng(const QImage& image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        auto* md = new QMimeData;
        md->setData("image/png", png);
        QGuiApplication::clipboard()->setMimeData(md);
    }
    static void OfferBytes(const char* type, const QByteArray& bytes) {
        auto* md = new QMimeData;
        md->setData(type, bytes);
        QGuiApplication::clipboard()->setMimeData(md);
    }
    // What the surface shows, as a bitmap.
    std::unique_ptr<TBitmap> Shown() {
        Settle();
        auto b = std::make_unique<TBitmap>();
        b->SetSize(surface().Width(), surface().Height());
        for (int y = 0; y < b->Height(); ++y) std::copy_n(surface().ScanLine(y), b->Width(), b->ScanLine(y));
        return b;
    }

    int saves = 0;  // save dialogs shown through the hook
};

// ---- copy and cut ----

TEST_F(EaselEditTest, CopyPutsTheSelectionOnTheDesktopClipboardAndPasteDropsItElsewhere) {
    Select(100, 50, 140, 70);
    const auto expected = Piece(drawing(), Rect(100, 50, 140, 70));
    const auto before = Snapshot();
    ClickButton(form->btnCopy);
    EXPECT_EQ(form->rctMarquee, Rect(100, 50, 140, 70));
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
    EXPECT_FALSE(form->btnUndo->Enabled()) << "Copy armed Undo";

    // What other programs read: a PNG of the selection's pixels.
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    const QImage png = QImage::fromData(md->data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(40, 20));
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb p = png.pixel(x, y);
            wrong += RGB(qRed(p), qGreen(p), qBlue(p)) != SceneColour(100 + x, 50 + y);
        }
    EXPECT_EQ(wrong, 0);

    ClickButton(form->btnPaste);
    ASSERT_TRUE(form->bmpPickup);
    EXPECT_FALSE(form->bmpPickup->Transparent());
    EXPECT_EQ(Differing(form->bmpPickup->Surface(), expected->Surface()), 0);
    // It follows the pointer, then a left click drops it at the release point.
    Move(box(), 600, 200);
    Settle();
    auto shown = std::make_unique<TBitmap>();
    shown->Assign(drawing());
    shown->Canvas().Draw(600, 200, *expected);
    EXPECT_EQ(Differing(surface(), shown->Surface()), 0);
    ClickAt(700, 300);
    EXPECT_EQ(form->bmpPickup, nullptr);
    EXPECT_TRUE(HoldsAt(drawing(), 700, 300, *expected));
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 40 * 20) << "only the drop's pixels changed";
}

TEST_F(EaselEditTest, CopyAndCutDoNothingWithoutASelectionOrWithAnotherMethod) {
    struct Case {
        const char* name;
        std::function<void(EaselEditTest&)> arrange;
    };
    const Case cases[] = {
        {"no selection", [](EaselEditTest&) {}},
        {"a click without a drag", [](EaselEditTest& t) { t.DragOn(300, 200, 300, 200); }},
        {"a drag along one row", [](EaselEditTest& t) { t.DragOn(300, 200, 250, 200); }},
        // The text methods keep a non-empty frame at the pointer: a marquee, but not method 0.
        {"TextOut with its frame shown",
         [](EaselEditTest& t) {
             t.TypeInMemo("Hello");
             t.SelectMethod(dmTextOut);
             Move(t.box(), 200, 100);
             Settle();
             EXPECT_FALSE(IsRectEmpty(t.form->rctMarquee));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText("left alone");
        c.arrange(*this);
        const bool undoEnabled = form->btnUndo->Enabled();
        const auto before = Snapshot();
        ClickButton(form->btnCopy);
        ClickButton(form->btnCut);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");
        EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
        EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
        EXPECT_EQ(form->btnUndo->Enabled(), undoEnabled);
        form->rdoMethods->SetItemIndex(dmPointer);
    }
}

// A selection dragged any way from its anchor copies and cuts the box its frame shows.
TEST_F(EaselEditTest, SelectionDraggedAnyWayCopiesAndCutsTheBoxItsFrameShows) {
    struct Case {
        const char* name;
        TPoint from, to;
    };
    const TRect box = Rect(250, 150, 300, 200);
    const Case cases[] = {
        {"down and right", {250, 150}, {300, 200}},
        {"up and left", {300, 200}, {250, 150}},
        {"up only", {250, 200}, {300, 150}},
        {"left only", {300, 150}, {250, 200}},
    };
    PickBrushColour(9);
    const TColor brush = form->PenBrushFont->cgrBrushColour->BackgroundColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.from.X, c.from.Y, c.to.X, c.to.Y);
        EXPECT_EQ(form->rctMarquee, Rect(c.from.X, c.from.Y, c.to.X, c.to.Y)) << "the selection is kept as dragged";
        const auto original = Piece(drawing(), box);
        const auto before = Snapshot();
        ClickButton(form->btnCopy);
        EXPECT_EQ(Differing(ClipboardBitmap()->Surface(), original->Surface()), 0);
        EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0) << "Copy leaves the drawing";

        ClickButton(form->btnCut);
        auto expected = Snapshot();
        expected->Assign(*before);
        expected->Canvas().Brush.SetColor(brush);
        expected->Canvas().FillRect(box);
        EXPECT_EQ(Differing(drawing().Surface(), expected->Surface()), 0) << "Cut fills the framed box";
        EXPECT_EQ(Differing(ClipboardBitmap()->Surface(), original->Surface()), 0);
        ClickButton(form->btnUndo);
        EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
    }
}

TEST_F(EaselEditTest, CutFillsWithTheBrushColourArmsUndoAndKeepsTheSelection) {
    PickBrushColour(9);
    const TColor brush = form->PenBrushFont->cgrBrushColour->BackgroundColor();
    Select(10, 20, 60, 45);
    const TRect sel = Rect(10, 20, 60, 45);
    const auto original = Piece(drawing(), sel);
    const auto before = Snapshot();
    const TColor brushBefore = drawing().Canvas().Brush.Color();
    ClickButton(form->btnCut);

    EXPECT_EQ(form->rctMarquee, sel);
    EXPECT_TRUE(form->btnUndo->Enabled());
    EXPECT_EQ(Differing(form->bmpUndo->Surface(), before->Surface()), 0) << "Undo holds the drawing before the cut";
    auto expected = Snapshot();
    expected->Assign(*before);
    expected->Canvas().Brush.SetColor(brush);
    expected->Canvas().FillRect(sel);
    EXPECT_EQ(Differing(drawing().Surface(), expected->Surface()), 0);
    EXPECT_EQ(drawing().Canvas().Brush.Color(), brushBefore) << "the brush was left as it was";
    // The repaint shows the drawing, which wiped the selection's frame from the screen.
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    EXPECT_EQ(Differing(ClipboardBitmap()->Surface(), original->Surface()), 0);

    // Undo brings the rectangle back; the clipboard keeps the cut pixels.
    ClickButton(form->btnUndo);
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    EXPECT_EQ(Differing(ClipboardBitmap()->Surface(), original->Surface()), 0);

    // Cut again, then Copy: the selection is still there and copies the filled rectangle.
    ClickButton(form->btnCut);
    ClickButton(form->btnCopy);
    const auto filled = ClipboardBitmap();
    ASSERT_EQ(filled->Width(), 50);
    ASSERT_EQ(filled->Height(), 25);
    std::string allBrush;
    for (int y = 0; y < 25; ++y) allBrush.append(50, 'r').append(1, '\n');
    EXPECT_EQ(AsciiGrid(filled->Surface(), Rect(0, 0, 50, 25), {{'r', brush}}), allBrush);

    // The repaint wiped the frame but the selection stayed: the next press "erases" it, which
    // draws the old frame once more while the new selection starts.
    ASSERT_TRUE(SurfaceShowsTheDrawing());
    const auto expectedFeedback = WithFeedback([&](TCanvas& k) { k.DrawFocusRect(sel); });
    Move(box(), 500, 250);
    Press(box(), 500, 250);
    Settle();
    EXPECT_EQ(Differing(surface(), expectedFeedback->Surface()), 0);
    EXPECT_EQ(form->rctMarquee, Rect(500, 250, 500, 250));
    Release(box(), 500, 250);
}

TEST_F(EaselEditTest, CopyOfASelectionReachingPastTheDrawingKeepsItsSize) {
    // With the capture the drag goes on outside the surface; the part outside holds no
    // drawing and copies as the new bitmap's white.
    Select(990, 330, 1030, 360);
    ClickButton(form->btnCopy);
    const auto got = ClipboardBitmap();
    ASSERT_EQ(got->Width(), 40);
    ASSERT_EQ(got->Height(), 30);
    EXPECT_EQ(got->Canvas().Pixel(0, 0), SceneColour(990, 330));
    EXPECT_EQ(got->Canvas().Pixel(17, 17), SceneColour(1007, 347));
    EXPECT_EQ(got->Canvas().Pixel(39, 29), clWhite);
}

// ---- paste ----

TEST_F(EaselEditTest, PasteWithoutABitmapBeepsAndFreesTheOldPickUp) {
    form->bmpPickup = std::make_unique<TBitmap>();
    form->bmpPickup->SetSize(3, 3);
    for (const char* text : {"", "some text"}) {
        SCOPED_TRACE(text);
        if (*text) QGuiApplication::clipboard()->setText(text);
        else QGuiApplication::clipboard()->clear();
        const unsigned long beeps = BeepCount();
        ClickButton(form->btnPasteTransparent);
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(form->bmpPickup, nullptr);
    }
}

TEST_F(EaselEditTest, PasteTransparentLeavesOutTheBrushColourAndFollowsItsChanges) {
    // A 4 x 3 picture with a white background: W white, R red, B blue.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(1, 1, qRgb(255, 0, 0));
    img.setPixel(2, 1, qRgb(0, 0, 255));
    OfferPng(img);
    ClickButton(form->btnPasteTransparent);
    ASSERT_TRUE(form->bmpPickup);
    EXPECT_TRUE(form->bmpPickup->Transparent());
    EXPECT_EQ(form->bmpPickup->TransparentColor(), clWhite);  // the brush colour at start

    // A new brush colour (red) becomes the colour left out.
    PickBrushColour(9);
    EXPECT_EQ(form->bmpPickup->TransparentColor(), form->PenBrushFont->cgrBrushColour->BackgroundColor());
    ClickAt(200, 100);
    const std::map<char, TColor> legend = {{'W', clWhite}, {'R', clRed}, {'B', clBlue}};
    // Red left out, white drawn now: the scene shows through where the red was.
    EXPECT_EQ(AsciiGrid(drawing().Surface(), Rect(200, 100, 204, 103), legend), Rows({"WWWW", "W?BW", "WWWW"}));
    EXPECT_EQ(drawing().Canvas().Pixel(201, 101), SceneColour(201, 101));

    // An opaque paste of the same bitmap draws every pixel.
    ClickButton(form->btnPaste);
    ASSERT_TRUE(form->bmpPickup);
    EXPECT_FALSE(form->bmpPickup->Transparent());
    PickBrushColour(15);
    EXPECT_FALSE(form->bmpPickup->Transparent()) << "an opaque pick-up stays opaque";
    ClickAt(300, 100);
    EXPECT_EQ(AsciiGrid(drawing().Surface(), Rect(300, 100, 304, 103), legend), Rows({"WWWW", "WRBW", "WWWW"}));
}

TEST_F(EaselEditTest, PasteSwitchesToThePointerAndArmsUndoOnlyWhenAnotherMethodWasSelected) {
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    OfferPng(img);

    // Method 0 already: nothing is armed.
    ClickButton(form->btnPaste);
    EXPECT_TRUE(form->bmpPickup);
    EXPECT_FALSE(form->btnUndo->Enabled());

    SelectMethod(dmRectangle);
    ClickButton(form->btnUndo);  // the arming of the selection itself is spent
    ASSERT_FALSE(form->btnUndo->Enabled());
    DragOn(50, 50, 150, 120);  // a rectangle, then the paste
    const auto armedAt = Snapshot();
    ClickButton(form->btnPaste);
    EXPECT_EQ(form->rdoMethods->ItemIndex(), dmPointer);
    EXPECT_TRUE(form->btnUndo->Enabled());
    EXPECT_EQ(Differing(form->bmpUndo->Surface(), armedAt->Surface()), 0);
    ASSERT_TRUE(form->bmpPickup);
    // Shown from the next move on.
    Move(box(), 400, 200);
    Settle();
    EXPECT_TRUE(HoldsAt(*Shown(), 400, 200, *form->bmpPickup));
}

TEST_F(EaselEditTest, DamagedOrHugeClipboardImagesAreReportedAndLeaveAnEmptyPickUp) {
    // PNG headers that claim 100000 x 100000 and 40000 x 40000 pixels, with almost no data.
    const QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a0080200000027309c9f");
    const QByteArray large = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200009c4000009c400802000000de6e99520000000b49444154789c6360800100000a00017f80"
        "745e0000000049454e44ae426082");
    struct Case {
        const char* name;
        const char* type;
        QByteArray bytes;
        std::string message;
    };
    const Case cases[] = {
        {"bmp that is not one", "image/bmp", QByteArray("BMthis is no bitmap"), "Bitmap image is not valid."},
        {"bmp claiming a vast size", "image/bmp",
         QByteArray::fromHex("424d3e000000000000003e00000028000000ffffff7fffffff7f010018000000000000000000"
                             "0000000000000000000000000000000000"),
         "Bitmap image is not valid."},
        // Cut short after its header: the reader cannot tell its size.
        {"png claiming a vast size", "image/png", huge, "Bitmap image is not valid."},
        {"complete png of 40000 x 40000", "image/png", large, "The image of 40000 x 40000 pixels is too large."},
    };
    SelectMethod(dmRectangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferBytes(c.type, c.bytes);
        MessageBoxRecorder boxes;
        ClickButton(form->btnPaste);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].Icon, miStop);
        EXPECT_EQ(boxes.shown[0].Text, c.message);
        ASSERT_TRUE(form->bmpPickup);
        EXPECT_TRUE(form->bmpPickup->Empty());
        EXPECT_EQ(form->rdoMethods->ItemIndex(), dmRectangle) << "the paste stopped at the error";
    }
    // The empty pick-up draws nothing and goes with the next drop.
    form->rdoMethods->SetItemIndex(dmPointer);
    const auto before = Snapshot();
    ClickAt(100, 100);
    EXPECT_EQ(form->bmpPickup, nullptr);
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
}

TEST_F(EaselEditTest, UnreachableClipboardFailsWithCannotOpenClipboardAndChangesNothing) {
    // The clipboard can be reached from the user-interface thread only.
    Select(10, 10, 30, 30);
    form->bmpPickup = std::make_unique<TBitmap>();
    form->bmpPickup->SetSize(2, 2);
    const auto before = Snapshot();
    auto offThread = [&](auto&& call) {
        std::string message;
        std::thread t([&] {
            try {
                call();
            } catch (const Exception& e) {
                message = e.Message;
            }
        });
        t.join();
        return message;
    };
    EXPECT_EQ(offThread([&] { form->btnCopyClick(form->btnCut); }), "Cannot open clipboard");
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0) << "nothing was cut";
    EXPECT_FALSE(form->btnUndo->Enabled());
    EXPECT_EQ(offThread([&] { form->btnPasteClick(form->btnPaste); }), "Cannot open clipboard");
    EXPECT_EQ(form->bmpPickup, nullptr) << "the old pick-up was freed first";
}

// ---- flip and mirror ----

TEST_F(EaselEditTest, FlipAndMirrorTurnThePickUpOnlyWithThePointerMethod) {
    // R red, G green, B blue, W white.
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 128, 0));
    img.setPixel(2, 1, qRgb(0, 0, 255));
    OfferPng(img);
    ClickButton(form->btnPasteTransparent);
    ASSERT_TRUE(form->bmpPickup);
    const std::map<char, TColor> legend = {{'W', clWhite}, {'R', clRed}, {'G', clGreen}, {'B', clBlue}};
    auto grid = [&] { return AsciiGrid(form->bmpPickup->Surface(), Rect(0, 0, 3, 2), legend); };
    ASSERT_EQ(grid(), Rows({"RGW", "WWB"}));

    Move(box(), 100, 100);
    Settle();
    const QImage shownBefore = ImageOf(box());
    ClickButton(form->btnFlip);
    EXPECT_EQ(grid(), Rows({"WWB", "RGW"}));
    EXPECT_TRUE(form->bmpPickup->Transparent()) << "the transparency settings stay";
    EXPECT_EQ(form->bmpPickup->TransparentColor(), clWhite);
    EXPECT_EQ(ImageOf(box()), shownBefore) << "nothing is repainted";
    ClickButton(form->btnMirror);
    EXPECT_EQ(grid(), Rows({"BWW", "WGR"}));
    // Flip twice and mirror twice are the identity.
    Ctrl(Qt::Key_F);
    Ctrl(Qt::Key_F);
    Ctrl(Qt::Key_M);
    Ctrl(Qt::Key_M);
    EXPECT_EQ(grid(), Rows({"BWW", "WGR"}));

    // With another method the pick-up is carried but not turned.
    SelectMethod(dmEllipse);
    ClickButton(form->btnFlip);
    ClickButton(form->btnMirror);
    EXPECT_EQ(grid(), Rows({"BWW", "WGR"}));

    // Without a pick-up nothing happens.
    form->rdoMethods->SetItemIndex(dmPointer);
    form->bmpPickup.reset();
    ClickButton(form->btnFlip);
    ClickButton(form->btnMirror);
    EXPECT_EQ(form->bmpPickup, nullptr);
}

// ---- shortcuts ----

// Each shortcut, with what shows that its command ran.
struct Shortcut {
    Qt::Key key;
    const char* name;
    // Prepares the state the command needs; the command has not run yet.
    std::function<void(EaselEditTest&)> arrange;
    std::function<bool(EaselEditTest&)> ran;
};

void PrintTo(const Shortcut& s, std::ostream* os) { *os << "Ctrl+" << QKeySequence(s.key).toString().toStdString() << " " << s.name; }

class Shortcuts : public EaselEditTest, public ::testing::WithParamInterface<Shortcut> {};

const Shortcut kShortcuts[] = {
    {Qt::Key_C, "Copy", [](EaselEditTest& t) { t.Select(10, 10, 20, 20); },
     [](EaselEditTest&) { return Clipboard()->HasFormat(CF_BITMAP); }},
    {Qt::Key_X, "Cut",
     [](EaselEditTest& t) {
         t.Select(10, 10, 20, 20);
     },
     [](EaselEditTest& t) { return t.form->btnUndo->Enabled(); }},
    {Qt::Key_V, "Paste", [](EaselEditTest&) { QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32)); },
     [](EaselEditTest& t) { return static_cast<bool>(t.form->bmpPickup); }},
    {Qt::Key_E, "Paste Transparent",
     [](EaselEditTest&) { QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32)); },
     [](EaselEditTest& t) {
         auto& p = t.form->bmpPickup;
         return p && p->Transparent();
     }},
    {Qt::Key_F, "Flip",
     [](EaselEditTest& t) {
         auto& p = t.form->bmpPickup;
         p = std::make_unique<TBitmap>();
         p->SetSize(1, 2);
         p->Canvas().SetPixel(0, 0, clRed);
     },
     [](EaselEditTest& t) { return t.form->bmpPickup->Canvas().Pixel(0, 1) == clRed; }},
    {Qt::Key_M, "Mirror",
     [](EaselEditTest& t) {
         auto& p = t.form->bmpPickup;
         p = std::make_unique<TBitmap>();
         p->SetSize(2, 1);
         p->Canvas().SetPixel(0, 0, clRed);
     },
     [](EaselEditTest& t) { return t.form->bmpPickup->Canvas().Pixel(1, 0) == clRed; }},
    {Qt::Key_S, "Save",
     [](EaselEditTest& t) {
         auto& s = t;
         SetSaveDialogHook([&s](TSaveDialog&) {
             ++s.saves;
             return false;
         });
     },
     [](EaselEditTest& t) { return t.saves == 1; }},
    // Undo works while the button is disabled: the first arming was spent by a first Undo.
    {Qt::Key_Z, "Undo",
     [](EaselEditTest& t) {
         auto& s = t;
         s.ClickButton(s.form->btnArmUndo);
         s.ClickButton(s.form->btnUndo);
         s.form->bmpDrawing->Canvas().SetPixel(5, 5, clRed);
     },
     [](EaselEditTest& t) { return t.form->bmpDrawing->Canvas().Pixel(5, 5) != clRed; }},
};

TEST_P(Shortcuts, RunOnReleaseWithCtrlAloneAndNotWithOtherModifiers) {
    const Shortcut& sc = GetParam();
    struct Mods {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool runs;
    };
    const Mods combos[] = {
        {"no modifier", Qt::NoModifier, false},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false},
        {"Shift", Qt::ShiftModifier, false},
        {"Ctrl", Qt::ControlModifier, true},
    };
    sc.arrange(*this);
    for (const Mods& m : combos) {
        SCOPED_TRACE(m.name);
        KeyPress(form.get(), sc.key, m.mods);
        Settle();
        EXPECT_FALSE(sc.ran(*this)) << sc.name << " ran on the press";
        KeyRelease(form.get(), sc.key, m.mods);
        Settle();
        EXPECT_EQ(sc.ran(*this), m.runs) << sc.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Shortcuts, ::testing::ValuesIn(kShortcuts), [](const auto& p) {
    std::string n = p.param.name;
    std::erase(n, ' ');
    return n;
});

TEST_F(EaselEditTest, WithTheMemoFocusedCtrlKeysReachTheMemoAsWell) {
    Select(10, 10, 20, 20);
    TypeInMemo("Hello");
    QWidget* memo = form->mmoTextToDisplay->Widget();
    ASSERT_TRUE(memo->hasFocus());

    // Ctrl+A then Ctrl+C: the memo copies its text on the press, the workbench its selection
    // on the release.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    KeyPress(form.get(), Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello");
    KeyRelease(form.get(), Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    // Ctrl+V with text on the clipboard: the memo pastes it, the workbench finds no bitmap.
    QGuiApplication::clipboard()->setText("Bye");
    const unsigned long beeps = BeepCount();
    Ctrl(Qt::Key_V);
    EXPECT_EQ(form->mmoTextToDisplay->Text(), "Bye");
    EXPECT_EQ(BeepCount(), beeps + 1);
}

}  // namespace
