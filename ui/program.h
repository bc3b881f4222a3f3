// Start-up: the three windows in their order, sharing one generator.
#pragma once

#include <cstdint>
#include <optional>

#include "ai/search.h"
#include "ui/form1.h"
#include "ui/form2.h"

class QDialog;

namespace lumora::ui {

struct ProgramOptions {
    // The generator's seed; without one the settings dialog seeds it from the clock.
    std::optional<std::uint32_t> seed;
    // Where the board looks are read; empty means the program's own folder.
    QString exeDir;
    // The turn flow to bind; empty means the real one.
    TForm1::FlowFactory makeFlow;
};

class Program {
  public:
    explicit Program(Dialogs& dialogs, const ProgramOptions& options = {});
    ~Program();

    Random random;
    TForm1 Form1;
    TForm2 Form2;
    QDialog* AboutBox;  // owned by Form1
};

}  // namespace lumora::ui
