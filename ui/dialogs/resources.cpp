#include "ui/dialogs/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitLumoraDialogsResources() {
    Q_INIT_RESOURCE(lumora_dialogs);
}

namespace lumora::dialogs {

void EnsureResources() {
    static const bool done = (InitLumoraDialogsResources(), true);
    (void)done;
}

}  // namespace lumora::dialogs
