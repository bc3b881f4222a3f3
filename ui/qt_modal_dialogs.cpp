#include "ui/qt_modal_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace lumora::ui {

namespace {

constexpr char MessageCaption[] = "提示";
// The file types of the dialogs, the game's own first; a name typed without an extension gets
// the chosen type's.
struct FileType {
    const char* filter;
    const char* suffix;
    records::RecordFormat format;
};
constexpr FileType FileTypes[] = {
    {"五子棋数据文件(*.wzq)", "wzq", records::RecordFormat::Wzq},
    {"SGF棋谱文件(*.sgf)", "sgf", records::RecordFormat::Sgf},
    {"Piskvork棋谱文件(*.psq)", "psq", records::RecordFormat::Psq},
};

const FileType& fileTypeOf(const QString& filter) {
    for (const FileType& type : FileTypes)
        if (filter == QString::fromUtf8(type.filter)) return type;
    return FileTypes[0];
}

}  // namespace

void keepNoQtSettings() {
    // Inside a path that is no folder: every read finds nothing and every write fails quietly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

std::optional<ChosenSaveFile> QtModalDialogs::runFileDialog(QWidget* owner, bool save) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!folder_.isEmpty()) dialog.setDirectory(folder_);
    QStringList filters;
    for (const FileType& type : FileTypes) filters << QString::fromUtf8(type.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(FileTypes[0].suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(QString::fromLatin1(fileTypeOf(f).suffix));
    });
    // The save operation asks about overwriting itself; loading reports a missing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // Whether the file then opens or saves, the person went to that folder.
    fileOpened(files.front());
    return ChosenSaveFile{files.front(), fileTypeOf(dialog.selectedNameFilter()).format};
}

void QtModalDialogs::fileOpened(const QString& path) {
    folder_ = QFileInfo(path).absolutePath();
}

bool QtModalDialogs::messageBox(QWidget* owner, const QString& text, bool okCancel) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageCaption), text,
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (okCancel) box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec() == QMessageBox::Ok;
}

void QtModalDialogs::errorBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

std::optional<ChosenSaveFile> QtModalDialogs::saveFileName(QWidget* owner) {
    return runFileDialog(owner, true);
}

std::optional<QString> QtModalDialogs::openFileName(QWidget* owner) {
    // The file is read by its extension or contents, whichever type was picked.
    const auto chosen = runFileDialog(owner, false);
    if (!chosen) return std::nullopt;
    return chosen->name;
}

int QtModalDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace lumora::ui
