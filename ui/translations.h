// Qt's own texts (the file dialogs, the buttons of standard boxes) in Chinese, like the program's.
#pragma once

class QCoreApplication;
class QTranslator;

namespace lumora::ui {

// Loads Qt's Simplified Chinese translations (qtbase_zh_CN from Qt's translations folder) into
// `application`, whatever the user's locale, and returns them (owned by `application`). Null when
// they are not installed; Qt's texts then stay English and nothing else changes.
QTranslator* installQtChineseTranslations(QCoreApplication& application);

}  // namespace lumora::ui
