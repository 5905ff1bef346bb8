/*
 * Default launcher parts: the program's folder, exit with code 0, and a test for the
 * packaged-applications folder that ignores case and slash direction.
 */
#include "InstallerLauncher.h"

#include <QCoreApplication>

QString InstallerLauncher::applicationDir() const
{
    return QCoreApplication::applicationDirPath();
}

void InstallerLauncher::exitApplication()
{
    QCoreApplication::exit(0);
}

bool InstallerLauncher::isPackagedAppFolder(const QString &dir)
{
    QString d = dir.toLower();
    d.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return d.startsWith(QLatin1String("c:\\program files\\windowsapps\\"));
}
