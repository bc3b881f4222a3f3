// The help window: its text, and showing and hiding it.
#include "ui/dialogs/help_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

namespace lumora::ui {
namespace {

TEST(HelpWindowTest, ShowsTheHelpTextWithoutBlockingTheGame) {
    HelpWindow help;
    EXPECT_FALSE(help.isVisible());
    help.showFromTop();
    EXPECT_TRUE(help.isVisible());
    EXPECT_FALSE(help.isModal());
    EXPECT_TRUE(help.isWindow());
    ASSERT_NE(help.findChild<QTextBrowser*>("helpText"), nullptr);
    EXPECT_EQ(help.findChild<QTextBrowser*>("helpText"), help.browser());
}

// What a player has to find in the help, phrase by phrase.
TEST(HelpWindowTest, ExplainsRulesControlsLevelsAndFiles) {
    HelpWindow help;
    help.showFromTop();
    const QString text = help.browser()->toPlainText();
    const char* const phrases[] = {
        "黑棋先行",   "恰好五子连珠者胜",
        "六颗或更多", "判负",
        "第 225 手",  "和棋",
        "打开",       "重新",
        "保存",       "悔棋",
        "单击",       "初级",
        "中级",       "高级",
        "1 步",       "5 步",
        "9 步",       "额外加分",
        "设置",       "人先手",
        "电脑先手",   "先走的一方执黑",
        "木制棋盘",   "大理石棋盘",
        "水晶棋盘",   ".wzq",
        "闪烁",       "进度条",
        "复制棋谱",   "SGF",
        ".psq",       "h8",
    };
    for (const char* phrase : phrases) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase;
    }
}

TEST(HelpWindowTest, ShowingAgainReusesTheWindowAtTheTop) {
    HelpWindow help;
    help.resize(400, 200);  // small enough that the text scrolls
    help.showFromTop();
    QScrollBar* bar = help.browser()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    help.showFromTop();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(help.isVisible());
}

TEST(HelpWindowTest, CloseButtonAndEscapeHideIt) {
    HelpWindow help;
    help.showFromTop();
    auto* close = help.findChild<QPushButton*>("closeButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "关闭");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());

    help.showFromTop();
    QApplication::setActiveWindow(&help);
    help.browser()->setFocus();
    QTest::keyClick(help.browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace lumora::ui
