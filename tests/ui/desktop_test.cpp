// The program as a desktop citizen: the keyboard shortcuts, a saved game named on the command
// line, the mark over the run that ended a game, the installed data folder for the board looks,
// and Qt's own texts in Chinese.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "game/board.h"
#include "ui/command_line.h"
#include "ui/dialogs/help_window.h"
#include "ui/file_names.h"
#include "ui/review/review_window.h"
#include "ui/translations.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/win_line_marker.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using ui::Program;
using ui::WinLineMarker;

// Writes a saved game's bytes to `path`.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DesktopTest : public WindowTest {
  protected:
    // Builds the program again with these options (seed 1, scripted replies).
    void restart(ui::ProgramOptions options) {
        options.seed = 1;
        options.chooser = &chooser_;
        if (options.lookFolder.isEmpty()) options.lookFolder = QStringLiteral(LUMORA_ASSETS_DIR);
        program_.reset();
        program_ = std::make_unique<Program>(dialogs_, options);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    void activate() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    void press(QKeyCombination keys) {
        QTest::keyClick(&window(), keys.key(), keys.keyboardModifiers());
    }

    WinLineMarker* marker() { return window().boardView().winLineMarker(); }
    bool marked() { return marker() != nullptr && marker()->isVisible(); }

    QTemporaryDir dir_;
};

// --- Shortcuts ------------------------------------------------------------------------------

TEST_F(DesktopTest, ShortcutsRunTheCommandsOfTheirItems) {
    activate();
    const struct {
        const char* name;
        QKeyCombination keys;
        std::vector<QString> log;
    } dialogCases[] = {
        {"Ctrl+O", Qt::CTRL | Qt::Key_O, {"open dialog"}},
        {"Ctrl+S", Qt::CTRL | Qt::Key_S, {"save dialog"}},
    };
    for (const auto& c : dialogCases) {
        press(c.keys);
        EXPECT_EQ(dialogs_.take(), c.log) << c.name;
    }

    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_TRUE(sprites().isEmpty());

    press(Qt::Key_F1);
    ASSERT_NE(window().helpWindow(), nullptr);
    EXPECT_TRUE(window().helpWindow()->isVisible());
    window().helpWindow()->hide();

    // The access keys of the menu stay as they were.
    EXPECT_EQ(item("N2")->text(), " 新  建(&N)");
    EXPECT_EQ(item("N4")->text(), " 打  开(&L)");
}

// The menu's 悔棋 and its Ctrl+Z work as the button does, and are greyed exactly when it is.
TEST_F(DesktopTest, TheUndoItemAndCtrlZFollowTheUndoButton) {
    activate();
    QAction* undoItem = item("undoItem");
    const auto expectInStep = [&](const char* when, bool enabled) {
        EXPECT_EQ(undoButton()->isEnabled(), enabled) << when;
        EXPECT_EQ(undoItem->isEnabled(), enabled) << when;
    };
    expectInStep("at start", false);
    clickCell(8, 8);
    expectInStep("after the first reply", true);
    clickCell(5, 5);
    ASSERT_EQ(state().moveCount, 4);
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(state().moveCount, 2);
    expectInStep("two stones left", true);
    undoItem->trigger();
    EXPECT_EQ(state().moveCount, 0);
    expectInStep("none left", false);

    // A loaded game of two stones makes 悔棋 possible; a new game greys it again.
    const QString two = dir_.filePath(QStringLiteral("two.wzq"));
    writeBytes(two, QByteArray("\x02\x00\x03\x03\x01\x04\x04\x00", 8));
    window().openSavedGame(two);
    expectInStep("two stones loaded", true);
    press(Qt::CTRL | Qt::Key_N);
    expectInStep("new game", false);

    // One computer-opened stone: 悔棋 is greyed, and so Ctrl+Z and the item take nothing back.
    const QString path = dir_.filePath(QStringLiteral("one.wzq"));
    writeBytes(path, QByteArray("\x01\x01\x08\x08\x00", 5));
    window().openSavedGame(path);
    ASSERT_EQ(state().moveCount, 1);
    expectInStep("one stone loaded", false);
    press(Qt::CTRL | Qt::Key_Z);
    undoItem->trigger();
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_TRUE(dialogs_.log.empty());
}

// Every shortcut the window answers to is in the help, with Esc, which closes the boxes, and the
// keys of play by keyboard.
TEST_F(DesktopTest, TheHelpListsEveryShortcut) {
    window().showHelp();
    ASSERT_NE(window().helpWindow(), nullptr);
    const QString help = window().helpWindow()->browser()->toPlainText();
    window().helpWindow()->hide();
    int shortcuts = 0;
    for (const QAction* action : window().findChildren<QAction*>()) {
        for (const QKeySequence& keys : action->shortcuts()) {
            ++shortcuts;
            EXPECT_TRUE(help.contains(keys.toString(QKeySequence::NativeText)))
                << keys.toString().toStdString() << " of " << action->objectName().toStdString();
        }
    }
    EXPECT_GE(shortcuts, 6);
    for (const char* more :
         {"Alt+G", "Alt+O", "Alt+H", "Esc", "方向键", "Enter 或空格", "Tab", "Shift+Tab", "PageUp"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(more))) << more;
}

// --- A saved game named on the command line --------------------------------------------------

// What is left after Qt took its own options: the first file as a path or a file: URL, or the
// first option, which decides.
TEST(CommandLine, TheFirstFileOrTheFirstOption) {
    using Request = ui::CommandLine::Request;
    const struct {
        QStringList arguments;
        Request request;
        QString file;  // or the bad option
    } cases[] = {
        {{"lumora"}, Request::Play, {}},
        {{"lumora", ""}, Request::Play, {}},
        {{"lumora", "/home/李/对局 1.wzq"}, Request::Play, "/home/李/对局 1.wzq"},
        {{"lumora", "games/a.wzq", "b.wzq"}, Request::Play, "games/a.wzq"},
        {{"lumora", "", "b.wzq"}, Request::Play, "b.wzq"},
        {{"lumora", "file:///home/li/%E5%AF%B9%E5%B1%80%201.wzq"},
         Request::Play,
         "/home/li/对局 1.wzq"},
        {{"lumora", "--", "-对局.wzq", "--help"}, Request::Play, "-对局.wzq"},
        {{"lumora", "--help"}, Request::Help, {}},
        {{"lumora", "a.wzq", "--version"}, Request::Version, {}},
        {{"lumora", "--version", "--bogus"}, Request::Version, {}},
        {{"lumora", "-h"}, Request::BadOption, "-h"},
        {{"lumora", "--help=all"}, Request::BadOption, "--help=all"},
        {{"lumora", "a.wzq", "-"}, Request::BadOption, "-"},
        {{"lumora", "--bogus", "--help"}, Request::BadOption, "--bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ui::CommandLine line = ui::readCommandLine(c.arguments);
        EXPECT_EQ(line.request, c.request);
        if (c.request == Request::Play) {
            EXPECT_EQ(line.startFile, c.file);
        }
        if (c.request == Request::BadOption) {
            EXPECT_EQ(line.badOption, c.file);
        }
    }
}

TEST_F(DesktopTest, ASavedGameNamedAtStartOpensWithoutTheDialog) {
    const QString path = dir_.filePath(QStringLiteral("对局.wzq"));
    // Three stones, the human opening: (8, 8), the computer's (9, 9), (8, 9).
    writeBytes(path, QByteArray("\x03\x00\x08\x08\x01\x09\x09\x00\x08\x09\x01", 11));
    ui::ProgramOptions options;
    options.startFile = path;
    restart(options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().moveCount == 3; }));
    EXPECT_EQ(state().board[9][9], CellComputer);
    EXPECT_EQ(sprites().size(), 3);
    EXPECT_TRUE(undoButton()->isEnabled());
    EXPECT_TRUE(dialogs_.log.empty());
}

TEST_F(DesktopTest, ABadFileNamedAtStartGivesTheErrorBoxAndAnEmptyGame) {
    const QString invalid = dir_.filePath(QStringLiteral("too-many.wzq"));
    writeBytes(invalid, QByteArray("\xe2\x00", 2));
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {dir_.filePath(QStringLiteral("missing.wzq")), "error File not found."},
        {invalid, "error 这不是有效的五子棋棋谱文件:记录了226颗棋子,多于棋盘的225个交叉点."},
    };
    for (const auto& c : cases) {
        ui::ProgramOptions options;
        options.startFile = c.path;
        restart(options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.log.empty(); }));
        EXPECT_EQ(dialogs_.take(), std::vector<QString>{c.error});
        EXPECT_EQ(state().moveCount, 0);
        EXPECT_TRUE(sprites().isEmpty());
        // And the game goes on as any new one.
        clickCell(8, 8);
        EXPECT_EQ(state().moveCount, 2);
    }
}

// --- File names that are not UTF-8 -----------------------------------------------------------

// Names whose bytes are not UTF-8 (an older locale's, another system's disk) come back as the
// same bytes; UTF-8 ones read as Qt reads them.
TEST(FileNames, EveryNameKeepsItsBytes) {
    const std::string names[] = {
        "对局 1.wzq",
        "plain.wzq",
        "bad\xff\xfename.wzq",
        "\xc0\xaf overlong",
        "\xed\xa0\x80 surrogate",
        "\xe5\xaf cut short",
        "\x80 stray",
        "\xc2\x80 C1",
        "\xf0\x9f\x98\x80 four bytes",
        "\xf4\x90\x80\x80 beyond",
        "",
    };
    for (const std::string& bytes : names) {
        SCOPED_TRACE(bytes);
        const QString path = ui::pathFromBytes(bytes);
        EXPECT_EQ(ui::pathBytes(path), bytes);
        const QString qt = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // A name Qt decodes without loss is read as Qt reads it, and shown so.
        if (qt.toStdString() == bytes) {
            EXPECT_EQ(path, qt);
        }
        EXPECT_EQ(ui::shownPath(path), qt);
    }
    EXPECT_EQ(ui::pathBytes(QStringLiteral("x") + QChar(0xd800) + QStringLiteral("y")),
              "x\xef\xbf\xbdy");
}

// Writes `bytes` to the file whose name has the bytes `name`; QFile cannot name it.
void writeNamed(const std::string& name, const QByteArray& bytes) {
    std::ofstream out(name, std::ios::binary);
    ASSERT_TRUE(out) << name;
    out.write(bytes.constData(), bytes.size());
}

std::string readNamed(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandLine, AFileNameKeepsItsBytes) {
    const std::string bad = "/tmp/bad\xff\xfename.wzq";
    std::string argument = "bad\xff\xfename.wzq";
    std::string program = "lumora";
    char* argv[] = {program.data(), argument.data(), nullptr};
    EXPECT_EQ(ui::pathBytes(ui::readCommandLine(2, argv).startFile), argument);
    // A file: URL's escapes are the name's bytes, UTF-8 or not.
    for (const char* url : {"file:///tmp/bad%FF%FEname.wzq", "file:///tmp/bad\xff\xfename.wzq"}) {
        std::string text = url;
        char* urlArgv[] = {program.data(), text.data(), nullptr};
        EXPECT_EQ(ui::pathBytes(ui::readCommandLine(2, urlArgv).startFile), bad) << url;
    }
}

// The name crosses from Qt to the game with its bytes: on the command line, through the open and
// save dialogs, and in the review window. Before, each of them said "File not found."
TEST_F(DesktopTest, AFileWhoseNameIsNotUtf8OpensAndSaves) {
    const std::string folder = ui::pathBytes(dir_.path());
    const std::string name = folder + "/bad\xff\xfename.wzq";
    // Three stones, the human opening: (8, 8), the computer's (9, 9), (8, 9).
    const QByteArray game("\x03\x00\x08\x08\x01\x09\x09\x00\x08\x09\x01", 11);
    writeNamed(name, game);

    std::string program = "lumora";
    std::string argument = name;
    char* argv[] = {program.data(), argument.data(), nullptr};
    ui::ProgramOptions options;
    options.startFile = ui::readCommandLine(2, argv).startFile;
    restart(options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().moveCount == 3 || !dialogs_.log.empty(); }));
    EXPECT_TRUE(dialogs_.take().empty());
    EXPECT_EQ(state().board[9][9], CellComputer);

    // Saved under another such name through the save dialog, opened again through the open one.
    const std::string saved = folder + "/\xc6\xe5\xc6\xd7.wzq";  // "棋谱" in GBK
    dialogs_.paths = {ui::pathFromBytes(saved)};
    item("N3")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"save dialog"});
    EXPECT_EQ(readNamed(saved), game.toStdString());
    item("N2")->trigger();
    dialogs_.paths = {ui::pathFromBytes(saved)};
    item("N4")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(state().moveCount, 3);

    // The review window's 打开棋谱….
    window().showReview();
    ui::ReviewWindow& review = *window().reviewWindow();
    review.cancelAnalysis();
    dialogs_.paths = {ui::pathFromBytes(name)};
    review.openRecordFile();
    review.cancelAnalysis();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(review.moveCount(), 3);
    EXPECT_EQ(review.windowTitle(), QStringLiteral("复盘 - bad\ufffd\ufffdname.wzq"));
}

// --- The mark over the deciding run ------------------------------------------------------------

// The colour the client area shows at the top of the ring around the stone of (column, row).
QRgb ringTop(ui::MainWindow& window, int column, int row) {
    const QImage shot = window.clientArea()->grab().toImage();
    const int x = 28 * column - 19 + 11;
    const int y = 28 * row - 19 + 11 - (WinLineMarker::RingRadius - 1);
    return shot.pixel(x, y);
}

TEST_F(DesktopTest, TheWinningFiveIsMarkedUntilUndoOrANewGame) {
    start(true);
    chooser_.replies = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    const auto winAcrossRow8 = [&] {
        for (int column = 3; column <= 7; ++column) clickCell(column, 8);
        ASSERT_EQ(state().result, GameResult::HumanWon);
        EXPECT_EQ(dialogs_.take(), std::vector<QString>{"message 您赢了."});
    };
    EXPECT_EQ(marker(), nullptr);  // made only when a game first ends
    winAcrossRow8();
    ASSERT_TRUE(marked());
    EXPECT_EQ(marker()->cells(), (std::vector<CellRef>{{3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}));
    // On top of every stone, yet the clicks go by it.
    EXPECT_EQ(window().clientArea()->children().last(), marker());
    EXPECT_EQ(window().clientArea()->childAt(intersection(5, 8)), sprite(5));
    const QRgb ring = ringTop(window(), 5, 8);
    EXPECT_GT(qRed(ring), 150);
    EXPECT_LT(qGreen(ring), 100);

    clickButton(undoButton());
    EXPECT_FALSE(marked());
    chooser_.replies = {{15, 15}};
    clickCell(9, 9);
    clickCell(7, 8);
    ASSERT_EQ(state().result, GameResult::HumanWon);
    EXPECT_TRUE(marked());
    clickButton(named("SpeedButton2"));
    EXPECT_FALSE(marked());
}

TEST_F(DesktopTest, TheComputersFiveAndTheSixThatLostAreMarkedToo) {
    start(true);
    chooser_.replies = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
    for (const CellRef h : {CellRef{8, 8}, {9, 10}, {12, 4}, {14, 14}, {3, 12}})
        clickCell(h.column, h.row);
    ASSERT_EQ(state().result, GameResult::ComputerWon);
    ASSERT_TRUE(marked());
    EXPECT_EQ(marker()->cells(), (std::vector<CellRef>{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));

    // Six of the person's own: the game is lost, and the six are marked in blue.
    clickButton(named("SpeedButton2"));
    chooser_.replies = {{1, 15}, {3, 15}, {5, 15}, {7, 15}, {9, 15}};
    for (const int column : {3, 4, 6, 7, 8, 5}) clickCell(column, 10);
    ASSERT_EQ(state().result, GameResult::ComputerWon);
    ASSERT_TRUE(marked());
    EXPECT_EQ(marker()->cells().size(), 6u);
    const QRgb ring = ringTop(window(), 5, 10);
    EXPECT_GT(qBlue(ring), 150);
    EXPECT_LT(qRed(ring), 100);
}

TEST_F(DesktopTest, AFinishedGameLoadedShowsItsMark) {
    const QString path = dir_.filePath(QStringLiteral("won.wzq"));
    // The human's five down column 2, the computer's stones in column 10.
    QByteArray bytes("\x09\x00", 2);
    for (int k = 0; k < 5; ++k) {
        bytes += char(2), bytes += char(3 + k), bytes += char(1);
        if (k < 4) bytes += char(10), bytes += char(3 + k), bytes += char(0);
    }
    writeBytes(path, bytes);
    dialogs_.paths = {path};
    clickButton(named("SpeedButton3"));
    ASSERT_EQ(state().result, GameResult::HumanWon);
    ASSERT_TRUE(marked());
    EXPECT_EQ(marker()->cells(), (std::vector<CellRef>{{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
}

// --- The installed data folder ---------------------------------------------------------------

TEST_F(DesktopTest, ALookMissingBesideTheProgramComesFromTheDataFolder) {
    QTemporaryDir empty;
    ui::ProgramOptions options;
    options.lookFolder = dir_.path();
    options.dataFolder = QStringLiteral(LUMORA_ASSETS_DIR);
    restart(options);
    item("N21")->trigger();
    EXPECT_TRUE(dialogs_.log.empty());
    const QImage expected = QImage(QStringLiteral(LUMORA_ASSETS_DIR "/Picture2.bmp"))
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(named<ui::Picture>("qipanPicture")->picture(), expected);

    // Missing from both: the error names the file beside the program.
    options.dataFolder = empty.path();
    restart(options);
    item("N31")->trigger();
    EXPECT_EQ(dialogs_.take(),
              std::vector<QString>{"error Cannot open file " + dir_.path() + "/Picture3.bmp."});
}

TEST(DataFolder, IsTheInstalledShareFolderBesideTheProgramsFolder) {
    const QString folder = Program::installedDataFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/share/lumora/"))) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))))
        << folder.toStdString();
}

// --- Qt's own texts --------------------------------------------------------------------------

TEST(QtTranslations, StandardDialogsAndButtonsSpeakChinese) {
    QTranslator* translator = ui::installQtChineseTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Lumora"),
                    QStringLiteral("File not found."), QMessageBox::Ok);
    const QString ok = box.button(QMessageBox::Ok)->text();
    const QString saveAs = QCoreApplication::translate("QFileDialog", "Save As");
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_EQ(ok, "确定");
    EXPECT_EQ(saveAs, "另存为");
    EXPECT_NE(lookIn, "Look in:");
}

}  // namespace
}  // namespace lumora::testing
