#include "ui/widgets/board_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "ui/artwork.h"
#include "ui/board_looks.h"
#include "ui/object_names.h"
#include "ui/widgets/board_cursor.h"
#include "ui/widgets/hint_marker.h"
#include "ui/widgets/stone_sprite.h"
#include "ui/widgets/win_line_marker.h"

namespace lumora::ui {

namespace {

// The newest stone is hidden for this long, then shown for 3000 ms minus this, and so on.
constexpr int BlinkHidden = 666;
constexpr int BlinkCycle = 3000;

}  // namespace

BoardView::BoardView(QWidget* parent) : Picture(parent) {
    setObjectName(object_names::BoardPicture);
    setAutoSize(true);
    move(0, 0);
    // The built-in picture is 606 x 430, one column and five rows more than the client area: the
    // window shows it cut there, as it always has.
    resize(606, 430);
    const BoardPictures builtIn = BoardLooks::builtIn();
    setPicture(builtIn.plain);
    setTwicePicture(builtIn.twice);

    whiteStone_ = artworkImage(QStringLiteral("stone_white.png"));
    blackStone_ = artworkImage(QStringLiteral("stone_black.png"));
    disc_ = artworkImage(QStringLiteral("disc.png"));
    const QImage twiceDisc = twiceArtworkImage(QStringLiteral("disc.png"));
    twiceStones_[StoneSprite::White] =
        cutOutTwiceStone(twiceArtworkImage(QStringLiteral("stone_white.png")), twiceDisc);
    twiceStones_[StoneSprite::Black] =
        cutOutTwiceStone(twiceArtworkImage(QStringLiteral("stone_black.png")), twiceDisc);

    hintMarker_ = new HintMarker(parent);
    hintMarker_->setObjectName(object_names::HintMarker);
    cursor_ = new BoardCursor(parent);
    cursor_->setObjectName(object_names::BoardCursor);
    // The keyboard reaches the board first; a click on it brings it back there. The pointer's
    // moves are seen without a button held, since they take the keyboard's frame away.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(object_names::BlinkTimer);
    blinkTimer_->setTimerType(Qt::PreciseTimer);
    blinkTimer_->setInterval(BlinkHidden);
    connect(blinkTimer_, &QTimer::timeout, this, &BoardView::onBlinkTick);
    blinkTimer_->start();
}

void BoardView::setLook(const QImage& picture, const QImage& twice) {
    setPicture(picture);
    setTwicePicture(twice);
    for (StoneSprite* stone : sprites_) {
        if (stone == nullptr) continue;
        stone->setNeedsPicture(true);
        paintStone(*stone);
    }
}

// --- Stones ---------------------------------------------------------------------------------

StoneSprite* BoardView::sprite(int k) const {
    if (k < 1 || k > MaxMoves) return nullptr;
    return sprites_[static_cast<std::size_t>(k)];
}

int BoardView::newestStone() const {
    for (int k = MaxMoves; k >= 1; --k)
        if (sprites_[static_cast<std::size_t>(k)] != nullptr) return k;
    return 0;
}

void BoardView::placeStone(int k, CellRef cell, bool black) {
    if (k < 1 || k > MaxMoves) return;
    delete sprites_[static_cast<std::size_t>(k)];
    auto* stone = new StoneSprite(black ? StoneSprite::Black : StoneSprite::White, parentWidget());
    stone->setObjectName(QString::fromLatin1(object_names::StoneSpritePrefix) + QString::number(k));
    stone->move(grid().stoneRect(cell).topLeft());
    sprites_[static_cast<std::size_t>(k)] = stone;
    cells_[static_cast<std::size_t>(k)] = cell;
    // The stone two moves earlier has the same colour: its finished picture is taken over.
    if (const StoneSprite* twoBefore = sprite(k - 2))
        stone->copyPictureOf(*twoBefore);
    else
        paintStone(*stone);
    stone->raise();
    stone->show();
    keepCursorOnTop();
}

void BoardView::paintStone(StoneSprite& stone) {
    if (!stone.needsPicture()) return;
    stone.setNeedsPicture(false);
    drawListImage(stoneMask_, disc_);
    QImage picture = stone.picture();
    drawListImage(picture, stone.colour() == StoneSprite::White ? whiteStone_ : blackStone_);
    for (int y = 0; y < StoneSprite::Size; ++y)
        for (int x = 0; x < StoneSprite::Size; ++x)
            if (stoneMask_.pixel(x, y) == StoneSprite::SeeThrough)
                picture.setPixel(x, y, StoneSprite::SeeThrough);
    stone.setPicture(picture);
    stone.setTwicePicture(twiceStones_[stone.colour()]);
    stone.setTransparent(true, StoneSprite::SeeThrough);
    stone.resize(StoneSprite::Size, StoneSprite::Size);
}

void BoardView::showStone(int k) {
    if (StoneSprite* stone = sprite(k)) stone->show();
}

void BoardView::raiseStone(int k) {
    if (StoneSprite* stone = sprite(k)) stone->raise();
    keepCursorOnTop();
}

void BoardView::removeStone(int k) {
    if (k < 1 || k > MaxMoves) return;
    delete sprites_[static_cast<std::size_t>(k)];
    sprites_[static_cast<std::size_t>(k)] = nullptr;
}

// --- The blink ------------------------------------------------------------------------------

void BoardView::setBlinking(bool on) {
    if (on == blinkTimer_->isActive()) return;
    if (on)
        blinkTimer_->start();
    else
        blinkTimer_->stop();
}

void BoardView::onBlinkTick() {
    const int newest = newestStone();
    if (newest == 0) return;
    blinkTimer_->setInterval(BlinkCycle - blinkTimer_->interval());
    sprite(newest)->setVisible(blinkTimer_->interval() > BlinkHidden);
}

// --- Marks ----------------------------------------------------------------------------------

void BoardView::showHint(CellRef cell) {
    hintMarker_->showAt(grid().intersection(cell));
    keepCursorOnTop();
}

void BoardView::clearHint() {
    hintMarker_->clear();
}

void BoardView::markRun(const std::vector<CellRef>& run) {
    if (run.empty() && winLineMarker_ == nullptr) return;
    if (winLineMarker_ == nullptr) {
        winLineMarker_ = new WinLineMarker(this, parentWidget());
        winLineMarker_->setObjectName(object_names::WinLineMarker);
    }
    winLineMarker_->mark(run);
    keepCursorOnTop();
}

// --- The keyboard ---------------------------------------------------------------------------

std::optional<CellRef> BoardView::cursorCell() const {
    if (!cursorShown_) return std::nullopt;
    return cursorCell_;
}

CellRef BoardView::cursorStart() const {
    if (const int newest = newestStone(); newest != 0)
        return cells_[static_cast<std::size_t>(newest)];
    return {(PlaySide + 1) / 2, (PlaySide + 1) / 2};
}

void BoardView::showCursor(CellRef cell) {
    cursorCell_ = cell;
    cursorShown_ = true;
    cursorPointer_ = QCursor::pos();
    cursor_->showAt(grid().intersection(cell));
}

void BoardView::hideCursor() {
    cursorShown_ = false;
    cursor_->hide();
}

void BoardView::moveCursor(int columns, int rows) {
    if (!cursorShown_) {
        showCursor(cursorStart());
        return;
    }
    showCursor({std::clamp(cursorCell_.column + columns, 1, PlaySide),
                std::clamp(cursorCell_.row + rows, 1, PlaySide)});
}

void BoardView::keepCursorOnTop() {
    if (cursorShown_) cursor_->raise();
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    // With Ctrl, Alt or Meta the key belongs to the menu and the shortcuts.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        Picture::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            moveCursor(-1, 0);
            break;
        case Qt::Key_Right:
            moveCursor(1, 0);
            break;
        case Qt::Key_Up:
            moveCursor(0, -1);
            break;
        case Qt::Key_Down:
            moveCursor(0, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A stone never goes down unseen: the first of these keys only shows where it would.
            if (cursorShown_)
                emit cellChosen(cursorCell_);
            else
                showCursor(cursorStart());
            break;
        case Qt::Key_Escape:
            if (!cursorShown_) {
                Picture::keyPressEvent(event);
                return;
            }
            hideCursor();
            break;
        default:
            Picture::keyPressEvent(event);
            return;
    }
    event->accept();
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    // A pointer that only seems to move (a stone or mark appearing under it) leaves the frame.
    if (cursorShown_ && event->globalPosition().toPoint() != cursorPointer_) hideCursor();
    Picture::mouseMoveEvent(event);
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    hideCursor();
    Picture::mousePressEvent(event);
}

void BoardView::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        showCursor(cursorStart());
    Picture::focusInEvent(event);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        hideCursor();
    Picture::focusOutEvent(event);
}

}  // namespace lumora::ui
