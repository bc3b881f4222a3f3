#include "ui/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include "ui/extras.h"
#include "ui/form2.h"
#include "ui/jpeg.h"

// The artwork lives in the program's resources; a static library has to register them by hand.
static void InitLumoraResources() {
    Q_INIT_RESOURCE(lumora);
}

namespace lumora::ui {

namespace {

constexpr QRgb PureWhite = 0xffffffff;
constexpr int StoneSize = 22;
constexpr int BlinkStart = 666;

QImage ResourceImage(const char* name) {
    return QImage(QStringLiteral(":/assets/") + QString::fromLatin1(name));
}

}  // namespace

void DrawListImage(QImage& bitmap, const QImage& image) {
    if (bitmap.size() != QSize(StoneSize, StoneSize)) {
        bitmap = QImage(StoneSize, StoneSize, QImage::Format_RGB32);
        bitmap.fill(PureWhite);
    }
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < StoneSize && y < source.height(); ++y)
        for (int x = 0; x < StoneSize && x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            if (qAlpha(p) >= 128) bitmap.setPixel(x, y, p | 0xff000000);
        }
}

TForm1::TForm1(Dialogs& dialogs, Random& random, const QString& exeDir, const FlowFactory& makeFlow)
    : dialogs_(dialogs),
      player_(random, *this),
      flow_(makeFlow ? makeFlow(*this, player_) : std::make_unique<TurnFlow>(*this, player_)),
      exeDirOverride_(exeDir) {
    InitLumoraResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lumora"));
    // A tool window: a narrow title bar with a close box only, not resizable.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ClientWidth, ClientHeight);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    client_->setFont(windowFont);
    setCentralWidget(client_);

    loadImages();
    buildControls();
    buildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(BlinkStart);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->setEnabled(true);

    FormCreate();
}

TForm1::~TForm1() {
    // The sprites are children of the client area and go with it; forget them first so nothing
    // reaches them through Pieces while the window comes down.
    Pieces.fill(nullptr);
}

void TForm1::loadImages() {
    ImagesList[0] = ResourceImage("stone_white.png");
    ImagesList[1] = ResourceImage("stone_black.png");
    ImagesList[2] = ResourceImage("disc.png");
}

QImage TForm1::BuiltInBoard() {
    InitLumoraResources();
    QFile file(QStringLiteral(":/assets/board.jpg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodeJpeg(file.readAll());
}

void TForm1::buildControls() {
    // Creation order is stacking order, bottom first.
    qipanPicture = new PictureControl(client_);
    qipanPicture->setObjectName(QStringLiteral("qipanPicture"));
    qipanPicture->AutoSize = true;
    qipanPicture->move(0, 0);
    qipanPicture->resize(606, 430);
    qipanPicture->setPicture(BuiltInBoard());
    qipanPicture->OnMouseMove = [this](int x, int y) { flow_->qipanPictureMouseMove(x, y); };
    qipanPicture->OnClick = [this] { flow_->qipanPictureClick(); };

    auto makeButton = [this](const char* name, const QString& caption, const char* glyph, int left,
                             int top) {
        auto* button = new SpeedButton(caption, ResourceImage(glyph), client_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, top, 65, 25);
        return button;
    };
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("保存"), "glyph_save.bmp", 449, 165);
    connect(SpeedButton1, &QAbstractButton::clicked, this, [this] { flow_->SpeedButton1Click(); });
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral("重新"), "glyph_new.bmp", 524, 125);
    connect(SpeedButton2, &QAbstractButton::clicked, this, [this] { flow_->SpeedButton2Click(); });
    SpeedButton3 = makeButton("SpeedButton3", QStringLiteral("打开"), "glyph_open.bmp", 449, 125);
    connect(SpeedButton3, &QAbstractButton::clicked, this, [this] { flow_->SpeedButton3Click(); });

    guge1 = new Gauge(client_);
    guge1->setObjectName(QStringLiteral("guge1"));
    guge1->setGeometry(443, 72, 134, 18);

    SpeedButton5 = makeButton("SpeedButton5", QStringLiteral("悔棋"), "glyph_undo.bmp", 524, 165);
    connect(SpeedButton5, &QAbstractButton::clicked, this, [this] { flow_->SpeedButton5Click(); });
    SpeedButton5->setEnabled(false);
}

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    QStyle* checkStyle = MenuCheckMarkStyle(this);
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setStyle(checkStyle);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto item = [this](const char* name, const QString& caption, bool checkable,
                       std::function<void(QAction*)> onClick) {
        return MakeMenuItem(this, name, caption, checkable, std::move(onClick));
    };

    QMenu* game = addMenu("N1", QStringLiteral("游戏(&G)"));
    N1 = game->menuAction();
    N2 = item("N2", QStringLiteral(" 新  建(&N)"), false,
              [this](QAction*) { flow_->SpeedButton2Click(); });
    N3 = item("N3", QStringLiteral(" 保  存(&S)"), false,
              [this](QAction*) { flow_->SpeedButton1Click(); });
    N4 = item("N4", QStringLiteral(" 打  开(&L)"), false,
              [this](QAction*) { flow_->SpeedButton3Click(); });
    N5 = MakeSeparator(this, "N5");
    N6 = item("N6", QStringLiteral(" 退  出(&X)"), false, [this](QAction*) { N6Click(); });
    game->addActions({N2, N3, N4, N5, N6});

    QMenu* options = addMenu("O1", QStringLiteral("选项(&O)"));
    O1 = options->menuAction();
    auto level = [this](QAction* sender) { check3Click(sender); };
    check1 = item("check1", QStringLiteral("初级(&B)"), true, level);
    check2 = item("check2", QStringLiteral("中级(&I)"), true, level);
    check3 = item("check3", QStringLiteral("高级(&E)"), true, level);
    check1->setChecked(true);
    N12 = MakeSeparator(this, "N12");
    auto look = [this](QAction* sender) { changeback(sender); };
    N11 = item("N11", QStringLiteral("木制棋盘"), true, look);
    N21 = item("N21", QStringLiteral("大理石棋盘"), true, look);
    N31 = item("N31", QStringLiteral("水晶棋盘"), true, look);
    N11->setData(1);  // Tag: the number of the look's picture file
    N21->setData(2);
    N31->setData(3);
    N11->setChecked(true);
    N10 = MakeSeparator(this, "N10");
    S1 = item("S1", QStringLiteral("设置(&S)"), false, [this](QAction*) { S1Click(); });
    options->addActions({check1, check2, check3, N12, N11, N21, N31, N10, S1});

    QMenu* help = addMenu("N7", QStringLiteral("帮助(&H)"));
    N7 = help->menuAction();
    N8 = item("N8", QStringLiteral("帮助主题(&H)"), false, [this](QAction*) { N8Click(); });
    N9 = MakeSeparator(this, "N9");
    A1 = item("A1", QStringLiteral("关于(&A)"), false, [this](QAction*) { A1Click(); });
    help->addActions({N8, N9, A1});
}

QString TForm1::FolderOf(const QString& programPath) {
    // Keep everything up to and including the last separator.
    int last = -1;
    for (int i = 0; i < programPath.size(); ++i)
        if (programPath[i] == u'/') last = i;
    return programPath.left(last + 1);
}

void TForm1::FormCreate() {
    flow_->mutableState().GameResult = ResultNone;
    ExeDir = exeDirOverride_.isEmpty() ? FolderOf(QCoreApplication::applicationFilePath())
                                       : exeDirOverride_;
    if (!ExeDir.isEmpty() && !ExeDir.endsWith(u'/')) ExeDir += u'/';
    StoneMask = QImage();
    QCoreApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    flow_->FormCreate();
}

TPiece* TForm1::piece(int k) const {
    if (k < 1 || k > MaxMoves) return nullptr;
    return Pieces[static_cast<std::size_t>(k)];
}

void TForm1::createPiece(int k, int column, int row, int colourIndex) {
    if (k < 1 || k > MaxMoves) return;
    delete Pieces[static_cast<std::size_t>(k)];
    auto* sprite = new TPiece(client_);
    sprite->setObjectName(QStringLiteral("Piece%1").arg(k));
    sprite->move(qipanPicture->x() + 28 * column - 19, qipanPicture->y() + 28 * row - 19);
    sprite->ColourIndex = colourIndex;
    sprite->NeedsPicture = true;
    Pieces[static_cast<std::size_t>(k)] = sprite;
    TPiece* twoBefore = piece(k - 2);
    if (k < 3 || twoBefore == nullptr) {
        BuildStonePicture(*sprite);
    } else {
        // The stone two moves earlier has the same colour: copy its finished picture.
        sprite->setPicture(twoBefore->picture());
        sprite->resize(StoneSize, StoneSize);
        sprite->setTransparent(true, PureWhite);
    }
    sprite->raise();
    sprite->show();
}

void TForm1::BuildStonePicture(TPiece& sprite) {
    if (!sprite.NeedsPicture) return;
    sprite.NeedsPicture = false;
    DrawListImage(StoneMask, ImagesList[2]);
    QImage picture = sprite.picture();
    const int index = sprite.ColourIndex == 0 ? 0 : 1;
    DrawListImage(picture, ImagesList[static_cast<std::size_t>(index)]);
    for (int y = 0; y < StoneSize; ++y)
        for (int x = 0; x < StoneSize; ++x)
            if (StoneMask.pixel(x, y) == PureWhite) picture.setPixel(x, y, PureWhite);
    sprite.setPicture(picture);
    sprite.setTransparent(true, PureWhite);
    sprite.resize(StoneSize, StoneSize);
}

void TForm1::showPiece(int k) {
    if (TPiece* sprite = piece(k)) sprite->show();
}

void TForm1::raisePiece(int k) {
    if (TPiece* sprite = piece(k)) sprite->raise();
}

void TForm1::freePiece(int k) {
    if (k < 1 || k > MaxMoves) return;
    delete Pieces[static_cast<std::size_t>(k)];
    Pieces[static_cast<std::size_t>(k)] = nullptr;
}

void TForm1::setBlinkTimerEnabled(bool enabled) {
    Timer1->setEnabled(enabled);
}

void TForm1::setUndoEnabled(bool enabled) {
    SpeedButton5->setEnabled(enabled);
}

bool TForm1::messageBox(const std::string& text, MessageButtons buttons) {
    return dialogs_.messageBox(this, QString::fromStdString(text),
                               buttons == MessageButtons::OkCancel);
}

void TForm1::errorBox(const std::string& message) {
    dialogs_.errorBox(this, ErrorBoxText(QString::fromStdString(message)));
}

void TForm1::updateWindow() {
    if (isVisible()) repaint();
}

std::optional<std::string> TForm1::saveDialog() {
    auto name = dialogs_.saveFileName(this);
    if (!name) return std::nullopt;
    return name->toStdString();
}

std::optional<std::string> TForm1::openDialog() {
    auto name = dialogs_.openFileName(this);
    if (!name) return std::nullopt;
    return name->toStdString();
}

void TForm1::setProgress(int value) {
    guge1->setProgress(value);
}

int TForm1::progress() const {
    return guge1->progress();
}

void TForm1::Timer1Timer() {
    const int count = state().MoveCount;
    if (count == 0) return;
    Timer1->setInterval(3000 - Timer1->interval());
    TPiece* newest = piece(count);
    if (newest == nullptr) return;
    if (Timer1->interval() >= 1000)
        newest->show();
    else
        newest->hide();
}

void TForm1::N6Click() {
    close();
    QCoreApplication::quit();
}

void TForm1::N8Click() {
    // There is no system help here: our own window explains the game.
    if (HelpWindow == nullptr) HelpWindow = CreateHelpWindow(this);
    ShowHelp(HelpWindow);
}

void TForm1::A1Click() {
    if (AboutBox != nullptr) dialogs_.execModal(*AboutBox);
}

void TForm1::changeback(QAction* sender) {
    N11->setChecked(false);
    N21->setChecked(false);
    N31->setChecked(false);
    sender->setChecked(true);

    const QString path =
        ExeDir + QStringLiteral("Picture") + QString::number(sender->data().toInt()) + ".bmp";
    QImage picture;
    if (!QFileInfo(path).isFile() || !picture.load(path, "BMP") || picture.isNull()) {
        errorBox(QStringLiteral("Cannot open file %1").arg(path).toStdString());
        return;
    }
    qipanPicture->setPicture(picture);
    for (int k = 1; k <= state().MoveCount; ++k) {
        if (TPiece* sprite = piece(k)) {
            sprite->NeedsPicture = true;
            BuildStonePicture(*sprite);
        }
    }
    updateWindow();
}

void TForm1::check3Click(QAction* sender) {
    check1->setChecked(false);
    check2->setChecked(false);
    check3->setChecked(false);
    sender->setChecked(true);
    if (check1->isChecked()) player_.SearchLevel = 1;
    if (check2->isChecked()) player_.SearchLevel = 5;
    if (check3->isChecked()) player_.SearchLevel = 9;
    // The evaluation leaves out its threat bonuses while the beginner level is checked.
    player_.Beginner = check1->isChecked();
}

void TForm1::S1Click() {
    if (Form2 == nullptr) return;
    // The dialog's level buttons lie outside its visible area, yet confirming reads them. Show
    // them the level the menu has, so confirming never changes the difficulty by itself.
    Form2->ShowLevel(check1->isChecked() ? 1 : check2->isChecked() ? 2 : 3);
    if (dialogs_.execModal(*Form2) != QDialog::Accepted) return;
    if (Form2->check1->isChecked()) check3Click(check1);
    if (Form2->check2->isChecked()) check3Click(check2);
    if (Form2->check3->isChecked()) check3Click(check3);
    flow_->mutableState().ComputerFirst = Form2->man->isChecked() ? 0 : 1;
    flow_->SpeedButton2Click();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // FormResize: whenever its size is set the window goes back to the screen's corner.
    move(5, 5);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

}  // namespace lumora::ui
