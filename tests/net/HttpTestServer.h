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
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>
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

// A TLS server on 127.0.0.1 in this process that gives every request the same whole
// answer and closes. Its certificate is made for the run (tests/httpserver/makecert.py):
// one for 127.0.0.1 that is valid now, or one that expired long ago.
class TlsTestServer
{
public:
    enum class Certificate { Valid, Expired };

    // False when no certificate could be made here (the test skips).
    bool start(Certificate kind, const QByteArray &answer)
    {
        m_answer = answer;
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3");
        QStringList args{TestSupport::testsDir() + QStringLiteral("/httpserver/makecert.py"), m_dir.path()};
        if (kind == Certificate::Expired)
            args << QStringLiteral("--expired");
        if (!m_dir.isValid() || QProcess::execute(python, args) != 0)
            return false;
        m_certificate = QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(m_dir.filePath(QStringLiteral("key.pem")));
        if (m_certificate.size() != 1 || !keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(m_certificate.first());
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto *seen = new QByteArray;
                QObject::connect(s, &QObject::destroyed, s, [seen] { delete seen; });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, seen, s] {
                    *seen += s->readAll();
                    if (!seen->contains("\r\n\r\n"))
                        return;
                    m_requests << seen->left(seen->indexOf("\r\n"));
                    s->write(m_answer);
                    s->disconnectFromHost();
                });
            }
        });
        // A refused handshake is the client's doing: nothing to answer.
        QObject::connect(&m_server, &QSslServer::errorOccurred, &m_server,
                         [](QSslSocket *s, QAbstractSocket::SocketError) { s->deleteLater(); });
        return m_server.listen(QHostAddress::LocalHost);
    }

    // Makes this run's TLS clients trust the certificate (as one the system vouches for).
    void trustForTheRun() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(m_certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }

    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // Request lines of the requests that got through the handshake.
    QList<QByteArray> requestLines() const { return m_requests; }

private:
    QTemporaryDir m_dir;
    QSslServer m_server;
    QList<QSslCertificate> m_certificate;
    QByteArray m_answer;
    QList<QByteArray> m_requests;
};
