// Lumora: Gomoku against the computer.
#include <QApplication>

#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qt_modal_dialogs.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    lumora::ui::installFontSubstitutes();
    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::Program program(dialogs);
    application.setWindowIcon(program.mainWindow().windowIcon());
    program.mainWindow().show();
    return application.exec();
}
