// Lumora: Gomoku against the computer.
#include <QApplication>
#include <cstdio>

#include "game/file_io.h"
#include "ui/command_line.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qt_modal_dialogs.h"
#include "ui/translations.h"

int main(int argc, char** argv) {
    using lumora::ui::readCommandLine;
    // --help and --version are answered before Qt looks for a screen, so they work in any
    // terminal. Anything else waits until Qt has taken its own options (-platform, -style, ...)
    // out of the arguments: only what remains is judged.
    if (const auto commandLine = readCommandLine(argc, argv);
        commandLine.request == lumora::ui::CommandLine::Request::Help ||
        commandLine.request == lumora::ui::CommandLine::Request::Version)
        return *lumora::ui::answerRequest(commandLine, stdout, stderr);

    // A save that meets the file-size limit fails with "Disk full" instead of killing the game.
    lumora::ignoreFileSizeSignal();
    QApplication application(argc, argv);
    const auto commandLine = readCommandLine(QCoreApplication::arguments());
    if (const auto status = lumora::ui::answerRequest(commandLine, stdout, stderr)) return *status;

    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.lumora.Lumora"));
    lumora::ui::installQtChineseTranslations(application);
    lumora::ui::installFontSubstitutes();
    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::ProgramOptions options;
    // A saved game named on the command line (as a file manager passes it) opens at start-up.
    options.startFile = commandLine.startFile;
    lumora::ui::Program program(dialogs, options);
    application.setWindowIcon(program.mainWindow().windowIcon());
    program.mainWindow().show();
    return application.exec();
}
