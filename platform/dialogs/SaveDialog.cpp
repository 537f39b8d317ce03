// The save dialog on Qt's own (non-native) file dialog, which behaves the same on every
// desktop and under a bare X server.
#include "platform/dialogs/SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStringList>
#include <utility>

#include "toolkit/canvas/Exceptions.h"

namespace {

TSaveDialogHook& Hook() {
    static TSaveDialogHook hook;
    return hook;
}

// "JPEGs, Bitmaps|*.jpg;*.bmp" -> {"JPEGs, Bitmaps (*.jpg *.bmp)"}, the form Qt parses.
QStringList QtFilters(const std::string& filter) {
    QStringList out;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

// Qt's file dialog keeps the folder it was last in, its history of folders and its layout in
// a settings file of the user's, and opens in that last folder when it is given none. Our
// dialog remembers nothing from one save to the next, nor from one run to the next: the
// user's settings files are sent where none can be created or read (a path under a file), so
// the dialog writes none and finds none. The program itself keeps no settings.
void ForgetFileDialogSettings() {
    static const bool done = [] {
        for (const QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(f, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

// The folder the dialog opens in: the one asked for, or else the current folder.
QString StartFolder(const TSaveDialog& d) {
    return d.InitialDir().empty() ? QDir::currentPath() : QFile::decodeName(d.InitialDir().c_str());
}

// Qt's dialog answers with the rows selected in its file list before the typed name (the name
// is read only when nothing is selected), and as a name is typed its name field's handler
// selects the row of every existing folder or file the text names on the way. It takes the
// row before off again only while the field has the focus and only in some orders of events:
// a folder named by one letter is named after a single keystroke, and with the folder
// listings arriving meanwhile the row of the folder before it, or of the dialog's own folder,
// could stay selected. That row then was the answer: Save greyed out and Return did nothing
// when it was the dialog's own folder, Return opened the folder instead of saving otherwise.
// And a row selected while the field had no focus put its bare name into the field, a name
// that then meant a file of the dialog's own folder. That handler is taken off, so the
// button, Return and the answer all go by the typed name; a click in the list still selects
// a row and puts its name in the field.
void AnswerByTypedName(QFileDialog& dlg) {
    auto* nameField = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameField == nullptr) throw Exception("The save dialog has no name field");
    // Qt 6 names it so; the dialog's tests fail on a Qt whose dialog names it otherwise.
    QObject::disconnect(nameField, SIGNAL(textChanged(QString)), &dlg, SLOT(_q_autoCompleteFileName(QString)));
}

// The real dialog. Returns the chosen name in the file system's encoding, or nothing.
bool RunFileDialog(const TSaveDialog& d, std::string& chosen) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        throw Exception("The save dialog needs the application to be running");
    ForgetFileDialogSettings();
    QFileDialog dlg(QApplication::activeWindow(), QString::fromStdString(d.Title()), StartFolder(d));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    // The filter entry shows its description only, as written.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setWindowModality(Qt::ApplicationModal);
    const QStringList filters = QtFilters(d.Filter());
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int index = d.FilterIndex() >= 1 && d.FilterIndex() <= filters.size() ? d.FilterIndex() : 1;
        dlg.selectNameFilter(filters[index - 1]);
    }
    if (!d.FileName().empty()) dlg.selectFile(QFile::decodeName(d.FileName().c_str()));
    AnswerByTypedName(dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return false;
    chosen = QFile::encodeName(files.first()).toStdString();
    return true;
}

}  // namespace

std::string WithDefaultExt(const std::string& name, const std::string& defaultExt) {
    std::string ext = defaultExt;
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    if (name.empty() || ext.empty()) return name;
    const size_t slash = name.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    const bool hasDot = dot != std::string::npos && dot >= nameStart;
    if (hasDot && dot + 1 < name.size()) return name;  // an extension of its own
    if (nameStart == name.size()) return name;         // a folder, not a file name
    return hasDot ? name + ext : name + "." + ext;
}

bool TSaveDialog::Execute() {
    std::string chosen = fileName_;
    bool ok;
    if (Hook()) {
        // The hook works on the dialog itself, as a user works on the real one; only what
        // it leaves in FileName on confirmation is taken.
        const std::string before = fileName_;
        ok = Hook()(*this);
        chosen = fileName_;
        fileName_ = before;
    } else {
        ok = RunFileDialog(*this, chosen);
    }
    if (!ok || chosen.empty()) return false;
    fileName_ = WithDefaultExt(chosen, defaultExt_);
    return true;
}

void SetSaveDialogHook(TSaveDialogHook hook) { Hook() = std::move(hook); }
