#include "ui/form2.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>

#include "ui/form1.h"

namespace lumora::ui {

namespace {

// The small tick and cross of the confirm and cancel buttons.
QIcon MarkIcon(bool tick) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (tick) {
        painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}));
    } else {
        painter.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return QIcon(pixmap);
}

}  // namespace

TForm2::TForm2(TForm1& form1, Random& random, std::optional<std::uint32_t> seed) : QDialog(&form1) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    QFont brush(QStringLiteral("隶书"));
    brush.setPixelSize(16);
    setFont(brush);

    RadioGroup2 = new QGroupBox(QStringLiteral("难度"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(24, 88, 225, 97);
    RadioGroup2->setVisible(false);

    // The level buttons lie below the bottom edge of the client area: never seen, still read.
    auto radio = [this](const char* name, const QString& caption, QRect where) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(where);
        return button;
    };
    check4 = radio("check4", QStringLiteral("入门"), {40, 120, 73, 17});
    check1 = radio("check1", QStringLiteral("初级"), {144, 120, 73, 17});
    check2 = radio("check2", QStringLiteral("中级"), {40, 160, 73, 17});
    check3 = radio("check3", QStringLiteral("高级"), {144, 160, 73, 22});
    check1->setChecked(true);

    BitBtn1 = new QPushButton(MarkIcon(true), QStringLiteral("确认"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(280, 32, 75, 25);
    // Enter presses 确认 wherever the focus is, also after 取消 was last clicked.
    BitBtn1->setAutoDefault(false);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new QPushButton(MarkIcon(false), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(280, 72, 75, 25);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    GroupBox1 = new QGroupBox(QStringLiteral("先手"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(24, 16, 225, 57);
    // The caption sits in the frame's top line, so the two buttons have the room below it.
    GroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox1 { border: 1px solid palette(mid); border-radius: 2px;"
        " margin-top: 8px; }"
        "QGroupBox#GroupBox1::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0 3px; }"));
    RadioButton2 = new QRadioButton(QStringLiteral("电脑先手"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(120, 20, 81, 25);
    man = new QRadioButton(QStringLiteral("人先手"), GroupBox1);
    man->setObjectName(QStringLiteral("man"));
    man->setGeometry(16, 22, 65, 17);
    man->setChecked(true);

    // Tab order as the dialog was laid out.
    setTabOrder(check4, check1);
    setTabOrder(check1, check2);
    setTabOrder(check2, check3);
    setTabOrder(check3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, RadioButton2);
    setTabOrder(RadioButton2, man);

    move(146, 79);

    // The computer player's side of the dialog.
    form1.player().SearchLevel = 1;
    random.seed(seed ? *seed
                     : static_cast<std::uint32_t>(
                           std::chrono::system_clock::now().time_since_epoch().count()));
    form1.Form2 = this;
}

void TForm2::ShowLevel(int level) {
    QRadioButton* button = level == 1 ? check1 : level == 2 ? check2 : check3;
    button->setChecked(true);
}

}  // namespace lumora::ui
