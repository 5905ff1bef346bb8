// The real kernel against the device emulator over loopback TCP: connecting and
// synchronising, reading settings blocks, resend requests, live data, log
// downloads, faults on the wire and reconnecting. What is asserted is what the
// user sees (kernel signals, properties, stored bytes, files) and what the device
// received (the emulator's frame log).
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "Endpoints.h"
#include "RunGuard.h"
#include "TestSupport.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using E = VeskoEnums;

// One frame the emulator received, from its frame log.
struct Frame
{
    int action = -1;
    int type = -1;
    quint32 parameter = 0;
    quint32 crc = 0;
    QByteArray payload;
};

class Emulator
{
public:
    ~Emulator()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.write("quit\n");
            if (!proc.waitForFinished(2000))
                proc.kill();
            proc.waitForFinished(2000);
        }
    }

    bool start(const QStringList &args)
    {
        logPath = dir.filePath(QStringLiteral("frames.log"));
        proc.setProgram(QStringLiteral("python3"));
        proc.setArguments(QStringList{TestSupport::testsDir() + QStringLiteral("/emulator/emulator.py"),
                                      QStringLiteral("--log"), logPath} + args);
        proc.start();
        if (!proc.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (!proc.canReadLine() && t.elapsed() < 10000)
            proc.waitForReadyRead(100);
        port = quint16(proc.readLine().trimmed().toUInt());
        return port != 0;
    }

    // A file for --block.
    QString writeBlock(const QByteArray &block)
    {
        const QString path = dir.filePath(QStringLiteral("block.bin"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(block);
        return path;
    }

    void control(const QByteArray &line)
    {
        proc.write(line + '\n');
        proc.waitForBytesWritten(1000);
    }

    QList<Frame> frames() const
    {
        QList<Frame> out;
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.startsWith("RX a="))
                continue;
            Frame fr;
            for (const QByteArray &w : line.split(' ')) {
                if (w.startsWith("a="))
                    fr.action = w.mid(2).toInt();
                else if (w.startsWith("t="))
                    fr.type = w.mid(2).toInt();
                else if (w.startsWith("p="))
                    fr.parameter = w.mid(2).toUInt();
                else if (w.startsWith("crc="))
                    fr.crc = w.mid(4).toUInt(nullptr, 16);
                else if (w.startsWith("P="))
                    fr.payload = QByteArray::fromHex(w.mid(2));
            }
            out << fr;
        }
        return out;
    }

    int count(int action, int type) const
    {
        int n = 0;
        for (const Frame &f : frames())
            n += f.action == action && f.type == type;
        return n;
    }

    QTemporaryDir dir;
    QString logPath;
    QProcess proc;
    quint16 port = 0;
};

// A kernel whose link points at the emulator.
std::unique_ptr<Vesko> kernelFor(const Emulator &emu)
{
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(emu.port));
    Endpoints::reload();
    return std::make_unique<Vesko>();
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList r;
    for (const QList<QVariant> &args : spy)
        r << args.at(0).toString();
    return r;
}

QByteArray dashBlock(quint32 seed)
{
    QByteArray b = TestSupport::randomBlock(DashBlock::Size, seed);
    ByteIo::put<uint32_t>(b, DashBlock::ExtraOffset, 0x70809000u);
    return b;
}

QByteArray pdmBlock(quint32 seed, const QByteArray &password = {})
{
    QByteArray b = TestSupport::randomBlock(PdmBlock::Size, seed);
    b[PdmBlock::PasswordFlagByte] = char(uchar(b[PdmBlock::PasswordFlagByte]) & 0x7F);
    if (!password.isEmpty()) {
        b[PdmBlock::PasswordFlagByte] = char(uchar(b[PdmBlock::PasswordFlagByte]) | 0x80);
        b.replace(PdmBlock::PasswordDigestOffset, PdmBlock::PasswordDigestSize,
                  QCryptographicHash::hash(password, QCryptographicHash::Sha512));
    }
    ByteIo::put<uint32_t>(b, 0, Tools::calcCrc32(b.constData() + 4, PdmBlock::Size - 4));
    return b;
}

QByteArray &kernelBlock(Vesko &k, bool pdm)
{
    return pdm ? k.pdmBlock() : k.dashBlock();
}

// The program's commands in the order they first reached the device.
QList<int> firstCommands(const QList<Frame> &frames)
{
    QList<int> order;
    for (const Frame &f : frames)
        if (f.action == E::CommandMessage && !order.contains(f.type))
            order << f.type;
    return order;
}

const QString Synced = QStringLiteral("Подключен и синхронизирован");

} // namespace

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
    void liveData_data();
    void liveData();
    void logDownload_data();
    void logDownload();
    void wireFaults_data();
    void wireFaults();
    void reconnectAfterDrop();
};

void TstLinkE2e::initTestCase()
{
    // Only the running instance owns a device link.
    QVERIFY(RunGuard::global().startAsPrimary());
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
    QCOMPARE(order, (QStringList{"config", "downloaded", "synced"}));
    QCOMPARE(kernelBlock(*k, pdm).size(), pdm ? PdmBlock::Size : DashBlock::Size);
    QCOMPARE(kernelBlock(*k, pdm).left(size), block.left(size));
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

// A block the device should never send changes nothing, says so, and above all
// sends nothing back (no defaults to the PDM).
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
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);

    emu.control("resend 3 " + QByteArray::number(parameter));
    k->sendToVeskoQueue(E::FlashData, E::CommonSettingsData, 0);
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 6000);
    QCOMPARE(info.at(0).at(0).toString(), notice);
    QVERIFY(emu.count(E::FlashData, E::CommonSettingsData) >= 2);
    QTest::qWait(500);
    QCOMPARE(info.count(), 1);
}

void TstLinkE2e::liveData_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("400 bytes") << 400;
    QTest::newRow("399 bytes") << 399;
}

void TstLinkE2e::liveData()
{
    QFETCH(int, size);
    Emulator emu;
    const QByteArray block = pdmBlock(51);
    QVERIFY(emu.start({"--mode", "pdm", "--block", emu.writeBlock(block), "--live-size", QString::number(size),
                       "--live-interval", "100"}));
    auto k = kernelFor(emu);
    k->pdmBlock() = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy live(k.get(), &Vesko::newPdmRealtimeDataRecieved);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);

    k->setProperty("isPdmRealtimeModeOn", true);
    k->sendToVeskoQueue(E::CommandMessage, E::PdmStartRealTimeDataLoop, 1);
    if (size == 400) {
        QTRY_VERIFY_WITH_TIMEOUT(live.count() >= 3, 5000);
        QCOMPARE(k->pdmRealtimePayload().size(), 400);
        QCOMPARE(ByteIo::u16(k->pdmRealtimePayload(), 12), uint16_t(13800));
        QCOMPARE(info.count(), 0);
        return;
    }
    // A block of the wrong size: told once, the loop stopped, the link still works.
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 5000);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Версия клиента и прошивки устройства несовместимы!"));
    QTRY_VERIFY_WITH_TIMEOUT(emu.count(E::CommandMessage, E::PdmStartRealTimeDataLoop) == 2, 3000);
    QCOMPARE(emu.frames().last().parameter, 0u);
    QCOMPARE(live.count(), 0);
    QCOMPARE(k->property("isPdmRealtimeModeOn").toBool(), false);

    QSignalSpy board(k.get(), &Vesko::newPdmBoardInfoRecieved);
    k->sendToVeskoQueue(E::CommandMessage, E::GetBoardInfo, 0);
    QTRY_COMPARE_WITH_TIMEOUT(board.count(), 1, 5000);
    QCOMPARE(info.count(), 1);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
}

void TstLinkE2e::logDownload_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("end-offset protocol") << "S1.15" << QByteArray();
    QTest::newRow("end-offset protocol, bad chunk") << "S1.15" << QByteArray("fault bad-payload-crc d7 1");
    QTest::newRow("end-offset protocol, stalled chunk") << "S1.15" << QByteArray("fault stall d7 1");
    QTest::newRow("total-size protocol") << "S1.10" << QByteArray();
    QTest::newRow("total-size protocol, bad chunk") << "S1.10" << QByteArray("fault bad-payload-crc d7 1");
    QTest::newRow("total-size protocol, stalled chunk") << "S1.10" << QByteArray("fault stall d7 1");
}

void TstLinkE2e::logDownload()
{
    QFETCH(QString, firmware);
    QFETCH(QByteArray, fault);
    Emulator emu;
    const QByteArray block = dashBlock(61);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--firmware", firmware, "--logs", "2",
                       "--log-size", "6000", "--log-chunk", "1024"}));
    auto k = kernelFor(emu);
    k->dashBlock() = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy list(k.get(), &Vesko::logsFileListUpdateSignal);
    QSignalSpy saved(k.get(), &Vesko::localLogsFileListUpdateSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 6000);

    k->sendToVeskoQueue(E::CommandMessage, E::GetLogFilesList, 0);
    QTRY_COMPARE_WITH_TIMEOUT(list.count(), 1, 5000);

    if (!fault.isEmpty())
        emu.control(fault);
    k->setProperty("logNameToSave", QStringLiteral("run-1"));
    k->sendToVeskoQueue(E::CommandMessage, E::GetLogFile, 1);
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 12000);
    QCOMPARE(info.count(), 0);

    QFile file(k->getDataFolder() + QStringLiteral("run-1.vlog"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(qUncompress(bytes).size(), 6000);
    // Every chunk was acknowledged with the bytes held; a bad or stalled chunk was
    // asked again from where the program stood.
    QList<quint32> verified, bad;
    for (const Frame &f : emu.frames()) {
        if (f.action == E::CommandMessage && f.type == E::LogPacketVerify)
            verified << f.parameter;
        if (f.action == E::CommandMessage && f.type == E::LogPacketCrcBAD)
            bad << f.parameter;
    }
    QCOMPARE(verified.last(), quint32(bytes.size()));
    for (int i = 1; i < verified.size(); ++i)
        QVERIFY(verified.at(i) > verified.at(i - 1));
    QCOMPARE(bad.isEmpty(), fault.isEmpty());
    for (quint32 b : bad)
        QVERIFY(b % 1024 == 0);
}

void TstLinkE2e::wireFaults_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("askedAgain");
    // Faults on the sync answer (c4) or on the serial identity (d8).
    QTest::newRow("garbage before the header") << QByteArray("garbage c4") << true << false;
    QTest::newRow("header split, 30 ms gap") << QByteArray("split30 c4") << true << false;
    QTest::newRow("header split, 60 ms gap") << QByteArray("split60 c4") << false << true;
    QTest::newRow("bad header CRC") << QByteArray("bad-header-crc c4") << false << false;
    QTest::newRow("bad payload CRC") << QByteArray("bad-payload-crc d8") << true << true;
    QTest::newRow("stalled payload") << QByteArray("stall d8") << true << true;
    QTest::newRow("two frames in one write") << QByteArray("pair d8") << true << false;
}

void TstLinkE2e::wireFaults()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, synced);
    QFETCH(bool, askedAgain);
    Emulator emu;
    const QByteArray block = dashBlock(71);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--fault",
                       QString::fromLatin1(fault).replace(QLatin1Char(' '), QLatin1Char(':'))}));
    auto k = kernelFor(emu);
    k->dashBlock() = block;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);
    if (synced)
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 8000);
    else
        QTest::qWait(2500);
    QCOMPARE(texts(popUps).contains(Synced), synced);
    QCOMPARE(emu.count(E::CommandMessage, E::AskResendPrevPacket) > 0, askedAgain);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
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

QTEST_MAIN(TstLinkE2e)
#include "tst_link_e2e.moc"
