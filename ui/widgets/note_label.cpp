#include "ui/widgets/note_label.h"

#include <QPainter>

namespace lumora::ui {

namespace {

constexpr int Margin = 6;

}  // namespace

NoteLabel::NoteLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    hide();
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(ShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &NoteLabel::clear);
}

void NoteLabel::show(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    raise();
    QWidget::show();
    update();
    hideTimer_.start();
}

void NoteLabel::clear() {
    hideTimer_.stop();
    hide();
}

void NoteLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 220, 120, 170), 1));
    painter.setBrush(QColor(30, 16, 6, 215));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    const QRect inner = rect().adjusted(Margin, Margin / 2, -Margin, -Margin / 2);
    QString shown = text_;
    const qsizetype colon = text_.indexOf(QStringLiteral(": "));
    if (fontMetrics().horizontalAdvance(text_) > inner.width() && colon > 0)
        shown = text_.left(colon + 1) + u'\n' + text_.mid(colon + 2);
    painter.setPen(QColor(255, 236, 170));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

}  // namespace lumora::ui
