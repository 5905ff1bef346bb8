#pragma once

// Starts tests/httpserver/server.py on 127.0.0.1 with a free port and talks
// to its control paths. Header-only: each test program includes it once.

#include "Endpoints.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

class HttpTestServer
{
public:
    ~HttpTestServer() { stop(); }

    bool start()
    {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3");
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(python, {TestSupport::testsDir() + QStringLiteral("/httpserver/server.py"),
                                 QStringLiteral("--port"), QStringLiteral("0")});
        if (!m_process.waitForStarted(10000))
            return false;
        for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(100);
        bool ok = false;
        m_port = m_process.readLine().trimmed().toInt(&ok);
        return ok && m_port > 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }

    // Bodies without end, one in each framing: the end of the connection (HTTP/1.1
    // and HTTP/1.0), chunks, and one chunk of 2^63-1 bytes.
    static QList<QByteArray> endlessAnswers() { return {"@endless", "@endless10", "@endlesschunked", "@hugechunk"}; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

    // Points the update server and the device web page at this server.
    void useAsEndpoints() const
    {
        qputenv("VESKO_UPDATE_URL", baseUrl().toUtf8());
        qputenv("VESKO_DEVICE_HTTP_PORT", QByteArray::number(m_port));
        qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
        Endpoints::reload();
    }

    bool set(const QByteArray &key, const QByteArray &value) { return post("/__set/" + key, value); }
    bool putFile(const QByteArray &path, const QByteArray &data, const QByteArray &mode = "normal")
    {
        return post("/__file/" + path + "?mode=" + mode, data);
    }
    bool putRaw(const QByteArray &path, const QByteArray &answer) { return post("/__raw/" + path, answer); }
    bool clear() { return post("/__clear", {}); }
    // Any control path ("/__set/ping", "/__file/name?mode=slow", ...).
    bool control(const QByteArray &path, const QByteArray &body) { return post(path, body); }

    QList<QByteArray> requests()
    {
        QList<QByteArray> out;
        const QByteArray body = exchange("GET /__requests HTTP/1.0\r\n\r\n");
        const QJsonArray arr = QJsonDocument::fromJson(body).array();
        for (const auto &v : arr)
            out << QByteArray::fromBase64(v.toString().toLatin1());
        return out;
    }
    // Request lines ("GET /path HTTP/1.1") of the recorded requests.
    QList<QByteArray> requestLines()
    {
        QList<QByteArray> out;
        for (const QByteArray &r : requests())
            out << r.left(r.indexOf("\r\n"));
        return out;
    }

private:
    bool post(const QByteArray &path, const QByteArray &body)
    {
        return exchange("POST " + path + " HTTP/1.0\r\nContent-Length: " + QByteArray::number(body.size())
                        + "\r\n\r\n" + body)
            == "ok";
    }

    // One blocking exchange; returns the answer's body.
    QByteArray exchange(const QByteArray &request)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        if (!s.waitForConnected(5000))
            return {};
        s.write(request);
        s.waitForBytesWritten(5000);
        QByteArray answer;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000))
            answer += s.readAll();
        answer += s.readAll();
        const int end = answer.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : answer.mid(end + 4);
    }

    QProcess m_process;
    int m_port = 0;
};
