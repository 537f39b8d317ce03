#include "platform/files/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

std::string FolderFromProgram(const std::string& relative) {
    // File names are bytes: decode and encode them the way the file system's names are.
    const QString joined = QCoreApplication::applicationDirPath() + "/" + QFile::decodeName(relative.c_str());
    return QFile::encodeName(QDir::cleanPath(joined)).toStdString() + "/";
}
