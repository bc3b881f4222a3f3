#include "ui/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "lumora_paths.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/shortcuts.h"

namespace lumora::ui {

Program::Program(ModalDialogs& dialogs, const ProgramOptions& options)
    : mainWindow_(dialogs, random_, options.lookFolder, options.chooser),
      settingsDialog_(new SettingsDialog(&mainWindow_)) {
    random_.seed(options.seed ? *options.seed : clockSeed());
    aboutDialog_ = new AboutDialog(&mainWindow_);
    mainWindow_.setSettingsDialog(settingsDialog_);
    mainWindow_.setAboutDialog(aboutDialog_);
    const bool ownFolder = options.lookFolder.isEmpty();
    mainWindow_.setDataFolder(options.dataFolder.isEmpty() && ownFolder ? installedDataFolder()
                                                                        : options.dataFolder);
    installShortcuts(mainWindow_);
    if (!options.startFile.isEmpty()) {
        // Once the window is up, so that a bad file's error box has it as owner.
        QTimer::singleShot(0, &mainWindow_,
                           [this, path = options.startFile] { mainWindow_.openSavedGame(path); });
    }
}

QString Program::installedDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                           QStringLiteral(LUMORA_DATA_DIR_FROM_BINDIR)) +
           u'/';
}

}  // namespace lumora::ui
