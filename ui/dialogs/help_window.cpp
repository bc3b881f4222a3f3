#include "ui/dialogs/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/master_steps.h"
#include "ui/object_names.h"
#include "ui/resources.h"
#include "ui/window_placement.h"

namespace lumora::ui {

QString HelpWindow::helpHtml() {
    initResources();
    QFile file(QStringLiteral(":/help/help.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<p>帮助内容无法载入。</p>");
    }
    // 大师's steps and their measured Elo come from the menu's own table, so that the two never
    // disagree.
    QString steps;
    for (const MasterStep& step : MasterSteps)
        steps += QStringLiteral(
                     "<tr><td>%1</td><td>较浅</td><td>大师降到棋力 %2（满 100），等级分 "
                     "%3。</td></tr>\n")
                     .arg(QString::fromUtf8(step.name))
                     .arg(step.strength)
                     .arg(step.elo);
    return QString::fromUtf8(file.readAll())
        .replace(QStringLiteral("<!--master-steps-->"), steps)
        .replace(QStringLiteral("<!--master-elo-->"), QStringLiteral(" %1").arg(MasterElo));
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(object_names::HelpWindow);
    setWindowTitle(QStringLiteral("Lumora 五子棋 帮助"));
    resize(620, 520);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(object_names::HelpText);
    browser_->setOpenLinks(false);  // the text has no links that leave the window
    QFont text(QStringLiteral("宋体"));
    text.setPixelSize(14);
    browser_->setFont(text);
    browser_->setHtml(helpHtml());

    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(object_names::HelpCloseButton);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);
}

void HelpWindow::showFromTop() {
    browser_->verticalScrollBar()->setValue(0);
    if (!placed_ && parentWidget() != nullptr) {
        setGeometry(centredOver(*parentWidget()->window(), size()));
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

}  // namespace lumora::ui
