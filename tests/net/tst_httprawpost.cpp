/*
 * Tests HttpRawPost and the RawHttpReply objects it returns against a local test server: the exact
 * bytes of a url-encoded POST, status and body read from sound and broken answers, refused
 * connections, a silent peer, endless and oversized answers held to RawHttpReply::MaxReplyBytes,
 * targets refused before anything is sent, reply ownership and QML creation. Each test posts
 * through post(), which waits on finished(int, QString): the status, -1 in every failure row here,
 * and the body; the reply's errorText property says why it failed.
 */
#include "HttpRawPost.h"
#include "HttpTestServer.h"
#include "QmlRegistration.h"
#include "RawHttpReply.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// One test server serves every test; initTestCase starts it after setting the environment.
class TestHttpRawPost : public QObject
{
    Q_OBJECT
    HttpTestServer server;

    // Posts and waits for the outcome; the spy stays alive for "exactly once" checks.
    QSignalSpy *post(HttpRawPost &poster, const QString &host, int port, const QString &path, const QVariantMap &form,
                     int timeoutMs = 5000)
    {
        QObject *reply = poster.postUrlEncoded(host, port, path, form, timeoutMs);
        // The spy is parented to the reply, so it is freed with it, and spy->parent() reaches the
        // reply for its errorText.
        auto *spy = new QSignalSpy(reply, SIGNAL(finished(int, QString)));
        spy->setParent(reply);
        // The wait runs 3 s past the reply's own time-out, and its result is not checked: each
        // test checks the spy's count instead.
        spy->wait(timeoutMs + 3000);
        return spy;
    }

private slots:
    void initTestCase()
    {
        // Set before the server starts and before any poster exists; refusedTargetsSendNothing
        // checks that loopbackOnly came out true.
        qputenv("VESKO_LOOPBACK_ONLY", "1");
        QVERIFY(server.start());
        server.useAsEndpoints();
    }

    void requestBytesOnTheWire()
    {
        QVERIFY(server.clear());
        HttpRawPost poster;
        QVariantMap form;
        form.insert(QStringLiteral("ssid"), QStringLiteral("Моя сеть"));
        form.insert(QStringLiteral("pass"), QStringLiteral("a+b&c=d e"));
        form.insert(QStringLiteral("ключ"), QStringLiteral("~_.-"));
        // An integer value, sent as its decimal text "1".
        form.insert(QStringLiteral("b"), 1);
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("/getData.htm"), form);
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), 200);
        // A 200 with the page the server keeps for /getData.htm, which holds a form.
        QVERIFY(spy->at(0).at(1).toString().contains(QLatin1String("<form")));

        // Keys come in QVariantMap order, sorted by QString comparison: b, pass, ssid, then the
        // Cyrillic key, whose code points lie above ASCII. Values are percent-encoded as UTF-8, a
        // space as %20, while + & = are escaped and ~ _ . - stay.
        const QByteArray body = "b=1&pass=a%2Bb%26c%3Dd%20e&ssid=%D0%9C%D0%BE%D1%8F%20%D1%81%D0%B5%D1%82%D1%8C"
                                "&%D0%BA%D0%BB%D1%8E%D1%87=~_.-";
        // 107 is the body's length: "b=1" 3, the pass pair 23, the ssid pair 51 (fifteen UTF-8
        // bytes of three characters each), and the last pair 30. HTTP/1.0 with Connection: close
        // lets the server's close end the answer.
        const QByteArray expected = "POST /getData.htm HTTP/1.0\r\n"
                                    "Host: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n"
                                    "Content-Length: 107\r\n"
                                    "Connection: close\r\n"
                                    "\r\n"
            + body;
        const QList<QByteArray> seen = server.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first(), expected);
    }

    void replyStatus_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // No length in HTTP/1.0: the body is everything up to the server's close.
        QTest::newRow("200 then close") << QByteArray("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nSaved") << 200
                                        << QStringLiteral("Saved");
        QTest::newRow("404") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\n") << 404 << QString();
        // A status that is not a number gives 0, and the body is still handed out.
        QTest::newRow("not a number") << QByteArray("HTTP/1.0 OK\r\n\r\nx") << 0 << QStringLiteral("x");
        // A status line without a space gives -1 and no body, while an empty status line gives -1
        // yet keeps its body.
        QTest::newRow("no space") << QByteArray("HTTP/1.0\r\n\r\n") << -1 << QString();
        QTest::newRow("empty status line") << QByteArray("\r\n\r\nbody") << -1 << QStringLiteral("body");
        // The blank line ending the header arrives in a later write, and the body is decoded as
        // UTF-8.
        QTest::newRow("header split over packets")
            << QByteArray("HTTP/1.0 200 OK\r\n|PAUSE|\r\nГотово") << 200 << QStringLiteral("Готово");
        // The close comes before the header's blank line: -1, no body.
        QTest::newRow("closed before header end") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n") << -1
                                                  << QString();
    }

    void replyStatus()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, body);
        // The path comes from a hash of the answer, so each row is served at its own path.
        const QByteArray path = "/answer" + QByteArray::number(qHash(answer));
        QVERIFY(server.putRaw(path.mid(1), answer));
        HttpRawPost poster;
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(path), {});
        QTest::qWait(400); // the close and any late event must not report again
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), status);
        QCOMPARE(spy->at(0).at(1).toString(), body);
    }

    void refusedConnectionFailsAtOnce()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // A port that was just listened on and closed, where nobody now listens.
        const int port = probe.serverPort();
        probe.close();
        HttpRawPost poster;
        QElapsedTimer t;
        t.start();
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), port, QStringLiteral("/"), {}, 20000);
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), -1);
        // Under 10 s against a 20 s time-out: the refusal is reported when the connection fails,
        // not when the time-out runs out.
        QVERIFY(t.elapsed() < 10000);
    }

    void silentPeerTimesOut()
    {
        HttpRawPost poster;
        QElapsedTimer t;
        t.start();
        // timeout.htm keeps the peer silent; the time-out is 600 ms.
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("/timeout.htm"),
                               {{QStringLiteral("a"), 1}}, 600);
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), -1);
        QCOMPARE(spy->at(0).at(1).toString(), QString());
        QCOMPARE(spy->parent()->property("errorText").toString(), RawHttpReply::tooSlowText());
        // At least 550 ms, so the reply did not end before its 600 ms time-out, allowing 50 ms for
        // timer slack.
        QVERIFY(t.elapsed() >= 550);
        QTest::qWait(300);
        // After another 300 ms there is still one report, so the time-out ends the reply once.
        QCOMPARE(spy->count(), 1);
    }

    // A peer that sends a header line without end: the reply stops at its limit,
    // long before the time-out, and says why; memory stays near the limit.
    void endlessReplyIsCutAtItsLimit()
    {
        HttpRawPost poster;
        QElapsedTimer t;
        t.start();
        // Resident memory before the post; the growth is checked once the reply has ended.
        const qint64 memoryBefore = TestSupport::residentBytes();
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("/flood.htm"),
                               {{QStringLiteral("a"), 1}}, 20000);
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), -1);
        QCOMPARE(spy->at(0).at(1).toString(), QString());
        QCOMPARE(spy->parent()->property("errorText").toString(), RawHttpReply::tooLargeText());
        // Cut at its limit in under 10 s, well before the 20 s time-out.
        QVERIFY(t.elapsed() < 10000);
        QVERIFY(TestSupport::residentBytes() - memoryBefore < 16 * 1024 * 1024);
    }

    void endlessAnswersStayNearTheLimit_data()
    {
        QTest::addColumn<QByteArray>("answer");
        for (const QByteArray &answer : HttpTestServer::endlessAnswers())
            QTest::newRow(answer.constData() + 1) << answer;
        // Joins the body answers with one whose header never ends.
        QTest::newRow("endlessheaders") << QByteArray("@endlessheaders");
    }

    // An answer without end, in its header or in a body of any framing: the reply
    // ends at the header's end or at the limit, and at no moment does the process
    // hold much more than the limit.
    void endlessAnswersStayNearTheLimit()
    {
        QFETCH(QByteArray, answer);
        const QByteArray path = "endless-post-" + answer.mid(1);
        QVERIFY(server.putFile(path, answer));
        HttpRawPost poster;
        const TestSupport::PeakMemory memory;
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1("/" + path),
                               {{QStringLiteral("a"), 1}}, 20000);
        QCOMPARE(spy->count(), 1);
        // The peak growth over the whole post, not only the memory left at the end.
        const qint64 grown = memory.grownBytes();
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB more").arg(grown >> 20)));
        // A body that comes with the header's end in one read past the limit refuses
        // the reply as a header without end does.
        const int status = spy->at(0).at(0).toInt();
        QVERIFY2(status == -1 || (status == 200 && answer != "@endlessheaders"), qPrintable(QString::number(status)));
        if (status == -1)
            QCOMPARE(spy->parent()->property("errorText").toString(), RawHttpReply::tooLargeText());
    }

    void replyAtItsLimit_data()
    {
        // Two rows per framing: the answer exactly MaxReplyBytes long, and one byte longer.
        QTest::addColumn<QByteArray>("framing");
        QTest::addColumn<int>("past"); // bytes past the limit
        for (const char *framing : {"length", "chunked", "close"}) {
            QTest::addRow("%s, at the limit", framing) << QByteArray(framing) << 0;
            QTest::addRow("%s, one byte past it", framing) << QByteArray(framing) << 1;
        }
    }

    // The reply is read up to its header's end, and never past the limit: whatever
    // came with the header's end, the header and the body handed out together hold
    // at most the limit, and a read that passes it refuses the reply.
    void replyAtItsLimit()
    {
        QFETCH(QByteArray, framing);
        QFETCH(int, past);
        QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (framing == "length")
            head += "Content-Length: NNNNNN\r\n";
        else if (framing == "chunked")
            head += "Transfer-Encoding: chunked\r\n";
        head += "\r\n";
        // The whole answer is total bytes, and the body gets whatever the header leaves.
        const int total = int(RawHttpReply::MaxReplyBytes) + past;
        const int bodySize = total - int(head.size()); // the answer is `total` bytes long
        head.replace("NNNNNN", QByteArray::number(bodySize).rightJustified(6, '0'));
        QByteArray body(bodySize, 'b');
        if (framing == "chunked") {
            // 13 bytes of the body are framing: a four-digit hex size, its CRLF, the chunk's
            // closing CRLF, and the five-byte last chunk "0\r\n\r\n", so the body keeps bodySize
            // bytes.
            const int n = bodySize - 4 - 2 - 2 - 5; // size line, chunk end, last chunk
            body = QByteArray::number(n, 16).rightJustified(4, '0') + "\r\n" + QByteArray(n, 'b') + "\r\n0\r\n\r\n";
        }
        const QByteArray answer = head + body;
        // The rightJustified widths above must not have grown the answer.
        QCOMPARE(answer.size(), total);
        const QByteArray path = "/capped-" + framing + QByteArray::number(past);
        QVERIFY(server.putRaw(path.mid(1), answer));
        HttpRawPost poster;
        QSignalSpy *spy = post(poster, QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(path), {}, 20000);
        QTest::qWait(300); // nothing more is reported
        QCOMPARE(spy->count(), 1);
        const int status = spy->at(0).at(0).toInt();
        const QByteArray got = spy->at(0).at(1).toString().toUtf8();
        // Even where the answer passes the limit, the header and what was handed out fit within
        // it.
        QVERIFY2(head.size() + got.size() <= RawHttpReply::MaxReplyBytes, qPrintable(QString::number(got.size())));
        if (status == 200) {
            // What was handed out is a prefix of the body as sent, framing included for chunks.
            QVERIFY(body.startsWith(got));
        } else {
            QCOMPARE(status, -1);
            // Only an answer past the limit may be refused; at the limit every framing must give
            // 200.
            QVERIFY(past > 0);
            QCOMPARE(spy->parent()->property("errorText").toString(), RawHttpReply::tooLargeText());
        }
    }

    void refusedTargetsSendNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        // A host outside loopback is refused, and so is a path with line breaks that would add a
        // header line to the request.
        QTest::newRow("outside loopback") << QStringLiteral("device.invalid") << QStringLiteral("/getData.htm");
        QTest::newRow("line break in path") << QStringLiteral("127.0.0.1")
                                            << QStringLiteral("/getData.htm HTTP/1.0\r\nX-Injected: 1\r\n");
    }

    void refusedTargetsSendNothing()
    {
        QFETCH(QString, host);
        QFETCH(QString, path);
        // Preconditions: the host really is outside loopback, and loopback-only mode is on.
        QVERIFY(!Endpoints::isLoopbackHost(QStringLiteral("device.invalid")));
        QVERIFY(Endpoints::get().loopbackOnly);
        QVERIFY(server.clear());
        HttpRawPost poster;
        QSignalSpy *spy = post(poster, host, server.port(), path, {{QStringLiteral("a"), 1}}, 1000);
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), -1);
        QTest::qWait(200);
        QCOMPARE(spy->count(), 1);
        // The server saw nothing, so both refusals happened before any byte was sent.
        QVERIFY(server.requests().isEmpty());
    }

    void repliesAreChildrenOfThePoster()
    {
        HttpRawPost poster;
        QObject *reply = poster.postUrlEncoded(QStringLiteral("127.0.0.1"), server.port(),
                                               QStringLiteral("/getData.htm"), {});
        // The reply is a child of the poster, so destroying the poster also destroys the replies
        // still in flight.
        QCOMPARE(reply->parent(), &poster);
        QVERIFY(qobject_cast<RawHttpReply *>(reply));
        QSignalSpy spy(reply, SIGNAL(finished(int, QString)));
        // Waits for the reply to finish before the poster leaves scope.
        QVERIFY(spy.wait(5000));
    }

    void qmlCreatesThePoster()
    {
        // Registers the types under NetHelpers 1.0, where both HttpRawPost and RawHttpReply can be
        // created from QML.
        registerVeskoQmlTypes();
        QQmlEngine engine;
        QQmlComponent c(&engine);
        c.setData("import NetHelpers 1.0\nHttpRawPost { property var reply: RawHttpReply {} }", QUrl());
        std::unique_ptr<QObject> obj(c.create());
        QVERIFY2(obj, qPrintable(c.errorString()));
        QVERIFY(qobject_cast<HttpRawPost *>(obj.get()));
        // The reply property must hold a RawHttpReply made by QML itself, not by postUrlEncoded.
        QVERIFY(qobject_cast<RawHttpReply *>(qvariant_cast<QObject *>(obj->property("reply"))));
    }
};

QTEST_MAIN(TestHttpRawPost)
#include "tst_httprawpost.moc"
