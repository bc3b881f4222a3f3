// The small control and service layer the windows are built from: a picture control, flat speed
// buttons, the progress gauge, the blink timer, menu items that check only when told to, and the
// modal boxes and file dialogs behind an interface that tests replace.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QDialog;
class QStyle;

namespace lumora::ui {

// A picture on the window. With AutoSize the control takes the size of the picture it holds; with
// Transparent the pixels of the transparent colour are not painted, so what lies beneath shows.
class PictureControl : public QWidget {
    Q_OBJECT
  public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    bool AutoSize = false;
    // Pixels of exactly TransparentColor are left unpainted while Transparent is on.
    void setTransparent(bool on, QRgb colour = qRgb(255, 255, 255));
    bool transparent() const { return transparent_; }

    // Left button pressed over the control and released over it.
    std::function<void()> OnClick;
    // Every pointer movement over the control, in its own pixels.
    std::function<void(int x, int y)> OnMouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void rebuildShown();

    QImage picture_;
    QImage shown_;  // the picture with the see-through colour turned into alpha
    bool transparent_ = false;
    QRgb transparentColour_ = qRgb(255, 255, 255);
    bool pressed_ = false;
};

// A flat button in the look of the board's speed buttons: no background, a glyph left of a
// yellow brush-font caption, a thin raised frame under the pointer and a sunken one while held.
// A disabled button is greyed and lets the mouse through to what lies beneath.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
  public:
    SpeedButton(const QString& caption, const QImage& glyph, QWidget* parent = nullptr);

    // The glyph with its see-through colour (that of its bottom-left pixel) keyed out.
    static QImage KeyedGlyph(const QImage& glyph);
    // The greyed glyph of a disabled button: the glyph's shape embossed in highlight and shadow.
    static QImage DisabledGlyph(const QImage& keyed);

    static constexpr int GlyphSpacing = 4;
    static QFont CaptionFont();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return {65, 25}; }

  private:
    QImage glyph_;
    QImage disabledGlyph_;
    bool hover_ = false;
};

// The progress gauge: a bar filling red from the left over white, a black border, and the
// percentage centred in colours inverted against the bar beneath. It repaints itself at once when
// the shown percentage changes, because the search that drives it keeps the event loop waiting.
class Gauge : public QWidget {
    Q_OBJECT
  public:
    explicit Gauge(QWidget* parent = nullptr);

    void setProgress(int value);  // clamped to 0..100
    int progress() const { return progress_; }
    QString text() const;
    // How often the gauge painted itself; lets tests see that a change painted at once.
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
    int paintCount_ = 0;
};

// A timer with an Interval and Enabled in the manner of the form library's: setting either while
// it runs restarts the countdown.
class TTimer : public QObject {
    Q_OBJECT
  public:
    explicit TTimer(QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);
    // Milliseconds to the next tick, or -1 while stopped.
    int remainingTime() const { return timer_.remainingTime(); }

    std::function<void()> OnTimer;
    // What a tick does; the real timer calls it, tests may too.
    void tick() {
        if (OnTimer) OnTimer();
    }

  private:
    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};

// A menu item. Its check mark changes only through setChecked: choosing the item runs OnClick
// and leaves the mark as it was, whatever Qt would do with a checkable action.
QAction* MakeMenuItem(QObject* parent, const char* name, const QString& caption, bool checkable,
                      std::function<void(QAction*)> onClick);
QAction* MakeSeparator(QObject* parent, const char* name);

// Shows a menu's check marks as plain ticks beside checked items and nothing beside the others,
// instead of the style's check boxes. Give it to each QMenu (owned by `parent`).
QStyle* MenuCheckMarkStyle(QObject* parent);

// The modal windows the program shows. The real ones block in a nested event loop; tests give
// scripted answers instead.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Caption "提示", no icon; OK alone or OK and Cancel. True when closed with OK.
    virtual bool messageBox(QWidget* owner, const QString& text, bool okCancel) = 0;
    // Caption "Lumora", stop icon, OK; the text is shown as given.
    virtual void errorBox(QWidget* owner, const QString& text) = 0;
    // The saved-game dialogs; nothing when cancelled. A name typed without an extension gets
    // ".wzq"; neither asks about overwriting nor insists that the file exists.
    virtual std::optional<QString> saveFileName(QWidget* owner) = 0;
    virtual std::optional<QString> openFileName(QWidget* owner) = 0;
    // Shows a dialog modally and returns how it was closed (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog& dialog) = 0;
};

class QtDialogs : public Dialogs {
  public:
    bool messageBox(QWidget* owner, const QString& text, bool okCancel) override;
    void errorBox(QWidget* owner, const QString& text) override;
    std::optional<QString> saveFileName(QWidget* owner) override;
    std::optional<QString> openFileName(QWidget* owner) override;
    int execModal(QDialog& dialog) override;
};

inline constexpr const char* SavedGameFilter = "五子棋数据文件(*.wzq)";
inline constexpr const char* MessageCaption = "提示";
inline constexpr const char* ApplicationTitle = "Lumora";

// The error box's text: the failure's message, with a full stop appended when its last character
// sorts after ".".
QString ErrorBoxText(const QString& message);

}  // namespace lumora::ui
