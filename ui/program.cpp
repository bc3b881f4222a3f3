#include "ui/program.h"

#include <chrono>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/settings_dialog.h"

namespace lumora::ui {

namespace {

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Program::Program(ModalDialogs& dialogs, const ProgramOptions& options)
    : mainWindow_(dialogs, random_, options.lookFolder, options.chooser),
      settingsDialog_(new SettingsDialog(&mainWindow_)) {
    random_.seed(options.seed ? *options.seed : clockSeed());
    aboutDialog_ = new AboutDialog(&mainWindow_);
    mainWindow_.setSettingsDialog(settingsDialog_);
    mainWindow_.setAboutDialog(aboutDialog_);
}

}  // namespace lumora::ui
