// The control layer: gauge, flat buttons, error text, menu items, timer, JPEG decoding and the
// image-list drawing the stones are built with.
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/form1.h"
#include "ui/jpeg.h"
#include "ui_support.h"

namespace lumora::ui {
namespace {

using lumora::testing::ScriptedDialogs;

// The last character is compared with the full stop, code 46. Letters and digits have higher codes
// and get a stop, such as the 5 with code 53. The dash has code 45 and gets none, nor does a stop
// itself. An empty message has no last character and stays empty.
TEST(ErrorBoxText, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"File not found", "File not found."},
        {"Cannot open file /opt/lumora/Picture3.bmp", "Cannot open file /opt/lumora/Picture3.bmp."},
        {"I/O error 1005", "I/O error 1005."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a dash -", "Ends with a dash -"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

class GaugeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gauge.setGeometry(0, 0, 134, 18);
        // A widget that is not yet on the screen is not painted, so the paint counts mean
        // something only after this wait. A failure here keeps the test body from running.
        gauge.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    }
    Gauge gauge;
};

TEST_F(GaugeTest, ClampsToTheRangeAndShowsThePercentage) {
    EXPECT_EQ(gauge.text(), "0%");
    const struct {
        int given, kept;
    } cases[] = {{50, 50}, {-5, 0}, {150, 100}, {100, 100}, {7, 7}, {0, 0}};
    for (auto c : cases) {
        gauge.setProgress(c.given);
        EXPECT_EQ(gauge.progress(), c.kept) << c.given;
        EXPECT_EQ(gauge.text(), QString("%1%").arg(c.kept)) << c.given;
    }
}

TEST_F(GaugeTest, RepaintsAtOnceWhenThePercentageChangesAndOnlyThen) {
    // Showing the gauge can leave paints waiting in the event loop. They are let through first, or
    // they might be counted along with the ones tested below.
    QTest::qWait(20);
    const int before = gauge.paintCount();
    gauge.setProgress(30);  // no event loop runs between here and the check
    EXPECT_EQ(gauge.paintCount(), before + 1);
    gauge.setProgress(30);
    gauge.setProgress(130);
    gauge.setProgress(100);
    // Five values would be too many paints to expect here: of the four calls only two change the
    // percentage. The second 30 repeats the first, 130 is cut to 100 and paints once, and the 100
    // after it is no change.
    EXPECT_EQ(gauge.paintCount(), before + 2);
}

TEST_F(GaugeTest, PaintsRedFillWhiteRestBlackBorderAndInvertedText) {
    // A quarter of 134 pixels is about 33, so x = 5 lies in the fill and x = 120 in the rest. The
    // columns 50 to 83 searched for text are wholly on the white side now and wholly on the red
    // side at 100%.
    gauge.setProgress(25);
    const QImage shot = gauge.grab().toImage();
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
    gauge.setProgress(100);
    const QImage full = gauge.grab().toImage();
    int cyan = 0;
    // Only exact cyan counts, the inverse of (255, 0, 0). Smoothed edges of the letters have other
    // shades, so the check asks for a few such pixels and not for a fixed number.
    for (int x = 50; x < 84; ++x)
        for (int y = 2; y < 16; ++y) cyan += full.pixelColor(x, y) == QColor(0, 255, 255);
    EXPECT_GT(cyan, 5);
}

QImage Glyph() {
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(qRgb(255, 0, 255));
    // The square covers pixels 4 to 11 both ways and leaves the bottom-left pixel in the fill
    // colour. The painter is a temporary that ends with this statement, so the image is finished
    // before it is returned.
    QPainter(&glyph).fillRect(4, 4, 8, 8, QColor(0, 0, 200));
    return glyph;
}

TEST(SpeedButton, KeysOutTheColourOfTheBottomLeftPixel) {
    const QImage keyed = SpeedButton::KeyedGlyph(Glyph());
    EXPECT_EQ(qAlpha(keyed.pixel(0, 15)), 0);
    // The top-right pixel is not the one that sets the key, but it has the same colour, so it is
    // cleared as well.
    EXPECT_EQ(qAlpha(keyed.pixel(15, 0)), 0);
    EXPECT_EQ(keyed.pixel(6, 6), qRgb(0, 0, 200));
    // Greyed: the shape in the shadow colour, with the highlight one pixel down and right.
    const QImage grey = SpeedButton::DisabledGlyph(keyed);
    EXPECT_EQ(grey.pixel(6, 6), qRgb(128, 128, 128));
    // Moved by one, the highlight covers 5 to 12, so (12, 12) is the corner where it shows without
    // the shape on top. (1, 1) lies outside both and stays see-through.
    EXPECT_EQ(grey.pixel(12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(grey.pixel(1, 1)), 0);
}

class SpeedButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A yellow backdrop shows whether the button paints anything of its own.
        backdrop.setFixedSize(200, 100);
        backdrop.setAutoFillBackground(true);
        QPalette palette;
        // This green appears neither in the caption nor in the frame or the glyph, so a corner
        // pixel of exactly this colour means the button painted nothing there.
        palette.setColor(QPalette::Window, QColor(0, 160, 0));
        backdrop.setPalette(palette);
        // The backdrop is the parent and deletes the button, so the fixture holds only a plain
        // pointer and must not delete it.
        button = new SpeedButton(QStringLiteral("重新"), Glyph(), &backdrop);
        button->setGeometry(20, 20, 65, 25);
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
        backdrop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    }
    QWidget backdrop;
    SpeedButton* button = nullptr;
    int clicks = 0;
};

TEST_F(SpeedButtonTest, IsTransparentWithoutAFrameUntilThePointerIsOver) {
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 160, 0));
    EXPECT_EQ(shot.pixelColor(64, 24), QColor(0, 160, 0));
    QTest::mouseMove(button, QPoint(30, 12));
    // The frame appears once the pointer's arrival has been handled in the event loop, so this
    // tries again until it does or the time runs out.
    QTRY_COMPARE(button->grab().toImage().pixelColor(0, 0), QColor(255, 255, 255));
    const QImage hover = button->grab().toImage();
    EXPECT_EQ(hover.pixelColor(64, 24), QColor(128, 128, 128));  // raised: shadow bottom-right
    // Glyph left of the yellow caption, the pair centred.
    int yellow = 0;
    for (int x = 0; x < 65; ++x)
        for (int y = 0; y < 25; ++y) yellow += hover.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_GT(yellow, 10);
}

TEST_F(SpeedButtonTest, ClicksOnReleaseOverTheSameButtonOnly) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 12));
    // The point is relative to the button, which is only 65 by 25, so the release happens outside
    // it and the count stays at 1.
    QTest::mouseMove(button, QPoint(150, 60));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 60));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, DisabledDoesNotReactAndLetsTheMouseThrough) {
    button->setEnabled(false);
    // Qt normally lets a disabled widget swallow mouse events. With this attribute they go to
    // whatever lies beneath, which the Undo test of the main window relies on. Enabling the button
    // has to clear it again.
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks, 0);
    const QImage shot = button->grab().toImage();
    int yellow = 0, grey = 0;
    for (int x = 0; x < 65; ++x)
        for (int y = 0; y < 25; ++y) {
            yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
            grey += shot.pixelColor(x, y) == QColor(128, 128, 128);
        }
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(grey, 10);
    button->setEnabled(true);
    EXPECT_FALSE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(MenuItem, ChoosingRunsTheHandlerAndLeavesTheCheckMarkToIt) {
    QMenu menu;
    int runs = 0;
    QAction* item =
        MakeMenuItem(&menu, "check2", QStringLiteral("中级(&I)"), true, [&](QAction* sender) {
            ++runs;
            EXPECT_EQ(sender->objectName(), "check2");
        });
    item->trigger();
    EXPECT_EQ(runs, 1);
    // Qt by itself flips a checkable action each time it is triggered. Here the mark must stay as
    // it was, off or on, so that choosing the current level or look again does not uncheck it.
    EXPECT_FALSE(item->isChecked());
    item->setChecked(true);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->text(), QStringLiteral("中级(&I)"));
}

TEST(TTimer, SettingTheIntervalWhileRunningRestartsTheCountdown) {
    TTimer timer;
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.setInterval(666);
    timer.setEnabled(true);
    EXPECT_GT(timer.remainingTime(), 600);
    timer.setInterval(2334);
    // Only a restarted countdown can have more than 2000 left, since the old one had at most 666.
    // The blink depends on this when it changes the interval at each tick. A stopped timer reports
    // -1 but keeps its interval.
    EXPECT_GT(timer.remainingTime(), 2000);
    timer.setEnabled(false);
    EXPECT_EQ(timer.remainingTime(), -1);
    EXPECT_EQ(timer.interval(), 2334);
}

TEST(Jpeg, DecodesTheBuiltInBoardThroughLibjpegAndRefusesGarbage) {
    const QImage board = TForm1::BuiltInBoard();
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board.size(), QSize(606, 430));
    // Bad or empty data gives a null image and no crash or exception, so callers have to test for
    // isNull.
    EXPECT_TRUE(DecodeJpeg(QByteArray("not a picture at all")).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
}

TEST(DrawListImage, ANewBitmapStartsWhiteAndTakesOnlyOpaquePixels) {
    QImage image(22, 22, QImage::Format_ARGB32);
    // Zero is fully transparent, so the one pixel set below is all there is to draw. The bitmap
    // starts out null and takes its size from the image.
    image.fill(0);
    image.setPixel(3, 4, qRgba(10, 20, 30, 255));
    QImage bitmap;
    DrawListImage(bitmap, image);
    EXPECT_EQ(bitmap.size(), QSize(22, 22));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(3, 4), qRgb(10, 20, 30));
    // A bitmap that has the size already keeps its other pixels.
    bitmap.setPixel(0, 0, qRgb(1, 2, 3));
    DrawListImage(bitmap, image);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace lumora::ui

namespace lumora::ui {
namespace {

// The real boxes and dialogs, answered by a timer that finds the modal window once it is up.
template <typename Window>
void AnswerNextModal(std::function<void(Window&)> answer) {
    // The dialog call blocks until the dialog closes, so this has to be set up before it. The
    // timer fires inside the dialog's own event loop, when the window is already the active modal
    // one.
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        answer(*window);
    });
}

TEST(QtDialogs, MessageBoxesHaveTheirCaptionNoIconAndTheirButtons) {
    QtDialogs dialogs;
    const struct {
        bool okCancel;
        QMessageBox::StandardButton press;
        bool answer;
    } cases[] = {{false, QMessageBox::Ok, true},
                 {true, QMessageBox::Ok, true},
                 {true, QMessageBox::Cancel, false}};
    for (const auto& c : cases) {
        AnswerNextModal<QMessageBox>([&c](QMessageBox& box) {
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

TEST(QtDialogs, TheErrorBoxHasTheTitleAndTheStopIcon) {
    QtDialogs dialogs;
    AnswerNextModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Lumora");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.text(), "File not found.");
        EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.errorBox(nullptr, QStringLiteral("File not found."));
}

TEST(QtDialogs, FileDialogsOfferSavedGamesAndCompleteTheExtension) {
    QTemporaryDir dir;
    QtDialogs dialogs;
    for (const bool save : {true, false}) {
        AnswerNextModal<QFileDialog>([&dir, save](QFileDialog& dialog) {
            EXPECT_EQ(dialog.nameFilters(), QStringList{"五子棋数据文件(*.wzq)"});
            EXPECT_EQ(dialog.defaultSuffix(), "wzq");
            // The dialog must not ask about replacing a file, because the program puts that
            // question itself after the dialog has closed. Otherwise the user would be asked
            // twice.
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);  // need not exist
            EXPECT_EQ(dialog.acceptMode(),
                      save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setDirectory(dir.path());
            dialog.selectFile(QStringLiteral("第一局"));
            // QFileDialog makes accept protected, while QDialog has it public. Being virtual, the
            // call through the base still runs the file dialog's version, which completes the name
            // with the extension.
            static_cast<QDialog&>(dialog).accept();
        });
        const auto chosen = save ? dialogs.saveFileName(nullptr) : dialogs.openFileName(nullptr);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, dir.filePath(QStringLiteral("第一局.wzq")));
    }
    AnswerNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // A cancelled dialog gives an empty optional, so a caller can tell it from any chosen path.
    EXPECT_FALSE(dialogs.openFileName(nullptr).has_value());
}

}  // namespace
}  // namespace lumora::ui
