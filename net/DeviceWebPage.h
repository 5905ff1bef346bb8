#pragma once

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
// with an empty body when the request failed or was refused.
class DeviceWebPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DeviceWebPage(QObject *parent = nullptr);

    Q_INVOKABLE void fetch(const QString &path);
    Q_INVOKABLE void cancel();

signals:
    void finished(const QString &body);

private:
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
};
