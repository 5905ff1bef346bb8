/*
 * Keeps one process-wide Endpoints instance, created lazily from environment variables under a
 * mutex and refilled in place by reload. fromEnvironment applies the defaults, checks the ports
 * and normalises the update URL. The allow methods gate targets when loopback-only mode is on, and
 * the two URL builders compose device and update-server addresses from the stored fields.
 */
#include "Endpoints.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QMutex>

namespace {
// Messages below info level are off by default for this category.
Q_LOGGING_CATEGORY(lcEndpoints, "vesko.endpoints", QtInfoMsg)
QMutex g_mutex;
Endpoints *g_instance = nullptr;
} // namespace

Endpoints Endpoints::fromEnvironment()
{
    Endpoints e;
    e.deviceHost = qEnvironmentVariable("VESKO_DEVICE_HOST", QString::fromLatin1(DefaultDeviceHost)).trimmed();
    bool ok = false;
    int port = qEnvironmentVariableIntValue("VESKO_DEVICE_PORT", &ok);
    // An unparsable, zero or out-of-range value leaves the default in place: 223 for TCP, 80 for
    // HTTP.
    if (ok && port > 0 && port < 65536)
        e.devicePort = quint16(port);
    port = qEnvironmentVariableIntValue("VESKO_DEVICE_HTTP_PORT", &ok);
    if (ok && port > 0 && port < 65536)
        e.deviceHttpPort = quint16(port);
    QString url = qEnvironmentVariable("VESKO_UPDATE_URL", QString::fromLatin1(DefaultUpdateUrl)).trimmed();
    // The trailing slash lets updateServerUrl append a relative path by plain concatenation.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    e.updateUrl = QUrl(url);
    // Only the exact text "1" turns the mode on.
    e.loopbackOnly = qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1");
    return e;
}

const Endpoints &Endpoints::get()
{
    QMutexLocker lock(&g_mutex);
    // Created on first use and never deleted. reload overwrites this same object, so references
    // returned by get() keep pointing to it.
    if (!g_instance)
        g_instance = new Endpoints(fromEnvironment());
    return *g_instance;
}

void Endpoints::reload()
{
    QMutexLocker lock(&g_mutex);
    if (g_instance)
        *g_instance = fromEnvironment();
    else
        g_instance = new Endpoints(fromEnvironment());
}

bool Endpoints::isLoopbackHost(const QString &host)
{
    QString h = host.trimmed();
    // Strips IPv6 brackets, so "[::1]" is checked as "::1".
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress addr;
    // Any text that is not "localhost" and does not parse as an address counts as non-loopback.
    return addr.setAddress(h) && addr.isLoopback();
}

bool Endpoints::allowHost(const QString &host) const
{
    // With loopback-only off, every host passes, even an empty one.
    if (!loopbackOnly || isLoopbackHost(host))
        return true;
    qCInfo(lcEndpoints) << "loopback-only mode refuses" << host;
    return false;
}

bool Endpoints::allowUrl(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty()) {
        qCInfo(lcEndpoints) << "invalid address" << url.toString();
        return false;
    }
    return allowHost(url.host());
}

QUrl Endpoints::deviceHttpUrl(const QString &path) const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(deviceHost);
    u.setPort(deviceHttpPort);
    // "getData.htm" becomes "/getData.htm"; a path that already starts with "/" is kept as it is.
    u.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return u;
}

QUrl Endpoints::updateServerUrl(const QString &relative) const
{
    // The relative text is appended as a string, so a query such as "?ping" inside it lands after
    // the base path unchanged.
    return QUrl(updateUrl.toString() + relative);
}
