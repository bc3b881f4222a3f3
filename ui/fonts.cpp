#include "ui/fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace lumora::ui {

void installFontSubstitutes() {
    // Family names as fontconfig reports them (fc-list : family). The first installed one wins;
    // Droid Sans Fallback and DejaVu Sans are the last resort for CJK and Latin text.
    const QStringList brush = {
        QStringLiteral("AR PL UKai CN"),     QStringLiteral("AR PL UKai TW"),
        QStringLiteral("AR PL UKai HK"),     QStringLiteral("AR PL UKai TW MBE"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")};
    const QStringList song = {QStringLiteral("WenQuanYi Zen Hei"),
                              QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans")};
    const QStringList ui = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Noto Sans CJK SC"),
                            QStringLiteral("Droid Sans Fallback")};
    // The Chinese names and their Windows spellings in Latin letters.
    QFont::insertSubstitutions(QStringLiteral("隶书"), brush);
    QFont::insertSubstitutions(QStringLiteral("LiSu"), brush);
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), ui);
}

}  // namespace lumora::ui
