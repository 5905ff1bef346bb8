#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// Posts an HTML form to the device's minimal web server as a hand-built
// HTTP/1.0 request over a plain TCP socket. Each call returns a RawHttpReply
// (a child of this object) that reports the outcome once through finished.
class HttpRawPost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int DefaultTimeoutMs = 5000;

    explicit HttpRawPost(QObject *parent = nullptr);

    Q_INVOKABLE QObject *postUrlEncoded(const QString &host, int port, const QString &path, const QVariantMap &form,
                                        int timeoutMs);
    Q_INVOKABLE QObject *postUrlEncoded(const QString &host, int port, const QString &path, const QVariantMap &form);
    // The same post to the device's own web page (the configured device host and
    // HTTP port).
    Q_INVOKABLE QObject *postToDevice(const QString &path, const QVariantMap &form, int timeoutMs);

    // The form in ascending key order, every key and value percent-encoded as
    // UTF-8 (all but unreserved characters, so "+", "&", "=" and spaces
    // arrive as typed), joined with "=" and "&".
    static QByteArray encodeForm(const QVariantMap &form);
    static QByteArray buildRequest(const QString &host, const QString &path, const QVariantMap &form);
};
