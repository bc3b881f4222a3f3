// The settings dialog: who opens the next game, and the level buttons that confirming reads.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QRadioButton;

namespace lumora::ui {

// Made hidden at start-up; the main window shows it modally from 设置 and, when it is confirmed,
// applies the choices and starts a new game. The level buttons lie below the bottom edge of the
// dialog, out of sight, yet confirming reads them; the 入门 button among them is read by nothing.
// The visible 难度 list holds every level of the menu, in its order (初级, 中级, 高级, 大师's
// steps, 大师); it and the hidden buttons follow each other.
class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Shows the menu's level at `index` (its place in the menu's level group): checks its level
    // button, 0 初级, 1 中级, 2 高级; any other index (大师's steps and 大师, which have no button)
    // checks 入门, so that confirming keeps the level as it is.
    void showLevel(int index);
    // The index of the checked level button; else the 难度 list's choice when it is one without
    // a button; nothing while 入门 is checked and the list shows a level with a button.
    std::optional<int> chosenLevel() const;
    // True when 电脑先手 is chosen, false for 人先手.
    bool computerOpens() const;

    static constexpr int ClientWidth = 367;
    static constexpr int ClientHeight = 111;

  private:
    std::array<QRadioButton*, 3> levelButtons_{};  // 初级, 中级, 高级
    QRadioButton* entryLevelButton_ = nullptr;
    QComboBox* levelChoice_ = nullptr;
    QRadioButton* humanOpensButton_ = nullptr;
};

}  // namespace lumora::ui
