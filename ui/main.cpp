// Lumora: Gomoku against the computer.
#include <QApplication>
#include <cstdio>

#include "platform/file_io.h"
#include "ui/command_line.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qt_modal_dialogs.h"
#include "ui/translations.h"

int main(int argc, char** argv) {
    using lumora::ui::readCommandLine;
    // The options are judged before Qt looks for a screen, so that --help, --version and a bad
    // option answer in any terminal; Qt's own options (-platform, -style, ...) are set aside as Qt
    // will take them. What Qt leaves of the arguments is judged once more: an option of another
    // platform than the one Qt chose (-display off X11) is Qt's no longer.
    if (const auto status = lumora::ui::answerRequest(readCommandLine(argc, argv), stdout, stderr))
        return *status;

    // A save that meets the file-size limit fails with "Disk full" instead of killing the game.
    lumora::platform::ignoreFileSizeSignal();
    QApplication application(argc, argv);
    // Qt has taken its options out of argv; the rest keeps its bytes (a file name that is not
    // UTF-8 too), which QCoreApplication::arguments() would not.
    const auto commandLine = readCommandLine(argc, argv);
    if (const auto status = lumora::ui::answerRequest(commandLine, stdout, stderr)) return *status;

    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.lumora.Lumora"));
    lumora::ui::installQtChineseTranslations(application);
    lumora::ui::installFontSubstitutes();
    lumora::ui::keepNoQtSettings();
    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::ProgramOptions options;
    // A saved game named on the command line (as a file manager passes it) opens at start-up.
    options.startFile = commandLine.startFile;
    lumora::ui::Program program(dialogs, options);
    application.setWindowIcon(program.mainWindow().windowIcon());
    program.mainWindow().show();
    return application.exec();
}
