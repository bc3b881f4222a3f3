// The main window's controls and menu, made once when the window is: their captions, places,
// object names, shortcuts of the menu and the commands they run.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "ui/artwork.h"
#include "ui/main_window.h"
#include "ui/master_steps.h"
#include "ui/menu_check_style.h"
#include "ui/object_names.h"
#include "ui/widgets/board_view.h"
#include "ui/widgets/flat_button.h"
#include "ui/widgets/note_label.h"
#include "ui/widgets/progress_gauge.h"

namespace lumora::ui {

void MainWindow::buildControls() {
    // Creation order is stacking order, bottom first; the stones come above all of it.
    board_ = new BoardView(clientArea_);
    connect(board_, &Picture::clicked, this, &MainWindow::onBoardClicked);
    connect(board_, &BoardView::cellChosen, this, &MainWindow::onCellChosen);

    auto makeButton = [this](const char* name, const QString& caption, const char* glyph,
                             QPoint where) {
        const QString glyphName = QString::fromLatin1(glyph);
        auto* button = new FlatButton(caption, artworkImage(glyphName), clientArea_);
        button->setTwiceGlyph(twiceArtworkImage(glyphName));
        button->setObjectName(name);
        button->setGeometry(QRect(where, QSize(65, 25)));
        return button;
    };
    saveButton_ =
        makeButton(object_names::SaveButton, QStringLiteral("保存"), "glyph_save.bmp", {449, 165});
    connect(saveButton_, &QAbstractButton::clicked, this, &MainWindow::saveGame);
    newGameButton_ = makeButton(object_names::NewGameButton, QStringLiteral("重新"),
                                "glyph_new.bmp", {524, 125});
    connect(newGameButton_, &QAbstractButton::clicked, this, &MainWindow::newGame);
    openButton_ =
        makeButton(object_names::OpenButton, QStringLiteral("打开"), "glyph_open.bmp", {449, 125});
    connect(openButton_, &QAbstractButton::clicked, this, &MainWindow::openGame);

    progressGauge_ = new ProgressGauge(clientArea_);
    progressGauge_->setObjectName(object_names::ProgressGauge);
    progressGauge_->setGeometry(443, 72, 134, 18);

    undoButton_ =
        makeButton(object_names::UndoButton, QStringLiteral("悔棋"), "glyph_undo.bmp", {524, 165});
    connect(undoButton_, &QAbstractButton::clicked, this, &MainWindow::undo);
    undoButton_->setEnabled(false);

    // Tab goes from the board through the buttons as they stand, two by two, and back.
    setTabOrder(board_, openButton_);
    setTabOrder(openButton_, newGameButton_);
    setTabOrder(newGameButton_, saveButton_);
    setTabOrder(saveButton_, undoButton_);

    // Below the buttons, at the top of the steam over the cup: the right side of the window, away
    // from every cell of the board.
    refusalNote_ = new NoteLabel(clientArea_);
    refusalNote_->setObjectName(object_names::RefusalNote);
    refusalNote_->setGeometry(447, 205, 150, 46);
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

    // The spaces inside " 新  建(&N)" and its neighbours are deliberate: the items have always been
    // captioned so, and the window's tests compare the captions as they stand.
    QMenu* game = addMenu(object_names::GameMenu, QStringLiteral("游戏(&G)"));
    connect(addItem(game, object_names::NewGameItem, QStringLiteral(" 新  建(&N)")),
            &QAction::triggered, this, &MainWindow::newGame);
    connect(addItem(game, object_names::SaveItem, QStringLiteral(" 保  存(&S)")),
            &QAction::triggered, this, &MainWindow::saveGame);
    connect(addItem(game, object_names::OpenItem, QStringLiteral(" 打  开(&L)")),
            &QAction::triggered, this, &MainWindow::openGame);
    // 悔棋 as the button does it, greyed exactly when the button is (setUndoPossible).
    undoItem_ = addItem(game, object_names::UndoItem, QStringLiteral("悔棋(&U)"));
    undoItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoItem_->setEnabled(undoButton_->isEnabled());
    connect(undoItem_, &QAction::triggered, this, &MainWindow::undo);
    hintItem_ = addItem(game, object_names::HintItem, QStringLiteral("提示(&T)"));
    hintItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(hintItem_, &QAction::triggered, this, &MainWindow::showHint);
    // 复制棋谱 is there while a stone stands: on an empty board it would leave the clipboard as it
    // was and seem to do nothing (stonePlaced, stoneRemoved).
    copyMovesItem_ = addItem(game, object_names::CopyMovesItem, QStringLiteral("复制棋谱(&C)"));
    copyMovesItem_->setEnabled(false);
    connect(copyMovesItem_, &QAction::triggered, this, &MainWindow::copyMoves);
    QAction* reviewItem = addItem(game, object_names::ReviewItem, QStringLiteral("复盘(&R)"));
    reviewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(reviewItem, &QAction::triggered, this, &MainWindow::showReview);
    QAction* analysisItem = addItem(game, object_names::AnalysisItem, QStringLiteral("分析(&A)"));
    analysisItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(analysisItem, &QAction::triggered, this, &MainWindow::showAnalysis);
    QAction* puzzlesItem = addItem(game, object_names::PuzzlesItem, QStringLiteral("习题(&P)"));
    puzzlesItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(puzzlesItem, &QAction::triggered, this, &MainWindow::showPuzzles);
    addSeparator(game, object_names::GameMenuSeparator);
    connect(addItem(game, object_names::QuitItem, QStringLiteral(" 退  出(&X)")),
            &QAction::triggered, this, &MainWindow::quit);

    QMenu* options = addMenu(object_names::OptionsMenu, QStringLiteral("选项(&O)"));
    levelActions_ = new QActionGroup(this);
    addChoice(options, levelActions_, object_names::BeginnerLevelItem, QStringLiteral("初级(&B)"))
        ->setChecked(true);
    addChoice(options, levelActions_, object_names::IntermediateLevelItem,
              QStringLiteral("中级(&I)"));
    addChoice(options, levelActions_, object_names::AdvancedLevelItem, QStringLiteral("高级(&E)"));
    // 大师's steps, weakest first, between the classic levels and 大师, never greyed (as 大师).
    static_assert(std::size(object_names::MasterStepItems) == MasterSteps.size());
    for (std::size_t k = 0; k < MasterSteps.size(); ++k)
        addChoice(options, levelActions_, object_names::MasterStepItems[k],
                  QStringLiteral("%1(&%2)").arg(QString::fromUtf8(MasterSteps[k].name),
                                                QChar(MasterSteps[k].key)));
    addChoice(options, levelActions_, object_names::MasterLevelItem, QStringLiteral("大师(&M)"));
    connect(levelActions_, &QActionGroup::triggered, this, &MainWindow::onLevelChosen);
    // Off at every start (nothing of it is remembered), and only 大师 plays it.
    renjuItem_ = addItem(options, object_names::RenjuRuleItem, QStringLiteral("禁手规则(&J)"));
    renjuItem_->setCheckable(true);
    renjuItem_->setEnabled(false);
    connect(renjuItem_, &QAction::toggled, this, &MainWindow::onRenjuToggled);
    addSeparator(options, object_names::LevelsSeparator);
    lookActions_ = new QActionGroup(this);
    const struct {
        const char* name;
        QString caption;
    } looks[] = {{object_names::WoodLookItem, QStringLiteral("木制棋盘")},
                 {object_names::MarbleLookItem, QStringLiteral("大理石棋盘")},
                 {object_names::CrystalLookItem, QStringLiteral("水晶棋盘")}};
    int fileNumber = 1;  // the look is read from PictureN.bmp
    for (const auto& look : looks)
        addChoice(options, lookActions_, look.name, look.caption)->setData(fileNumber++);
    lookActions_->actions().front()->setChecked(true);
    connect(lookActions_, &QActionGroup::triggered, this, &MainWindow::onBoardLookChosen);
    addSeparator(options, object_names::LooksSeparator);
    connect(addItem(options, object_names::SettingsItem, QStringLiteral("设置(&S)")),
            &QAction::triggered, this, &MainWindow::showSettings);

    QMenu* help = addMenu(object_names::HelpMenu, QStringLiteral("帮助(&H)"));
    connect(addItem(help, object_names::HelpTopicsItem, QStringLiteral("帮助主题(&H)")),
            &QAction::triggered, this, &MainWindow::showHelp);
    addSeparator(help, object_names::HelpMenuSeparator);
    connect(addItem(help, object_names::AboutItem, QStringLiteral("关于(&A)")), &QAction::triggered,
            this, &MainWindow::showAbout);
}

}  // namespace lumora::ui
