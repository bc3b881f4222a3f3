// The About box: its layout, its bevelled panel, how it closes and where it opens.
#include "ui/dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace lumora::ui {
namespace {

class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { box_ = std::make_unique<AboutDialog>(); }
    void TearDown() override { box_.reset(); }

    template <typename T>
    T* find(const char* name) {
        return box_->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<AboutDialog> box_;
};

TEST_F(AboutDialogTest, DialogIsAFixedBoxWithACloseBoxOnly) {
    EXPECT_EQ(box_->objectName(), "AboutBox");
    EXPECT_EQ(box_->windowTitle(), "关于");
    EXPECT_EQ(box_->size(), QSize(416, 167));
    EXPECT_EQ(box_->minimumSize(), QSize(416, 167));
    EXPECT_EQ(box_->maximumSize(), QSize(416, 167));
    const Qt::WindowFlags flags = box_->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(box_->isVisible());
}

struct LabelCase {
    const char* name;
    QPoint pos;
    QString text;
    int pixels;
};

TEST_F(AboutDialogTest, LabelsSitOnThePanelWithTheirTextsAndFonts) {
    const LabelCase cases[] = {
        {"ProductName", {96, 32}, QStringLiteral("Lumora"), 19},
        {"Version", {208, 32}, QStringLiteral("  版本 1.0.0.0"), 16},
        {"Copyright", {48, 72}, QStringLiteral("版权所有 © 2026"), 16},
        {"Label1", {184, 72}, QStringLiteral("Lumora 工作室"), 19},
    };
    auto* panel = find<QWidget>("Panel1");
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = find<QLabel>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), panel);
        EXPECT_EQ(label->pos(), c.pos);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->font().family(), "宋体");
        EXPECT_EQ(label->font().pixelSize(), c.pixels);
        // Sized to its text.
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(c.text));
        EXPECT_TRUE(panel->rect().contains(label->geometry()));
    }
}

TEST_F(AboutDialogTest, LabelsSideBySideDoNotOverlap) {
    const auto right = [&](const char* name) { return find<QLabel>(name)->geometry().right(); };
    const auto left = [&](const char* name) { return find<QLabel>(name)->geometry().left(); };
    EXPECT_LT(right("ProductName"), left("Version"));
    EXPECT_LT(right("Copyright"), left("Label1"));
}

TEST_F(AboutDialogTest, PanelPictureAndButtonAreWhereTheyBelong) {
    auto* panel = find<QWidget>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), box_.get());
    EXPECT_EQ(panel->geometry(), QRect(8, 8, 377, 113));

    auto* image = find<QLabel>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->parentWidget(), panel);
    EXPECT_EQ(image->geometry(), QRect(40, 24, 32, 31));
    ASSERT_FALSE(image->pixmap().isNull()) << "the embedded picture was not found";
    EXPECT_EQ(image->pixmap().size(), QSize(32, 31));

    auto* ok = find<QPushButton>("OKButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->parentWidget(), box_.get());
    EXPECT_EQ(ok->geometry(), QRect(311, 132, 75, 25));
    EXPECT_EQ(ok->text(), "确认");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->font().family(), "MS Sans Serif");
    EXPECT_EQ(ok->font().pixelSize(), 11);
}

TEST_F(AboutDialogTest, PanelDrawsALoweredOuterAndARaisedInnerBevel) {
    box_->show();
    const QImage shot = find<QWidget>("Panel1")->grab().toImage();
    const QPalette& pal = find<QWidget>("Panel1")->palette();
    const QRgb dark = pal.color(QPalette::Dark).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    const int r = shot.width() - 1, b = shot.height() - 1;
    const int mx = shot.width() / 2, my = shot.height() / 2;
    EXPECT_EQ(shot.pixel(mx, 0), dark);  // outer top
    EXPECT_EQ(shot.pixel(0, my), dark);  // outer left
    EXPECT_EQ(shot.pixel(mx, b), light);
    EXPECT_EQ(shot.pixel(r, my), light);
    EXPECT_EQ(shot.pixel(mx, 1), light);  // inner top
    EXPECT_EQ(shot.pixel(1, my), light);
    EXPECT_EQ(shot.pixel(mx, b - 1), dark);
    EXPECT_EQ(shot.pixel(r - 1, my), dark);
}

struct CloseCase {
    const char* how;
    std::function<void(AboutDialog&)> act;
    QDialog::DialogCode result;
};

TEST_F(AboutDialogTest, OkEnterEscAndTheCloseBoxCloseIt) {
    const CloseCase cases[] = {
        {"OK clicked",
         [](AboutDialog& b) {
             QTest::mouseClick(b.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
         },
         QDialog::Accepted},
        {"Enter", [](AboutDialog& b) { QTest::keyClick(&b, Qt::Key_Return); }, QDialog::Accepted},
        {"keypad Enter", [](AboutDialog& b) { QTest::keyClick(&b, Qt::Key_Enter); },
         QDialog::Accepted},
        {"close box", [](AboutDialog& b) { b.close(); }, QDialog::Rejected},
        {"Esc", [](AboutDialog& b) { QTest::keyClick(&b, Qt::Key_Escape); }, QDialog::Rejected},
        {"Esc with the button focused",
         [](AboutDialog& b) {
             QTest::keyClick(b.findChild<QPushButton*>("OKButton"), Qt::Key_Escape);
         },
         QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        box_->setResult(-1);
        box_->show();
        ASSERT_TRUE(box_->isVisible());
        c.act(*box_);
        EXPECT_FALSE(box_->isVisible());
        EXPECT_EQ(box_->result(), c.result);
    }
}

TEST_F(AboutDialogTest, ModalRunEndsWithEsc) {
    QTimer::singleShot(0, box_.get(), [&] { QTest::keyClick(box_.get(), Qt::Key_Escape); });
    EXPECT_EQ(box_->exec(), QDialog::Rejected);
    EXPECT_FALSE(box_->isVisible());
}

TEST_F(AboutDialogTest, CentredFirstThenReopensWhereItWasLeft) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    box_->show();
    EXPECT_EQ(box_->pos(),
              QPoint(area.x() + (area.width() - 416) / 2, area.y() + (area.height() - 167) / 2));
    box_->move(area.x() + 30, area.y() + 40);
    QTest::mouseClick(box_->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    ASSERT_FALSE(box_->isVisible());
    box_->show();
    EXPECT_EQ(box_->pos(), QPoint(area.x() + 30, area.y() + 40));
    box_->close();
    box_->show();
    EXPECT_EQ(box_->pos(), QPoint(area.x() + 30, area.y() + 40));
}

}  // namespace
}  // namespace lumora::ui
