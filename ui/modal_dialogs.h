// The modal windows the program shows, behind an interface that tests replace.
#pragma once

#include <QString>
#include <optional>

#include "game/records/record_format.h"

class QDialog;
class QWidget;

namespace lumora::ui {

// A name chosen in the save dialog and the file type picked there.
struct ChosenSaveFile {
    QString name;
    records::RecordFormat format = records::RecordFormat::Wzq;
};

// The program's title: the main window's caption, the application name, the error box's caption.
inline constexpr char ApplicationTitle[] = "Lumora";

// The real ones (QtModalDialogs) block in a nested event loop; tests give scripted answers.
class ModalDialogs {
  public:
    virtual ~ModalDialogs() = default;

    // Caption "提示", no icon; OK alone or OK and Cancel. True when closed with OK.
    virtual bool messageBox(QWidget* owner, const QString& text, bool okCancel) = 0;
    // Caption "Lumora", stop icon, OK; the text is shown as given.
    virtual void errorBox(QWidget* owner, const QString& text) = 0;
    // The saved-game dialogs; nothing when cancelled. They offer the file types .wzq (first and
    // chosen at the start), SGF and .psq; a name typed without an extension gets the chosen
    // type's. Neither asks about overwriting nor insists that the file exists. Each starts in the
    // folder of the file last chosen in either of them in this run (the working folder before).
    virtual std::optional<ChosenSaveFile> saveFileName(QWidget* owner) = 0;
    virtual std::optional<QString> openFileName(QWidget* owner) = 0;
    // A file the person opened without the dialogs (named on the command line): the dialogs
    // start in its folder from now on, as if it had been chosen in them.
    virtual void fileOpened(const QString& /*path*/) {}
    // Shows a dialog modally and returns how it was closed (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog& dialog) = 0;
};

}  // namespace lumora::ui
