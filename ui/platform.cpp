#include "ui/platform.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace lumora::ui {

// --- PictureControl ---------------------------------------------------------------------------

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    rebuildShown();
    if (AutoSize && !picture_.isNull()) resize(picture_.size());
    update();
}

void PictureControl::setTransparent(bool on, QRgb colour) {
    transparent_ = on;
    transparentColour_ = colour;
    rebuildShown();
    update();
}

void PictureControl::rebuildShown() {
    if (!transparent_ || picture_.isNull()) {
        shown_ = picture_;
        return;
    }
    shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparentColour_ & RGB_MASK;
    for (int y = 0; y < shown_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        for (int x = 0; x < shown_.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
}

void PictureControl::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter painter(this);
    // Stretch: the picture fills the control.
    painter.drawImage(rect(), shown_);
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick) OnClick();
}

void PictureControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(p.x(), p.y());
}

// --- SpeedButton ------------------------------------------------------------------------------

namespace {

const QColor BtnHighlight(255, 255, 255);
const QColor BtnShadow(128, 128, 128);
const QColor CaptionYellow(255, 255, 0);

}  // namespace

SpeedButton::SpeedButton(const QString& caption, const QImage& glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(KeyedGlyph(glyph)), disabledGlyph_(DisabledGlyph(glyph_)) {
    setText(caption);
    setFont(CaptionFont());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    resize(65, 25);
}

QFont SpeedButton::CaptionFont() {
    QFont font(QStringLiteral("隶书"));
    font.setPixelSize(19);
    return font;
}

QImage SpeedButton::KeyedGlyph(const QImage& glyph) {
    if (glyph.isNull()) return {};
    QImage keyed = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if ((keyed.pixel(x, y) & RGB_MASK) == key) keyed.setPixel(x, y, 0);
    return keyed;
}

QImage SpeedButton::DisabledGlyph(const QImage& keyed) {
    if (keyed.isNull()) return {};
    // The shape is every pixel that is not see-through and not light; it is drawn once in the
    // highlight colour one pixel down and right, then in the shadow colour in place.
    QImage out(keyed.size(), QImage::Format_ARGB32);
    out.fill(0);
    auto inShape = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= keyed.width() || y >= keyed.height()) return false;
        const QRgb p = keyed.pixel(x, y);
        return qAlpha(p) != 0 && qGray(p) < 192;
    };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            if (inShape(x, y))
                out.setPixel(x, y, BtnShadow.rgba());
            else if (inShape(x - 1, y - 1))
                out.setPixel(x, y, BtnHighlight.rgba());
        }
    return out;
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown() && isEnabled();
    const bool framed = isEnabled() && (hover_ || down);
    if (framed) {
        const QColor topLeft = down ? BtnShadow : BtnHighlight;
        const QColor bottomRight = down ? BtnHighlight : BtnShadow;
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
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
        painter.drawImage(left, top, isEnabled() ? glyph_ : disabledGlyph_);
    }
    const QRect textRect(left + glyphWidth + spacing, offset, textWidth + 2, r.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (isEnabled()) {
        painter.setPen(CaptionYellow);
        painter.drawText(textRect, flags, text());
    } else {
        painter.setPen(BtnHighlight);
        painter.drawText(textRect.translated(1, 1), flags, text());
        painter.setPen(BtnShadow);
        painter.drawText(textRect, flags, text());
    }
}

void SpeedButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button does not react and lets clicks through to the board beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
        if (!isEnabled()) hover_ = false;
        update();
    }
    QAbstractButton::changeEvent(event);
}

void SpeedButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- Gauge ------------------------------------------------------------------------------------

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Gauge::setProgress(int value) {
    value = std::clamp(value, 0, 100);
    if (value == progress_) return;
    progress_ = value;
    // The event loop is blocked while the search runs, so an update() would never be seen.
    if (isVisible())
        repaint();
    else
        update();
}

QString Gauge::text() const {
    return QString::asprintf("%d%%", progress_);
}

void Gauge::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const int fill = inner.width() * progress_ / 100;
    const QRect filled(inner.left(), inner.top(), fill, inner.height());
    const QRect rest(inner.left() + fill, inner.top(), inner.width() - fill, inner.height());
    painter.fillRect(filled, QColor(255, 0, 0));
    painter.fillRect(rest, QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The text in the colours inverted against what lies beneath: cyan over red, black over white.
    painter.setFont(font());
    painter.setClipRect(filled);
    painter.setPen(QColor(0, 255, 255));
    painter.drawText(inner, Qt::AlignCenter, text());
    painter.setClipRect(rest);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(inner, Qt::AlignCenter, text());
}

// --- TTimer -----------------------------------------------------------------------------------

TTimer::TTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void TTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        timer_.start(interval_);
    else
        timer_.stop();
}

void TTimer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_)
        timer_.start(interval_);
    else
        timer_.setInterval(interval_);
}

// --- Menu items -------------------------------------------------------------------------------

QAction* MakeMenuItem(QObject* parent, const char* name, const QString& caption, bool checkable,
                      std::function<void(QAction*)> onClick) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    QObject::connect(action, &QAction::triggered, action, [action, checkable, onClick](bool now) {
        // Qt has already toggled a checkable action; the handlers own the mark.
        if (checkable) action->setChecked(!now);
        if (onClick) onClick(action);
    });
    return action;
}

QAction* MakeSeparator(QObject* parent, const char* name) {
    auto* action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setSeparator(true);
    return action;
}

namespace {

class MenuCheckStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorCheckBox || qobject_cast<const QMenu*>(widget) == nullptr) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!(option->state & State_On)) return;
        const QRectF r = QRectF(option->rect).adjusted(2, 2, -2, -2);
        const QColor ink = option->state & State_Selected
                               ? option->palette.highlightedText().color()
                               : option->palette.text().color();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPolyline(
            QPolygonF({{r.left() + r.width() * 0.15, r.top() + r.height() * 0.55},
                       {r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.12},
                       {r.right() - r.width() * 0.1, r.top() + r.height() * 0.15}}));
        painter->restore();
    }
};

}  // namespace

QStyle* MenuCheckMarkStyle(QObject* parent) {
    auto* style = new MenuCheckStyle;
    style->setParent(parent);
    return style;
}

// --- Dialogs ----------------------------------------------------------------------------------

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

bool QtDialogs::messageBox(QWidget* owner, const QString& text, bool okCancel) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageCaption), text,
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (okCancel) box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::errorBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

namespace {

std::optional<QString> RunFileDialog(QWidget* owner, bool save) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromUtf8(SavedGameFilter));
    dialog.setDefaultSuffix(QStringLiteral("wzq"));
    // The save operation asks about overwriting itself; loading reports a missing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.front();
}

}  // namespace

std::optional<QString> QtDialogs::saveFileName(QWidget* owner) {
    return RunFileDialog(owner, true);
}

std::optional<QString> QtDialogs::openFileName(QWidget* owner) {
    return RunFileDialog(owner, false);
}

int QtDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace lumora::ui
