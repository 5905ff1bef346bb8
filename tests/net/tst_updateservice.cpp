/*
 * Exercises UpdateService against a local HTTP test server, a fake device host and a fake
 * installer launcher, with a fresh settings store and temporary firmware folder for every test.
 * Each test sets the server's canned answers or served files, calls one public entry point (probe,
 * catalogue refresh, firmware download, client version check or installer download), then waits on
 * signal spies and checks the emitted messages, the catalogue rows, the folder contents, the
 * settings and the request lines the server logged. The fixture builds the service in init() and
 * destroys it in cleanup() before the next server reset, so one test's late requests do not land
 * in the next test's log. Several tests shrink the answer limits and the download watchdog so that
 * size, time and memory bounds can be reached within seconds.
 */
#include "HttpTestServer.h"
#include "InstallerLauncher.h"
#include "SettingsStore.h"
#include "UpdateHost.h"
#include "UpdateService.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// Device host whose answers are plain public fields, so each test sets the status, serial hash,
// serials and reported versions directly before calling the service; init() reassigns a
// default-constructed instance.
struct FakeHost : UpdateHost
{
    // Returned by the status override; with 3 the catalogue refresh goes to the server, with 1 it
    // lists only the folder, and after a download 0 gives the saved-without-link text while 1 and
    // 3 give the ready text.
    int status = 0;
    QString hash;
    uint pdmSerial = 0;
    // Both versions start at S0.00; in newerFirmwareNoticeOnce a PDM at S0.00 draws no notice
    // while S1.02 does.
    QString dash = QStringLiteral("S0.00");
    QString pdm = QStringLiteral("S0.00");
    int veskoStatus() const override { return status; }
    QString serialHashText() const override { return hash; }
    uint pdmSerialNum() const override { return pdmSerial; }
    QString currFirmwareVersion() const override { return dash; }
    QString pdmCurrFirmwareVersion() const override { return pdm; }
};

// Launcher that records each launch path and counts exit requests through pointers to the test
// function's own locals, so the service must not call it after that function returns.
struct FakeLauncher : InstallerLauncher
{
    // Read through isSupported(); launchWorks is returned from launch() after the path has been
    // recorded, so a failed launch still appears in the list.
    bool supported = true;
    bool launchWorks = true;
    QStringList *launched;
    int *exits;
    FakeLauncher(QStringList *l, int *e) : launched(l), exits(e) {}
    bool isSupported() const override { return supported; }
    bool launch(const QString &path) override
    {
        *launched << path;
        return launchWorks;
    }
    void exitApplication() override { ++*exits; }
};

// Builds a cache name of six underscore-separated fields: kind, version, size in KiB rounded up by
// one, a fixed date, the MD5 of the content, and a fixed tail. For the nine bytes "dash 1.20" the
// size field is 9 / 1024 + 1 = 1. The digest comes from the given content, so a file written with
// other bytes keeps a name that no longer matches it.
QString nameFor(const QString &kind, const QString &version, const QByteArray &content)
{
    return QStringLiteral("%1_%2_%3_2024.05.01_%4_vesko.bin")
        .arg(kind, version, QString::number(content.size() / 1024 + 1), FirmwareCache::md5Hex(content));
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file reads as the marker "<missing>", letting one comparison cover both
// the stored and the not-stored outcome.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The tests read column 4 of a row as the content digest and column 6 as the file name.
QStringList rowAt(const UpdateService &s, int i)
{
    return s.availableFirmwares().at(i).toStringList();
}

} // namespace

// Tests share one server started in initTestCase(), while the store, folder and service are
// rebuilt for each test; tests that need other constructor conditions replace the service
// themselves.
class TestUpdateService : public QObject
{
    Q_OBJECT
    HttpTestServer server;
    FakeHost host;
    // The service holds raw pointers to the host and store, so the store must outlive the service;
    // cleanup() resets the service first.
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<UpdateService> service;

    // Appends the file name to the temporary folder, matching the trailing slash given to the
    // service as its data path.
    QString dataPath(const QString &name) const { return folder->path() + QLatin1Char('/') + name; }
    // Filters the server's request log by prefix, so a test can count one kind of request while
    // others run alongside.
    QList<QByteArray> linesStartingWith(const QByteArray &prefix)
    {
        QList<QByteArray> out;
        for (const QByteArray &l : server.requestLines())
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

private slots:
    // Environment, application names and endpoints are set once here, before any service exists;
    // the catalogue test later opens a QSettings with these same organization and application
    // names to read what the service stored.
    void initTestCase()
    {
        qputenv("VESKO_LOOPBACK_ONLY", "1");
        QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
        QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
        QVERIFY(server.start());
        server.useAsEndpoints();
    }

    // Each test starts from an empty store and folder and from the default answers: the ping
    // answers "pong", the list holds only its marker, both histories hold the marker heading, and
    // the client version reply is 0.00, which clientVersionReply shows offers nothing and asks for
    // no catalogue.
    void init()
    {
        store = std::make_unique<SettingsStore>();
        store->clear();
        host = FakeHost();
        folder = std::make_unique<QTemporaryDir>();
        // The folder path gets a trailing slash, the form dataPath() also builds.
        service = std::make_unique<UpdateService>(&host, store.get(), folder->path() + QLatin1Char('/'));
        QVERIFY(server.clear());
        QVERIFY(server.set("ping", "pong"));
        QVERIFY(server.set("list", "firmwareFileList"));
        QVERIFY(server.set("history", "<h3>История изменений</h3>"));
        QVERIFY(server.set("pdmHistory", "<h3>История изменений</h3>"));
        QVERIFY(server.set("clientVersion", "0.00"));
    }

    // The service goes first so no new request starts; the wait lets requests already sent arrive
    // before init() clears the server log.
    void cleanup()
    {
        service.reset();
        QTest::qWait(150); // requests already on their way reach the server before the next clear
    }

    // The probe reports only changes of state: the first answer flips it online, later successful
    // answers stay silent, and only the switch between success and failure emits again, giving
    // four signals for the online, offline, online, offline sequence.
    void probeFollowsTheServer()
    {
        QSignalSpy changed(service.get(), &UpdateService::isServerOnline_Changed);
        QElapsedTimer t;
        t.start();
        service->startPing();
        QVERIFY(changed.wait(3000));
        // The first report comes no sooner than about 450 ms after startPing(), so the probe does
        // not answer synchronously.
        QVERIFY(t.elapsed() >= 450);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toBool(), true);
        QTest::qWait(1500); // another "pong": no second signal
        QCOMPARE(changed.count(), 1);

        QVERIFY(server.set("ping", "PONG")); // another answer changes nothing
        QTest::qWait(1500);
        QCOMPARE(changed.count(), 1);
        QVERIFY(service->isServerOnline());

        QVERIFY(server.set("ping", "hang")); // the 900 ms transfer limit counts as a failure
        QVERIFY(changed.wait(4000));
        QCOMPARE(changed.last().at(0).toBool(), false);
        QVERIFY(server.set("ping", "pong"));
        QVERIFY(changed.wait(4000));
        // An error answer ends online again, so the final state checked below is offline.
        QVERIFY(server.set("ping", "error"));
        QVERIFY(changed.wait(4000));
        QCOMPARE(changed.count(), 4);
        QVERIFY(!service->isServerOnline());
        // Every line logged during the probe is the same ping request; the probe sends nothing
        // else.
        for (const QByteArray &l : server.requestLines())
            QCOMPARE(l, QByteArray("GET /app.php?ping HTTP/1.1"));
    }

    // With status 3 a refresh sends three requests (list and both histories) and each completion
    // emits once, so three signals mark the end. The rows list the offered names in list order
    // followed by cached files the list does not name. In this test the second flag of a row is
    // true exactly for the files written into the folder and the third exactly for versions equal
    // to the host's: offeredDash true/true, offeredNewer false/false, offeredPdm false/true,
    // cachedTest true/false. Unlisted firmware files are pruned; files whose names do not fit the
    // pattern are left alone.
    void catalogueRowsAndPruning()
    {
        host.status = 3;
        host.hash = QStringLiteral("ABCDEF");
        host.pdmSerial = 513;
        host.dash = QStringLiteral("S1.20");
        host.pdm = QStringLiteral("P1.05");
        // serialNum and the PDM version come from the store and appear in the query tail below.
        store->setValue(QStringLiteral("serialNum"), 77);
        store->setValue(QStringLiteral("pdmCurrFirmwareVersion"), QStringLiteral("P1.05"));

        const QString offeredDash = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.20"), "dash 1.20");
        const QString offeredNewer = nameFor(QStringLiteral("firmware"), QStringLiteral("B1.31"), "dash 1.31");
        const QString offeredPdm = nameFor(QStringLiteral("pdmFirmware"), QStringLiteral("P1.05"), "pdm 1.05");
        const QString cachedTest = nameFor(QStringLiteral("firmware"), QStringLiteral("T1.40"), "test");
        const QString unlistedA = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.10"), "old a");
        const QString unlistedB = nameFor(QStringLiteral("pdmFirmware"), QStringLiteral("S1.00"), "old b");
        for (const QString &n : {offeredDash, cachedTest, unlistedA, unlistedB})
            writeFile(dataPath(n), "x");
        writeFile(dataPath(QStringLiteral("my notes.bin")), "user file");
        writeFile(dataPath(QStringLiteral("race_1.vlog")), "log");

        // A doubled space and a trailing CRLF are in the list on purpose, so the parser must
        // tolerate repeated separators and line endings.
        QVERIFY(server.set("list", ("firmwareFileList " + offeredDash + " " + offeredNewer + "  " + offeredPdm
                                    + "\r\n")
                                       .toUtf8()));
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 5000);

        // Every request carries the same tail: the host hash and dash version, the client version
        // 1.86, the stored serial, the host's PDM serial and the stored PDM version.
        const QByteArray tail = "serial=ABCDEF&currVer=S1.20&client=1.86&serialNum=77&pdmSerialNum=513"
                                "&pdmCurrFirmwareVer=P1.05 HTTP/1.1";
        // sent in this order, but parallel connections may reach the server in any order
        QList<QByteArray> seen = server.requestLines();
        // Sorting puts the three lines in byte order, which is the order given in the expected
        // list.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, (QList<QByteArray>{"GET /app.php?listFirmwares=ALL&" + tail,
                                          "GET /app.php?pdmUpdatesHistory&" + tail,
                                          "GET /app.php?updatesHistory&" + tail}));

        QCOMPARE(service->availableFirmwares().size(), 4);
        const QString F = QStringLiteral("false"), T = QStringLiteral("true");
        QCOMPARE(rowAt(*service, 0), FirmwareCache::makeRow(offeredDash, T, T));
        QCOMPARE(rowAt(*service, 1), FirmwareCache::makeRow(offeredNewer, F, F));
        QCOMPARE(rowAt(*service, 2), FirmwareCache::makeRow(offeredPdm, F, T));
        QCOMPARE(rowAt(*service, 3), FirmwareCache::makeRow(cachedTest, T, F));
        // The digest column of a listed but not downloaded file equals the MD5 named in its file
        // name.
        QCOMPARE(rowAt(*service, 1).at(4), FirmwareCache::md5Hex("dash 1.31"));

        QVERIFY(QFile::exists(dataPath(offeredDash)));
        QVERIFY(QFile::exists(dataPath(cachedTest)));
        QVERIFY(!QFile::exists(dataPath(unlistedA)));
        QVERIFY(!QFile::exists(dataPath(unlistedB)));
        QVERIFY(QFile::exists(dataPath(QStringLiteral("my notes.bin"))));
        QVERIFY(QFile::exists(dataPath(QStringLiteral("race_1.vlog"))));

        QSettings check(QStringLiteral("Vesko"), QStringLiteral("Vesko"));
        // the cached test file counts as offered
        QCOMPARE(check.value(QStringLiteral("max_Vesko_firmwareVer_available")).toFloat(), 1.40f);
        QCOMPARE(check.value(QStringLiteral("max_OSTREL_firmwareVer_available")).toFloat(), 1.05f);
        QVERIFY(check.value(QStringLiteral("updatesHistory")).toString().contains(QStringLiteral("История изменений")));
    }

    // Three lists that carry the marker but are malformed: marker inside an HTML page, a
    // path-traversal piece, and a piece with only five fields.
    void brokenListPrunesNothing_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("proxy page naming the marker") << QByteArray("<html>firmwareFileList ") << QByteArray("</html>");
        QTest::newRow("traversal piece") << QByteArray("firmwareFileList ") << QByteArray(" ../../x/firmware_S1.20.bin");
        QTest::newRow("piece of five fields") << QByteArray("firmwareFileList ") << QByteArray(" firmware_S1.20_1_d_x.bin");
    }

    // None of these lists removes the unlisted file, and each row still shown has a name that
    // passes isValidName.
    void brokenListPrunesNothing()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, suffix);
        host.status = 3;
        const QString offered = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.20"), "a");
        const QString unlisted = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.10"), "b");
        writeFile(dataPath(offered), "a");
        writeFile(dataPath(unlisted), "b");
        QVERIFY(server.set("list", prefix + offered.toUtf8() + suffix));
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 5000);
        QVERIFY(QFile::exists(dataPath(unlisted)));
        for (const QVariant &row : service->availableFirmwares())
            QVERIFY(FirmwareCache::isValidName(row.toStringList().at(6)));
    }

    // A list whose end the server did not mark (no length, no chunks: it ends with the
    // connection) may have been cut between two names: it lists what it names, and
    // removes nothing from the cache. One whose end was marked removes what it no
    // longer names.
    void listEndedByTheConnectionPrunesNothing_data()
    {
        // The framing key makes the server end the list answer with a length header, with chunks,
        // or by closing the connection.
        QTest::addColumn<QByteArray>("framing");
        QTest::addColumn<bool>("pruned");
        QTest::newRow("length") << QByteArray("length") << true;
        QTest::newRow("chunks") << QByteArray("chunked") << true;
        QTest::newRow("end of the connection") << QByteArray("close") << false;
    }

    void listEndedByTheConnectionPrunesNothing()
    {
        QFETCH(QByteArray, framing);
        QFETCH(bool, pruned);
        host.status = 3;
        const QString first = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.20"), "a");
        const QString second = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.10"), "b");
        writeFile(dataPath(first), "a");
        writeFile(dataPath(second), "b");
        QVERIFY(server.set("framing", framing));
        // Cut after the first name's space, as a broken connection may leave it.
        QVERIFY(server.set("list", "firmwareFileList " + first.toUtf8() + ' '));
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 5000);
        // The framing is set back to length as soon as the three answers are in.
        QVERIFY(server.set("framing", "length"));
        QVERIFY(QFile::exists(dataPath(first)));
        QCOMPARE(QFile::exists(dataPath(second)), !pruned);
        QStringList listed;
        for (const QVariant &row : service->availableFirmwares())
            listed << row.toStringList().at(6);
        QVERIFY(listed.contains(first));
        QCOMPARE(listed.contains(second), !pruned);
    }

    // An https server that sends a request on to plain http, or whose certificate is
    // not accepted: nothing is taken from it, and the user is told what the server
    // did (not to look at the network), in each client: the list and the histories,
    // a firmware download, the installer's download.
    void refusedHttpsServer_data()
    {
        // Nine rows: three server behaviours crossed with the three clients that reach the update
        // server.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("client");
        for (const char *server : {"redirect to http", "expired certificate", "self-signed certificate"})
            for (const char *client : {"list", "firmware", "installer"})
                QTest::addRow("%s, %s", server, client) << QString::fromLatin1(server) << QString::fromLatin1(client);
    }

    // The TLS server sends a 302 towards the plain server's "moved" path, which serves a file, so
    // any request that followed the redirect would show in that server's log. The expired row
    // serves an expired certificate; the other two serve a valid one, trusted for the run except
    // in the self-signed row. Exactly one message is expected and nothing may be written, neither
    // firmware nor installer.
    void refusedHttpsServer()
    {
        QFETCH(QString, server);
        QFETCH(QString, client);
        const bool redirect = server == QLatin1String("redirect to http");
        QStringList launched;
        int exits = 0;
        TlsTestServer tls;
        const QByteArray moved = "HTTP/1.1 302 Found\r\nLocation: " + this->server.baseUrl().toUtf8()
                                 + "moved\r\nContent-Length: 0\r\n\r\n";
        // tls.start() fails where no certificate can be generated, and the row is skipped rather
        // than failed.
        if (!tls.start(server == QLatin1String("expired certificate") ? TlsTestServer::Certificate::Expired
                                                                      : TlsTestServer::Certificate::Valid,
                       moved))
            QSKIP("no certificate can be made here (python3 with cryptography)");
        if (server != QLatin1String("self-signed certificate"))
            tls.trustForTheRun();
        // The update URL variable and Endpoints::reload() point the service at the TLS server; the
        // scope guard points it back at the plain server when the test leaves, even early through
        // QSKIP or a failed check.
        qputenv("VESKO_UPDATE_URL", tls.baseUrl().toUtf8());
        Endpoints::reload();
        const auto restore = qScopeGuard([this] { this->server.useAsEndpoints(); });
        // The service is rebuilt after the reload so it uses the TLS endpoints.
        service = std::make_unique<UpdateService>(&host, store.get(), folder->path() + QLatin1Char('/'));
        host.status = 3;
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.50"), "x");
        // A file exists at the redirect target, so following the redirect would succeed and be
        // visible.
        QVERIFY(this->server.putFile("moved", "x"));
        QString prefix;
        QString suffix;
        if (client == QLatin1String("list")) {
            QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
            service->webServerFileListRequest();
            QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 20000);
            // The list client appends its note that the firmware list was not refreshed, after a
            // comma for the redirect text and after a blank line for the certificate text.
            suffix = redirect ? QStringLiteral(", список прошивок не обновлен") : QStringLiteral("\n\nсписок прошивок не обновлен");
        } else if (client == QLatin1String("firmware")) {
            // A one-minute watchdog keeps a slow TLS handshake from ending the download as a stall
            // before the refusal is reported.
            service->setDownloadWatchdogInterval(60000);
            service->webServerDownloadFile(name, QStringLiteral("S"));
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 20000);
            prefix = QStringLiteral("Ошибка загрузки файла прошивки\n\n");
        } else {
            service->setInstallerLauncher(std::make_unique<FakeLauncher>(&launched, &exits));
            service->downloadClientUpdate(tls.baseUrl() + QStringLiteral("downloads/win/Vesko_v1.87.exe"));
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 20000);
            prefix = QStringLiteral("Ошибка загрузки обновления\n\n");
        }
        QCOMPARE(messages.size(), 1);
        const QString text = messages.first().at(0).toString();
        if (redirect) {
            QCOMPARE(text, prefix + UpdateService::insecureRedirectText() + suffix);
        } else {
            // Qt's reasons, as Qt words them (an expired certificate that vouches for
            // itself may be named for both).
            const QString reason = server == QLatin1String("expired certificate")
                                       ? QStringLiteral("The certificate has expired")
                                       : QStringLiteral("The certificate is self-signed, and untrusted");
            QVERIFY2(text.startsWith(prefix + UpdateService::certificateRefusedText(QString())) && text.contains(reason)
                         && text.endsWith(suffix),
                     qPrintable(text));
        }
        // A redirect means the TLS server did answer a request; a refused certificate means the
        // handshake failed before any request line reached it.
        QCOMPARE(tls.requestLines().isEmpty(), !redirect);
        QVERIFY(!this->server.requestLines().contains("GET /moved HTTP/1.1"));
        QVERIFY(!QFile::exists(dataPath(name)));
        QVERIFY(!QFile::exists(UpdateService::installerPath()));
    }

    // The service is rebuilt after the stored history is set, so the constructor loads it. A
    // history without the marker is refused and the stored one kept. The accepted PDM history
    // loses its image and script and keeps only the link's text.
    void historyWithoutMarkerIsIgnored()
    {
        host.status = 3;
        store->setValue(QStringLiteral("updatesHistory"), QStringLiteral("<p>История изменений: old</p>"));
        service = std::make_unique<UpdateService>(&host, store.get(), folder->path() + QLatin1Char('/'));
        QCOMPARE(service->updatesHistory(), QStringLiteral("<p>История изменений: old</p>"));
        QVERIFY(server.set("history", "<html>502 Bad Gateway</html>"));
        QVERIFY(server.set("pdmHistory", "<h1>История изменений</h1><img src=\"http://example.invalid/t.png\">"
                                         "<script>x()</script><a href=\"http://example.invalid\">сайт</a>"));
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest();
        // every finished request notifies, the refused history too: a page waiting
        // for the answers is not left busy
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 5000);
        // The extra wait shows that no late fourth signal follows the three.
        QTest::qWait(200);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(service->updatesHistory(), QStringLiteral("<p>История изменений: old</p>"));
        QCOMPARE(service->pdmUpdatesHistory(), QStringLiteral("<h1>История изменений</h1>сайт"));
    }

    // Each row turns one answer into an oversized or too-slow stream through the server's @
    // keywords and names the message expected once.
    void listPastItsLimits_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("endless catalogue") << QByteArray("list") << QByteArray("@endless")
                                           << UpdateService::listTooLargeText();
        QTest::newRow("catalogue announces 600 MB") << QByteArray("list") << QByteArray("@biglength")
                                                    << UpdateService::listTooLargeText();
        QTest::newRow("catalogue, a byte every 100 ms") << QByteArray("list") << QByteArray("@trickle")
                                                        << UpdateService::listTooSlowText();
        QTest::newRow("endless history") << QByteArray("history") << QByteArray("@endless")
                                         << UpdateService::listTooLargeText();
        QTest::newRow("both histories a byte every 100 ms") << QByteArray("pdmHistory") << QByteArray("@trickle")
                                                            << UpdateService::listTooSlowText();
    }

    // A catalogue or history past its size or time limit is dropped: the user is told
    // once, the rows and the stored histories stay as they were.
    void listPastItsLimits()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        host.status = 3;
        store->setValue(QStringLiteral("updatesHistory"), QStringLiteral("<p>История изменений: old</p>"));
        service = std::make_unique<UpdateService>(&host, store.get(), folder->path() + QLatin1Char('/'));
        // Text answers are limited to 64 KiB and 2000 ms here, so a byte every 100 ms cannot
        // finish in time; firmware downloads keep the program's limits.
        service->setAnswerLimits({64 * 1024, 2000}, NetGuard::FirmwareLimits);
        // the answers that are not hostile are refused, so nothing changes through them
        QVERIFY(server.set("history", "<html>502 Bad Gateway</html>"));
        QVERIFY(server.set("pdmHistory", "<html>502 Bad Gateway</html>"));
        QVERIFY(server.set(key, answer));
        // This row slows both histories, and the user must still be told only once.
        if (QTest::currentDataTag() == QByteArray("both histories a byte every 100 ms"))
            QVERIFY(server.set("history", answer));
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        // Resident memory is sampled before the request; an endless answer must add less than 64
        // MiB.
        const qint64 memoryBefore = TestSupport::residentBytes();
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10000);
        QTest::qWait(200);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), message);
        QVERIFY(TestSupport::residentBytes() - memoryBefore < 64 * 1024 * 1024);
        QCOMPARE(service->updatesHistory(), QStringLiteral("<p>История изменений: old</p>"));
        QCOMPARE(store->value(QStringLiteral("updatesHistory")).toString(), QStringLiteral("<p>История изменений: old</p>"));
        QVERIFY(service->availableFirmwares().isEmpty());
        QVERIFY(server.set("history", "<h3>История изменений</h3>"));
        QVERIFY(server.set("pdmHistory", "<h3>История изменений</h3>"));
    }

    // Every client is paired with every endless answer the server offers and with endless header
    // lines; the cap column is that client's byte limit from the program's limits, and malformed
    // marks the headers row.
    void endlessAnswersStayNearTheirCap_data()
    {
        QTest::addColumn<QByteArray>("client"); // the server's key, or "firmware"
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("malformed");
        const QList<QPair<const char *, qint64>> clients = {
            {"ping", NetGuard::ProbeLimits.maxBytes},          {"list", NetGuard::TextLimits.maxBytes},
            {"history", NetGuard::TextLimits.maxBytes},        {"pdmHistory", NetGuard::TextLimits.maxBytes},
            {"clientVersion", NetGuard::TextLimits.maxBytes}, {"firmware", NetGuard::FirmwareLimits.maxBytes}};
        for (const auto &c : clients) {
            for (const QByteArray &answer : HttpTestServer::endlessAnswers())
                QTest::addRow("%s, %s", c.first, answer.constData() + 1)
                    << QByteArray(c.first) << answer << c.second << false;
            QTest::addRow("%s, endlessheaders", c.first)
                << QByteArray(c.first) << QByteArray("@endlessheaders") << c.second << true;
        }
    }

    // A body without end, whatever its framing (the end of the connection, HTTP/1.0,
    // chunks, one chunk of 2^63-1 bytes), is cut at its answer's cap with the limits
    // the program has: at no moment does the process hold much more than the cap,
    // however late this thread looks at what arrives. Header lines without end are
    // the server's malformed answer, in as little memory.
    void endlessAnswersStayNearTheirCap()
    {
        // The spy sits on the service's own QNetworkAccessManager, so the wait counts finished
        // replies rather than the service's reactions to them.
        QFETCH(QByteArray, client);
        QFETCH(QByteArray, answer);
        QFETCH(qint64, cap);
        QFETCH(bool, malformed);
        host.status = 3;
        QSignalSpy finished(service->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished);
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        QSignalSpy offered(service.get(), &UpdateService::newClientVersionFound);
        // A probe repeats, and a refresh issues three requests, so those cases wait for at least
        // three finished replies.
        int answers = 1;
        const TestSupport::PeakMemory memory;
        if (client == "firmware") {
            const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.50"), "x");
            QVERIFY(server.putFile("stable/" + name.toUtf8(), answer));
            service->webServerDownloadFile(name, QStringLiteral("S"));
        } else {
            QVERIFY(server.set(client, answer));
            if (client == "ping") {
                service->startPing();
                answers = 3; // the probe is sent again and again
            } else if (client == "clientVersion") {
                service->checkClientVersion();
            } else {
                service->webServerFileListRequest();
                answers = 3;
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= answers, 60000);
        // What is kept within the cap, its copy while it grows, and the read-ahead.
        const qint64 grown = memory.grownBytes();
        // Peak growth must stay under twice the cap plus 16 MiB: what is kept within the cap, its
        // copy while it grows, and the read-ahead.
        QVERIFY2(grown < 2 * cap + 16 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 MB more at the peak").arg(double(grown) / (1 << 20), 0, 'f', 1)));
        // An endless answer never brings the probe online, and for the other clients the probe is
        // not started.
        QVERIFY(!service->isServerOnline());
        QCOMPARE(offered.count(), 0);
        // Firmware and list clients report the bad-answer text for endless headers and the
        // too-large text otherwise; the probe and the client version check report nothing.
        if (client == "firmware")
            QCOMPARE(messages.value(0).value(0).toString(),
                     malformed ? UpdateService::firmwareBadAnswerText() : UpdateService::firmwareTooLargeText());
        else if (client == "list" || client == "history" || client == "pdmHistory")
            QCOMPARE(messages.value(0).value(0).toString(),
                     malformed ? UpdateService::listBadAnswerText() : UpdateService::listTooLargeText());
        else
            QCOMPARE(messages.count(), 0);
    }

    // Row names drop the leading @ of each server keyword.
    void malformedAnswersAreTheServers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        for (const char *answer : {"@chunk2p63", "@negativelength", "@doublelength", "@gzipbomb", "@zstdbomb"})
            QTest::newRow(answer + 1) << QByteArray(answer);
    }

    // A firmware file or a list the server sends malformed (a chunk past any length, a
    // length that is no length, a packed body that unpacks without end) is named as the
    // server's: not as the user's network, nor as a damaged file.
    void malformedAnswersAreTheServers()
    {
        QFETCH(QByteArray, answer);
        host.status = 3;
        const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.50"), "x");
        QVERIFY(server.putFile("stable/" + name.toUtf8(), answer));
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        // A one-minute watchdog leaves room for the decompression-bomb rows, so the outcome is the
        // bad-answer text and not a stall.
        service->setDownloadWatchdogInterval(60000);
        const TestSupport::PeakMemory memory;
        service->webServerDownloadFile(name, QStringLiteral("S"));
        QVERIFY(messages.wait(60000));
        QCOMPARE(messages.first().at(0).toString(), UpdateService::firmwareBadAnswerText());
        QVERIFY(!QFile::exists(dataPath(name)));

        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        QVERIFY(server.set("list", answer));
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 60000);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().at(0).toString(), UpdateService::listBadAnswerText());
        QVERIFY(service->availableFirmwares().isEmpty());
        // Growth is measured across both requests against the firmware cap, the larger of the two
        // limits.
        const qint64 grown = memory.grownBytes();
        QVERIFY2(grown < 2 * NetGuard::FirmwareLimits.maxBytes + 16 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 MB more").arg(grown >> 20)));
    }

    void answersAtTheirLimitInEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("past"); // bytes past the limit
        // The test names the framing in its own terms; the second element is the server's file
        // mode, which setup maps to the list framing key.
        const QList<QPair<const char *, const char *>> framings = {
            {"length", "normal"}, {"chunked", "chunked"}, {"close", "nolength"}};
        for (const char *kind : {"firmware", "catalogue"}) {
            for (const auto &f : framings) {
                QTest::addRow("%s, %s, at the limit", kind, f.first) << QByteArray(kind) << QByteArray(f.second) << 0;
                QTest::addRow("%s, %s, one byte past it", kind, f.first) << QByteArray(kind) << QByteArray(f.second) << 1;
            }
        }
    }

    // A firmware file or a catalogue is taken whole up to its limit and not at all past
    // it, however its end is marked: a length, chunks, or the end of the connection
    // (whose last piece comes with no progress report). A firmware file past its limit
    // is never saved, even when its digest matches its name.
    void answersAtTheirLimitInEveryFraming()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, mode);
        QFETCH(int, past);
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        if (kind == "firmware") {
            const int cap = 256 * 1024;
            const QByteArray data = TestSupport::randomBlock(cap + past, 11);
            const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.50"), data);
            QVERIFY(server.putFile("stable/" + name.toUtf8(), data, mode));
            // The list names the file so the refresh that follows a save does not prune it before
            // the checks.
            QVERIFY(server.set("list", "firmwareFileList " + name.toUtf8()));
            service->setAnswerLimits(NetGuard::TextLimits, {cap, 120000});
            service->webServerDownloadFile(name, QStringLiteral("S"));
            QVERIFY(messages.wait(60000));
            QCOMPARE(messages.first().at(0).toString(),
                     past ? UpdateService::firmwareTooLargeText(cap) : UpdateService::savedNoLinkText());
            QCOMPARE(readFile(dataPath(name)), past ? QByteArray("<missing>") : data);
            // Waiting again confirms that nothing is written or removed after the message.
            QTest::qWait(300); // nothing comes later
            QCOMPARE(readFile(dataPath(name)), past ? QByteArray("<missing>") : data);
            return;
        }
        const int cap = 64 * 1024;
        host.status = 3;
        const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("B1.31"), "dash 1.31");
        QByteArray list = "firmwareFileList " + name.toUtf8() + ' ';
        // For example, with cap 65536 and past 1 the padding fills the list out to 65537 bytes,
        // one more than the limit.
        list += QByteArray(cap + past - list.size(), ' ');
        QVERIFY(server.set("list", list));
        QVERIFY(server.set("framing", mode == "normal" ? "length" : mode == "chunked" ? "chunked" : "close"));
        service->setAnswerLimits({cap, 30000}, NetGuard::FirmwareLimits);
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 30000);
        QVERIFY(server.set("framing", "length"));
        if (past) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.first().at(0).toString(), UpdateService::listTooLargeText());
            QVERIFY(service->availableFirmwares().isEmpty());
        } else {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(service->availableFirmwares().size(), 1);
            // Only column 0 is compared; the flags depend on host state this branch does not set.
            QCOMPARE(rowAt(*service, 0).at(0), FirmwareCache::makeRow(name, QStringLiteral("false"),
                                                                       QStringLiteral("false")).at(0));
        }
    }

    // With status 1 a refresh lists the folder without any request and emits synchronously, so the
    // counts are checked with no wait. An empty folder yields no rows and a history beginning with
    // the no-local-files heading. The five-field file is not listed, and the PDM file whose
    // version equals the dash version gets an empty third flag rather than true or false.
    void linkedAndOfflineListsTheFolderOnly()
    {
        host.status = 1;
        host.dash = QStringLiteral("S1.20");
        host.pdm = QStringLiteral("S1.05");
        QSignalSpy changed(service.get(), &UpdateService::availableFirmwaresChanged);
        service->webServerFileListRequest(); // empty folder
        QCOMPARE(changed.count(), 1);
        QVERIFY(service->availableFirmwares().isEmpty());
        QVERIFY(service->updatesHistory().startsWith(QStringLiteral("<h2>Нет локальных файлов</h2>")));

        const QString dash = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.20"), "d");
        const QString pdm = nameFor(QStringLiteral("pdmFirmware"), QStringLiteral("S1.05"), "p");
        const QString pdmSameAsDash = nameFor(QStringLiteral("pdmFirmware"), QStringLiteral("S1.20"), "q");
        for (const QString &n : {dash, pdm, pdmSameAsDash})
            writeFile(dataPath(n), "x");
        writeFile(dataPath(QStringLiteral("firmware_S1.20_1_d_x.bin")), "five fields");
        service->webServerFileListRequest();
        QCOMPARE(changed.count(), 2);
        const QString T = QStringLiteral("true");
        QCOMPARE(service->availableFirmwares().size(), 3);
        QCOMPARE(rowAt(*service, 0), FirmwareCache::makeRow(dash, T, T));
        QCOMPARE(rowAt(*service, 1), FirmwareCache::makeRow(pdm, T, T));
        QCOMPARE(rowAt(*service, 2), FirmwareCache::makeRow(pdmSameAsDash, T, QString()));
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
    }

    void firmwareDownload_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QByteArray>("serverFolder");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        // The data function derives the same block as the test (size 150000, seed 3); bad flips
        // the lowest bit of byte 100, so its digest no longer matches a name built from good.
        const QByteArray good = TestSupport::randomBlock(150000, 3);
        QByteArray bad = good;
        bad[100] = char(bad[100] ^ 1);
        // Each channel letter selects a server folder (S stable, B beta, P personal), while T is
        // fetched from the base path.
        QTest::newRow("stable, no link") << "S" << QByteArray("stable/") << 0 << good << QByteArray("normal") << true
                                         << UpdateService::savedNoLinkText();
        QTest::newRow("beta, linked") << "B" << QByteArray("beta/") << 1 << good << QByteArray("normal") << true
                                      << UpdateService::savedReadyText();
        QTest::newRow("personal") << "P" << QByteArray("personal/") << 3 << good << QByteArray("nolength") << true
                                  << UpdateService::savedReadyText();
        QTest::newRow("test channel from the base") << "T" << QByteArray() << 0 << good << QByteArray("normal")
                                                    << true << UpdateService::savedNoLinkText();
        // 1.8 s in pieces 300 ms apart: each progress report restarts the 800 ms watchdog
        QTest::newRow("slow but steady") << "S" << QByteArray("stable/") << 0 << good << QByteArray("slow") << true
                                         << UpdateService::savedNoLinkText();
        QTest::newRow("bad digest") << "S" << QByteArray("stable/") << 0 << bad << QByteArray("normal") << false
                                    << UpdateService::checksumMismatchText();
        // This row puts no file on the server, so the request fails with the download-failed text.
        QTest::newRow("not on the server") << "S" << QByteArray("stable/") << 1 << good << QByteArray("absent") << false
                                           << UpdateService::downloadFailedText();
        QTest::newRow("stalled") << "S" << QByteArray("stable/") << 0 << good << QByteArray("stall") << false
                                 << UpdateService::downloadFailedText();
        // The full row serves the file normally and caps the process's file size at 4096 bytes
        // during the download, so saving fails.
        QTest::newRow("disk full") << "S" << QByteArray("stable/") << 0 << good << QByteArray("full") << false
                                   << QStringLiteral("Ошибка сохранения файла: недостаточно места на диске");
        // Past the limits (shrunk to 1 MB and 3 s here): nothing kept, a message.
        QTest::newRow("endless body") << "S" << QByteArray("stable/") << 0 << QByteArray("@endless")
                                      << QByteArray("normal") << false << UpdateService::firmwareTooLargeText(1 << 20);
        QTest::newRow("announces 600 MB") << "S" << QByteArray("stable/") << 0 << QByteArray("@biglength")
                                          << QByteArray("normal") << false
                                          << UpdateService::firmwareTooLargeText(1 << 20);
        QTest::newRow("a byte every 100 ms") << "S" << QByteArray("stable/") << 0 << QByteArray("@trickle")
                                             << QByteArray("normal") << false << UpdateService::firmwareTooSlowText();
    }

    // The name is always built from the good block, so served data that differs fails the digest
    // check. The watchdog is shortened to 800 ms and firmware limits to 1 MiB and 3 s, so stall,
    // size and speed failures each finish well within the ten-second wait.
    void firmwareDownload()
    {
        QFETCH(QString, channel);
        QFETCH(QByteArray, serverFolder);
        QFETCH(int, status);
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, mode);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        const QByteArray good = TestSupport::randomBlock(150000, 3);
        // The absent row uses another version, so its name matches no file served in an earlier
        // row.
        const QString version = mode == "absent" ? QStringLiteral("1.51") : QStringLiteral("1.50");
        const QString name = nameFor(QStringLiteral("firmware"), channel + version, good);
        if (mode != "absent")
            QVERIFY(server.putFile(serverFolder + name.toUtf8(), served, mode == "full" ? QByteArray("normal") : mode));
        QVERIFY(server.set("list", "firmwareFileList " + name.toUtf8())); // the refresh that follows keeps it
        host.status = status;
        service->setDownloadWatchdogInterval(800);
        service->setAnswerLimits(NetGuard::TextLimits, {1 << 20, 3000});
        const qint64 memoryBefore = TestSupport::residentBytes();
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        QSignalSpy progress(service.get(), &UpdateService::progressMoving);
        {
            std::optional<TestSupport::FileSizeCap> diskFull;
            if (mode == "full")
                QVERIFY(diskFull.emplace(4096).active());
            service->webServerDownloadFile(name, channel);
            // The target path is set as soon as the download starts and cleared once it ends.
            QCOMPARE(service->downloadingFileName(), dataPath(name));
            QVERIFY(messages.wait(10000));
        }
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), message);
        QVERIFY2(TestSupport::residentBytes() - memoryBefore < 64 * 1024 * 1024, "memory stays near the limit");
        QCOMPARE(service->downloadingFileName(), QString());
        // The last progress report is 100 in every row, failures included, and no report ever
        // exceeds 100.
        QCOMPARE(progress.last().at(0).toUInt(), 100u);
        for (const auto &p : progress)
            QVERIFY(p.at(0).toUInt() <= 100);
        QCOMPARE(readFile(dataPath(name)), stored ? good : QByteArray("<missing>"));
        QTest::qWait(300);
        QCOMPARE(readFile(dataPath(name)), stored ? good : QByteArray("<missing>"));
        // The request path shows which server folder the channel letter selected.
        QVERIFY(server.requestLines().contains("GET /" + serverFolder + name.toUtf8() + " HTTP/1.1"));
    }

    // A cached file whose content matches its name is kept when a later download of the same name
    // fails its digest check.
    void mismatchKeepsAVerifiedCopy()
    {
        const QByteArray good("verified firmware image");
        const QString name = nameFor(QStringLiteral("pdmFirmware"), QStringLiteral("S1.50"), good);
        writeFile(dataPath(name), good);
        QVERIFY(server.putFile("stable/" + name.toUtf8(), "corrupted firmware image"));
        QVERIFY(server.set("list", "firmwareFileList " + name.toUtf8()));
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        service->webServerDownloadFile(name, QStringLiteral("S"));
        QVERIFY(messages.wait(5000));
        QCOMPARE(messages.first().at(0).toString(), UpdateService::checksumMismatchText());
        QTest::qWait(300);
        QCOMPARE(readFile(dataPath(name)), good);
    }

    // A second download replaces one still pending: only the second file is saved, with one
    // message, and the stalled file is never written. A local listing then ends a pending download
    // synchronously, with one progress report of 100 and no message, and the listing shows only
    // the saved file.
    void pendingDownloadGivesWay()
    {
        const QByteArray a = TestSupport::randomBlock(100000, 21), b = TestSupport::randomBlock(1000, 22);
        const QString stalled = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.61"), a);
        const QString quick = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.62"), b);
        QVERIFY(server.putFile("stable/" + stalled.toUtf8(), a, "stall"));
        QVERIFY(server.putFile("stable/" + quick.toUtf8(), b));
        QVERIFY(server.set("list", "firmwareFileList " + quick.toUtf8()));
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        QSignalSpy progress(service.get(), &UpdateService::progressMoving);

        // a newer request replaces the pending one
        service->webServerDownloadFile(stalled, QStringLiteral("S"));
        service->webServerDownloadFile(quick, QStringLiteral("S"));
        QVERIFY(messages.wait(5000));
        QTest::qWait(300);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), UpdateService::savedNoLinkText());
        QCOMPARE(readFile(dataPath(quick)), b);
        QVERIFY(!QFile::exists(dataPath(stalled)));

        // a local listing (the device reported another version) ends a pending download
        service->webServerDownloadFile(stalled, QStringLiteral("S"));
        QTest::qWait(200);
        progress.clear();
        service->getLocalFirmwaresList();
        QCOMPARE(service->downloadingFileName(), QString());
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.first().at(0).toUInt(), 100u);
        QTest::qWait(300);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(service->availableFirmwares().size(), 1);
    }

    // Each name breaks the pattern in one way: a parent-folder path, a separator inside a field, a
    // backslash, a lower-case digest, or an absolute path.
    void foreignNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        const QString md5 = FirmwareCache::md5Hex("x");
        QTest::newRow("parent folder") << QStringLiteral("../outside.bin");
        QTest::newRow("separator in a field") << QStringLiteral("firmware_S1.20_1_d_%1_a/../../outside.bin").arg(md5);
        QTest::newRow("backslash") << QStringLiteral("firmware_S1.20_1_d_%1_..\\outside.bin").arg(md5);
        QTest::newRow("lower-case digest") << QStringLiteral("firmware_S1.20_1_d_%1_a.bin").arg(md5.toLower());
        QTest::newRow("absolute") << QStringLiteral("/etc/firmware_S1.20_1_d_%1_a.bin").arg(md5);
    }

    // A file is placed one level above the temporary folder; a refused name must neither reach the
    // server nor touch that file. The download and both deletes together produce a single bad-name
    // message, and no download is left pending.
    void foreignNamesAreRefused()
    {
        QFETCH(QString, name);
        const QString outside = QDir(folder->path()).absoluteFilePath(QStringLiteral("../outside.bin"));
        writeFile(outside, "keep");
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        service->webServerDownloadFile(name, QStringLiteral("S"));
        service->deleteLocalFile(name);
        service->deleteLocalFile(QStringLiteral("../outside.bin"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), UpdateService::badNameText());
        QCOMPARE(service->downloadingFileName(), QString());
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
        QCOMPARE(readFile(outside), QByteArray("keep"));
        QFile::remove(outside);
    }

    // Deleting a listed file removes it and starts a refresh, seen as the three requests of a
    // server refresh under status 3.
    void deleteLocalFileRemovesAndRefreshes()
    {
        host.status = 3;
        const QString name = nameFor(QStringLiteral("firmware"), QStringLiteral("S1.20"), "a");
        writeFile(dataPath(name), "a");
        service->deleteLocalFile(name);
        QVERIFY(!QFile::exists(dataPath(name)));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 3, 5000);
    }

    // The program reports itself as 1.86. A newer reply is offered to the user without a catalogue
    // request; an equal or older one asks for the catalogue; 0.00 and replies that are not in the
    // d.dd form do neither.
    void clientVersionReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("asksCatalogue");
        QTest::newRow("newer") << QByteArray("1.87") << QStringLiteral("1.87") << false;
        QTest::newRow("much newer") << QByteArray("2.00") << QStringLiteral("2.00") << false;
        QTest::newRow("same") << QByteArray("1.86") << QString() << true;
        QTest::newRow("older") << QByteArray("1.50") << QString() << true;
        QTest::newRow("none") << QByteArray("0.00") << QString() << false;
        QTest::newRow("three characters") << QByteArray("1.9") << QString() << false;
        QTest::newRow("five characters") << QByteArray("1.870") << QString() << false;
        QTest::newRow("not a version") << QByteArray("9<b>") << QString() << false;
        QTest::newRow("comma") << QByteArray("1,99") << QString() << false;
    }

    void clientVersionReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, offered);
        QFETCH(bool, asksCatalogue);
        QVERIFY(server.set("clientVersion", reply));
        QSignalSpy found(service.get(), &UpdateService::newClientVersionFound);
        service->checkClientVersion();
        // Each row waits first for the version request itself, so the absence checks below follow
        // an answered request.
        QTRY_VERIFY_WITH_TIMEOUT(!linesStartingWith("GET /downloads/getUpdate.php?win ").isEmpty(), 5000);
        if (!offered.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(found.count() > 0, 10000); // the reply is read
        if (asksCatalogue)
            QTRY_VERIFY_WITH_TIMEOUT(!linesStartingWith("GET /app.php?listFirmwares=ALL").isEmpty(), 10000);
        QTest::qWait(400); // and nothing more comes of it
        QCOMPARE(found.count(), offered.isEmpty() ? 0 : 1);
        if (!offered.isEmpty())
            QCOMPARE(found.first().at(0).toString(), offered);
        QCOMPARE(linesStartingWith("GET /app.php?listFirmwares=ALL").size(), asksCatalogue ? 1 : 0);
        // The total shows that no other request follows: the version request alone, or that plus
        // one catalogue request.
        QCOMPARE(server.requests().size(), asksCatalogue ? 2 : 1);
    }

    // The check accepts forward slashes or backslashes in any letter case, and requires the
    // WindowsApps folder under Program Files.
    void packagedProgramsSkipTheCheck()
    {
        QVERIFY(InstallerLauncher::isPackagedAppFolder(QStringLiteral("C:/Program Files/WindowsApps/Vesko_1.86/")));
        QVERIFY(InstallerLauncher::isPackagedAppFolder(QStringLiteral("c:\\PROGRAM FILES\\windowsapps\\v")));
        QVERIFY(!InstallerLauncher::isPackagedAppFolder(QStringLiteral("C:/Program Files/Vesko")));
        QVERIFY(!InstallerLauncher::isPackagedAppFolder(QStringLiteral("/usr/bin")));
    }

    // The stored maxima stand in for a catalogue already seen: 1.25 is above the dash's 1.20, so
    // one notice appears and the current dash version is stored under the notice key, which keeps
    // the second call silent. The PDM at S0.00 draws no notice; once it reports S1.02, below 1.10,
    // a second notice follows. The notice shows the newer version with a B before the number.
    void newerFirmwareNoticeOnce()
    {
        host.dash = QStringLiteral("S1.20");
        host.pdm = QStringLiteral("S0.00");
        store->setValue(QStringLiteral("max_Vesko_firmwareVer_available"), 1.25f);
        store->setValue(QStringLiteral("max_OSTREL_firmwareVer_available"), 1.10f);
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        service->checkFirmwareVersion();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Доступны обновления прошивки для:\nVesko новая версия - B1.25, текущая - S1.20\n"
                                "\n рекомендуется выполнить обновление устройст"));
        QCOMPARE(store->value(QStringLiteral("veskoFirmaweUpdate")).toString(), QStringLiteral("S1.20"));
        service->checkFirmwareVersion();
        QCOMPARE(messages.count(), 1);

        host.pdm = QStringLiteral("S1.02"); // a PDM now reports an older version
        service->checkFirmwareVersion();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().at(0).toString(),
                 QStringLiteral("Доступны обновления прошивки для:\nOSTREL новая версия - B1.10, текущая - S1.02\n"
                                "\n рекомендуется выполнить обновление устройст"));
    }

    // An equal client version makes the check fetch the catalogue; the list offers S1.33, above
    // the dash's S1.20, so a firmware notice follows, again naming the newer version with a B
    // before the number.
    void upToDateClientArmsTheNotice()
    {
        host.dash = QStringLiteral("S1.20");
        QVERIFY(server.set("clientVersion", "1.86"));
        QVERIFY(server.set("list", ("firmwareFileList "
                                    + nameFor(QStringLiteral("firmware"), QStringLiteral("S1.33"), "n"))
                                       .toUtf8()));
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        service->checkClientVersion();
        QVERIFY(messages.wait(5000));
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Доступны обновления прошивки для:\nVesko новая версия - B1.33, текущая - S1.20\n"
                                "\n рекомендуется выполнить обновление устройст"));
    }

    // With the launcher that init() leaves in place the service closes open dialogs and explains
    // that self-update is unavailable, synchronously, without a request and without writing the
    // installer.
    void clientUpdateNeverRunsHere()
    {
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        QSignalSpy kill(service.get(), &UpdateService::killAllInfoMessageDialogs);
        QVERIFY(server.putFile("downloads/win/Vesko_v1.87.exe", "MZ installer"));
        service->downloadClientUpdate(server.baseUrl() + QStringLiteral("downloads/win/Vesko_v1.87.exe"));
        QCOMPARE(kill.count(), 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), UpdateService::selfUpdateUnavailableText());
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!QFile::exists(UpdateService::installerPath()));
    }

    void clientUpdateThroughALauncher_data()
    {
        QTest::addColumn<bool>("launchWorks");
        QTest::newRow("launch works") << true;
        QTest::newRow("launch fails") << false;
    }

    // The second call arrives while the first download is still running and is refused at once
    // with the failed text, leaving the first to finish. After the download the dialogs are
    // closed, the installer is written and launched, and the application exits only if the launch
    // succeeded; a failed launch adds a second message. An empty URL is refused with the same
    // failed text.
    void clientUpdateThroughALauncher()
    {
        QFETCH(bool, launchWorks);
        QStringList launched;
        int exits = 0;
        auto launcher = std::make_unique<FakeLauncher>(&launched, &exits);
        launcher->launchWorks = launchWorks;
        service->setInstallerLauncher(std::move(launcher));
        QVERIFY(server.putFile("downloads/win/Vesko_v1.87.exe", "MZ installer"));
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        QSignalSpy kill(service.get(), &UpdateService::killAllInfoMessageDialogs);
        QSignalSpy progress(service.get(), &UpdateService::progressMoving);
        const QString url = server.baseUrl() + QStringLiteral("downloads/win/Vesko_v1.87.exe");
        service->downloadClientUpdate(url);
        service->downloadClientUpdate(url); // busy: refused, the first goes on
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), UpdateService::clientUpdateFailedText());
        QTRY_COMPARE_WITH_TIMEOUT(kill.count(), 1, 5000);
        QCOMPARE(readFile(UpdateService::installerPath()), QByteArray("MZ installer"));
        QCOMPARE(launched, QStringList{UpdateService::installerPath()});
        QCOMPARE(exits, launchWorks ? 1 : 0);
        QCOMPARE(messages.count(), launchWorks ? 1 : 2);
        QVERIFY(!progress.isEmpty());
        // The installer path lies outside the temporary folder, so the test removes the file
        // itself.
        QFile::remove(UpdateService::installerPath());

        service->downloadClientUpdate(QString());
        QCOMPARE(messages.last().at(0).toString(), UpdateService::clientUpdateFailedText());
    }

    // Each downloader error maps to the installer download prefix plus a reason; timeouts and
    // network errors share one text, and a code outside the named ones is shown as its number
    // after #.
    void clientDownloadFailureTexts()
    {
        QSignalSpy messages(service.get(), &UpdateService::showInfoMessage);
        service->downloading_failed(Downloader::DL_FileError);
        service->downloading_failed(Downloader::DL_Timeout);
        service->downloading_failed(Downloader::DL_NetworkError);
        service->downloading_failed(Downloader::DL_Errors(99));
        service->downloading_failed(Downloader::DL_NoRoom);
        service->downloading_failed(Downloader::DL_BadAnswer);
        QCOMPARE(messages.count(), 6);
        QCOMPARE(messages.at(5).at(0).toString(), QStringLiteral("Ошибка загрузки обновления\n\nСервер прислал неверный ответ"));
        QCOMPARE(messages.at(4).at(0).toString(), QStringLiteral("Ошибка загрузки обновления\n\nнедостаточно места на диске"));
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Ошибка загрузки обновления\n\nкажется нет прав на запись"));
        QCOMPARE(messages.at(1).at(0).toString(),
                 QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"));
        QCOMPARE(messages.at(2).at(0).toString(), messages.at(1).at(0).toString());
        QCOMPARE(messages.at(3).at(0).toString(), QStringLiteral("Ошибка загрузки обновления #99"));
    }
};

// A core application without a GUI is enough, since the service needs only the event loop and the
// network.
QTEST_GUILESS_MAIN(TestUpdateService)
#include "tst_updateservice.moc"
