// The font substitutes: the names the windows ask for resolve to installed fonts.
#include "ui/fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace lumora::ui {
namespace {

struct FontCase {
    const char* asked;
    const char* expected;  // family name as fontconfig reports it
};

const FontCase FontCases[] = {
    {"隶书", "AR PL UKai CN"},
    {"宋体", "WenQuanYi Zen Hei"},
    {"MS Sans Serif", "WenQuanYi Zen Hei"},
};

// The test main has already installed them, as the program does at start-up.
TEST(FontSubstitutesTest, EachNameIsMappedWithFallbacks) {
    for (const auto& c : FontCases) {
        SCOPED_TRACE(c.asked);
        const QStringList subs = QFont::substitutes(QString::fromUtf8(c.asked));
        ASSERT_GE(subs.size(), 2);
        // Qt keeps substitute names in lower case.
        EXPECT_EQ(subs.first().toLower().toStdString(),
                  QString::fromUtf8(c.expected).toLower().toStdString());
    }
}

TEST(FontSubstitutesTest, NamesResolveToTheInstalledFonts) {
    const QStringList families = QFontDatabase::families();
    for (const auto& c : FontCases) {
        SCOPED_TRACE(c.asked);
        if (!families.contains(QString::fromUtf8(c.expected))) {
            GTEST_SKIP() << c.expected << " is not installed (scripts/install-deps.sh adds it)";
        }
        QFont font(QString::fromUtf8(c.asked));
        font.setPixelSize(16);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.expected);
    }
}

TEST(FontSubstitutesTest, InstallingTwiceKeepsOneEntryEach) {
    installFontSubstitutes();
    const QStringList subs = QFont::substitutes(QStringLiteral("隶书"));
    EXPECT_EQ(subs.filter(QStringLiteral("AR PL UKai CN"), Qt::CaseInsensitive).size(), 1);
}

}  // namespace
}  // namespace lumora::ui
