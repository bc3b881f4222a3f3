#include "ui/dialogs/helpwindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/dialogs/resources.h"

namespace lumora {

QString HelpWindow::HelpHtml() {
    dialogs::EnsureResources();
    QFile file(QStringLiteral(":/lumora/dialogs/help.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<p>帮助内容无法载入。</p>");
    }
    return QString::fromUtf8(file.readAll());
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Lumora 五子棋 帮助"));
    resize(620, 520);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenLinks(false);  // the text has no links that leave the window
    QFont text(QStringLiteral("宋体"));
    text.setPixelSize(14);
    browser_->setFont(text);
    browser_->setHtml(HelpHtml());

    closeButton_ = new QPushButton(QStringLiteral("关闭"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);
}

void HelpWindow::showHelp() {
    browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

}  // namespace lumora
