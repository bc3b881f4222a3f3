// The help window: the rules, the controls, the levels and saved games, in Chinese.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace lumora::ui {

// A window of its own, not modal: the person can keep playing while reading. The main window
// creates it at the first "帮助主题" and calls showFromTop() for every one; showing it again
// brings the open window to the front instead of opening a second one. Esc or "关闭" hides it.
// It opens first centred over the window it belongs to (its parent's), within the screen, and
// later where it was left.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window at the top of the text, raised and active.
    void showFromTop();
    QTextBrowser* browser() const { return browser_; }

    // The help text (HTML) embedded in the program.
    static QString helpHtml();

  private:
    QTextBrowser* browser_;
    bool placed_ = false;
};

}  // namespace lumora::ui
