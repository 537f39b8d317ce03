// The save dialog: the default-extension rule, the test seam, and the real Qt dialog driven
// under the offscreen platform as a user would drive it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include "platform/dialogs/SaveDialog.h"
#include "platform/forms/Application.h"

namespace fs = std::filesystem;

namespace {

// The tests share one application per process, so later calls return at once. The platform
// variable has to be set before Initialize, because Qt picks its platform plugin when the
// application object is built. The final 0 leaves a value already in the environment alone, so the
// tests can be run on another platform from outside.
void EnsureApp() {
    if (Application->Initialized()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
}

// The dialog the program's save handler sets up.
void SetUpAsTheProgramDoes(TSaveDialog& d) {
    d.SetTitle("Save ZUB work as...");
    // A description and its patterns are joined by a bar, and the patterns are split by
    // semicolons. The real dialog test expects this to reach Qt as "JPEGs, Bitmaps (*.jpg *.bmp)".
    d.SetFilter("JPEGs, Bitmaps|*.jpg;*.bmp");
    d.SetFilterIndex(1);
    d.SetDefaultExt("JPG");
}

TEST(SaveDialogRule, DefaultExtensionGoesOnlyOnNamesWithoutOne) {
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    // The name after the last slash decides. "/tmp/my.pictures/picture" has a dot, but in the
    // folder part, so JPG is added. An extension given as ".JPG" yields one dot, not two. A path
    // ending in a slash, an empty name and an empty extension come back unchanged, and the case of
    // the extension is kept.
    const Case cases[] = {
        {"/tmp/picture", "JPG", "/tmp/picture.JPG"},
        {"/tmp/picture.bmp", "JPG", "/tmp/picture.bmp"},
        {"/tmp/picture.jpeg", "JPG", "/tmp/picture.jpeg"},
        {"/tmp/my.pictures/picture", "JPG", "/tmp/my.pictures/picture.JPG"},  // the dot is a folder's
        {"/tmp/my.pictures/picture.Bmp", "JPG", "/tmp/my.pictures/picture.Bmp"},
        {"picture", "JPG", "picture.JPG"},
        {"picture.", "JPG", "picture.JPG"},   // no second dot
        {".profile", "JPG", ".profile"},      // the part after the last dot is its extension
        {"/tmp/picture", ".JPG", "/tmp/picture.JPG"},
        {"/tmp/picture", "", "/tmp/picture"},
        {"/tmp/folder/", "JPG", "/tmp/folder/"},
        {"", "JPG", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExt(c.name, c.ext), c.expected) << "'" << c.name << "' + '" << c.ext << "'";
}

// The hook is global and the tests' lambdas capture locals by reference, so it must be cleared
// after each test. A hook left in place would dangle, and would also answer for the real dialogs
// in the later tests.
class SaveDialogHookTest : public ::testing::Test {
protected:
    void TearDown() override { SetSaveDialogHook(nullptr); }
};

TEST_F(SaveDialogHookTest, HookSeesTheSettingsAndItsNameGetsTheDefaultExtension) {
    // The name starts as "unset" so that the empty string expected below proves the hook ran and
    // saw a dialog without a name.
    std::string seenTitle, seenFilter, seenName = "unset";
    SetSaveDialogHook([&](TSaveDialog& d) {
        seenTitle = d.Title();
        seenFilter = d.Filter();
        seenName = d.FileName();
        d.SetFileName("/tmp/my.pictures/picture");
        return true;
    });
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(seenTitle, "Save ZUB work as...");
    EXPECT_EQ(seenFilter, "JPEGs, Bitmaps|*.jpg;*.bmp");
    EXPECT_EQ(seenName, "");
    EXPECT_EQ(d.FileName(), "/tmp/my.pictures/picture.JPG");
}

TEST_F(SaveDialogHookTest, CancelChangesNothing) {
    SetSaveDialogHook([](TSaveDialog& d) {
        // The name is set on the dialog before the hook refuses. Execute has to return with the
        // earlier name, here the empty one, still in effect.
        d.SetFileName("/tmp/typed-then-cancelled");
        return false;
    });
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName(), "");
}

TEST_F(SaveDialogHookTest, ConfirmingWithoutANameIsACancel) {
    SetSaveDialogHook([](TSaveDialog&) { return true; });
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    EXPECT_FALSE(d.Execute());
}

// The real dialog. `drive` runs once the dialog is the active modal widget; a guard closes
// anything still open after a while, so a dialog that asks an unexpected question fails the
// test instead of hanging it.
class RealSaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/savedialog-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Execute blocks in the dialog's own event loop, so the test can act only from timers that
    // fire inside that loop. Both timers are locals and stop when Run returns. The result is
    // Execute's own: true for a confirmed name, false for a cancel or for a dialog the guard had
    // to reject.
    bool Run(TSaveDialog& d, std::function<void(QFileDialog*)> drive) {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dlg == nullptr || !dlg->isVisible()) return;
            // Polling stops before the drive, because key clicks can process events and a second
            // timeout would drive the same dialog again.
            poll.stop();
            drive(dlg);
        });
        QTimer guard;
        guard.setSingleShot(true);
        guard.setInterval(3000);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            // A question box sits on top of the file dialog, so closing one modal widget can
            // uncover another. The loop goes on until none is left and notes each class name,
            // which tells the test what was open.
            while (QWidget* w = QApplication::activeModalWidget()) {
                leftOpen.push_back(w->metaObject()->className());
                if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
                else w->close();
            }
        });
        poll.start();
        guard.start();
        return d.Execute();
    }

    // Sets the whole text at once and presses Return. For a file name this confirms the dialog,
    // while for an existing folder it only enters that folder, so a test may call it twice. The
    // edit is found by the object name Qt's own dialog gives it, which a native dialog would not
    // offer. A failed assertion leaves only this function, and the guard then closes the dialog.
    static void Type(QFileDialog* dlg, const std::string& text) {
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    fs::path dir;
    // Filled only by the guard in Run. Empty means the drive itself ended the dialog within the
    // three seconds.
    std::vector<std::string> leftOpen;
};

TEST_F(RealSaveDialogTest, ShowsTheSettingsAndAddsTheDefaultExtension) {
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    QString title, shownFilter, startName = "unset";
    QStringList filters;
    // Both flags start at the opposite of what is expected, so values that were never read cannot
    // pass.
    bool native = true, saving = false;
    fs::create_directory(dir / "my.pictures");
    const std::string typed = (dir / "my.pictures" / "picture").string();
    ASSERT_TRUE(Run(d, [&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        filters = dlg->nameFilters();
        if (auto* combo = dlg->findChild<QComboBox*>("fileTypeCombo")) shownFilter = combo->currentText();
        native = !dlg->testOption(QFileDialog::DontUseNativeDialog);
        saving = dlg->acceptMode() == QFileDialog::AcceptSave;
        if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) startName = edit->text();
        Type(dlg, typed);
    }));
    EXPECT_TRUE(leftOpen.empty());
    EXPECT_EQ(title, "Save ZUB work as...");
    EXPECT_EQ(filters, QStringList{"JPEGs, Bitmaps (*.jpg *.bmp)"});
    // The list shows the description alone, although the name filter behind it still carries the
    // patterns.
    EXPECT_EQ(shownFilter, "JPEGs, Bitmaps");
    EXPECT_FALSE(native);
    EXPECT_TRUE(saving);
    EXPECT_EQ(startName, "");
    EXPECT_EQ(d.FileName(), typed + ".JPG");
}

TEST_F(RealSaveDialogTest, ReplacingAnExistingFileAsksNothing) {
    const fs::path existing = dir / "old.bmp";
    std::ofstream(existing) << "old";
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    // If the dialog asked about overwriting, nobody would answer, the guard would reject it and
    // Run would return false.
    ASSERT_TRUE(Run(d, [&](QFileDialog* dlg) { Type(dlg, existing.string()); }));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(leftOpen.empty()) << leftOpen.front();
    EXPECT_EQ(d.FileName(), existing.string());
}

TEST_F(RealSaveDialogTest, CancelReturnsFalseAndKeepsTheName) {
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    EXPECT_FALSE(Run(d, [&](QFileDialog* dlg) {
        // Text is left in the edit before Escape, so a dialog that copied it on cancel would show
        // up in the file name below.
        if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) edit->setText("typed");
        QTest::keyClick(dlg, Qt::Key_Escape);
    }));
    EXPECT_TRUE(leftOpen.empty());
    EXPECT_EQ(d.FileName(), "");
}

TEST_F(RealSaveDialogTest, OpensInTheInitialFolder) {
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    d.SetInitialDir(dir.string());
    QString shownDir;
    ASSERT_TRUE(Run(d, [&](QFileDialog* dlg) {
        shownDir = dlg->directory().absolutePath();
        Type(dlg, "relative");
    }));
    EXPECT_EQ(shownDir.toStdString(), dir.string());
    EXPECT_EQ(d.FileName(), (dir / "relative.JPG").string());
}

// The dialog opens in the current folder every time: a folder the user went into in an
// earlier dialog, confirmed or cancelled, is not remembered, and a plain name is a name in the
// current folder.
TEST_F(RealSaveDialogTest, OpensInTheCurrentFolderEveryTimeWhateverTheLastDialogVisited) {
    // The current folder belongs to the whole process. It is put back at the end, before TearDown
    // deletes the folder the process would otherwise be standing in.
    const fs::path old = fs::current_path();
    const fs::path current = dir / "current", elsewhere = dir / "elsewhere";
    fs::create_directories(current);
    fs::create_directories(elsewhere);
    fs::current_path(current);
    struct Visit {
        const char* name;
        bool confirm;
    };
    for (const Visit v : {Visit{"cancelled", false}, Visit{"confirmed", true}}) {
        SCOPED_TRACE(v.name);
        TSaveDialog first;
        SetUpAsTheProgramDoes(first);
        // Into the other folder by typing it, as a user does, then cancel or save there.
        Run(first, [&](QFileDialog* dlg) {
            // The first Return moves the dialog into the other folder without closing it, and the
            // next step then saves or cancels from there.
            Type(dlg, elsewhere.string());
            if (v.confirm) Type(dlg, "there");
            else QTest::keyClick(dlg, Qt::Key_Escape);
        });
        TSaveDialog second;
        SetUpAsTheProgramDoes(second);
        QString shownDir;
        const bool ok = Run(second, [&](QFileDialog* dlg) {
            shownDir = dlg->directory().absolutePath();
            Type(dlg, "plain");
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(shownDir.toStdString(), current.string());
        EXPECT_EQ(second.FileName(), (current / "plain.JPG").string());
    }
    EXPECT_TRUE(leftOpen.empty());
    fs::current_path(old);
}

// Names typed key by key, as a user types them, each confirmed with one Return: the dialog
// opens in a folder on the typed path (its own folder, a folder of one letter, the target's
// folder), where Qt's dialog used to let the row of a folder it passed while the name was
// typed stand as the answer: Save greyed out and Return did nothing, or Return opened the
// folder instead of saving.
TEST_F(RealSaveDialogTest, AFullNameTypedKeyByKeySavesOnOneReturnWhereverTheDialogOpens) {
    fs::create_directories(dir / "x" / "w");
    fs::create_directories(dir / "work" / "wide");
    for (const fs::path& f : {dir / "x" / "w" / "k.bmp", dir / "work" / "wide" / "k.bmp", dir / "k.bmp"})
        std::ofstream(f) << "old";
    struct Case {
        fs::path opensIn;
        std::string typed;
        fs::path chosen;
    };
    const Case cases[] = {
        {dir / "x" / "w", (dir / "x" / "w" / "k.bmp").string(), dir / "x" / "w" / "k.bmp"},
        {dir / "x", (dir / "x" / "w" / "k.bmp").string(), dir / "x" / "w" / "k.bmp"},
        {dir, (dir / "x" / "w" / "k.bmp").string(), dir / "x" / "w" / "k.bmp"},
        {dir / "work" / "wide", (dir / "work" / "wide" / "k.bmp").string(), dir / "work" / "wide" / "k.bmp"},
        {dir / "x" / "w", (dir / "x" / "w" / "new.bmp").string(), dir / "x" / "w" / "new.bmp"},
        {dir / "x" / "w", (dir / "x" / "w" / "n").string(), dir / "x" / "w" / "n.JPG"},
        {dir, (dir / "k.bmp").string(), dir / "k.bmp"},
        {dir, "x/w/k.bmp", dir / "x" / "w" / "k.bmp"},
        {dir / "x", "w/k.bmp", dir / "x" / "w" / "k.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "' in " + c.opensIn.string());
        TSaveDialog d;
        SetUpAsTheProgramDoes(d);
        d.SetInitialDir(c.opensIn.string());
        bool saveEnabled = false;
        QString shown;
        const bool ok = Run(d, [&](QFileDialog* dlg) {
            auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            for (const QChar ch : QString::fromStdString(c.typed)) {
                QTest::keyClicks(edit, QString(ch));
                QTest::qWait(5);  // the folder listings arrive meanwhile, as they do for a user
            }
            QTest::qWait(50);
            for (QAbstractButton* b : dlg->findChildren<QPushButton*>())
                if (b->text().contains("Save")) saveEnabled = b->isEnabled();
            shown = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(shown.toStdString(), c.typed);
        EXPECT_TRUE(saveEnabled);
        EXPECT_TRUE(ok);
        EXPECT_EQ(d.FileName(), c.chosen.string());
        EXPECT_TRUE(leftOpen.empty());
        leftOpen.clear();
    }
}

// The dialog keeps nothing between runs of the program either: it writes no settings file
// and reads none that an earlier run (or another program) left.
TEST_F(RealSaveDialogTest, KeepsNoSettingsFile) {
    const fs::path config = dir / "config";
    fs::create_directories(config);
    const fs::path settings = config / "QtProject.conf";
    // The planted folder is "config" while the current folder becomes its parent, so a dialog that
    // read this file would open in a visibly different place. The temporary stream closes at the
    // end of the statement, so the content is on disk before it is read back.
    std::ofstream(settings) << "[FileDialog]\nlastVisited=file://" << (dir / "config").string() << "\n";
    const std::string before = [&] { std::ifstream in(settings); return std::string(std::istreambuf_iterator<char>(in), {}); }();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    TSaveDialog d;
    SetUpAsTheProgramDoes(d);
    QString shownDir;
    EXPECT_FALSE(Run(d, [&](QFileDialog* dlg) {
        shownDir = dlg->directory().absolutePath();
        QTest::keyClick(dlg, Qt::Key_Escape);
    }));
    // The folder and the variable are restored before the checks, since both would carry over into
    // later tests.
    fs::current_path(old);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(shownDir.toStdString(), dir.string());
    const std::string after = [&] { std::ifstream in(settings); return std::string(std::istreambuf_iterator<char>(in), {}); }();
    EXPECT_EQ(after, before) << "the dialog wrote its settings";
}

}  // namespace
