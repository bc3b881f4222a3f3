// The controls the windows are built from (picture, flat button, gauge), the stone pictures, the
// JPEG decoding, and the real message boxes and file dialogs.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/jpeg.h"
#include "ui/main_window.h"
#include "ui/qt_modal_dialogs.h"
#include "ui/widgets/flat_button.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/widgets/stone_sprite.h"
#include "ui_test_support.h"

namespace lumora::ui {
namespace {

class GaugeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A font of its own, so that the pixels below do not hang on whichever sans face the
        // machine's default happens to be (a thin one leaves no pixel wholly inside a digit).
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        gauge_.setFont(font);
        ASSERT_EQ(QFontInfo(gauge_.font()).family().toStdString(), "DejaVu Sans")
            << "fonts-dejavu-core is missing (scripts/install-deps.sh)";
        gauge_.setGeometry(0, 0, 134, 18);
        gauge_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge_));
    }
    ProgressGauge gauge_;
};

TEST_F(GaugeTest, ClampsToTheRangeAndShowsThePercentage) {
    EXPECT_EQ(gauge_.text(), "0%");
    const struct {
        int given, kept;
    } cases[] = {{50, 50}, {-5, 0}, {150, 100}, {100, 100}, {7, 7}, {0, 0}};
    for (auto c : cases) {
        gauge_.setProgress(c.given);
        EXPECT_EQ(gauge_.progress(), c.kept) << c.given;
        EXPECT_EQ(gauge_.text(), QString("%1%").arg(c.kept)) << c.given;
    }
}

TEST_F(GaugeTest, RepaintsAtOnceWhenThePercentageChangesAndOnlyThen) {
    QTest::qWait(20);
    const int before = gauge_.paintCount();
    gauge_.setProgress(30);  // no event loop runs between here and the check
    EXPECT_EQ(gauge_.paintCount(), before + 1);
    gauge_.setProgress(30);
    gauge_.setProgress(130);
    gauge_.setProgress(100);
    EXPECT_EQ(gauge_.paintCount(), before + 2);
}

TEST_F(GaugeTest, PaintsRedFillWhiteRestBlackBorderAndInvertedText) {
    gauge_.setProgress(25);
    const QImage shot = gauge_.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 9), QColor(0, 0, 0));  // border
    EXPECT_EQ(shot.pixelColor(133, 9), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(5, 3), QColor(255, 0, 0));  // filled quarter
    EXPECT_EQ(shot.pixelColor(120, 3), QColor(255, 255, 255));
    // The text sits over the white part at 25%: some of its pixels are dark.
    int dark = 0;
    for (int x = 50; x < 84; ++x)
        for (int y = 2; y < 16; ++y) dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 5);
    // Filled across the text, the text turns to the inverse of red.
    gauge_.setProgress(100);
    const QImage full = gauge_.grab().toImage();
    int cyan = 0;
    for (int x = 50; x < 84; ++x)
        for (int y = 2; y < 16; ++y) cyan += full.pixelColor(x, y) == QColor(0, 255, 255);
    EXPECT_GT(cyan, 5);
}

QImage glyph() {
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(qRgb(255, 0, 255));
    QPainter(&glyph).fillRect(4, 4, 8, 8, QColor(0, 0, 200));
    return glyph;
}

TEST(FlatButton, KeysOutTheColourOfTheBottomLeftPixel) {
    const QImage keyed = FlatButton::keyedGlyph(glyph());
    EXPECT_EQ(qAlpha(keyed.pixel(0, 15)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(15, 0)), 0);
    EXPECT_EQ(keyed.pixel(6, 6), qRgb(0, 0, 200));
    // Greyed: the shape in the shadow colour, with the highlight one pixel down and right.
    const QImage grey = FlatButton::disabledGlyph(keyed);
    EXPECT_EQ(grey.pixel(6, 6), qRgb(128, 128, 128));
    EXPECT_EQ(grey.pixel(12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(grey.pixel(1, 1)), 0);
}

class FlatButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A green backdrop shows whether the button paints anything of its own.
        backdrop_.setFixedSize(200, 100);
        backdrop_.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0, 160, 0));
        backdrop_.setPalette(palette);
        button_ = new FlatButton(QStringLiteral("重新"), glyph(), &backdrop_);
        button_->setGeometry(20, 20, 65, 25);
        QObject::connect(button_, &QAbstractButton::clicked, [this] { ++clicks_; });
        backdrop_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop_));
    }
    QWidget backdrop_;
    FlatButton* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(FlatButtonTest, IsTransparentWithoutAFrameUntilThePointerIsOver) {
    const QImage shot = button_->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 160, 0));
    EXPECT_EQ(shot.pixelColor(64, 24), QColor(0, 160, 0));
    QTest::mouseMove(button_, QPoint(30, 12));
    QTRY_COMPARE(button_->grab().toImage().pixelColor(0, 0), QColor(255, 255, 255));
    const QImage hover = button_->grab().toImage();
    EXPECT_EQ(hover.pixelColor(64, 24), QColor(128, 128, 128));  // raised: shadow bottom-right
    // The caption is yellow: over the green backdrop its pixels, smoothed or not, have red and
    // no blue. Only right of the glyph.
    int yellow = 0, yellowOverGlyph = 0;
    for (int x = 0; x < 65; ++x)
        for (int y = 0; y < 25; ++y) {
            const QRgb p = hover.pixel(x, y);
            const bool isYellow = qRed(p) > 128 && qBlue(p) < 80;
            yellow += isYellow;
            if (x < 20) yellowOverGlyph += isYellow;
        }
    EXPECT_GT(yellow, 10);
    EXPECT_EQ(yellowOverGlyph, 0);
}

TEST_F(FlatButtonTest, ClicksOnReleaseOverTheSameButtonOnly) {
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks_, 1);
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseMove(button_, QPoint(150, 60));
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(150, 60));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(FlatButtonTest, DisabledIsGreyedAndKeepsTheClicksMadeOnIt) {
    // What lies beneath the button must not get its clicks either.
    int beneath = 0;
    Picture under(&backdrop_);
    under.setGeometry(0, 0, 200, 100);
    under.lower();
    under.show();
    QObject::connect(&under, &Picture::clicked, [&beneath] { ++beneath; });
    button_->setEnabled(false);
    QTest::mouseMove(button_, QPoint(30, 12));
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(beneath, 0);
    const QImage shot = button_->grab().toImage();
    int yellow = 0, grey = 0;
    for (int x = 0; x < 65; ++x)
        for (int y = 0; y < 25; ++y) {
            yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
            grey += shot.pixelColor(x, y) == QColor(128, 128, 128);
        }
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(grey, 10);
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 160, 0));  // no frame under the pointer
    button_->setEnabled(true);
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks_, 1);
    // Beside the button the picture beneath takes the click.
    QTest::mouseClick(&under, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(beneath, 1);
}

TEST(Picture, ClicksWithThePositionWhereTheButtonComesUpOverIt) {
    QWidget window;
    window.setFixedSize(300, 200);
    auto* picture = new Picture(&window);
    picture->setGeometry(10, 10, 200, 150);
    QSignalSpy clicks(picture, &Picture::clicked);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        QPoint press, release;
        bool clicked;
    } cases[] = {
        {{20, 30}, {20, 30}, true},    // in place
        {{20, 30}, {150, 100}, true},  // dragged within: the release counts
        {{20, 30}, {250, 30}, false},  // released beyond the picture's right edge
    };
    for (const auto& c : cases) {
        clicks.clear();
        QTest::mouseMove(picture, c.press);
        QTest::mousePress(picture, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(picture, c.release);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, c.release);
        ASSERT_EQ(clicks.size(), c.clicked ? 1 : 0) << c.release.x();
        if (c.clicked) {
            EXPECT_EQ(clicks.front().front().toPoint(), c.release);
        }
    }
    // Other buttons do not click.
    clicks.clear();
    QTest::mouseClick(picture, Qt::RightButton, {}, {40, 40});
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(Picture, AutoSizesToItsPictureAndKeysOutTheTransparentColour) {
    QWidget window;
    window.setFixedSize(100, 100);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* picture = new Picture(&window);
    picture->setAutoSize(true);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setPixel(5, 5, qRgb(200, 0, 0));
    picture->setPicture(image);
    EXPECT_EQ(picture->size(), QSize(30, 20));
    picture->setTransparent(true);
    EXPECT_TRUE(picture->isTransparent());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(200, 0, 0));
}

TEST(Jpeg, DecodesTheBuiltInBoardThroughLibjpegAndRefusesGarbage) {
    const QImage board = ui::BoardLooks::builtIn().plain;
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board.size(), QSize(606, 430));
    EXPECT_TRUE(decodeJpeg(QByteArray("not a picture at all")).isNull());
    EXPECT_TRUE(decodeJpeg(QByteArray()).isNull());
}

TEST(StoneSprite, ANewBitmapStartsWhiteAndTakesOnlyOpaquePixels) {
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(0);
    image.setPixel(3, 4, qRgba(10, 20, 30, 255));
    QImage bitmap;
    drawListImage(bitmap, image);
    EXPECT_EQ(bitmap.size(), QSize(22, 22));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(3, 4), qRgb(10, 20, 30));
    // A bitmap that has the size already keeps its other pixels.
    bitmap.setPixel(0, 0, qRgb(1, 2, 3));
    drawListImage(bitmap, image);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(1, 2, 3));
}

// The real boxes and dialogs, answered by a timer that finds the modal window once it is up.
template <typename Window>
void answerNextModal(std::function<void(Window&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        answer(*window);
    });
}

TEST(QtModalDialogs, MessageBoxesHaveTheirCaptionNoIconAndTheirButtons) {
    QtModalDialogs dialogs;
    const struct {
        bool okCancel;
        QMessageBox::StandardButton press;
        bool answer;
    } cases[] = {{false, QMessageBox::Ok, true},
                 {true, QMessageBox::Ok, true},
                 {true, QMessageBox::Cancel, false}};
    for (const auto& c : cases) {
        answerNextModal<QMessageBox>([&c](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "提示");
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.text(), "您赢了.");
            const auto buttons = c.okCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                            : QMessageBox::StandardButtons(QMessageBox::Ok);
            EXPECT_EQ(box.standardButtons(), buttons);
            box.button(c.press)->click();
        });
        EXPECT_EQ(dialogs.messageBox(nullptr, QStringLiteral("您赢了."), c.okCancel), c.answer);
    }
}

TEST(QtModalDialogs, TheErrorBoxHasTheTitleAndTheStopIcon) {
    QtModalDialogs dialogs;
    answerNextModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Lumora");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.text(), "File not found.");
        EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.errorBox(nullptr, QStringLiteral("File not found."));
}

TEST(QtModalDialogs, FileDialogsOfferSavedGamesAndCompleteTheExtension) {
    QTemporaryDir dir;
    QtModalDialogs dialogs;
    const QStringList types{"五子棋数据文件(*.wzq)", "SGF棋谱文件(*.sgf)",
                            "Piskvork棋谱文件(*.psq)"};
    for (const bool save : {true, false}) {
        answerNextModal<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.nameFilters(), types);
            EXPECT_EQ(dialog.selectedNameFilter(), types.front());
            EXPECT_EQ(dialog.defaultSuffix(), "wzq");
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);  // need not exist
            EXPECT_EQ(dialog.acceptMode(),
                      save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setDirectory(dir.path());
            dialog.selectFile(QStringLiteral("第一局"));
            static_cast<QDialog&>(dialog).accept();
        });
        const auto chosen = save ? std::optional<QString>(dialogs.saveFileName(nullptr)->name)
                                 : dialogs.openFileName(nullptr);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, dir.filePath(QStringLiteral("第一局.wzq")));
    }
    answerNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.openFileName(nullptr).has_value());
}

// Each file dialog starts in the folder of the file last chosen in either, or named on the command
// line; a cancelled dialog changes nothing. The file is chosen as a person may choose it, its
// whole path typed into the name box, which leaves Qt's own memory of the folder as it was.
TEST(QtModalDialogs, EachFileDialogStartsWhereTheLastFileWasChosen) {
    QTemporaryDir first;
    QTemporaryDir second;
    QtModalDialogs dialogs;
    const auto expectStartIn = [&](bool save, std::optional<QString> folder,
                                   std::optional<QString> choose) {
        answerNextModal<QFileDialog>([&](QFileDialog& dialog) {
            if (folder) {
                EXPECT_EQ(dialog.directory().absolutePath(), QDir(*folder).absolutePath());
            }
            if (!choose) return dialog.reject();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QDir(*choose).filePath(QStringLiteral("对局.wzq")));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const std::optional<QString> chosen =
            save
                ? (dialogs.saveFileName(nullptr) ? std::optional<QString>(QString()) : std::nullopt)
                : dialogs.openFileName(nullptr);
        EXPECT_EQ(chosen.has_value(), choose.has_value());
    };
    expectStartIn(false, std::nullopt, first.path());
    expectStartIn(true, first.path(), std::nullopt);
    expectStartIn(false, first.path(), second.path());
    expectStartIn(true, second.path(), std::nullopt);
    dialogs.fileOpened(first.filePath(QStringLiteral("命令行.wzq")));
    expectStartIn(false, first.path(), std::nullopt);
}

// Picking another file type in the dialog's list completes a bare name with its extension, and
// the save reports the type picked.
TEST(QtModalDialogs, TheFileTypePickedGivesTheExtensionAndTheFormat) {
    QTemporaryDir dir;
    QtModalDialogs dialogs;
    const struct {
        int index;
        const char* name;
        records::RecordFormat format;
    } cases[] = {{1, "第一局.sgf", records::RecordFormat::Sgf},
                 {2, "第一局.psq", records::RecordFormat::Psq}};
    for (const auto& c : cases) {
        answerNextModal<QFileDialog>([&](QFileDialog& dialog) {
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(c.index);
            emit types->activated(c.index);
            emit types->textActivated(types->currentText());
            dialog.setDirectory(dir.path());
            dialog.selectFile(QStringLiteral("第一局"));
            static_cast<QDialog&>(dialog).accept();
        });
        const auto chosen = dialogs.saveFileName(nullptr);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->name, dir.filePath(QString::fromUtf8(c.name)));
        EXPECT_EQ(chosen->format, c.format);
    }
}

}  // namespace
}  // namespace lumora::ui
