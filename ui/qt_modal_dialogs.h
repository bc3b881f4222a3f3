// The modal windows of the running program: Qt's message boxes and file dialogs.
#pragma once

#include "ui/modal_dialogs.h"

namespace lumora::ui {

// Qt's file dialog keeps its view, its history and its last folder in a file of the user's settings
// (QtProject.conf) and reads them back in the next run. Nothing of the program is kept between
// runs, so this sends Qt's user settings, for the whole process, to a place that can be neither
// written nor read. Called once at start-up, before the first dialog.
void keepNoQtSettings();

// The folder the file dialogs start in is kept in memory for the run, never stored.
class QtModalDialogs : public ModalDialogs {
  public:
    bool messageBox(QWidget* owner, const QString& text, bool okCancel) override;
    void errorBox(QWidget* owner, const QString& text) override;
    std::optional<ChosenSaveFile> saveFileName(QWidget* owner) override;
    std::optional<QString> openFileName(QWidget* owner) override;
    void fileOpened(const QString& path) override;
    int execModal(QDialog& dialog) override;

  private:
    std::optional<ChosenSaveFile> runFileDialog(QWidget* owner, bool save);

    QString folder_;  // empty: the working folder
};

}  // namespace lumora::ui
