#include "ui/board_looks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "ui/artwork.h"
#include "ui/jpeg.h"
#include "ui/resources.h"

namespace lumora::ui {

namespace {

// The folder with a trailing separator; empty stays empty.
QString asFolder(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

}  // namespace

BoardLooks::BoardLooks(const QString& lookFolder)
    : lookFolder_(asFolder(lookFolder.isEmpty() ? folderOf(QCoreApplication::applicationFilePath())
                                                : lookFolder)) {}

void BoardLooks::setDataFolder(const QString& folder) {
    dataFolder_ = asFolder(folder);
}

std::variant<BoardPictures, QString> BoardLooks::read(int number) const {
    const QString name =
        QStringLiteral("Picture") + QString::number(number) + QStringLiteral(".bmp");
    // Beside the program first, then in the installed data folder; a failure names the first.
    QString path = lookFolder_ + name;
    if (!QFileInfo(path).isFile() && !dataFolder_.isEmpty() &&
        QFileInfo(dataFolder_ + name).isFile())
        path = dataFolder_ + name;
    QImage picture;
    if (!QFileInfo(path).isFile() || !picture.load(path, "BMP") || picture.isNull())
        // In English, not Chinese, and naming the file beside the program even when the data
        // folder was tried too: deliberate, it is the run-time library's message people know, and
        // the window's tests compare it as it stands.
        return QStringLiteral("Cannot open file %1").arg(lookFolder_ + name);
    const QImage twice = twiceImageBeside(path, picture.size(), "BMP");
    return BoardPictures{picture, twice};
}

BoardPictures BoardLooks::builtIn() {
    initResources();
    QFile file(QStringLiteral(":/assets/board.jpg"));
    QImage plain;
    if (file.open(QIODevice::ReadOnly)) plain = decodeJpeg(file.readAll());
    return BoardPictures{plain, twiceBuiltInBoard()};
}

QString BoardLooks::folderOf(const QString& programPath) {
    // Keep everything up to and including the last separator.
    return programPath.left(programPath.lastIndexOf(u'/') + 1);
}

}  // namespace lumora::ui
