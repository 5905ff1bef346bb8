// The real kernel against the device emulator over loopback TCP: connecting and
// synchronising, reading settings blocks, refused blocks, resend requests and
// reconnecting. What is asserted is what the user sees (kernel signals,
// properties, stored bytes) and what the device received (the emulator's frame log).
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "Endpoints.h"
#include "LinkEmulator.h"
#include "PdmOtherSettings.h"
#include "PdmSettings.h"
#include "PdmStorage.h"
#include "TestInstance.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace LinkTest;
using E = VeskoEnums;

class TstLinkE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void connectAndSync_data();
    void connectAndSync();
    void getSettings_data();
    void getSettings();
    void refusedBlocks_data();
    void refusedBlocks();
    void resendRequests_data();
    void resendRequests();
    void reconnectAfterDrop();
    void refusedConnectionsAnnouncedOnce();
    void tricklingDeviceIsSilent_data();
    void tricklingDeviceIsSilent();
    void pdmPasswordEntered();
    void pdmPasswordSet();
};

void TstLinkE2e::initTestCase()
{
    // Only the running instance owns a device link.
    QVERIFY(startAsTestPrimary());
}

void TstLinkE2e::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstLinkE2e::connectAndSync_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<bool>("same");
    QTest::newRow("dash, same block") << false << true;
    QTest::newRow("dash, other block") << false << false;
    QTest::newRow("PDM, same block") << true << true;
    QTest::newRow("PDM, other block") << true << false;
}

void TstLinkE2e::connectAndSync()
{
    QFETCH(bool, pdm);
    QFETCH(bool, same);
    Emulator emu;
    const QByteArray block = pdm ? pdmBlock(11) : dashBlock(11);
    QVERIFY(emu.start({"--mode", pdm ? "pdm" : "dash", "--serial", "777", "--block", emu.writeBlock(block)}));
    auto k = kernelFor(emu);
    if (same)
        kernelBlock(*k, pdm) = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy dialog(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy synced(k.get(), &Vesko::syncCompletedSignal);

    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);
    QCOMPARE(k->getDeviceId(), int(pdm ? E::Device_Ostrel : E::Device_Vesko7));
    QVERIFY(texts(popUps).contains(pdm ? QStringLiteral("есть связь с PDM") : QStringLiteral("есть связь")));
    if (same) {
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 5000);
        QVERIFY(synced.count() >= 1);
        QCOMPARE(dialog.count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(dialog.count(), 1, 5000);
        QCOMPARE(dialog.at(0).at(0).toBool(), false);
        QVERIFY(!texts(popUps).contains(Synced));
    }

    // On the wire: KeepOnline, the serial request, then the sync check carrying the
    // CRC of the local block.
    const int serialCmd = pdm ? E::DeviceSerialNum : E::SerialHashRequest;
    const int syncCmd = pdm ? E::CheckPdmSettingsSync : E::CheckSettingsSync;
    const QList<Frame> frames = emu.frames();
    QCOMPARE(firstCommands(frames).mid(0, 3), (QList<int>{E::KeepOnline, serialCmd, syncCmd}));
    const QByteArray local = kernelBlock(*k, pdm);
    for (const Frame &f : frames)
        if (f.action == E::CommandMessage && f.type == syncCmd)
            QCOMPARE(f.crc, Tools::calcCrc32(local.constData(), uint32_t(local.size())));
    // The serial number is kept.
    QCOMPARE(pdm ? k->pdmSerialNum() : k->veskoSerialNum(), 777u);
}

void TstLinkE2e::getSettings_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("devicePassword");
    QTest::addColumn<bool>("digestKnown");
    QTest::newRow("dash, whole block") << "dash" << DashBlock::Size << QByteArray() << false;
    QTest::newRow("dash, old short block") << "dash" << DashBlock::OldSize << QByteArray() << false;
    QTest::newRow("PDM, no password") << "pdm" << PdmBlock::Size << QByteArray() << false;
    QTest::newRow("PDM, password known") << "pdm" << PdmBlock::Size << QByteArray("abc") << true;
    QTest::newRow("PDM, password unknown") << "pdm" << PdmBlock::Size << QByteArray("abc") << false;
}

void TstLinkE2e::getSettings()
{
    QFETCH(QString, mode);
    QFETCH(int, size);
    QFETCH(QByteArray, devicePassword);
    QFETCH(bool, digestKnown);
    const bool pdm = mode == QLatin1String("pdm");
    const QByteArray block = pdm ? pdmBlock(21, devicePassword) : dashBlock(21);
    Emulator emu;
    QStringList args{"--mode", mode, "--block", emu.writeBlock(block)};
    if (!pdm)
        args << "--block-size" << QString::number(size);
    QVERIFY(emu.start(args));
    auto k = kernelFor(emu);
    // The local block differs from the device's; with a known password it carries the digest.
    QByteArray local = pdm ? pdmBlock(22, digestKnown ? devicePassword : QByteArray()) : dashBlock(22);
    kernelBlock(*k, pdm) = local;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy dialog(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy passwordDialog(k.get(), &Vesko::showPdmSettingsPasswordDialog);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.count(), 1, 6000);

    QStringList order;
    connect(k.get(), &Vesko::configChangedSignal, this, [&] { order << "config"; });
    connect(k.get(), &Vesko::newConfigDownloadedFromVesko, this, [&] { order << "downloaded"; });
    connect(k.get(), &Vesko::syncCompletedSignal, this, [&] { order << "synced"; });
    k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);

    if (pdm && !devicePassword.isEmpty() && !digestKnown) {
        // The PDM refuses: the page asks for the password; the local block stays.
        QTRY_COMPARE_WITH_TIMEOUT(passwordDialog.count(), 1, 5000);
        QCOMPARE(passwordDialog.at(0).at(0).toBool(), false);
        QCOMPARE(k->pdmBlock(), local);
        return;
    }
    const QString loaded = pdm ? QStringLiteral("все настройки загружены из PDM")
                               : QStringLiteral("все настройки загружены из vesko");
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(loaded), 5000);
    // Loading the block may announce its own configuration changes first; the
    // reception ends with these three, in this order.
    QVERIFY(order.size() >= 3);
    QCOMPARE(order.mid(order.size() - 3), (QStringList{"config", "downloaded", "synced"}));
    QCOMPARE(order.count("downloaded"), 1);
    QCOMPARE(order.count("synced"), 1);
    QCOMPARE(kernelBlock(*k, pdm).size(), pdm ? PdmBlock::Size : DashBlock::Size);
    if (pdm) {
        QCOMPARE(kernelBlock(*k, pdm), block);
    } else {
        // An old block gets the extra section's defaults with the
        // old lamp and gear assignments moved there; every other section arrives as sent.
        QList<std::pair<int, int>> kept{{DashBlock::SkinsPosOffset, DashBlock::SkinsPosSize},
                                        {DashBlock::UserSensorsOffset, DashBlock::UserSensorsSize},
                                        {DashBlock::UserAnalogOffset, DashBlock::UserAnalogSize}};
        if (size == DashBlock::Size)
            kept << std::pair{DashBlock::SensorsOffset, DashBlock::SensorsSize}
                 << std::pair{DashBlock::ExtraOffset, DashBlock::ExtraSize};
        for (const auto &[from, length] : kept)
            QCOMPARE(kernelBlock(*k, pdm).mid(from, length), block.mid(from, length));
        if (size == DashBlock::Size) // a valid whole block needs no repair at all
            QCOMPARE(kernelBlock(*k, pdm), block);
    }
    QSettings store;
    QCOMPARE(store.value(pdm ? "pdmCommonSettings" : "allSettingsData").toByteArray(), kernelBlock(*k, pdm));
    // The GetSettings header carried the digest exactly when a password is known.
    if (pdm) {
        // (The emulator answers GetSettings only when the digest matches its block.)
        QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), 1);
    }
    if (size == DashBlock::OldSize) {
        // The short block has no extra section: a section goes back to the dash.
        QTRY_VERIFY_WITH_TIMEOUT(emu.count(E::FlashData, E::DashExtraSettingsData)
                                     + emu.count(E::FlashData, E::AllData) > 0, 3000);
    } else {
        QTest::qWait(900);
        for (const Frame &f : emu.frames())
            QVERIFY2(f.action != E::FlashData, "a received block is never sent back");
    }
}

void TstLinkE2e::refusedBlocks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("push");
    QTest::newRow("dash block of 1,000 bytes") << "dash" << QByteArray("send data 0 1000");
    QTest::newRow("dash block of 28,875 bytes") << "dash" << QByteArray("send data 0 28875");
    QTest::newRow("PDM block with a bad CRC") << "pdm" << QByteArray("send data 13 40960");
    QTest::newRow("PDM block of 40,956 bytes") << "pdm" << QByteArray("send data 13 40956");
}

// A block the device should never send, as the answer to the user's download, changes
// nothing, says so, and above all sends nothing back (no defaults to the PDM).
void TstLinkE2e::refusedBlocks()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, push);
    const bool pdm = mode == QLatin1String("pdm");
    Emulator emu;
    const QByteArray block = pdm ? pdmBlock(31) : dashBlock(31);
    QVERIFY(emu.start({"--mode", mode, "--block", emu.writeBlock(block)}));
    auto k = kernelFor(emu);
    kernelBlock(*k, pdm) = block;
    QSettings().setValue(pdm ? "pdmCommonSettings" : "allSettingsData", block);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy downloaded(k.get(), &Vesko::newConfigDownloadedFromVesko);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);
    // The device's own answer is lost; the bad block comes in its place.
    emu.control(pdm ? "fault drop d13 1" : "fault drop d0 1");
    const int asked = emu.count(E::CommandMessage, E::GetSettings); // the dash's read-back
    k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::CommandMessage, E::GetSettings), asked + 1, 5000);

    emu.control(push);
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 5000);
    QVERIFY(info.at(0).at(0).toString().contains(QStringLiteral("сохранённые настройки не изменены")));
    QCOMPARE(downloaded.count(), 0);
    QCOMPARE(kernelBlock(*k, pdm), block);
    QCOMPARE(QSettings().value(pdm ? "pdmCommonSettings" : "allSettingsData").toByteArray(), block);
    QTest::qWait(1000);
    for (const Frame &f : emu.frames())
        QVERIFY2(f.action != E::FlashData, "nothing is sent in reply to a refused block");
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
}

void TstLinkE2e::resendRequests_data()
{
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("notice");
    const QString body = QStringLiteral("\nчто-то идет не так\nпроверьте соответсвие версий \nвозможно требуется обновление");
    QTest::newRow("#302") << 1 << QStringLiteral("Упс #302") + body;
    QTest::newRow("#303") << 2 << QStringLiteral("Упс #303") + body + QLatin1Char(' ');
    QTest::newRow("#304") << 3 << QStringLiteral("Упс #304") + body + QLatin1Char(' ');
}

// Three resend requests in a row: the message goes again after the first two, the
// third ends in the notice chosen by the device.
void TstLinkE2e::resendRequests()
{
    QFETCH(int, parameter);
    QFETCH(QString, notice);
    Emulator emu;
    const QByteArray block = dashBlock(41);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block)}));
    auto k = kernelFor(emu);
    k->dashBlock() = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy notWritten(k.get(), &Vesko::settingsNotWritten);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);

    emu.control("resend 3 " + QByteArray::number(parameter));
    k->sendToVeskoQueue(E::FlashData, E::CommonSettingsData, 0);
    // ... and in the plain word that the settings did not reach the dash.
    QTRY_COMPARE_WITH_TIMEOUT(notWritten.count(), 1, 6000);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), notice);
    QCOMPARE(notWritten.at(0).at(0).toInt(), int(E::Device_Vesko7));
    QCOMPARE(notWritten.at(0).at(1).toString(),
             QStringLiteral("Настройки НЕ записаны в Vesko: устройство не подтвердило запись."));
    QVERIFY(emu.count(E::FlashData, E::CommonSettingsData) >= 2);
    QTest::qWait(500);
    QCOMPARE(info.count() + notWritten.count(), 2);
    QVERIFY(k->settingsSyncRef().pending(SettingsSync::Dash));
}

void TstLinkE2e::reconnectAfterDrop()
{
    Emulator emu;
    const QByteArray block = dashBlock(81);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block)}));
    auto k = kernelFor(emu);
    k->dashBlock() = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy status(k.get(), &Vesko::veskoStatusChangedSignal);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);
    popUps.clear();

    emu.control("close");
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOffline), 3000);
    QVERIFY(texts(popUps).contains(QStringLiteral("отключен"))
            || texts(popUps).contains(QStringLiteral("нет связи c\nустройством")));
    // The keep-online poll reconnects and the connection sequence runs again.
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 8000);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QCOMPARE(emu.count(E::CommandMessage, E::CheckSettingsSync), 2);
}

void TstLinkE2e::refusedConnectionsAnnouncedOnce()
{
    // A port nobody listens on: every keep-online tick's connection is refused,
    // and the toast is told once, not every second.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(port));
    Endpoints::reload();
    auto k = std::make_unique<Vesko>();
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).count(QStringLiteral("поиск устройства")) >= 3, 5000);
    QCOMPARE(texts(popUps).count(QStringLiteral("нет связи c\nустройством")), 1);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOffline));
}

void TstLinkE2e::tricklingDeviceIsSilent_data()
{
    QTest::addColumn<bool>("online"); // the device answered before it began to trickle
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("online, then random bytes") << true << QByteArray("random");
    QTest::newRow("online, then a KeepOnline answer byte by byte") << true << QByteArray("keep-online");
    QTest::newRow("online, then a payload byte by byte") << true << QByteArray("payload");
    QTest::newRow("never online: random bytes") << false << QByteArray("random");
    QTest::newRow("never online: a KeepOnline answer byte by byte") << false << QByteArray("keep-online");
}

// A device that sends one byte every 500 ms and never a whole frame holds nothing:
// the link is judged as with a silent device (the same notices) and made again, so a
// real device at that address is reached.
void TstLinkE2e::tricklingDeviceIsSilent()
{
    QFETCH(bool, online);
    QFETCH(QByteArray, kind);
    Emulator emu;
    const QByteArray block = dashBlock(84);
    QStringList args{"--mode", "dash", "--block", emu.writeBlock(block)};
    if (!online)
        args << "--trickle" << QStringLiteral("500:") + QString::fromLatin1(kind);
    QVERIFY(emu.start(args));
    auto k = kernelFor(emu);
    k->dashBlock() = block;
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy connections(socket, &QTcpSocket::connected);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    if (online) {
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 8000);
        popUps.clear();
        emu.control("trickle 500 " + kind);
        QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOffline), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(QStringLiteral("отключен")), 5000);
        QVERIFY(texts(popUps).contains(QStringLiteral("нет связи c\nустройством")));
    }
    // The poll connects again (and again: the device still trickles).
    const int before = int(connections.count());
    QTRY_VERIFY_WITH_TIMEOUT(connections.count() >= before + (online ? 1 : 2), 30000);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOffline));
}

namespace {

QByteArray digestOf(const QString &password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512);
}

// Header bytes 16..79 of every settings request the device received.
QList<QByteArray> settingsRequestDigests(const Emulator &emu)
{
    QList<QByteArray> out;
    for (const Frame &f : emu.frames())
        if (f.action == E::CommandMessage && f.type == E::GetSettings)
            out << f.header.mid(16, 64);
    return out;
}

} // namespace

void TstLinkE2e::pdmPasswordEntered()
{
    // The PDM's settings are locked; the local ones are other settings.
    const QByteArray deviceBlock = pdmBlock(31, "garage_7");
    Emulator emu;
    QVERIFY(emu.start({"--mode", "pdm", "--block", emu.writeBlock(deviceBlock)}));
    auto k = kernelFor(emu);
    const QByteArray local = pdmBlock(32);
    kernelBlock(*k, true) = local;
    QSignalSpy passwordDialog(k.get(), &Vesko::showPdmSettingsPasswordDialog);
    QSignalSpy downloaded(k.get(), &Vesko::newConfigDownloadedFromVesko);
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);

    k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
    QTRY_COMPARE_WITH_TIMEOUT(passwordDialog.count(), 1, 5000);
    QCOMPARE(passwordDialog.at(0).at(0).toBool(), false);

    // A wrong password goes out on the settings request alone and changes nothing here.
    PdmSettings *m = k->getCurrentPdmSettings();
    k->setPdmPasswordSettings(QStringLiteral("garage_8"), false);
    QTRY_COMPARE_WITH_TIMEOUT(passwordDialog.count(), 2, 5000);
    QCOMPARE(settingsRequestDigests(emu).size(), 2);
    QCOMPARE(settingsRequestDigests(emu).at(0), QByteArray(64, '\0'));
    QCOMPARE(settingsRequestDigests(emu).at(1), digestOf(QStringLiteral("garage_8")));
    QCOMPARE(k->pdmBlock(), local);
    QVERIFY(!m->otherHasChanges());
    QVERIFY(!m->hasChanges());
    QVERIFY(!m->other()->isPasswordProtectionSet());
    QVERIFY(k->pdmStorageRef().passwordCandidate.isEmpty());
    QCOMPARE(emu.count(E::FlashData, E::PdmCommonSettings), 0);

    // The right one brings the PDM's settings, its password flag and digest with them.
    k->setPdmPasswordSettings(QStringLiteral("garage_7"), false);
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), 1, 5000);
    QCOMPARE(settingsRequestDigests(emu).last(), digestOf(QStringLiteral("garage_7")));
    QCOMPARE(k->pdmBlock(), deviceBlock);
    QVERIFY(m->other()->isPasswordProtectionSet());
    // no flag but the one of a repair made at load (random bytes put global
    // functions at shared list positions)
    QVERIFY(!m->otherHasChanges() && !m->inputsHasChanges() && !m->outputsHasChanges() && !m->keypadsHasChanges()
            && !m->customCanHasChanges());
    QCOMPARE(passwordDialog.count(), 2);
    QVERIFY(k->pdmStorageRef().passwordCandidate.isEmpty());
    // From now on the block's digest goes with every settings request.
    k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), 2, 5000);
    QCOMPARE(settingsRequestDigests(emu).last(), digestOf(QStringLiteral("garage_7")));
}

void TstLinkE2e::pdmPasswordSet()
{
    Emulator emu;
    const QString saved = emu.dir.filePath(QStringLiteral("saved.bin"));
    QVERIFY(emu.start({"--mode", "pdm", "--save-block", saved}));
    auto k = kernelFor(emu);
    QSignalSpy otherChanged(k->getCurrentPdmSettings()->other(), &PdmOtherSettings::settingsChanged);
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);

    k->setPdmPasswordSettings(QStringLiteral("Lock_42"), true);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::FlashData, E::PdmCommonSettings), 1, 5000);
    QVERIFY(otherChanged.count() >= 1); // the menu caption follows
    const QByteArray digest = digestOf(QStringLiteral("Lock_42"));
    for (const Frame &f : emu.frames())
        if (f.action == E::FlashData && f.type == E::PdmCommonSettings)
            QCOMPARE(f.header.mid(16, 64), digest);
    // The PDM took the block: locked with that digest.
    QByteArray stored;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 QFile f(saved);
                                 stored = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                                 return stored.size() == PdmBlock::Size;
                             }()),
                             5000);
    QVERIFY(uint8_t(stored.at(PdmBlock::PasswordFlagByte)) & 0x80);
    QCOMPARE(stored.mid(PdmBlock::PasswordDigestOffset, 64), digest);
    QCOMPARE(stored, k->pdmBlock());
}

QTEST_MAIN(TstLinkE2e)
#include "tst_link_e2e.moc"
