#include "ui/qt_modal_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lumora::ui {

namespace {

constexpr char MessageCaption[] = "提示";
constexpr char SavedGameFilter[] = "五子棋数据文件(*.wzq)";

std::optional<QString> runFileDialog(QWidget* owner, bool save) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromUtf8(SavedGameFilter));
    dialog.setDefaultSuffix(QStringLiteral("wzq"));
    // The save operation asks about overwriting itself; loading reports a missing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.front();
}

}  // namespace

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

std::optional<QString> QtModalDialogs::saveFileName(QWidget* owner) {
    return runFileDialog(owner, true);
}

std::optional<QString> QtModalDialogs::openFileName(QWidget* owner) {
    return runFileDialog(owner, false);
}

int QtModalDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace lumora::ui
