#include "ui/extras.h"

#include <QDialog>
#include <QMessageBox>

namespace lumora::ui {

QDialog* CreateAboutBox(QWidget* parent) {
    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setWindowTitle(QStringLiteral("关于"));
    return box;
}

void ShowHelp(QWidget* owner) {
    QMessageBox::information(owner, QStringLiteral("帮助"), QStringLiteral("五子棋"));
}

void InstallFonts() {}

}  // namespace lumora::ui
