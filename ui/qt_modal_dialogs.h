// The modal windows of the running program: Qt's message boxes and file dialogs.
#pragma once

#include "ui/modal_dialogs.h"

namespace lumora::ui {

class QtModalDialogs : public ModalDialogs {
  public:
    bool messageBox(QWidget* owner, const QString& text, bool okCancel) override;
    void errorBox(QWidget* owner, const QString& text) override;
    std::optional<ChosenSaveFile> saveFileName(QWidget* owner) override;
    std::optional<QString> openFileName(QWidget* owner) override;
    int execModal(QDialog& dialog) override;
};

}  // namespace lumora::ui
