// The program's own HTTP reader, as its clients see it through the network access
// manager: the answer's framing, the server's malformed answers, redirects, the idle
// time-out, TLS, and the memory it holds while nobody reads.
#include "HttpGet.h"
#include "HttpTestServer.h"

#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QtTest>
#include <cctype>
#include <memory>

// One test server and one manager serve every test; the server starts once in initTestCase, and
// tests that count requests call clear first.
class TestHttpGet : public QObject
{
    Q_OBJECT
    HttpTestServer server;
    // Used only through the QNetworkAccessManager interface; fetch spies on its finished signal,
    // which any reply of the manager would trigger, so each test keeps one request at a time.
    HttpGetManager manager;

    // Sends one GET and waits for its end; the reply is deleted with the test's scope.
    std::unique_ptr<QNetworkReply> fetch(QNetworkRequest request)
    {
        // The spy exists before the request is sent, so no finished emission can be missed.
        QSignalSpy finished(&manager, &QNetworkAccessManager::finished);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        // On a time-out the unfinished reply is still returned, and the caller's own checks report
        // the failure.
        if (!finished.wait(15000))
            qWarning("no answer within 15 s");
        return reply;
    }
    std::unique_ptr<QNetworkReply> fetch(const QByteArray &path)
    {
        // The request line checked later is "GET /" followed by the path, so the base URL already
        // ends in its slash.
        return fetch(QNetworkRequest(QUrl(server.baseUrl() + QString::fromLatin1(path))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
    }

    void answersAsAClientSeesThem_data()
    {
        // Each row is an answer the server sends verbatim, then the error, status attribute and
        // body the client must see; |PAUSE| marks where the answer is split into separate writes.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        // 0 holds because a reply without a status attribute gives an invalid QVariant, whose
        // toInt is 0.
        QTest::addColumn<int>("status"); // 0: none
        QTest::addColumn<QByteArray>("body");
        const int ok = QNetworkReply::NoError;
        const int bad = QNetworkReply::ProtocolFailure;
        const int cut = QNetworkReply::RemoteHostClosedError;
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << ok << 200
                                << QByteArray("hello");
        // The 100 Continue answer is passed over; the status seen is the final 200.
        QTest::newRow("an interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << ok << 200
            << QByteArray("ok");
        QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << ok << 200
                                         << QByteArray("ok");
        QTest::newRow("chunks with extensions and a trailer")
            << chunked + "3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nX-Sum: 1\r\n\r\n" << ok << 200 << QByteArray("abcde");
        QTest::newRow("chunks split between packets")
            << chunked + "5\r|PAUSE|\nab|PAUSE|cde\r|PAUSE|\n0\r\n\r\n" << ok << 200 << QByteArray("abcde");
        // HTTP/1.0 without a length: the body ends when the server closes, and the reply counts as
        // complete.
        QTest::newRow("ends with the connection") << QByteArray("HTTP/1.0 200 OK\r\n\r\nall of it") << ok << 200
                                                  << QByteArray("all of it");
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << ok << 204 << QByteArray();
        // A 404 reports ContentNotFoundError yet keeps its body readable.
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope")
                                   << int(QNetworkReply::ContentNotFoundError) << 404 << QByteArray("nope");
        // the server's malformed answers
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << bad << 0 << QByteArray();
        // In each malformed row below the client gets ProtocolFailure and an empty body, even
        // where body bytes followed.
        QTest::newRow("status without a number") << QByteArray("HTTP/1.1 OK\r\n\r\n") << bad << 0 << QByteArray();
        QTest::newRow("length that is no length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello")
                                                  << bad << 200 << QByteArray();
        QTest::newRow("chunk size that is no number") << chunked + "zz\r\nab\r\n0\r\n\r\n" << bad << 200 << QByteArray();
        // 8000000000000000 in hex is 2^63, one past the largest signed 64-bit size.
        QTest::newRow("chunk size past 2^63-1") << chunked + "8000000000000000\r\nab\r\n0\r\n\r\n" << bad << 200
                                                << QByteArray();
        QTest::newRow("chunk without its line end") << chunked + "2\r\nabXY0\r\n\r\n" << bad << 200 << QByteArray();
        // 8000 size digits with no line end: the reader must refuse the line instead of waiting
        // for it to end.
        QTest::newRow("chunk-size line without end") << chunked + QByteArray(8000, '1') << bad << 200 << QByteArray();
        // the network's
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << cut << 200
                                   << QByteArray();
        QTest::newRow("chunks cut short") << chunked + "5\r\nabc" << cut << 200 << QByteArray();
        QTest::newRow("nothing at all") << QByteArray() << cut << 0 << QByteArray();
    }

    void answersAsAClientSeesThem()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The data tag becomes the path, with every character other than a letter, digit or slash
        // turned into a dash, so "not found" is served at raw/not-found.
        QByteArray path = "raw/" + QByteArray(QTest::currentDataTag());
        for (char &c : path)
            if (!std::isalnum(uchar(c)) && c != '/')
                c = '-';
        QVERIFY(server.putRaw(path, answer));
        const auto reply = fetch(path);
        QVERIFY(reply->isFinished());
        QCOMPARE(int(reply->error()), error);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(reply->readAll(), body);
        // The server's last request line shows the reader sent one HTTP/1.1 GET for exactly this
        // path, whatever the answer.
        QCOMPARE(server.requestLines().last(), "GET /" + path + " HTTP/1.1");
    }

    void redirects_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        // requests counts what the server sees after clear: 2 when /moved is followed to /target,
        // 1 when the caller is left the redirect, and 4 for the loop, the first request plus the
        // three redirects allowed before TooManyRedirectsError.
        QTest::newRow("followed") << int(QNetworkRequest::NoLessSafeRedirectPolicy) << QByteArray("moved") << 0 << 200
                                  << 2;
        QTest::newRow("left to the caller") << int(QNetworkRequest::ManualRedirectPolicy) << QByteArray("moved") << 0
                                            << 302 << 1;
        QTest::newRow("a loop ends") << int(QNetworkRequest::NoLessSafeRedirectPolicy) << QByteArray("loop")
                                     << int(QNetworkReply::TooManyRedirectsError) << 0 << 4;
    }

    void redirects()
    {
        QFETCH(int, policy);
        QFETCH(QByteArray, path);
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(int, requests);
        QVERIFY(server.putRaw("moved", "HTTP/1.1 302 Found\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n"));
        // Location is the relative "loop", which resolves to the same address each time, so the
        // chain never ends by itself.
        QVERIFY(server.putRaw("loop", "HTTP/1.1 301 Moved\r\nLocation: loop\r\nContent-Length: 0\r\n\r\n"));
        QVERIFY(server.putFile("target", "arrived"));
        // Empties the server's record, so the counts start with the fetch.
        QVERIFY(server.clear());
        const QUrl url(server.baseUrl() + QString::fromLatin1(path));
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
        request.setMaximumRedirectsAllowed(3);
        const auto reply = fetch(request);
        QCOMPARE(int(reply->error()), error);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(server.requests().size(), requests);
        QCOMPARE(reply->request().url(), url); // how the clients know their replies
        if (status == 200) {
            QCOMPARE(reply->readAll(), QByteArray("arrived"));
            // After following, url() is the final address while request().url() stays the one
            // asked for.
            QCOMPARE(reply->url(), QUrl(server.baseUrl() + QStringLiteral("target")));
        } else if (status == 302) {
            // With the manual policy the Location is handed back as written in the header, not
            // resolved against the base.
            QCOMPARE(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(), QUrl(QStringLiteral("/target")));
        }
    }

    // A transfer that stays idle for the request's transfer time-out is aborted, as
    // Qt's own is.
    void idleTransferIsAborted()
    {
        QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("timeout.htm")));
        // At 300 ms the idle reply is aborted long before fetch's 15 s wait ends.
        request.setTransferTimeout(300);
        const auto reply = fetch(request);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    }

    void httpsGoesThroughTls_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("a certificate the request trusts") << true;
        QTest::newRow("a certificate nobody vouches for") << false;
    }

    // An https address is spoken to in TLS, its certificate checked: an answer comes
    // only from a server whose certificate is trusted.
    void httpsGoesThroughTls()
    {
        QFETCH(bool, trusted);
        // The server's certificate and its elliptic-curve key come from files beside the tests;
        // exactly one certificate must be read.
        const QString dir = TestSupport::testsDir() + QStringLiteral("/httpserver/");
        const QList<QSslCertificate> certificate = QSslCertificate::fromPath(dir + QStringLiteral("loopback-cert.pem"));
        QFile keyFile(dir + QStringLiteral("loopback-key.pem"));
        QVERIFY(certificate.size() == 1 && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration serverSide = QSslConfiguration::defaultConfiguration();
        serverSide.setLocalCertificate(certificate.first());
        serverSide.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        QSslServer tls;
        tls.setSslConfiguration(serverSide);
        QVERIFY(tls.listen(QHostAddress::LocalHost));
        QByteArray seen;
        // The TLS server answers by hand: it gathers bytes until the blank line ending the request
        // header, then writes a six-byte body and closes, and seen keeps everything that arrived
        // through TLS.
        connect(&tls, &QSslServer::pendingConnectionAvailable, &tls, [&] {
            while (QTcpSocket *s = tls.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [&seen, s] {
                    seen += s->readAll();
                    if (seen.contains("\r\n\r\n")) {
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret");
                        s->disconnectFromHost();
                    }
                });
            }
        });
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/secret").arg(tls.serverPort())));
        // Only the trusted row adds the server's certificate as a CA; the other keeps the default
        // configuration, under which the handshake must fail.
        if (trusted) {
            QSslConfiguration clientSide = request.sslConfiguration();
            clientSide.setCaCertificates(certificate);
            request.setSslConfiguration(clientSide);
        }
        const auto reply = fetch(request);
        QCOMPARE(reply->error(), trusted ? QNetworkReply::NoError : QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(reply->readAll(), trusted ? QByteArray("secret") : QByteArray());
        // In the untrusted row the GET never reaches the server, so nothing was sent before the
        // certificate check failed.
        QCOMPARE(seen.startsWith("GET /secret HTTP/1.1\r\n"), trusted);
    }

    // A redirect from https to plain http is never followed, whatever the request's
    // redirect policy (one the client verifies included, even when it allows it):
    // the reply ends as an insecure redirect and the http server is never asked.
    void httpsNeverRedirectsToHttp_data()
    {
        QTest::addColumn<int>("policy");
        QTest::newRow("no less safe") << int(QNetworkRequest::NoLessSafeRedirectPolicy);
        QTest::newRow("same origin") << int(QNetworkRequest::SameOriginRedirectPolicy);
        QTest::newRow("verified by the client") << int(QNetworkRequest::UserVerifiedRedirectPolicy);
    }

    void httpsNeverRedirectsToHttp()
    {
        QFETCH(int, policy);
        QVERIFY(server.putFile("plain", "plain text"));
        QVERIFY(server.clear());
        // The TLS server answers every request with a 301 pointing at the plain server's /plain;
        // without a certificate the test is skipped.
        TlsTestServer tls;
        if (!tls.start(TlsTestServer::Certificate::Valid,
                       "HTTP/1.1 301 Moved\r\nLocation: " + server.baseUrl().toUtf8() + "plain\r\nContent-Length: 0\r\n\r\n"))
            QSKIP("no certificate can be made here (python3 with cryptography)");
        QNetworkRequest request(QUrl(tls.baseUrl() + QStringLiteral("secure")));
        QSslConfiguration config = request.sslConfiguration();
        // Trusting the TLS server's certificate lets the handshake succeed, so only the redirect
        // decides the outcome.
        config.addCaCertificates(QSslCertificate::fromPath(tls.certificatePath()));
        request.setSslConfiguration(config);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
        std::unique_ptr<QNetworkReply> reply;
        QSignalSpy finished(&manager, &QNetworkAccessManager::finished);
        reply.reset(manager.get(request));
        // Every redirected signal is answered with redirectAllowed, so the user-verified row shows
        // that even the client's consent does not let the downgrade through.
        connect(reply.get(), &QNetworkReply::redirected, reply.get(), &QNetworkReply::redirectAllowed);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->error(), QNetworkReply::InsecureRedirectError);
        QCOMPARE(reply->readAll(), QByteArray());
        // The TLS server saw exactly one request, and /plain was never asked of the plain server.
        QCOMPARE(tls.requestLines(), QList<QByteArray>{"GET /secure HTTP/1.1"});
        QVERIFY(!server.requestLines().contains("GET /plain HTTP/1.1"));
    }

    // However long the client leaves the body unread, the reply holds no more than its
    // read buffer and the server waits: a chunk of 2^63-1 bytes and a body without
    // length alike.
    void unreadBodyStaysWithinTheReadBuffer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Each endless answer starts with one leading character, which the row name skips with +1
        // and the path with mid(1).
        for (const QByteArray &answer : HttpTestServer::endlessAnswers())
            QTest::newRow(answer.constData() + 1) << answer;
    }

    void unreadBodyStaysWithinTheReadBuffer()
    {
        QFETCH(QByteArray, answer);
        const QByteArray path = "unread-" + answer.mid(1);
        QVERIFY(server.putFile(path, answer));
        // Taken just before the request, so the growth measured is this transfer's.
        const TestSupport::PeakMemory memory;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(server.baseUrl() + QString::fromLatin1(path)))));
        // 16 * 1024 is 16384 bytes, the most the reply may hold unread.
        reply->setReadBufferSize(16 * 1024);
        QSignalSpy readyRead(reply.get(), &QIODevice::readyRead);
        QVERIFY(readyRead.wait(10000));
        QTest::qWait(1000); // the server sends as fast as it can meanwhile
        QVERIFY2(reply->bytesAvailable() <= 16 * 1024, qPrintable(QString::number(reply->bytesAvailable())));
        // Still running: the transfer neither failed nor ended while unread, so the server was
        // held back rather than cut off.
        QVERIFY(reply->isRunning());
        // once taken, more comes
        const qint64 firstRead = reply->readAll().size();
        QVERIFY(firstRead > 0);
        QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > 0, 10000);
        QVERIFY(reply->bytesAvailable() <= 16 * 1024);
        // Aborted before measuring, so the endless transfer stops.
        reply->abort();
        const qint64 grown = memory.grownBytes();
        // 16 MiB is 1024 read buffers; grown >> 20 gives the growth in whole MiB for the message.
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB more").arg(grown >> 20)));
    }
};

QTEST_GUILESS_MAIN(TestHttpGet)
#include "tst_httpget.moc"
