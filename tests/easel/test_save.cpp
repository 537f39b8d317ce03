// Saving the drawing: the dialog (hooked, and the real one driven by keys), the format chosen by
// the extension (and the error box for one that cannot be saved), the BMP and PNG files read
// back pixel for pixel by Qt's reader, the JPEG file checked with libjpeg's own tools and
// ImageMagick, the safe replacement of an existing file and the
// errors a save can meet.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include "tests/easel/EaselTest.h"
#include "platform/dialogs/SaveDialog.h"
// libjpeg's message codes, as an enumeration.
#include <jerror.h>

using namespace easeltest;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Runs a shell command and returns its standard output; fails the test on a non-zero exit.
std::string RunTool(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " failed";
    return out;
}

// The pixels of a bitmap as a binary PPM file (what cjpeg reads).
void WritePpm(const TBitmap& b, const fs::path& p) {
    std::ofstream out(p, std::ios::binary);
    out << "P6\n" << b.Width() << ' ' << b.Height() << "\n255\n";
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t px = b.ScanLine(y)[x];
            const char rgb[3] = {static_cast<char>(px >> 16), static_cast<char>(px >> 8), static_cast<char>(px)};
            out.write(rgb, 3);
        }
}

class EaselSaveTest : public EaselTest {
protected:
    void TearDown() override {
        SetSaveDialogHook(nullptr);
        EaselTest::TearDown();
    }

    // Draws something of every kind of pixel: flat areas in several colours by real gestures.
    void DrawSomething() {
        SelectMethod(dmRectangle);
        form->PenBrushFont->cgrBrushColour->SetBackgroundIndex(9);
        DragOn(40, 30, 400, 200);
        SelectMethod(dmEllipse);
        form->PenBrushFont->cgrBrushColour->SetBackgroundIndex(12);
        DragOn(300, 100, 900, 330);
        Settle();
    }
    void ClickSave() {
        TButton* b = form->btnSave;
        Click(b, b->Width() / 2, b->Height() / 2);
        Settle();
    }
    // Saves through the hooked dialog: the user types `name` and confirms.
    void SaveAs(const std::string& name) {
        SetSaveDialogHook([name](TSaveDialog& d) {
            d.SetFileName(name);
            return true;
        });
        ClickSave();
    }
    std::string Full(const std::string& name) const { return (folder_.Path() / name).string(); }
    // Every entry in the scratch folder (recursively), the start-up bitmaps left out.
    std::set<std::string> Entries() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder_.Path())) {
            const std::string rel = fs::relative(e.path(), folder_.Path()).string();
            if (rel != "Zub_80x40.bmp" && rel != "Brush_8x8.bmp") out.insert(rel);
        }
        return out;
    }
};

enum class Kind { Bmp, Jpeg, Png, Refused };

Kind KindOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M') return Kind::Bmp;
    if (bytes.size() > 8 && std::string(bytes.begin(), bytes.begin() + 8) == "\x89PNG\r\n\x1a\n") return Kind::Png;
    EXPECT_TRUE(bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) << "no known kind";
    return Kind::Jpeg;
}

const char* const kKindsThatSave = "it can be saved as JPEG (.jpg, .jpeg), PNG (.png) or Windows bitmap (.bmp).";

TEST_F(EaselSaveTest, TheExtensionOfTheFileNameChoosesTheFormat) {
    fs::create_directory(folder_.Path() / "my.pictures");
    struct Case {
        const char* typed;
        const char* written;  // nullptr: nothing
        Kind kind;            // Refused: nothing written, an error box naming the kinds
        const char* refusedExtension;
    };
    const Case cases[] = {
        {"a.bmp", "a.bmp", Kind::Bmp, nullptr},
        {"b.Bmp", "b.Bmp", Kind::Bmp, nullptr},
        {"c.BMP", "c.BMP", Kind::Bmp, nullptr},
        {"d.jpg", "d.jpg", Kind::Jpeg, nullptr},
        {"e.JpG", "e.JpG", Kind::Jpeg, nullptr},
        {"f.jpeg", "f.jpeg", Kind::Jpeg, nullptr},
        {"f2.JPEG", "f2.JPEG", Kind::Jpeg, nullptr},
        {"g.png", "g.png", Kind::Png, nullptr},
        {"g2.PnG", "g2.PnG", Kind::Png, nullptr},
        {"h.gif", nullptr, Kind::Refused, ".gif"},
        {"h2.tiff", nullptr, Kind::Refused, ".tiff"},
        {"h3.TIF", nullptr, Kind::Refused, ".TIF"},
        {"i.bmp.png", "i.bmp.png", Kind::Png, nullptr},
        {"j.png.bmp", "j.png.bmp", Kind::Bmp, nullptr},
        {"k.bmp ", nullptr, Kind::Refused, ".bmp "},
        {"l.jpgx", nullptr, Kind::Refused, ".jpgx"},
        // No extension of its own: the dialog adds ".JPG".
        {"noext", "noext.JPG", Kind::Jpeg, nullptr},
        {"trailing.", "trailing.JPG", Kind::Jpeg, nullptr},
        {"my.pictures/picture", "my.pictures/picture.JPG", Kind::Jpeg, nullptr},
        // A name that is all extension has that extension, as the dialog's rule reads it.
        {".png", ".png", Kind::Png, nullptr},
        {"my.pictures/.bmp", "my.pictures/.bmp", Kind::Bmp, nullptr},
    };
    std::set<std::string> expected = {"my.pictures"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageBoxRecorder boxes;
        SaveAs(Full(c.typed));
        if (c.written != nullptr) {
            expected.insert(c.written);
            ASSERT_TRUE(fs::exists(Full(c.written)));
            EXPECT_EQ(KindOf(ReadAll(Full(c.written))), c.kind);
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].Text;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].Text, std::string("The drawing cannot be saved as \"") + c.refusedExtension +
                                               "\": " + kKindsThatSave);
            EXPECT_EQ(boxes.shown[0].Icon, miStop);
        }
        EXPECT_EQ(Entries(), expected) << "nothing else is written, no temporary file stays";
    }
}

// A refused extension leaves a file of that name as it was.
TEST_F(EaselSaveTest, ARefusedExtensionLeavesAnExistingFileAlone) {
    WriteAll(Full("old.gif"), "GIF89a, not ours");
    MessageBoxRecorder boxes;
    SaveAs(Full("old.gif"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::vector<uint8_t> now = ReadAll(Full("old.gif"));
    EXPECT_EQ(std::string(now.begin(), now.end()), "GIF89a, not ours");
}

TEST_F(EaselSaveTest, EachSaveOpensANewDialogWithTheSameSettingsAndAnEmptyName) {
    int shown = 0;
    SetSaveDialogHook([&](TSaveDialog& d) {
        ++shown;
        EXPECT_EQ(d.Title(), "Save ZUB work as...");
        EXPECT_EQ(d.Filter(), "JPEGs, PNGs, Bitmaps|*.jpg;*.jpeg;*.png;*.bmp");
        EXPECT_EQ(d.FilterIndex(), 1);
        EXPECT_EQ(d.DefaultExt(), "JPG");
        EXPECT_EQ(d.FileName(), "");
        EXPECT_EQ(d.InitialDir(), "");
        d.SetFileName(Full("twice.bmp"));
        return true;
    });
    ClickSave();
    KeyPress(form.get(), Qt::Key_S, Qt::ControlModifier);
    KeyRelease(form.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(fs::exists(Full("twice.bmp")));
}

TEST_F(EaselSaveTest, CancelWritesNothingAndChangesNothing) {
    DrawSomething();
    auto before = std::make_unique<TBitmap>();
    before->Assign(drawing());
    SetSaveDialogHook([&](TSaveDialog& d) {
        d.SetFileName(Full("not-saved.bmp"));  // typed, then cancelled
        return false;
    });
    MessageBoxRecorder boxes;
    ClickSave();
    EXPECT_EQ(Entries(), std::set<std::string>{});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
}

TEST_F(EaselSaveTest, SavedBitmapHoldsTheDrawingPixelForPixelInItsPixelFormat) {
    DrawSomething();
    // Leave some pixels that differ in every byte, so a swapped channel or row shows.
    for (int x = 0; x < 256; ++x) drawing().Canvas().SetPixel(x, 0, RGB(x, 255 - x, x ^ 0x5A));
    const TColor brush = drawing().Canvas().Brush.Color();
    const TColor pen = drawing().Canvas().Pen.Color();
    const bool undoEnabled = form->btnUndo->Enabled();
    auto undo = std::make_unique<TBitmap>();
    undo->Assign(*form->bmpUndo);
    SaveAs(Full("drawing.bmp"));

    const std::vector<uint8_t> file = ReadAll(Full("drawing.bmp"));
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(static_cast<int32_t>(Le32(file, 18)), 1008);
    EXPECT_EQ(static_cast<int32_t>(Le32(file, 22)), 348) << "bottom-up";
    // The drawing has the display's pixel format: 32 bits a pixel.
    EXPECT_EQ(drawing().PixelFormat(), pfDevice);
    EXPECT_EQ(Le16(file, 28), 32);
    EXPECT_EQ(file.size(), Le32(file, 10) + 1008u * 4u * 348u);
    // The first row in the file is the drawing's bottom row.
    const uint8_t* bottom = file.data() + Le32(file, 10);
    EXPECT_EQ(bottom[0], drawing().ScanLine(347)[0] & 0xFF);

    // Read back by a reader that is not ours.
    QImage back(QString::fromStdString(Full("drawing.bmp")));
    ASSERT_FALSE(back.isNull());
    back = back.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.width(), 1008);
    ASSERT_EQ(back.height(), 348);
    int wrong = 0;
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 1008; ++x) {
            const QRgb p = back.pixel(x, y);
            wrong += RGB(qRed(p), qGreen(p), qBlue(p)) != drawing().Canvas().Pixel(x, y);
        }
    EXPECT_EQ(wrong, 0);

    // Saving changed nothing in the program.
    EXPECT_EQ(drawing().Canvas().Brush.Color(), brush);
    EXPECT_EQ(drawing().Canvas().Pen.Color(), pen);
    EXPECT_EQ(form->btnUndo->Enabled(), undoEnabled);
    EXPECT_EQ(Differing(form->bmpUndo->Surface(), undo->Surface()), 0);
}

TEST_F(EaselSaveTest, SavedJpegIsWhatLibjpegMakesOfTheSamePixels) {
    DrawSomething();
    SaveAs(Full("drawing.jpg"));
    const fs::path saved = Full("drawing.jpg");
    ASSERT_TRUE(fs::exists(saved));

    // ImageMagick: a colour, sequential (not interlaced) JPEG at quality 90 of the drawing's size.
    const std::string info = RunTool("identify -format '%m %w %h %Q %[interlace] %[colorspace] %[channels]' '" +
                                 saved.string() + "'");
    EXPECT_EQ(info, "JPEG 1008 348 90 None sRGB srgb");

    // Baseline: the frame is SOF0 (no extended, progressive or lossless frame), three components.
    const std::vector<uint8_t> bytes = ReadAll(saved);
    int sof0 = 0, otherSof = 0, components = 0;
    for (size_t i = 2; i + 9 < bytes.size() && bytes[i] == 0xFF;) {
        const uint8_t marker = bytes[i + 1];
        const size_t len = (size_t{bytes[i + 2]} << 8) | bytes[i + 3];
        if (marker == 0xC0) {
            ++sof0;
            components = bytes[i + 9];
        } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            ++otherSof;
        }
        if (marker == 0xDA) break;  // the scan data follows
        i += 2 + len;
    }
    EXPECT_EQ(sof0, 1);
    EXPECT_EQ(otherSof, 0);
    EXPECT_EQ(components, 3);

    // libjpeg's own encoder on the same RGB pixels, with the same parameters, makes the same
    // file; its decoder gives back the drawing within the losses of quality 90.
    WritePpm(drawing(), folder_.Path() / "pixels.ppm");
    const fs::path peer = folder_.Path() / "peer.jpg";
    RunTool("cjpeg -quality 90 -baseline -outfile '" + peer.string() + "' '" + (folder_.Path() / "pixels.ppm").string() + "'");
    EXPECT_TRUE(ReadAll(peer) == bytes) << "the saved file differs from cjpeg's";
    const fs::path decoded = folder_.Path() / "decoded.ppm";
    RunTool("djpeg -pnm -outfile '" + decoded.string() + "' '" + saved.string() + "'");
    const std::vector<uint8_t> ppm = ReadAll(decoded);
    const std::string head = "P6\n1008 348\n255\n";
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(head.size())), head);
    long totalError = 0;
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 1008; ++x) {
            const TColor c = drawing().Canvas().Pixel(x, y);
            const uint8_t* p = ppm.data() + head.size() + (static_cast<size_t>(y) * 1008 + x) * 3;
            totalError += std::abs(p[0] - GetRValue(c)) + std::abs(p[1] - GetGValue(c)) + std::abs(p[2] - GetBValue(c));
        }
    EXPECT_LT(static_cast<double>(totalError) / (1008.0 * 348 * 3), 2.0) << "mean error per channel";
}

TEST_F(EaselSaveTest, SavedPngIsEightBitRgbWithoutAlphaHoldingTheDrawingPixelForPixel) {
    DrawSomething();
    // Pixels that differ in every byte, so a swapped channel or row shows.
    for (int x = 0; x < 256; ++x) drawing().Canvas().SetPixel(x, 0, RGB(x, 255 - x, x ^ 0x5A));
    for (int y = 0; y < 348; ++y) drawing().Canvas().SetPixel(1007, y, RGB(y & 0xFF, 7, 255 - (y & 0xFF)));
    SaveAs(Full("drawing.png"));

    // The header chunk: 1008 x 348, bit depth 8, colour type 2 (RGB, no alpha), not interlaced.
    const std::vector<uint8_t> file = ReadAll(Full("drawing.png"));
    ASSERT_GT(file.size(), 33u);
    ASSERT_EQ(KindOf(file), Kind::Png);
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    auto be32 = [&](size_t at) { return uint32_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]; };
    EXPECT_EQ(be32(16), 1008u);
    EXPECT_EQ(be32(20), 348u);
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 2) << "colour type";
    EXPECT_EQ(file[28], 0) << "interlace";
    // No tRNS chunk (transparency) anywhere.
    EXPECT_EQ(std::string(file.begin(), file.end()).find("tRNS"), std::string::npos);

    // Read back by readers that are not ours: ImageMagick sees 8-bit sRGB without alpha...
    EXPECT_EQ(RunTool("identify -format '%m %w %h %z %[channels]' '" + Full("drawing.png") + "'"), "PNG 1008 348 8 srgb");
    // ... and Qt's reader gives back every pixel.
    QImage back(QString::fromStdString(Full("drawing.png")));
    ASSERT_FALSE(back.isNull());
    EXPECT_FALSE(back.hasAlphaChannel());
    back = back.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.width(), 1008);
    ASSERT_EQ(back.height(), 348);
    int wrong = 0;
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 1008; ++x) {
            const QRgb p = back.pixel(x, y);
            wrong += RGB(qRed(p), qGreen(p), qBlue(p)) != drawing().Canvas().Pixel(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(EaselSaveTest, AnExistingFileIsReplacedAndKeepsItsPermissions) {
    for (const char* name : {"old.bmp", "old.jpg", "old.png"}) {
        SCOPED_TRACE(name);
        WriteAll(Full(name), "the old content");
        ASSERT_EQ(chmod(Full(name).c_str(), 0640), 0);
        SaveAs(Full(name));
        const std::vector<uint8_t> now = ReadAll(Full(name));
        EXPECT_GT(now.size(), 1000u);
        struct stat st {};
        ASSERT_EQ(stat(Full(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"old.bmp", "old.jpg", "old.png"}));
}

TEST_F(EaselSaveTest, AFailedSaveIsReportedAndLeavesTheOldFileAndNoPartialFile) {
    fs::create_directory(folder_.Path() / "folder.bmp");
    WriteAll(Full("readonly.bmp"), "read-only content");
    WriteAll(Full("readonly.jpg"), "read-only content");
    WriteAll(Full("readonly.png"), "read-only content");
    chmod(Full("readonly.bmp").c_str(), 0444);
    chmod(Full("readonly.jpg").c_str(), 0444);
    chmod(Full("readonly.png").c_str(), 0444);
    const std::string names[] = {"readonly.bmp", "readonly.jpg", "readonly.png", "missing/picture.bmp",
                                 "missing/picture.jpg", "missing/picture.png", "folder.bmp"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MessageBoxRecorder boxes;
        SaveAs(Full(name));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].Text, "Cannot create file " + Full(name) + ".");
        EXPECT_EQ(boxes.shown[0].Icon, miStop);
    }
    for (const char* name : {"readonly.bmp", "readonly.jpg", "readonly.png"}) {
        const std::vector<uint8_t> kept = ReadAll(Full(name));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "read-only content");
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder.bmp", "readonly.bmp", "readonly.jpg", "readonly.png"}));
}

// A write that stops part way, as on a full disc: the process may write files of 1 KiB at
// most while the save runs (the signal of the limit is ignored, so write() fails instead).
TEST_F(EaselSaveTest, AWriteThatFailsPartWayIsAStreamWriteErrorAndTheOldFileStays) {
    DrawSomething();
    for (const char* name : {"full.bmp", "full.jpg"}) {
        SCOPED_TRACE(name);
        WriteAll(Full(name), "the old content");
        MessageBoxRecorder boxes;
        rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        SaveAs(Full(name));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].Text, "Stream write error.");
        const std::vector<uint8_t> kept = ReadAll(Full(name));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old content");
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"full.bmp", "full.jpg"})) << "no partial file stays";
}

TEST_F(EaselSaveTest, AnEncoderErrorIsReportedWithItsCodeAndTheOldFileStays) {
    WriteAll(Full("wide.jpg"), "the old content");
    // Wider than a JPEG frame can be: the encoder refuses it before any file is touched.
    drawing().SetSize(70000, 1);
    MessageBoxRecorder boxes;
    SaveAs(Full("wide.jpg"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG) + ".");
    const std::vector<uint8_t> kept = ReadAll(Full("wide.jpg"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old content");
    EXPECT_EQ(Entries(), std::set<std::string>{"wide.jpg"});
}

TEST_F(EaselSaveTest, SavingDuringARubberBandSavesTheDrawingWithoutIt) {
    SelectMethod(dmRectangle);
    Move(box(), 100, 100);
    Press(box(), 100, 100);
    Drag(box(), 100, 100, 500, 300);
    Settle();
    ASSERT_GT(Differing(surface(), drawing().Surface()), 0) << "the focus rectangle shows";
    SetSaveDialogHook([&](TSaveDialog& d) {
        d.SetFileName(Full("band.bmp"));
        return true;
    });
    KeyPress(form.get(), Qt::Key_S, Qt::ControlModifier);
    KeyRelease(form.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    TBitmap saved;
    saved.LoadFromFile(Full("band.bmp"));
    EXPECT_EQ(Differing(saved.Surface(), drawing().Surface()), 0);
    Release(box(), 500, 300);
}

// Drives the modal save dialog from a timer while it runs, as a user would: records what it
// shows, types the name (or not), waits for the name completer's list to be gone, then presses
// Enter (or Escape). A dialog that does not close is rejected after about two seconds, so a
// fault fails the test instead of hanging it.
class DialogDriver {
public:
    DialogDriver(bool confirm, QString name) : confirm_(confirm), name_(std::move(name)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    bool found = false;
    bool gaveUp = false;
    QString title;
    QStringList filters;
    QString nameBefore;

private:
    void Tick() {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dlg == nullptr) return;
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        if (ticks_++ == 0) {
            found = edit != nullptr;
            title = dlg->windowTitle();
            filters = dlg->nameFilters();
            nameBefore = edit ? edit->text() : QString();
            if (edit == nullptr) dlg->reject();
            else if (confirm_) QTest::keyClicks(edit, name_);
            return;
        }
        if (ticks_ > 100) {
            gaveUp = true;
            dlg->reject();
            return;
        }
        if (edit->completer() && edit->completer()->popup() && edit->completer()->popup()->isVisible()) {
            edit->completer()->popup()->hide();
            return;
        }
        QTest::keyClick(edit, confirm_ ? Qt::Key_Return : Qt::Key_Escape);
    }
    bool confirm_;
    QString name_;
    int ticks_ = 0;
    QTimer timer_;
};

// The real dialog: its title and filter, an empty name field each time, a typed name without
// extension confirmed with Enter (saved with ".JPG" added), then a save cancelled with Escape.
TEST_F(EaselSaveTest, TheRealDialogTakesATypedNameAndCanBeCancelled) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "typed and confirmed" : "cancelled");
        DialogDriver driver(confirm, QString::fromStdString(Full("typed")));
        MessageBoxRecorder boxes;
        ClickSave();
        ASSERT_TRUE(driver.found) << "no file dialog with a name field was shown";
        EXPECT_FALSE(driver.gaveUp) << "the dialog did not close";
        EXPECT_EQ(driver.title, "Save ZUB work as...");
        ASSERT_EQ(driver.filters.size(), 1);
        EXPECT_TRUE(driver.filters[0].startsWith("JPEGs, PNGs, Bitmaps")) << driver.filters[0].toStdString();
        EXPECT_EQ(driver.nameBefore, "") << "the name field starts empty each time";
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(Entries(), std::set<std::string>{"typed.JPG"});
    }
    EXPECT_EQ(KindOf(ReadAll(Full("typed.JPG"))), Kind::Jpeg);
}

}  // namespace
