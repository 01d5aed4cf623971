// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/ProviderWords.h"

#include <QCoreApplication>

namespace sorvel::words {

QString providerWordText(const QString &word)
{
    //: The English translations of these words keep the Korean in parentheses, as it appears on the provider's pages.
    static const char *const known[] = {
        QT_TRANSLATE_NOOP("Levels", "점검중"),   QT_TRANSLATE_NOOP("Levels", "통신장애"), QT_TRANSLATE_NOOP("Levels", "장비점검"),
        QT_TRANSLATE_NOOP("Levels", "점검및교정"), QT_TRANSLATE_NOOP("Levels", "자료이상"), QT_TRANSLATE_NOOP("Levels", "교정중"),
        QT_TRANSLATE_NOOP("Levels", "정수장"),   QT_TRANSLATE_NOOP("Levels", "배수지"),   QT_TRANSLATE_NOOP("Levels", "가압장"),
        QT_TRANSLATE_NOOP("Levels", "수도꼭지"),
    };
    const QString trimmed = word.trimmed();
    for (const char *korean : known) {
        if (trimmed == QString::fromUtf8(korean))
            return QCoreApplication::translate("Levels", korean);
    }
    return word;
}

} // namespace sorvel::words
