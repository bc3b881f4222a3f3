// The flat buttons beside the board (打开, 重新, 保存, 悔棋).
#pragma once

#include <QAbstractButton>
#include <QImage>

#include "ui/widgets/keyboard_focus.h"

namespace lumora::ui {

// No background of its own: a glyph left of a yellow brush-font caption, a thin raised frame while
// the pointer is over it and a sunken one while it is held down. A disabled button is greyed and
// takes the clicks made on it without reacting, so none of them reaches the board beneath.
// Tab reaches it (a click does not take the focus): a dotted frame inside it shows the focus, and
// Space, Enter or Return press it. The frame shows only for a focus the keyboard brought: a button
// that gets the focus by itself (the only one in its window, say) looks as it always has.
class FlatButton : public QAbstractButton {
    Q_OBJECT
  public:
    FlatButton(const QString& caption, const QImage& glyph, QWidget* parent = nullptr);

    // The glyph twice as fine (32 x 32, device pixel ratio 2), painted in the plain glyph's place
    // on a screen with more than one device pixel per logical pixel.
    void setTwiceGlyph(const QImage& glyph);

    // The glyph with its see-through colour (that of its bottom-left pixel) keyed out.
    static QImage keyedGlyph(const QImage& glyph);
    // The greyed glyph of a disabled button: the glyph's shape embossed in highlight and shadow,
    // the highlight `step` pixels down and right of the shadow (2 for a glyph twice as fine).
    static QImage disabledGlyph(const QImage& keyed, int step = 1);
    static QFont captionFont();

    static constexpr int GlyphSpacing = 4;

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return {65, 25}; }

  private:
    QImage glyph_;
    QImage disabledGlyph_;
    QImage twiceGlyph_;
    QImage twiceDisabledGlyph_;
    bool hover_ = false;
    KeyboardFocus keyboardFocus_;
};

}  // namespace lumora::ui
