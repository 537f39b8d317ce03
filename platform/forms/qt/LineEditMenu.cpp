/*
 * Builds a line edit's context menu from the field's state at the moment of the call. Undo, Redo,
 * Cut, Paste and Delete are added only for a writable field, and every entry except Paste calls
 * the edit's own slot or method. Enabled states are not refreshed later, so build a new menu for
 * each opening.
 */
#include "platform/forms/qt/LineEditMenu.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>

namespace {
// An entry as Qt writes it: the text, then (where the desktop shows them) a tab and the key
// that does the same.
QString Entry(const char* text, QKeySequence::StandardKey key) {
    // With shortcuts shown, "&Copy" becomes "&Copy", a tab and "Ctrl+C"; the key is only label
    // text, as no shortcut is set on the action.
    QString entry = QLineEdit::tr(text);
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
        entry += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return entry;
}

// The desktop theme's icon for an entry, where it has one.
void SetIcon(QAction* action, const char* name) {
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull()) action->setIcon(icon);
}

// Whether Paste has anything to take without asking another program.
bool MayPaste() {
    QClipboard* cb = QGuiApplication::clipboard();
    // Returns before text() is reached, so Paste can be enabled with nothing to insert.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !cb->ownsClipboard()) return true;
    return !cb->text().isEmpty();
}
}  // namespace

QMenu* CreateLineEditMenu(QLineEdit* edit, std::function<void()> paste) {
    auto* menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool writable = !edit->isReadOnly();
    // Masked echo modes disable Cut and Copy, keeping hidden text off the clipboard.
    const bool shown = edit->echoMode() == QLineEdit::Normal;
    const bool selected = edit->hasSelectedText();
    QAction* a = nullptr;
    if (writable) {
        a = menu->addAction(Entry("&Undo", QKeySequence::Undo), edit, &QLineEdit::undo);
        a->setEnabled(edit->isUndoAvailable());
        SetIcon(a, "edit-undo");
        a = menu->addAction(Entry("&Redo", QKeySequence::Redo), edit, &QLineEdit::redo);
        a->setEnabled(edit->isRedoAvailable());
        SetIcon(a, "edit-redo");
        menu->addSeparator();
        a = menu->addAction(Entry("Cu&t", QKeySequence::Cut), edit, &QLineEdit::cut);
        a->setEnabled(selected && shown);
        SetIcon(a, "edit-cut");
    }
    a = menu->addAction(Entry("&Copy", QKeySequence::Copy), edit, &QLineEdit::copy);
    a->setEnabled(selected && shown);
    SetIcon(a, "edit-copy");
    if (writable) {
        a = menu->addAction(Entry("&Paste", QKeySequence::Paste));
        a->setEnabled(MayPaste());
        SetIcon(a, "edit-paste");
        // `paste` must be callable: an empty std::function would throw here. With `edit` as
        // context, the connection ends with the field.
        QObject::connect(a, &QAction::triggered, edit, [paste = std::move(paste)] { paste(); });
        // del() removes the selection when there is one, otherwise the next character; the entry
        // needs a selection, so only the former happens.
        a = menu->addAction(QLineEdit::tr("Delete"), edit, [edit] { edit->del(); });
        a->setEnabled(!edit->text().isEmpty() && selected);
        SetIcon(a, "edit-delete");
    }
    if (!menu->isEmpty()) menu->addSeparator();
    a = menu->addAction(Entry("Select All", QKeySequence::SelectAll), edit, &QLineEdit::selectAll);
    // With "abc" in the field, selecting "ab" leaves this enabled and selecting "abc" disables it.
    a->setEnabled(!edit->text().isEmpty() && edit->selectedText() != edit->text());
    SetIcon(a, "edit-select-all");
    return menu;
}
