// Start-up: the windows in their order, wired together, sharing one seeded generator.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/move_chooser.h"
#include "ui/main_window.h"

namespace lumora::ui {

class AboutDialog;
class ModalDialogs;
class SettingsDialog;

struct ProgramOptions {
    // The generator's seed; without one it is seeded from the clock.
    std::optional<std::uint32_t> seed;
    // Where the board looks are read; empty means the program's own folder.
    QString lookFolder;
    // Where a look missing from lookFolder is read next; empty means the installed data folder
    // when lookFolder is empty too, and nowhere else otherwise.
    QString dataFolder;
    // A saved game to open once the event loop runs (the command line's file); empty for none.
    QString startFile;
    // Who answers the person's moves; null means the main window's own computer player. It must
    // outlive the program.
    MoveChooser* chooser = nullptr;
};

// Makes the main window, then the settings dialog, seeds the generator, and makes the About box;
// the dialogs are owned by the main window and shown from its menu. Adds the keyboard shortcuts.
class Program {
  public:
    explicit Program(ModalDialogs& dialogs, const ProgramOptions& options = {});

    // The data folder of the installed program, relative to the program's own folder.
    static QString installedDataFolder();

    MainWindow& mainWindow() { return mainWindow_; }
    SettingsDialog& settingsDialog() { return *settingsDialog_; }
    AboutDialog& aboutDialog() { return *aboutDialog_; }
    Random& random() { return random_; }

  private:
    Random random_;
    MainWindow mainWindow_;
    SettingsDialog* settingsDialog_;
    AboutDialog* aboutDialog_;
};

}  // namespace lumora::ui
