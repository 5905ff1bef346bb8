#pragma once

#include "NetGuard.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QNetworkAccessManager;
class QNetworkReply;

// Reads a page of the device's web server ("getData.htm": the network name
// and the password separated by a colon). Only the latest request counts: a
// new fetch aborts the one before, so a stale reply never arrives after a
// newer one. finished(body) is emitted once per fetch that is not superseded,
// with an empty body when the request failed or was refused. A page longer than
// NetGuard::DevicePageLimits allows, one that takes longer than its deadline, or
// one the device sends malformed (NetGuard::isBadAnswer) is dropped: failed(message)
// says so, then finished("") follows.
class DeviceWebPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DeviceWebPage(QObject *parent = nullptr);

    Q_INVOKABLE void fetch(const QString &path);
    Q_INVOKABLE void cancel();
    // Tests shrink the limits.
    void setLimits(const NetGuard::Limits &limits) { m_limits = limits; }

    // What failed(message) says.
    static QString tooLargeText();
    static QString tooSlowText();
    static QString badAnswerText();

signals:
    void finished(const QString &body);
    void failed(const QString &message);

private:
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    NetGuard::Limits m_limits = NetGuard::DevicePageLimits;
};
