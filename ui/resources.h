// The artwork and the help text carried inside the program (lumora.qrc).
#pragma once

namespace lumora::ui {

// Registers the embedded files. The windows are built in a static library, whose resource data is
// only linked in when something refers to it: everything that reads ":/..." calls this first.
void initResources();

}  // namespace lumora::ui
