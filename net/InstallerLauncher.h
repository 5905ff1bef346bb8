#pragma once

#include <QString>

// Starts a downloaded client installer and ends the program. The build for
// this platform has no self-update: it never starts a downloaded file, and the
// update service tells the user to update by hand instead.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;

    // Whether this platform can install a new client from a downloaded file.
    virtual bool isSupported() const { return false; }
    // Whether the program runs as a packaged application (the store updates it).
    virtual bool isPackaged() const { return false; }
    // The program's folder (the packaged-applications folder check).
    virtual QString applicationDir() const;
    // Starts the installer detached; false when it did not start.
    virtual bool launch(const QString &installerPath)
    {
        Q_UNUSED(installerPath);
        return false;
    }
    // Ends the program after a launch that succeeded.
    virtual void exitApplication();

    // True for a folder inside the packaged-applications folder
    // ("c:\program files\windowsapps\", any case, either slash).
    static bool isPackagedAppFolder(const QString &dir);
};
