#include "ui/program.h"

#include <QDialog>

#include "ui/extras.h"

namespace lumora::ui {

Program::Program(Dialogs& dialogs, const ProgramOptions& options)
    : Form1(dialogs, random, options.exeDir, options.makeFlow),
      Form2(Form1, random, options.seed),
      AboutBox(CreateAboutBox(&Form1)) {
    Form1.AboutBox = AboutBox;
}

Program::~Program() {
    Form1.Form2 = nullptr;
    Form1.AboutBox = nullptr;
}

}  // namespace lumora::ui
