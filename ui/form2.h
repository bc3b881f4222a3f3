// The settings dialog: who opens the next game, and the level buttons that confirming reads.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "ai/search.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace lumora::ui {

class TForm1;

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // Sets the search level to 1 and seeds the program's generator: from `seed` when given (tests),
    // otherwise once from the clock.
    TForm2(TForm1& form1, Random& random, std::optional<std::uint32_t> seed = std::nullopt);

    QGroupBox* RadioGroup2 = nullptr;      // invisible, holds nothing
    QRadioButton* check4 = nullptr;        // 入门: read by nothing
    QRadioButton* check1 = nullptr;        // 初级
    QRadioButton* check2 = nullptr;        // 中级
    QRadioButton* check3 = nullptr;        // 高级
    QPushButton* BitBtn1 = nullptr;        // 确认
    QPushButton* BitBtn2 = nullptr;        // 取消
    QGroupBox* GroupBox1 = nullptr;        // 先手
    QRadioButton* RadioButton2 = nullptr;  // 电脑先手
    QRadioButton* man = nullptr;           // 人先手

    // Checks the level button of level 1, 2 or 3 (初级, 中级, 高级).
    void ShowLevel(int level);

    static constexpr int ClientWidth = 367;
    static constexpr int ClientHeight = 111;
};

}  // namespace lumora::ui
