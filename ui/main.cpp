// Lumora: Gomoku against the computer.
#include <QApplication>

#include "ui/extras.h"
#include "ui/platform.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    lumora::ui::InstallFonts();
    lumora::ui::QtDialogs dialogs;
    lumora::ui::Program program(dialogs);
    application.setWindowIcon(program.Form1.windowIcon());
    program.Form1.show();
    return application.exec();
}
