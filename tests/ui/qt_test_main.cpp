// The one entry of the Qt tests: a QApplication on the offscreen platform (unless another one is
// asked for), with the font substitutes the program installs at start-up.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/fonts.h"

int main(int argc, char** argv) {
    // Test discovery at build time runs this without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    lumora::ui::installFontSubstitutes();
    return RUN_ALL_TESTS();
}
