#include "ui/dialogs/aboutbox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "ui/dialogs/resources.h"

namespace lumora {
namespace {

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int pixels) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(PixelFont(QStringLiteral("宋体"), pixels));
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(false);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    const int r = width() - 1;
    const int b = height() - 1;
    // Outer bevel, lowered: shadow on the top and left, light on the bottom and right.
    p.setPen(shadow);
    p.drawLine(0, 0, r - 1, 0);
    p.drawLine(0, 0, 0, b - 1);
    p.setPen(light);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    // Inner bevel, raised: the other way round, one pixel further in.
    p.setPen(light);
    p.drawLine(1, 1, r - 2, 1);
    p.drawLine(1, 1, 1, b - 2);
    p.setPen(shadow);
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    dialogs::EnsureResources();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("关于"));
    // A title bar with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(416, 167);
    setSizeGripEnabled(false);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 377, 113);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(QStringLiteral(":/lumora/dialogs/about.png"));
    Image1->setPixmap(picture);
    Image1->setGeometry(40, 24, picture.isNull() ? 32 : picture.width(),
                        picture.isNull() ? 31 : picture.height());

    ProductName = MakeLabel(Panel1, "ProductName", QStringLiteral("Lumora"), 96, 32, 19);
    Version = MakeLabel(Panel1, "Version", QStringLiteral("  版本 1.0.0.0"), 208, 32, 16);
    Copyright = MakeLabel(Panel1, "Copyright", QStringLiteral("版权所有 © 2026"), 48, 72, 16);
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Lumora 工作室"), 184, 72, 19);

    OKButton = new QPushButton(QStringLiteral("确认"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(311, 132, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() {
    accept();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Without a Cancel button Esc has nothing to press; QDialog would otherwise reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!placed_) {
            // First opening: centred on the screen (rather than over the main window).
            const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen()
                                                              : QGuiApplication::primaryScreen();
            if (screen != nullptr) {
                const QRect area = screen->availableGeometry();
                lastPos_ = QPoint(area.x() + (area.width() - width()) / 2,
                                  area.y() + (area.height() - height()) / 2);
            }
            placed_ = true;
        }
        // An explicit move also stops QDialog from centring itself over its parent again.
        move(lastPos_);
    } else if (!visible && isVisible()) {
        lastPos_ = pos();
    }
    QDialog::setVisible(visible);
}

}  // namespace lumora
