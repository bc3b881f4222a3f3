#include "ui/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initLumoraResources() {
    Q_INIT_RESOURCE(lumora);
}

namespace lumora::ui {

void initResources() {
    static const bool registered = (initLumoraResources(), true);
    (void)registered;
}

}  // namespace lumora::ui
