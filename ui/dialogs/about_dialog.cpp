#include "ui/dialogs/about_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "lumora/version.h"
#include "ui/artwork.h"
#include "ui/object_names.h"
#include "ui/resources.h"
#include "ui/widgets/bevel_panel.h"

namespace lumora::ui {

namespace {

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int pixels) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(pixelFont(QStringLiteral("宋体"), pixels));
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    initResources();
    setObjectName(object_names::AboutDialog);
    setWindowTitle(QStringLiteral("关于"));
    // A title bar with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(416, 167);
    setSizeGripEnabled(false);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    auto* panel = new BevelPanel(this);
    panel->setObjectName(object_names::AboutPanel);
    panel->setGeometry(8, 8, 377, 113);

    auto* picture = new QLabel(panel);
    picture->setObjectName(object_names::AboutPicture);
    // Twice as fine on a fine screen, in the same place and logical size.
    const QPixmap pixmap = aboutPicture(devicePixelRatioF());
    picture->setPixmap(pixmap);
    const QSize size = pixmap.deviceIndependentSize().toSize();
    picture->setGeometry(40, 24, pixmap.isNull() ? 32 : size.width(),
                         pixmap.isNull() ? 31 : size.height());

    makeLabel(panel, object_names::ProductName, QStringLiteral("Lumora"), 96, 32, 19);
    makeLabel(
        panel, object_names::ProductVersion,
        QStringLiteral("  版本 ") + QString::fromLatin1(FileVersion.data(), FileVersion.size()),
        208, 32, 16);
    makeLabel(panel, object_names::CopyrightLine, QStringLiteral("版权所有 © 2026"), 48, 72, 16);
    makeLabel(panel, object_names::Publisher, QStringLiteral("Lumora 工作室"), 184, 72, 19);

    auto* okButton = new QPushButton(QStringLiteral("确认"), this);
    okButton->setObjectName(object_names::AboutOkButton);
    okButton->setGeometry(311, 132, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!placed_) {
            // First opening: centred on the screen rather than over the main window, and later
            // ones where it was last. Deliberate, as the box has always opened; its tests check
            // both.
            const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen()
                                                              : QGuiApplication::primaryScreen();
            if (screen != nullptr) {
                const QRect area = screen->availableGeometry();
                lastPosition_ = QPoint(area.x() + (area.width() - width()) / 2,
                                       area.y() + (area.height() - height()) / 2);
            }
            placed_ = true;
        }
        // An explicit move also stops QDialog from centring itself over its parent again.
        move(lastPosition_);
    } else if (!visible && isVisible()) {
        lastPosition_ = pos();
    }
    QDialog::setVisible(visible);
}

}  // namespace lumora::ui
