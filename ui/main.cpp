// Lumora: Gomoku against the computer.
#include <QApplication>

#include "game/file_io.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qt_modal_dialogs.h"
#include "ui/translations.h"

int main(int argc, char** argv) {
    // A save that meets the file-size limit fails with "Disk full" instead of killing the game.
    lumora::ignoreFileSizeSignal();
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.lumora.Lumora"));
    lumora::ui::installQtChineseTranslations(application);
    lumora::ui::installFontSubstitutes();
    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::ProgramOptions options;
    // A saved game named on the command line (as a file manager passes it) opens at start-up.
    options.startFile = lumora::ui::Program::startFileFrom(QCoreApplication::arguments());
    lumora::ui::Program program(dialogs, options);
    application.setWindowIcon(program.mainWindow().windowIcon());
    program.mainWindow().show();
    return application.exec();
}
