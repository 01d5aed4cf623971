// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"

#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QTranslator>

namespace sorvel::language {
namespace {

Language g_current = Language::Korean;
QList<QPointer<QTranslator>> g_installed;

} // namespace

Language fromLocale(const QLocale &locale)
{
    return locale.language() == QLocale::English ? Language::English : Language::Korean;
}

Language chosen()
{
    const QString setting = SettingsStore::shared().textValue(SV_LANGUAGE_KEY).value_or(QString()).trimmed();
    if (setting == QLatin1String("en"))
        return Language::English;
    if (setting == QLatin1String("ko"))
        return Language::Korean;
    return fromLocale(QLocale::system());
}

QString code(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ko");
}

QLocale locale(Language language)
{
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Korean, QLocale::SouthKorea);
}

Language install(Language language)
{
    for (const QPointer<QTranslator> &translator : std::as_const(g_installed)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    g_installed.clear();
    const auto add = [](const QString &file, const QString &folder) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(file, folder)) {
            delete translator;
            return;
        }
        QCoreApplication::installTranslator(translator);
        g_installed.append(translator);
    };
    // Sorvel's own texts are written in Korean: only English has a catalogue.
    if (language == Language::English)
        add(QStringLiteral("sorvel_en"), QStringLiteral(":/i18n"));
    // Qt's own texts (context menus, standard buttons and dialogs), where they are installed.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qt"})
        add(QString::fromLatin1(catalogue) + QLatin1Char('_') + code(language), qtFolder);
    QLocale::setDefault(locale(language));
    g_current = language;
    return language;
}

Language current()
{
    return g_current;
}

} // namespace sorvel::language
