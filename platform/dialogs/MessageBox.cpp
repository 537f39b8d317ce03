/*
 * Hands a message to the hook when one is set, and otherwise maps its icon to Qt's and blocks in a
 * modal box until it is dismissed.
 */
#include "platform/dialogs/MessageBox.h"
#include <QMessageBox>
#include <QString>

TMessageBoxHook MessageBoxHook;

void ShowMessageBox(const std::string& caption, const std::string& text, TMessageIcon icon) {
    if (MessageBoxHook) {
        MessageBoxHook(caption, text, icon);
        return;
    }
    // Kept when `icon` is none of the four enumerators.
    QMessageBox::Icon qicon = QMessageBox::Critical;
    switch (icon) {
        case miStop: qicon = QMessageBox::Critical; break;
        case miWarning: qicon = QMessageBox::Warning; break;
        case miInformation: qicon = QMessageBox::Information; break;
        case miQuestion: qicon = QMessageBox::Question; break;
    }
    QMessageBox box(qicon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}
