#pragma once

#include <QString>
#include <QUrl>

// Where the program's traffic goes: the device's access point (TCP and web page)
// and the update server. Read once from the environment before anything connects:
//   VESKO_DEVICE_HOST, VESKO_DEVICE_PORT, VESKO_DEVICE_HTTP_PORT, VESKO_UPDATE_URL
// With VESKO_LOOPBACK_ONLY=1 any endpoint outside loopback is refused.
class Endpoints
{
public:
    static const Endpoints &get();
    // Re-reads the environment (tests that start their own peers on loopback).
    static void reload();

    QString deviceHost;
    quint16 devicePort = 223;
    quint16 deviceHttpPort = 80;
    QUrl updateUrl;       // base address, ends with "/"
    bool loopbackOnly = false;

    static bool isLoopbackHost(const QString &host);

    // False, with a debug line saying why, when loopback-only forbids the target.
    bool allowHost(const QString &host) const;
    bool allowUrl(const QUrl &url) const;
    bool deviceAllowed() const { return allowHost(deviceHost); }

    // The device web page address for a path such as "getData.htm".
    QUrl deviceHttpUrl(const QString &path) const;
    // The update server address for a relative path and query such as "app.php?ping".
    QUrl updateServerUrl(const QString &relative) const;

    static constexpr const char *DefaultDeviceHost = "192.168.4.1";
    static constexpr const char *DefaultUpdateUrl = "https://updates.vesko.invalid/";

private:
    static Endpoints fromEnvironment();
};
