#pragma once

#include <QString>

// What the program asks of the operating system beyond Qt. On Windows the
// program may run as a packaged application (then it never updates itself) and
// starts a downloaded installer; this build is for Linux, where neither applies.
class Platform
{
public:
    virtual ~Platform() = default;

    // True when the program runs as a packaged application.
    virtual bool isPackagedApplication() const;
    // Starts the installer at path as a detached process. Never runs anything on
    // Linux: returns false.
    virtual bool launchInstaller(const QString &path);

    // True when the program should ask the update server for a newer client: not
    // packaged, and not installed under the packaged-applications folder.
    bool shouldCheckClientUpdate(const QString &programFolder) const;
    static bool isUnderPackagedAppsFolder(const QString &programFolder);

    static Platform &current();
};
