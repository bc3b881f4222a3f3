#include "ui/dialogs/settings_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "ui/master_steps.h"
#include "ui/object_names.h"

namespace lumora::ui {

namespace {

// The small tick and cross of the confirm and cancel buttons.
QIcon markIcon(bool tick) {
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

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(object_names::SettingsDialog);
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    QFont brush(QStringLiteral("隶书"));
    brush.setPixelSize(16);
    setFont(brush);

    // An empty frame that was meant to hold the level buttons; never shown. Deliberate: it is part
    // of the dialog as outside scripts know it (they find it by its name), and the dialog's tests
    // check that it exists and stays hidden.
    auto* levelGroup = new QGroupBox(QStringLiteral("难度"), this);
    levelGroup->setObjectName(object_names::LevelGroup);
    levelGroup->setGeometry(24, 88, 225, 97);
    levelGroup->setVisible(false);

    auto radio = [this](const char* name, const QString& caption, QRect where) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(where);
        return button;
    };
    entryLevelButton_ =
        radio(object_names::EntryLevelButton, QStringLiteral("入门"), {40, 120, 73, 17});
    levelButtons_[0] =
        radio(object_names::BeginnerLevelButton, QStringLiteral("初级"), {144, 120, 73, 17});
    levelButtons_[1] =
        radio(object_names::IntermediateLevelButton, QStringLiteral("中级"), {40, 160, 73, 17});
    levelButtons_[2] =
        radio(object_names::AdvancedLevelButton, QStringLiteral("高级"), {144, 160, 73, 22});
    levelButtons_[0]->setChecked(true);
    // The four level buttons lie below the dialog's bottom edge (111 pixels high), out of sight, on
    // purpose: confirming reads them (see showLevel, which keeps the menu's level there), and the
    // dialog's tests check their places and that a hidden choice still counts.

    // Every level of the menu, under the opener's frame, where the dialog has room.
    auto* levelLabel = new QLabel(QStringLiteral("难度"), this);
    levelLabel->setObjectName(object_names::LevelChoiceLabel);
    levelLabel->setGeometry(30, 82, 40, 22);
    levelChoice_ = new QComboBox(this);
    levelChoice_->setObjectName(object_names::LevelChoice);
    levelChoice_->setGeometry(72, 80, 177, 24);
    for (const char* name : {"初级", "中级", "高级"})
        levelChoice_->addItem(QString::fromUtf8(name));
    for (const MasterStep& step : MasterSteps) levelChoice_->addItem(QString::fromUtf8(step.name));
    levelChoice_->addItem(QStringLiteral("大师"));
    levelLabel->setBuddy(levelChoice_);
    // The list and the hidden buttons follow each other.
    connect(levelChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(levelButtons_.size()))
            levelButtons_[static_cast<std::size_t>(index)]->setChecked(true);
        else if (index >= 0)
            entryLevelButton_->setChecked(true);
    });
    for (std::size_t i = 0; i < levelButtons_.size(); ++i)
        connect(levelButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) levelChoice_->setCurrentIndex(static_cast<int>(i));
        });

    auto* confirmButton = new QPushButton(markIcon(true), QStringLiteral("确认"), this);
    confirmButton->setObjectName(object_names::ConfirmButton);
    confirmButton->setGeometry(280, 32, 75, 25);
    // Enter presses 确认 wherever the focus is, also after 取消 was last clicked.
    confirmButton->setAutoDefault(false);
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* cancelButton = new QPushButton(markIcon(false), QStringLiteral("取消"), this);
    cancelButton->setObjectName(object_names::CancelButton);
    cancelButton->setGeometry(280, 72, 75, 25);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* openerGroup = new QGroupBox(QStringLiteral("先手"), this);
    openerGroup->setObjectName(object_names::OpenerGroup);
    openerGroup->setGeometry(24, 16, 225, 57);
    // The caption sits in the frame's top line, so the two buttons have the room below it.
    openerGroup->setStyleSheet(
        QStringLiteral("QGroupBox#%1 { border: 1px solid palette(mid); border-radius: 2px;"
                       " margin-top: 8px; }"
                       "QGroupBox#%1::title { subcontrol-origin: margin;"
                       " subcontrol-position: top left; left: 8px; padding: 0 3px; }")
            .arg(QLatin1String(object_names::OpenerGroup)));
    auto* computerOpensButton = new QRadioButton(QStringLiteral("电脑先手"), openerGroup);
    computerOpensButton->setObjectName(object_names::ComputerOpensButton);
    computerOpensButton->setGeometry(120, 20, 81, 25);
    humanOpensButton_ = new QRadioButton(QStringLiteral("人先手"), openerGroup);
    humanOpensButton_->setObjectName(object_names::HumanOpensButton);
    humanOpensButton_->setGeometry(16, 22, 65, 17);
    humanOpensButton_->setChecked(true);

    // Tab order as the dialog was laid out.
    setTabOrder(entryLevelButton_, levelButtons_[0]);
    setTabOrder(levelButtons_[0], levelButtons_[1]);
    setTabOrder(levelButtons_[1], levelButtons_[2]);
    setTabOrder(levelButtons_[2], confirmButton);
    setTabOrder(confirmButton, cancelButton);
    setTabOrder(cancelButton, computerOpensButton);
    setTabOrder(computerOpensButton, humanOpensButton_);
    setTabOrder(humanOpensButton_, levelChoice_);

    // A fixed place on the screen, not centred over the main window: deliberate, the dialog has
    // always opened there first (later openings keep where the person left it, as a dialog moved
    // once is never centred again), and its tests check the place.
    move(146, 79);
}

void SettingsDialog::showLevel(int index) {
    if (index >= 0 && index < levelChoice_->count()) levelChoice_->setCurrentIndex(index);
    if (index < 0 || index >= static_cast<int>(levelButtons_.size())) {
        entryLevelButton_->setChecked(true);
        return;
    }
    levelButtons_[static_cast<std::size_t>(index)]->setChecked(true);
}

std::optional<int> SettingsDialog::chosenLevel() const {
    for (std::size_t i = 0; i < levelButtons_.size(); ++i)
        if (levelButtons_[i]->isChecked()) return static_cast<int>(i);
    if (levelChoice_->currentIndex() >= static_cast<int>(levelButtons_.size()))
        return levelChoice_->currentIndex();
    return std::nullopt;
}

bool SettingsDialog::computerOpens() const {
    return !humanOpensButton_->isChecked();
}

}  // namespace lumora::ui
