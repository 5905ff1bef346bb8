// The kernel's flashing entry points reach the flasher and its socket: the dash boot
// loader's lines fed as the receive path will feed them, and what the device's end of
// the kernel's own connection receives.
#include "DeviceLink.h"
#include "Endpoints.h"
#include "FirmwareCache.h"
#include "Flasher.h"
#include "RunGuard.h"
#include "TestInstance.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using E = VeskoEnums;

class TstFlasherKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dashDialogueThroughTheKernel();
};

void TstFlasherKernel::initTestCase()
{
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(startAsTestPrimary());
}

void TstFlasherKernel::dashDialogueThroughTheKernel()
{
    QTcpServer device;
    // Port 0 lets the system pick a free port. The environment variable points the kernel's device
    // endpoint at it, and Endpoints::reload makes the new value take effect.
    QVERIFY(device.listen(QHostAddress::LocalHost, 0));
    const QByteArray oldPort = qgetenv("VESKO_DEVICE_PORT");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(device.serverPort()));
    Endpoints::reload();
    // The guard puts the old port back and reloads even when a QVERIFY or QCOMPARE below returns
    // early, so later tests see the original endpoint.
    auto restore = qScopeGuard([&] {
        qputenv("VESKO_DEVICE_PORT", oldPort);
        Endpoints::reload();
    });

    // The kernel opens its device link from its constructor, which is why the listener must
    // already be up.
    Vesko k;
    QVERIFY(device.waitForNewConnection(5000));
    QTcpSocket *conn = device.nextPendingConnection();
    QTRY_COMPARE(k.deviceLink().socket->state(), QAbstractSocket::ConnectedState);
    // Only the boot-loader dialogue on this wire: the link's first KeepOnline and its
    // poll stay off it.
    k.sendQueueRef().clear();
    // One hour (3600 × 1000 ms) is far longer than this test runs. Restarting makes the new
    // interval take effect, so no KeepOnline lands between the expected boot-loader lines.
    k.deviceLink().supervisor->setKeepOnlineInterval(3600 * 1000);
    k.deviceLink().supervisor->restartKeepOnline();
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    QSignalSpy progress(&k, &Vesko::progressMoving);
    QSignalSpy popUps(&k, &Vesko::popUpSignal);
    // Pumps events so the kernel's writes get flushed in this same thread, and gathers bytes until
    // at least atLeast have arrived or 5 s pass. It returns whatever came, so a short or over-long
    // answer fails the comparison.
    auto received = [&](int atLeast) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < atLeast && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            conn->waitForReadyRead(20);
            got += conn->readAll();
        }
        return got;
    };

    // A name outside the firmware folder's grammar is refused.
    k.flashFirmware(QStringLiteral("../elsewhere.bin"));
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.takeFirst().at(0).toString(), Flasher::FileMissingText);

    // 164 + 50000 = 50164 bytes. That total reappears as the size in the FLASH line the kernel
    // sends below.
    const QByteArray image = QByteArray(164 + 50000, 'x');
    // The file name carries the image's MD5, so the name has to be built from these exact bytes.
    const QString name = QStringLiteral("firmware_S1.16_49_2026-01-01_%1_k.bin").arg(FirmwareCache::md5Hex(image));
    {
        QFile f(k.getDataFolder() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image);
    }

    // A boot-loader greeting made of the prefix and 128 '0' characters switches the device id to
    // the boot-loader kind and makes the kernel answer with the CONNECT line.
    k.handleBootText("bootloader:" + QByteArray(128, '0'));
    QCOMPARE(k.property("deviceId").toInt(), int(E::Device_Vesko7Boot));
    QCOMPARE(received(10), QByteArray("CONNECT\x07\r\n"));

    // Before BOOT: arrives, the image is loaded and kept, and nothing goes on the wire yet.
    QVERIFY(!k.flashFirmware(name)); // offline: loaded, nothing sent
    QVERIFY(k.flasherRef().imageLoaded());
    QVERIFY(info.isEmpty());

    // The version reported here becomes the current firmware version. It also raises one pop-up,
    // and it starts the flash request for the image loaded earlier.
    k.handleBootText("BOOT:S1.15");
    QCOMPARE(k.property("veskoStatus").toInt(), int(E::veskoBootOnline));
    QCOMPARE(k.property("currFirmwareVersion").toString(), QStringLiteral("S1.15"));
    QCOMPARE(popUps.count(), 1);
    QCOMPARE(received(14), QByteArray("50164FLASH\x0a\r\n"));

    k.handleBootText("FLASHREADY:");
    QCOMPARE(k.property("veskoStatus").toInt(), int(E::veskoReflash));
    // The first packet goes out as soon as FLASHREADY: arrives, and progress reports 1.
    const QByteArray packet0 = Flasher::buildPacket(image, Flasher::DashGeometry, 0);
    QCOMPARE(received(packet0.size()), packet0);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toUInt(), 1u);

    QByteArray packet1;
    k.wifi_preparePacketToSend(1, &packet1);
    QCOMPARE(packet1, Flasher::buildPacket(image, Flasher::DashGeometry, 1));
    // Per this assertion, the second packet holds what is left after the first 40960 of the 50000
    // bytes, plus 16: 9040 + 16 = 9056.
    QCOMPARE(packet1.size(), 16 + 50000 - 40960);

    // The boot loader's timeout ends the session: a message, status offline, progress set to 100,
    // and the loaded image dropped.
    k.handleBootText("ERROR:TIMEOUT");
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.takeFirst().at(0).toString(), Flasher::DashTimeoutText);
    QCOMPARE(k.property("veskoStatus").toInt(), int(E::veskoOffline));
    QCOMPARE(progress.last().at(0).toUInt(), 100u);
    QVERIFY(!k.flasherRef().imageLoaded());
}

QTEST_MAIN(TstFlasherKernel)
#include "tst_flasher_kernel.moc"
