#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QTcpSocket;
class QTimer;

// The outcome of one HttpRawPost call: finished(status, body) is emitted
// exactly once. status is the number of the reply's status line (0 when it is
// not a number), or -1 when the request failed (refused address, connection
// error, disconnection before the end of the reply header, timeout).
class RawHttpReply : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Why a request failed, in the user's words; empty otherwise. Set before finished.
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
public:
    // The most bytes taken before the reply header ends: the device's replies are a
    // few hundred bytes; anything longer is dropped and the request fails.
    static constexpr qsizetype MaxReplyBytes = 64 * 1024;

    explicit RawHttpReply(QObject *parent = nullptr);
    QString errorText() const { return m_errorText; }
    static QString tooLargeText();
    static QString tooSlowText();

    // Status of a reply header: the second space-separated token of the first
    // line; -1 when that line is empty or has no such token, 0 when not a number.
    static int parseStatus(const QByteArray &response);

    // Used by HttpRawPost.
    void start(const QString &host, int port, const QByteArray &request, int timeoutMs, bool allowed);
    bool isDone() const { return m_done; }

signals:
    void finished(int status, const QString &body);

private:
    void onReadyRead();
    void finish(int status);

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_request;
    QByteArray m_buffer;
    bool m_done = false;
    QString m_errorText;
};
