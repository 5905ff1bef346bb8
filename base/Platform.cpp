/*
 * Gives Platform's Linux behaviour: never packaged, and no installer started (the path is only
 * logged). The update check rests on a case-insensitive test for the Windows packaged-apps folder.
 */
#include "Platform.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPlatform, "vesko.platform", QtInfoMsg)
} // namespace

bool Platform::isPackagedApplication() const
{
    return false;
}

bool Platform::launchInstaller(const QString &path)
{
    qCInfo(lcPlatform) << "installer not started on this platform:" << path;
    return false;
}

bool Platform::isUnderPackagedAppsFolder(const QString &programFolder)
{
    QString folder = programFolder.toLower();
    // Lowercasing and turning slashes into backslashes lets "C:/Program Files/WindowsApps/x" match
    // as well.
    folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return folder.startsWith(QLatin1String("c:\\program files\\windowsapps\\"));
}

bool Platform::shouldCheckClientUpdate(const QString &programFolder) const
{
    return !isPackagedApplication() && !isUnderPackagedAppsFolder(programFolder);
}

Platform &Platform::current()
{
    static Platform platform;
    return platform;
}
