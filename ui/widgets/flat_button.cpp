#include "ui/widgets/flat_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace lumora::ui {

namespace {

const QColor Highlight(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor CaptionYellow(255, 255, 0);

}  // namespace

FlatButton::FlatButton(const QString& caption, const QImage& glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(keyedGlyph(glyph)), disabledGlyph_(disabledGlyph(glyph_)) {
    setText(caption);
    setFont(captionFont());
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, false);
    resize(65, 25);
}

void FlatButton::setTwiceGlyph(const QImage& glyph) {
    twiceGlyph_ = keyedGlyph(glyph);
    twiceDisabledGlyph_ = disabledGlyph(twiceGlyph_, 2);
    update();
}

QFont FlatButton::captionFont() {
    QFont font(QStringLiteral("隶书"));
    font.setPixelSize(19);
    return font;
}

QImage FlatButton::keyedGlyph(const QImage& glyph) {
    if (glyph.isNull()) return {};
    QImage keyed = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if ((keyed.pixel(x, y) & RGB_MASK) == key) keyed.setPixel(x, y, 0);
    return keyed;
}

QImage FlatButton::disabledGlyph(const QImage& keyed, int step) {
    if (keyed.isNull()) return {};
    // The shape is every pixel that is not see-through and not light; it is drawn once in the
    // highlight colour `step` pixels down and right, then in the shadow colour in place.
    QImage out(keyed.size(), QImage::Format_ARGB32);
    out.setDevicePixelRatio(keyed.devicePixelRatio());
    out.fill(0);
    auto inShape = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= keyed.width() || y >= keyed.height()) return false;
        const QRgb p = keyed.pixel(x, y);
        return qAlpha(p) != 0 && qGray(p) < 192;
    };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            if (inShape(x, y))
                out.setPixel(x, y, Shadow.rgba());
            else if (inShape(x - step, y - step))
                out.setPixel(x, y, Highlight.rgba());
        }
    return out;
}

bool FlatButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (isEnabled()) break;
            // Qt hands a disabled widget's clicks on to its parent; they end here instead.
            event->accept();
            return true;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

void FlatButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) hover_ = false;
        update();
    }
    QAbstractButton::changeEvent(event);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown() && isEnabled();
    const bool framed = isEnabled() && (hover_ || down);
    if (framed) {
        const QColor topLeft = down ? Shadow : Highlight;
        const QColor bottomRight = down ? Highlight : Shadow;
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    if (hasFocus() && keyboardFocus_.fromKeyboard()) {
        // The usual dotted focus frame, in the caption's yellow over a dark line so that it shows
        // on every look's artwork.
        const QRectF inside = QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5);
        painter.setPen(QPen(QColor(0, 0, 0, 170), 1));
        painter.drawRect(inside.adjusted(1, 1, 1, 1));
        painter.setPen(QPen(CaptionYellow, 1, Qt::DotLine));
        painter.drawRect(inside);
    }

    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int glyphWidth = glyph_.isNull() ? 0 : glyph_.width();
    const int spacing = glyphWidth > 0 && !text().isEmpty() ? GlyphSpacing : 0;
    const int total = glyphWidth + spacing + textWidth;
    const int offset = down ? 1 : 0;  // the content sinks with the frame
    const int left = (r.width() - total) / 2 + offset;
    if (glyphWidth > 0) {
        const int top = (r.height() - glyph_.height()) / 2 + offset;
        const bool fine = !twiceGlyph_.isNull() && devicePixelRatioF() > 1.0;
        const QImage& shown = isEnabled() ? (fine ? twiceGlyph_ : glyph_)
                                          : (fine ? twiceDisabledGlyph_ : disabledGlyph_);
        if (fine) painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(left, top, glyph_.width(), glyph_.height()), shown);
    }
    const QRect textRect(left + glyphWidth + spacing, offset, textWidth + 2, r.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (isEnabled()) {
        painter.setPen(CaptionYellow);
        painter.drawText(textRect, flags, text());
    } else {
        painter.setPen(Highlight);
        painter.drawText(textRect.translated(1, 1), flags, text());
        painter.setPen(Shadow);
        painter.drawText(textRect, flags, text());
    }
}

void FlatButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key (pressed, then clicked as it comes up); Enter and Return click
    // at once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FlatButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
}

void FlatButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_.focusOut(event->reason());
    QAbstractButton::focusOutEvent(event);
}

void FlatButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace lumora::ui
