#include "ui/main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "game/deciding_run.h"
#include "ui/artwork.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/frame_corner.h"
#include "ui/jpeg.h"
#include "ui/master_worker.h"
#include "ui/menu_check_style.h"
#include "ui/modal_dialogs.h"
#include "ui/object_names.h"
#include "ui/resources.h"
#include "ui/stone_sprite.h"
#include "ui/widgets/flat_button.h"
#include "ui/widgets/hint_marker.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/widgets/win_line_marker.h"

namespace lumora::ui {

namespace {

// The newest stone is hidden for this long, then shown for 3000 ms minus this, and so on.
constexpr int BlinkHidden = 666;
constexpr int BlinkCycle = 3000;

// The levels of the menu, in its order; 大师 follows them.
constexpr std::array<Level, 3> MenuLevels = {Level::Beginner, Level::Intermediate, Level::Advanced};
constexpr int MasterIndex = static_cast<int>(MenuLevels.size());

QImage resourceImage(const char* name) {
    return QImage(QStringLiteral(":/assets/") + QString::fromLatin1(name));
}

}  // namespace

MainWindow::MainWindow(ModalDialogs& dialogs, Random& random, const QString& lookFolder,
                       MoveChooser* chooser)
    : dialogs_(dialogs),
      player_(random, *this),
      flow_(*this, chooser != nullptr ? *chooser : static_cast<MoveChooser&>(player_)),
      masterWorker_(std::make_unique<MasterWorker>()) {
    initResources();
    setObjectName(objectNames::mainWindow);
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    // A normal window, so it has its taskbar entry, with a title bar and a close box only; its
    // fixed size (below) keeps it from being resized or maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(objectNames::clientArea);
    clientArea_->setFixedSize(ClientWidth, ClientHeight);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    clientArea_->setFont(windowFont);
    setCentralWidget(clientArea_);

    whiteStone_ = resourceImage("stone_white.png");
    blackStone_ = resourceImage("stone_black.png");
    disc_ = resourceImage("disc.png");
    const QImage twiceDisc = twiceArtworkImage(QStringLiteral("disc.png"));
    twiceStones_[StoneSprite::White] =
        cutOutTwiceStone(twiceArtworkImage(QStringLiteral("stone_white.png")), twiceDisc);
    twiceStones_[StoneSprite::Black] =
        cutOutTwiceStone(twiceArtworkImage(QStringLiteral("stone_black.png")), twiceDisc);
    buildControls();
    buildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(objectNames::blinkTimer);
    blinkTimer_->setTimerType(Qt::PreciseTimer);
    blinkTimer_->setInterval(BlinkHidden);
    connect(blinkTimer_, &QTimer::timeout, this, &MainWindow::onBlinkTick);
    blinkTimer_->start();

    lookFolder_ =
        lookFolder.isEmpty() ? folderOf(QCoreApplication::applicationFilePath()) : lookFolder;
    if (!lookFolder_.isEmpty() && !lookFolder_.endsWith(u'/')) lookFolder_ += u'/';
    QCoreApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    connect(masterWorker_.get(), &MasterWorker::moveChosen, this, &MainWindow::onMasterMove);
    connect(masterWorker_.get(), &MasterWorker::hintFound, this, &MainWindow::onHintFound);
    connect(masterWorker_.get(), &MasterWorker::moveProgress, this, &MainWindow::showProgress);

    applyLevel(0);
    flow_.start();
    updateHintItem();
}

MainWindow::~MainWindow() {
    // Stop 大师 and join its thread while everything its answers would reach still stands.
    flow_.cancelThinking();
    masterWorker_.reset();
    // The sprites are children of the client area and go with it; forget them first so nothing
    // reaches them through sprites_ while the window comes down.
    sprites_.fill(nullptr);
}

QImage MainWindow::builtInBoard() {
    initResources();
    QFile file(QStringLiteral(":/assets/board.jpg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decodeJpeg(file.readAll());
}

QString MainWindow::folderOf(const QString& programPath) {
    // Keep everything up to and including the last separator.
    return programPath.left(programPath.lastIndexOf(u'/') + 1);
}

QString MainWindow::errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void MainWindow::buildControls() {
    // Creation order is stacking order, bottom first.
    boardPicture_ = new Picture(clientArea_);
    boardPicture_->setObjectName(objectNames::boardPicture);
    boardPicture_->setAutoSize(true);
    boardPicture_->move(0, 0);
    boardPicture_->resize(606, 430);
    boardPicture_->setPicture(builtInBoard());
    boardPicture_->setTwicePicture(twiceBuiltInBoard());
    connect(boardPicture_, &Picture::clicked, this, &MainWindow::onBoardClicked);

    auto makeButton = [this](const char* name, const QString& caption, const char* glyph,
                             QPoint where) {
        auto* button = new FlatButton(caption, resourceImage(glyph), clientArea_);
        button->setTwiceGlyph(twiceArtworkImage(QString::fromLatin1(glyph)));
        button->setObjectName(name);
        button->setGeometry(QRect(where, QSize(65, 25)));
        return button;
    };
    saveButton_ =
        makeButton(objectNames::saveButton, QStringLiteral("保存"), "glyph_save.bmp", {449, 165});
    connect(saveButton_, &QAbstractButton::clicked, this, &MainWindow::saveGame);
    newGameButton_ =
        makeButton(objectNames::newGameButton, QStringLiteral("重新"), "glyph_new.bmp", {524, 125});
    connect(newGameButton_, &QAbstractButton::clicked, this, &MainWindow::newGame);
    openButton_ =
        makeButton(objectNames::openButton, QStringLiteral("打开"), "glyph_open.bmp", {449, 125});
    connect(openButton_, &QAbstractButton::clicked, this, &MainWindow::openGame);

    progressGauge_ = new ProgressGauge(clientArea_);
    progressGauge_->setObjectName(objectNames::progressGauge);
    progressGauge_->setGeometry(443, 72, 134, 18);

    undoButton_ =
        makeButton(objectNames::undoButton, QStringLiteral("悔棋"), "glyph_undo.bmp", {524, 165});
    connect(undoButton_, &QAbstractButton::clicked, this, &MainWindow::undo);
    undoButton_->setEnabled(false);

    hintMarker_ = new HintMarker(clientArea_);
    hintMarker_->setObjectName(objectNames::hintMarker);
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    auto* checkStyle = new MenuCheckStyle;
    checkStyle->setParent(this);

    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setStyle(checkStyle);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption) {
        auto* item = new QAction(caption, this);
        item->setObjectName(name);
        menu->addAction(item);
        return item;
    };
    auto addSeparator = [this](QMenu* menu, const char* name) {
        auto* separator = new QAction(this);
        separator->setObjectName(name);
        separator->setSeparator(true);
        menu->addAction(separator);
    };
    auto addChoice = [&](QMenu* menu, QActionGroup* group, const char* name,
                         const QString& caption) {
        QAction* item = addItem(menu, name, caption);
        item->setCheckable(true);
        group->addAction(item);
        return item;
    };

    QMenu* game = addMenu(objectNames::gameMenu, QStringLiteral("游戏(&G)"));
    connect(addItem(game, objectNames::newGameItem, QStringLiteral(" 新  建(&N)")),
            &QAction::triggered, this, &MainWindow::newGame);
    connect(addItem(game, objectNames::saveItem, QStringLiteral(" 保  存(&S)")),
            &QAction::triggered, this, &MainWindow::saveGame);
    connect(addItem(game, objectNames::openItem, QStringLiteral(" 打  开(&L)")),
            &QAction::triggered, this, &MainWindow::openGame);
    hintItem_ = addItem(game, objectNames::hintItem, QStringLiteral("提示(&T)"));
    hintItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(hintItem_, &QAction::triggered, this, &MainWindow::showHint);
    addSeparator(game, objectNames::gameMenuSeparator);
    connect(addItem(game, objectNames::quitItem, QStringLiteral(" 退  出(&X)")),
            &QAction::triggered, this, &MainWindow::quit);

    QMenu* options = addMenu(objectNames::optionsMenu, QStringLiteral("选项(&O)"));
    levelActions_ = new QActionGroup(this);
    addChoice(options, levelActions_, objectNames::beginnerLevelItem, QStringLiteral("初级(&B)"))
        ->setChecked(true);
    addChoice(options, levelActions_, objectNames::intermediateLevelItem,
              QStringLiteral("中级(&I)"));
    addChoice(options, levelActions_, objectNames::advancedLevelItem, QStringLiteral("高级(&E)"));
    addChoice(options, levelActions_, objectNames::masterLevelItem, QStringLiteral("大师(&M)"));
    connect(levelActions_, &QActionGroup::triggered, this, &MainWindow::onLevelChosen);
    addSeparator(options, objectNames::levelsSeparator);
    lookActions_ = new QActionGroup(this);
    const struct {
        const char* name;
        QString caption;
    } looks[] = {{objectNames::woodLookItem, QStringLiteral("木制棋盘")},
                 {objectNames::marbleLookItem, QStringLiteral("大理石棋盘")},
                 {objectNames::crystalLookItem, QStringLiteral("水晶棋盘")}};
    int fileNumber = 1;  // the look is read from PictureN.bmp
    for (const auto& look : looks)
        addChoice(options, lookActions_, look.name, look.caption)->setData(fileNumber++);
    lookActions_->actions().front()->setChecked(true);
    connect(lookActions_, &QActionGroup::triggered, this, &MainWindow::onBoardLookChosen);
    addSeparator(options, objectNames::looksSeparator);
    connect(addItem(options, objectNames::settingsItem, QStringLiteral("设置(&S)")),
            &QAction::triggered, this, &MainWindow::showSettings);

    QMenu* help = addMenu(objectNames::helpMenu, QStringLiteral("帮助(&H)"));
    connect(addItem(help, objectNames::helpTopicsItem, QStringLiteral("帮助主题(&H)")),
            &QAction::triggered, this, &MainWindow::showHelp);
    addSeparator(help, objectNames::helpMenuSeparator);
    connect(addItem(help, objectNames::aboutItem, QStringLiteral("关于(&A)")), &QAction::triggered,
            this, &MainWindow::showAbout);
}

// --- The person's commands ------------------------------------------------------------------

void MainWindow::onBoardClicked(QPoint position) {
    dropHint();
    // The click is mapped from where the button came up, never from an older pointer position.
    flow_.boardClicked(position.x(), position.y());
    updateHintItem();
}

void MainWindow::newGame() {
    dropHint();
    flow_.newGame();
    updateHintItem();
}

void MainWindow::undo() {
    dropHint();
    flow_.undo();
    updateHintItem();
}

void MainWindow::saveGame() {
    flow_.saveGame();
    updateHintItem();  // 大师 may have answered while the file dialog was open
}

void MainWindow::openGame() {
    dropHint();
    flow_.openGame();
    updateHintItem();
    markDecidingRun();
}

void MainWindow::openSavedGame(const QString& path) {
    pathToOpen_ = path;
    openGame();
    pathToOpen_.reset();
}

void MainWindow::setDataFolder(const QString& folder) {
    dataFolder_ = folder;
    if (!dataFolder_.isEmpty() && !dataFolder_.endsWith(u'/')) dataFolder_ += u'/';
}

void MainWindow::onLevelChosen(QAction* item) {
    applyLevel(static_cast<int>(levelActions_->actions().indexOf(item)));
    updateHintItem();
}

void MainWindow::applyLevel(int index) {
    // A level change while 大师 thinks asks the new level at once.
    if (index == MasterIndex) {
        flow_.setAsyncChooser(masterWorker_.get());
        return;
    }
    player_.setLevel(MenuLevels.at(static_cast<std::size_t>(index)));
    flow_.setAsyncChooser(nullptr);
}

void MainWindow::onMasterMove(CellRef cell) {
    flow_.computerMoveChosen(cell);
    updateHintItem();
}

void MainWindow::showHint() {
    if (!hintItem_->isEnabled()) return;
    hintMarker_->clear();
    masterWorker_->requestHint(state());
}

void MainWindow::onHintFound(CellRef cell, const GameState& asked) {
    // Only for the board it was asked for, and only on a free cell.
    if (asked.board != state().board || !isFreeCell(state().board, cell)) return;
    hintMarker_->showAt(boardPicture_->pos() + QPoint(28 * cell.column - 9, 28 * cell.row - 9));
}

void MainWindow::dropHint() {
    masterWorker_->cancelHint();
    hintMarker_->clear();
}

void MainWindow::updateHintItem() {
    const GameState& s = state();
    hintItem_->setEnabled(s.result == GameResult::None && s.humanToMove && !flow_.thinking() &&
                          s.moveCount < MaxMoves);
}

void MainWindow::setComputerOpens(bool computerOpens) {
    flow_.setComputerFirst(computerOpens);
}

void MainWindow::showSettings() {
    if (settingsDialog_ == nullptr) return;
    // The dialog's level buttons lie outside its visible area, yet confirming reads them. Show
    // them the level the menu has, so confirming never changes the difficulty by itself.
    const QList<QAction*> levels = levelActions_->actions();
    settingsDialog_->showLevel(static_cast<int>(levels.indexOf(levelActions_->checkedAction())));
    if (dialogs_.execModal(*settingsDialog_) != QDialog::Accepted) return;
    // The new game ends the thinking anyway; stopped first, a level change asks no one again.
    flow_.cancelThinking();
    if (const std::optional<int> level = settingsDialog_->chosenLevel()) {
        levels.at(*level)->setChecked(true);
        applyLevel(*level);
    }
    setComputerOpens(settingsDialog_->computerOpens());
    newGame();
}

void MainWindow::onBoardLookChosen(QAction* item) {
    const QString name =
        QStringLiteral("Picture") + QString::number(item->data().toInt()) + QStringLiteral(".bmp");
    // Beside the program first, then in the installed data folder; a failure names the first.
    QString path = lookFolder_ + name;
    if (!QFileInfo(path).isFile() && !dataFolder_.isEmpty() &&
        QFileInfo(dataFolder_ + name).isFile())
        path = dataFolder_ + name;
    QImage picture;
    if (!QFileInfo(path).isFile() || !picture.load(path, "BMP") || picture.isNull()) {
        showError(QStringLiteral("Cannot open file %1").arg(lookFolder_ + name).toStdString());
        return;
    }
    boardPicture_->setPicture(picture);
    boardPicture_->setTwicePicture(twiceImageBeside(path, picture.size(), "BMP"));
    for (int k = 1; k <= state().moveCount; ++k) {
        if (StoneSprite* stone = sprite(k)) {
            stone->setNeedsPicture(true);
            paintStone(*stone);
        }
    }
    repaintNow();
}

void MainWindow::showHelp() {
    // There is no system help here: our own window explains the game.
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    helpWindow_->showFromTop();
}

void MainWindow::showAbout() {
    if (aboutDialog_ != nullptr) dialogs_.execModal(*aboutDialog_);
}

void MainWindow::quit() {
    close();
    QCoreApplication::quit();
}

void MainWindow::onBlinkTick() {
    const int count = state().moveCount;
    if (count == 0) return;
    blinkTimer_->setInterval(BlinkCycle - blinkTimer_->interval());
    StoneSprite* newest = sprite(count);
    if (newest == nullptr) return;
    newest->setVisible(blinkTimer_->interval() > BlinkHidden);
}

// --- Stones ---------------------------------------------------------------------------------

StoneSprite* MainWindow::sprite(int moveNumber) const {
    if (moveNumber < 1 || moveNumber > MaxMoves) return nullptr;
    return sprites_[static_cast<std::size_t>(moveNumber)];
}

void MainWindow::stonePlaced(int k, int column, int row, bool black) {
    if (k < 1 || k > MaxMoves) return;
    delete sprites_[static_cast<std::size_t>(k)];
    auto* stone = new StoneSprite(black ? StoneSprite::Black : StoneSprite::White, clientArea_);
    stone->setObjectName(QString::fromLatin1(objectNames::stoneSpritePrefix) + QString::number(k));
    stone->move(boardPicture_->x() + 28 * column - 19, boardPicture_->y() + 28 * row - 19);
    sprites_[static_cast<std::size_t>(k)] = stone;
    if (const StoneSprite* twoBefore = sprite(k - 2))
        stone->copyPictureOf(*twoBefore);
    else
        paintStone(*stone);
    stone->raise();
    stone->show();
}

void MainWindow::paintStone(StoneSprite& stone) {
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

void MainWindow::keepStoneVisible(int k) {
    if (StoneSprite* stone = sprite(k)) stone->show();
}

void MainWindow::raiseStone(int k) {
    if (StoneSprite* stone = sprite(k)) stone->raise();
}

void MainWindow::stoneRemoved(int k) {
    if (winLineMarker_ != nullptr) winLineMarker_->mark({});
    if (k < 1 || k > MaxMoves) return;
    delete sprites_[static_cast<std::size_t>(k)];
    sprites_[static_cast<std::size_t>(k)] = nullptr;
}

// --- What else the game asks to be shown ----------------------------------------------------

void MainWindow::setBlinking(bool on) {
    if (on == blinkTimer_->isActive()) return;
    if (on)
        blinkTimer_->start();
    else
        blinkTimer_->stop();
}

void MainWindow::setUndoPossible(bool possible) {
    undoButton_->setEnabled(possible);
}

void MainWindow::markDecidingRun() {
    const std::vector<CellRef> run = decidingRun(state());
    if (run.empty() && winLineMarker_ == nullptr) return;
    if (winLineMarker_ == nullptr) {
        winLineMarker_ = new WinLineMarker(boardPicture_, clientArea_);
        winLineMarker_->setObjectName(objectNames::winLineMarker);
    }
    winLineMarker_->mark(run);
}

bool MainWindow::showMessage(const std::string& text, MessageButtons buttons) {
    // The end of a game is announced here: its deciding run is marked before the box comes up.
    markDecidingRun();
    return dialogs_.messageBox(this, QString::fromStdString(text),
                               buttons == MessageButtons::OkCancel);
}

void MainWindow::showError(const std::string& message) {
    dialogs_.errorBox(this, errorBoxText(QString::fromStdString(message)));
}

void MainWindow::repaintNow() {
    if (isVisible()) repaint();
}

std::optional<std::string> MainWindow::askSavePath() {
    auto name = dialogs_.saveFileName(this);
    if (!name) return std::nullopt;
    return name->toStdString();
}

std::optional<std::string> MainWindow::askOpenPath() {
    if (pathToOpen_) return pathToOpen_->toStdString();
    auto name = dialogs_.openFileName(this);
    if (!name) return std::nullopt;
    return name->toStdString();
}

void MainWindow::showProgress(int percent) {
    progressGauge_->setProgress(percent);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Whenever its size is set the window goes back to the screen's corner, title bar included.
    placeFrameAt(*this, QPoint(5, 5));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    flow_.cancelThinking();
    masterWorker_->cancelRequest();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace lumora::ui
