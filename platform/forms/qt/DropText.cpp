#include "platform/forms/qt/DropText.h"
#include <QDropEvent>
#include <QMimeData>
#include <QString>

void HandOnDrop(QDropEvent* drop, const QString& text, const std::function<void(QDropEvent*)>& handle) {
    QMimeData read;
    read.setText(text);
    QDropEvent handed(drop->position(), drop->possibleActions(), &read, drop->buttons(), drop->modifiers(),
                      drop->type());
    handed.setDropAction(drop->dropAction());
    handle(&handed);
    if (handed.isAccepted()) {
        drop->setDropAction(handed.dropAction());
        drop->accept();
    } else {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
}
