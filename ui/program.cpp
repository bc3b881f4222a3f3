#include "ui/program.h"

#include <QDialog>

#include "ui/extras.h"

namespace lumora::ui {

Program::Program(Dialogs& dialogs, std::optional<std::uint32_t> seed, const QString& exeDir)
    : Form1(dialogs, random, exeDir), Form2(Form1, random, seed), AboutBox(CreateAboutBox(&Form1)) {
    Form1.AboutBox = AboutBox;
}

Program::~Program() {
    Form1.Form2 = nullptr;
    Form1.AboutBox = nullptr;
}

}  // namespace lumora::ui
