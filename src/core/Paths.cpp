#include "core/Paths.h"

#include <QDir>

namespace sorvel {
namespace {

// The XDG rule: a relative path in the variable is invalid and must be ignored.
QString xdgDir(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}

} // namespace

QString configDir()
{
    return xdgDir("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/sorvel");
}

QString stateDir()
{
    return xdgDir("XDG_STATE_HOME", QStringLiteral(".local/state")) + QStringLiteral("/sorvel");
}

QString cacheDir()
{
    return xdgDir("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/sorvel");
}

} // namespace sorvel
