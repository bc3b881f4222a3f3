#include "ui/shortcuts.h"

#include <QAction>
#include <QKeySequence>

#include "ui/main_window.h"
#include "ui/object_names.h"

namespace lumora::ui {

void installShortcuts(MainWindow& window) {
    const struct {
        const char* item;
        QKeySequence keys;
    } items[] = {
        {object_names::NewGameItem, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {object_names::OpenItem, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {object_names::SaveItem, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {object_names::HelpTopicsItem, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& entry : items)
        if (auto* item = window.findChild<QAction*>(QString::fromLatin1(entry.item)))
            item->setShortcut(entry.keys);
}

}  // namespace lumora::ui
