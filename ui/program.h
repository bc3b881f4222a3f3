// Start-up: the three windows in their order, sharing one generator.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ai/search.h"
#include "ui/form1.h"
#include "ui/form2.h"

class QDialog;

namespace lumora::ui {

class Program {
  public:
    // seed: the generator's seed for tests; without it Form2 seeds from the clock.
    // exeDir: where the board looks are read; empty means the program's own folder.
    explicit Program(Dialogs& dialogs, std::optional<std::uint32_t> seed = std::nullopt,
                     const QString& exeDir = {});
    ~Program();

    Random random;
    TForm1 Form1;
    TForm2 Form2;
    QDialog* AboutBox;  // owned by Form1
};

}  // namespace lumora::ui
