// The device page reader: only the latest request's reply arrives, with the
// header the device expects; a refused or failed request gives an empty body.
#include "DeviceWebPage.h"
#include "Endpoints.h"
#include "HttpTestServer.h"
#include "NetGuard.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// Answers every request with its body after delayMs; keeps the request text.
class PageServer : public QTcpServer
{
public:
    // The timer callback reads this field when it fires, not when the request arrives, so a change
    // made meanwhile reaches every reply still pending.
    QByteArray body = "Vesko Track:12345678";
    // Milliseconds from a read to its reply; with 0 the reply is sent on the next event-loop turn,
    // and longer delays give the tests time to fetch again or cancel while a request is open.
    int delayMs = 0;
    // One entry for each readyRead, holding whatever bytes that read returned; tests compare its
    // size with the number of fetches made.
    QList<QByteArray> requests;

    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every queued connection each time the signal fires, since several can be
            // waiting before the slot runs.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray req = s->readAll();
                    requests.append(req);
                    // The socket is the timer's context, so if the socket is destroyed first the
                    // reply is never written.
                    QTimer::singleShot(delayMs, s, [this, s] {
                        // HTTP/1.0 with a Content-Length, then a close, so the client sees the
                        // body's end both by length and by the connection ending.
                        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                        s->disconnectFromHost();
                    });
                });
            }
        });
    }
};

// Points the device host and port at a local listener and reloads Endpoints, so the next fetch by
// a DeviceWebPage goes there.
void pointAt(quint16 port)
{
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_HTTP_PORT", QByteArray::number(port));
    Endpoints::reload();
}
} // namespace

class TstDeviceWebPage : public QObject
{
    Q_OBJECT
private slots:
    void replyReachesTheCaller()
    {
        PageServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        pointAt(server.serverPort());
        DeviceWebPage page;
        QSignalSpy spy(&page, &DeviceWebPage::finished);
        page.fetch(QStringLiteral("getData.htm"));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.takeFirst().at(0).toString(), QStringLiteral("Vesko Track:12345678"));
        QCOMPARE(server.requests.size(), 1);
        // fetch() prepends the slash and sends HTTP/1.1 even though the test server replies with
        // 1.0.
        QVERIFY(server.requests.first().startsWith("GET /getData.htm HTTP/1.1\r\n"));
        QVERIFY(server.requests.first().contains("Content-Encoding: UTF-8\r\n"));
    }

    void hostilePageIsDropped_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // Each '@' name is stored as the file's content, and the test server answers with the
        // hostile form it names; in the loop below, answer + 1 skips the '@', so the rows read
        // "chunk2p63" and so on.
        QTest::newRow("endless body") << QByteArray("@endless") << DeviceWebPage::tooLargeText();
        QTest::newRow("announces 600 MB") << QByteArray("@biglength") << DeviceWebPage::tooLargeText();
        QTest::newRow("a byte every 100 ms") << QByteArray("@trickle") << DeviceWebPage::tooSlowText();
        // the device's malformed answers are named as its own, not as slowness
        for (const char *answer : {"@chunk2p63", "@negativelength", "@doublelength", "@gzipbomb", "@zstdbomb"})
            QTest::newRow(answer + 1) << QByteArray(answer) << DeviceWebPage::badAnswerText();
    }

    // A page longer than a device's, or one that never ends, is dropped with a
    // message, in bounded memory and time.
    void hostilePageIsDropped()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        HttpTestServer server;
        QVERIFY(server.start());
        QVERIFY(server.putFile("hostile.htm", answer));
        pointAt(quint16(server.port()));
        DeviceWebPage page;
        // A 64 KiB cap, which the endless and the 600 MB rows exceed; at one byte per 100 ms the
        // trickle row sends only about 20 bytes within 2000, so it must fail on time, not on size.
        page.setLimits({64 * 1024, 2000});
        QSignalSpy finished(&page, &DeviceWebPage::finished);
        QSignalSpy failed(&page, &DeviceWebPage::failed);
        const qint64 memoryBefore = TestSupport::residentBytes();
        page.fetch(QStringLiteral("hostile.htm"));
        QVERIFY(finished.wait(10000));
        // finished still fires on failure, with an empty string, and failed fires exactly once
        // with the message.
        QCOMPARE(finished.first().at(0).toString(), QString());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toString(), message);
        // 64 MiB is 1024 times the cap: holding the announced 600 MB, or an unbounded part of it,
        // would break this bound.
        QVERIFY(TestSupport::residentBytes() - memoryBefore < 64 * 1024 * 1024);
    }

    void endlessPageStaysNearItsLimit_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // These rows keep the page's default limits; constData() + 1 drops the '@', so "@endless"
        // becomes the row "endless".
        for (const QByteArray &answer : HttpTestServer::endlessAnswers())
            QTest::newRow(answer.constData() + 1) << answer << DeviceWebPage::tooLargeText();
        QTest::newRow("endlessheaders") << QByteArray("@endlessheaders") << DeviceWebPage::badAnswerText();
    }

    // A page without end, in any framing, or header lines without end, with the limit
    // the program has: dropped with a message, and at no moment does the process hold
    // much more than the limit.
    void endlessPageStaysNearItsLimit()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        HttpTestServer server;
        QVERIFY(server.start());
        QVERIFY(server.putFile("endless.htm", answer));
        pointAt(quint16(server.port()));
        DeviceWebPage page;
        QSignalSpy finished(&page, &DeviceWebPage::finished);
        QSignalSpy failed(&page, &DeviceWebPage::failed);
        // Created right before fetch, so grownBytes() counts only what the fetch adds.
        const TestSupport::PeakMemory memory;
        page.fetch(QStringLiteral("endless.htm"));
        QVERIFY(finished.wait(30000));
        const qint64 grown = memory.grownBytes();
        // grown >> 20 gives whole MiB for the message, e.g. 20000000 bytes shows as 19.
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB more").arg(grown >> 20)));
        QCOMPARE(finished.first().at(0).toString(), QString());
        // QList::value gives an empty QVariant when failed never fired, so the row fails with a
        // mismatch instead of reading past an empty list.
        QCOMPARE(failed.value(0).value(0).toString(), message);
    }

    void pageAtItsLimitInEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("size");
        // The limit the program itself uses, tested exactly at it and one byte above, for each
        // framing mode the test server knows.
        const int cap = int(NetGuard::DevicePageLimits.maxBytes);
        for (const char *mode : {"normal", "chunked", "nolength"}) {
            QTest::addRow("%s, at the limit", mode) << QByteArray(mode) << cap;
            QTest::addRow("%s, one byte past it", mode) << QByteArray(mode) << cap + 1;
        }
    }

    // A page is delivered whole up to the limit, and not at all past it, however its
    // end is marked (a length, chunks, or the end of the connection).
    void pageAtItsLimitInEveryFraming()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, size);
        HttpTestServer server;
        QVERIFY(server.start());
        // The trailing 'z' makes a delivery one byte short fail the comparison, e.g. size 3 gives
        // "aaz".
        const QByteArray body = QByteArray(size - 1, 'a') + 'z';
        QVERIFY(server.putFile("big.htm", body, mode));
        pointAt(quint16(server.port()));
        DeviceWebPage page;
        QSignalSpy finished(&page, &DeviceWebPage::finished);
        QSignalSpy failed(&page, &DeviceWebPage::failed);
        page.fetch(QStringLiteral("big.htm"));
        QVERIFY(finished.wait(30000));
        // True for the cap row and false for cap + 1, which must give an empty body and one
        // tooLargeText failure.
        const bool within = size <= NetGuard::DevicePageLimits.maxBytes;
        QCOMPARE(finished.first().at(0).toString().toUtf8(), within ? body : QByteArray());
        QCOMPARE(failed.size(), within ? 0 : 1);
        if (!within)
            QCOMPARE(failed.first().at(0).toString(), DeviceWebPage::tooLargeText());
    }

    void onlyTheLatestRequestAnswers()
    {
        PageServer server;
        // The first reply is due at about 200 ms; the second fetch goes out at about 50 ms, so the
        // second reply is due at about 250 ms.
        server.delayMs = 200;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        pointAt(server.serverPort());
        DeviceWebPage page;
        QSignalSpy spy(&page, &DeviceWebPage::finished);
        page.fetch(QStringLiteral("getData.htm"));
        QTest::qWait(50);
        // The timer reads body when it fires, so both replies carry this text; it is the single
        // emission checked below that shows the earlier reply was dropped.
        server.body = "Second:pass";
        page.fetch(QStringLiteral("getData.htm"));
        QVERIFY(spy.wait(5000));
        // Waits past the time of any reply still pending, so a late second finished would be
        // counted.
        QTest::qWait(400);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("Second:pass"));
    }

    void cancelledRequestSaysNothing()
    {
        PageServer server;
        server.delayMs = 100;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        pointAt(server.serverPort());
        DeviceWebPage page;
        QSignalSpy spy(&page, &DeviceWebPage::finished);
        page.fetch(QStringLiteral("getData.htm"));
        // Cancelled before the reply due at 100 ms; unlike a failure, a cancel must not emit
        // finished at all, not even with an empty body.
        page.cancel();
        QTest::qWait(400);
        QCOMPARE(spy.size(), 0);
    }

    void failuresGiveAnEmptyBody()
    {
        // Listening and then closing yields a port that now has no listener, so the connection is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        pointAt(port);
        DeviceWebPage page;
        QSignalSpy spy(&page, &DeviceWebPage::finished);
        page.fetch(QStringLiteral("getData.htm"));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.first().at(0).toString(), QString());

        // an address outside loopback is refused without any traffic
        qputenv("VESKO_DEVICE_HOST", "device.invalid");
        qputenv("VESKO_LOOPBACK_ONLY", "1");
        Endpoints::reload();
        // Clears the earlier emission, so first() belongs to this fetch.
        spy.clear();
        page.fetch(QStringLiteral("getData.htm"));
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.first().at(0).toString(), QString());
    }
};

// Generates main(), which runs every private slot in order and feeds each _data slot's rows to its
// test.
QTEST_MAIN(TstDeviceWebPage)
#include "tst_devicewebpage.moc"
