#include "RawHttpReply.h"

#include <QTcpSocket>
#include <QTimer>

RawHttpReply::RawHttpReply(QObject *parent)
    : QObject(parent)
{
}

int RawHttpReply::parseStatus(const QByteArray &response)
{
    const int lineEnd = response.indexOf("\r\n");
    if (lineEnd <= 0)
        return -1;
    const QList<QByteArray> parts = response.left(lineEnd).split(' ');
    if (parts.size() < 2)
        return -1;
    bool ok = false;
    const int status = parts.at(1).toInt(&ok, 10);
    return ok ? status : 0;
}

void RawHttpReply::start(const QString &host, int port, const QByteArray &request, int timeoutMs, bool allowed)
{
    m_socket = new QTcpSocket(this);
    // The socket reads no further ahead than the reply may hold.
    m_socket->setReadBufferSize(MaxReplyBytes + 1);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_request = request;

    connect(m_socket, &QTcpSocket::connected, m_socket, [this] {
        m_socket->write(m_request);
        m_socket->flush();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &RawHttpReply::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(-1); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(-1); });
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_done)
            return;
        m_errorText = tooSlowText(); // aborting may report the disconnection at once
        m_socket->abort();
        finish(-1);
    });

    if (!allowed || port <= 0 || port > 65535) {
        // Reported from the event loop, after the caller has connected to finished.
        QTimer::singleShot(0, this, [this] { finish(-1); });
        return;
    }
    m_timer->start(qMax(0, timeoutMs));
    m_socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

QString RawHttpReply::tooLargeText()
{
    return QStringLiteral("Ответ устройства слишком длинный, он отброшен");
}

QString RawHttpReply::tooSlowText()
{
    return QStringLiteral("Устройство не ответило вовремя");
}

void RawHttpReply::onReadyRead()
{
    if (m_done)
        return;
    // Only what is still missing is read: the header's end is looked for from a little
    // before the new bytes, and the buffer never passes the limit.
    const qsizetype from = qMax<qsizetype>(0, m_buffer.size() - 3);
    m_buffer += m_socket->read(MaxReplyBytes + 1 - m_buffer.size());
    // Past the limit nothing is kept, whether or not the header's end came with it.
    if (m_buffer.size() > MaxReplyBytes) {
        m_buffer.clear();
        m_errorText = tooLargeText();
        m_socket->abort();
        finish(-1);
    } else if (m_buffer.indexOf("\r\n\r\n", from) >= 0) {
        finish(parseStatus(m_buffer));
    }
}

void RawHttpReply::finish(int status)
{
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    if (m_socket->isOpen())
        m_socket->close();
    const int headerEnd = m_buffer.indexOf("\r\n\r\n");
    const QString body = headerEnd >= 0 ? QString::fromUtf8(m_buffer.mid(headerEnd + 4)) : QString();
    emit finished(status, body);
}
