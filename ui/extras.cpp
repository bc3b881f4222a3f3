#include "ui/extras.h"

#include <QDialog>

#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/fonts.h"
#include "ui/dialogs/helpwindow.h"

namespace lumora::ui {

QDialog* CreateAboutBox(QWidget* parent) {
    auto* box = new TAboutBox(parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    return box;
}

QWidget* CreateHelpWindow(QWidget* owner) {
    auto* window = new HelpWindow(owner);
    window->setObjectName(QStringLiteral("HelpWindow"));
    return window;
}

void ShowHelp(QWidget* helpWindow) {
    if (auto* window = qobject_cast<HelpWindow*>(helpWindow)) window->showHelp();
}

void InstallFonts() {
    InstallFontSubstitutes();
}

}  // namespace lumora::ui
