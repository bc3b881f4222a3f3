// Runs the GoogleTest cases inside a QApplication on the offscreen platform, with the font
// substitutes the program installs at start-up.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/dialogs/fonts.h"

int main(int argc, char** argv) {
    // Test discovery at build time runs this without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    lumora::InstallFontSubstitutes();
    return RUN_ALL_TESTS();
}
