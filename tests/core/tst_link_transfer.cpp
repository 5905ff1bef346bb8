// The real kernel against the device emulator over loopback TCP: PDM live data,
// log downloads in both firmware protocols, and faults on the wire (garbage, split
// headers, bad CRCs, stalls, two frames in one write).
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "LinkEmulator.h"
#include "ProgressStory.h"
#include "RunGuard.h"
#include "TestInstance.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"
#include "VlogBuilder.h"
#include "VlogReader.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace LinkTest;
using E = VeskoEnums;

namespace {

// A kernel linked to the dash emulator, what the user sees of it, and what a log
// download shows.
struct LogSession
{
    LogSession(const Emulator &emu, const QByteArray &block) : k(kernelFor(emu)) { k->dashBlock() = block; }
    // Synchronised, and the dash's log list read; the download's story starts here.
    bool ready()
    {
        if (!QTest::qWaitFor([&] { return texts(popUps).contains(Synced); }, 6000))
            return false;
        k->sendToVeskoQueue(E::CommandMessage, E::GetLogFilesList, 0);
        const bool listed = QTest::qWaitFor([&] { return list.count() == 1; }, 5000);
        story.clear();
        return listed;
    }

    std::unique_ptr<Vesko> k;
    QSignalSpy popUps{k.get(), &Vesko::popUpSignal};
    QSignalSpy list{k.get(), &Vesko::logsFileListUpdateSignal};
    QSignalSpy saved{k.get(), &Vesko::localLogsFileListUpdateSignal};
    QSignalSpy info{k.get(), &Vesko::showInfoMessage};
    ProgressStory story{k.get()};
};

// The download ended with the user's notice, told before the progress ended; nothing
// is stored, and the link stays up with the queue free for the next command.
void failedCleanly(LogSession &s, const Emulator &emu, const QString &message, const QString &file)
{
    QTRY_COMPARE_WITH_TIMEOUT(s.info.count(), 1, 30000);
    QCOMPARE(s.info.at(0).at(0).toString(), message);
    QTRY_VERIFY_WITH_TIMEOUT(s.story.events.contains(QStringLiteral("progress 100")), 5000);
    QVERIFY2(s.story.endedWith(message), qPrintable(s.story.text()));
    QVERIFY(s.saved.isEmpty());
    QVERIFY(!QFile::exists(s.k->getDataFolder() + file));
    QVERIFY(emu.count(E::CommandMessage, E::LogPacketCrcBAD) <= 5);
    s.k->sendToVeskoQueue(E::CommandMessage, E::GetLogFilesList, 0);
    QTRY_COMPARE_WITH_TIMEOUT(s.list.count(), 2, 5000);
    QCOMPARE(s.k->getVeskoStatus(), int(E::veskoOnline));
    QCOMPARE(s.info.count(), 1);
}

} // namespace

class TstLinkTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void liveData_data();
    void liveData();
    void logDownload_data();
    void logDownload();
    void logPastTheLimit_data();
    void logPastTheLimit();
    void wireFaults_data();
    void wireFaults();
};

void TstLinkTransfer::initTestCase()
{
    // Only the running instance owns a device link.
    QVERIFY(startAsTestPrimary());
}

void TstLinkTransfer::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstLinkTransfer::liveData_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("400 bytes") << 400;
    QTest::newRow("399 bytes") << 399;
}

void TstLinkTransfer::liveData()
{
    QFETCH(int, size);
    Emulator emu;
    const QByteArray block = pdmBlock(51);
    QVERIFY(emu.start({"--mode", "pdm", "--serial", "4242", "--block", emu.writeBlock(block), "--live-size", QString::number(size),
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
        QCOMPARE(k->getPdmRealtimeData()->battVoltage(), 13800u);
        QCOMPARE(k->getPdmRealtimeData()->pdmSerialNumber(), 4242u);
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

void TstLinkTransfer::logDownload_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QString>("message"); // empty: the log is stored
    QTest::newRow("end-offset protocol") << "S1.15" << QByteArray() << QString();
    QTest::newRow("end-offset protocol, bad chunk") << "S1.15" << QByteArray("fault bad-payload-crc d7 1") << QString();
    QTest::newRow("end-offset protocol, stalled chunk") << "S1.15" << QByteArray("fault stall d7 1") << QString();
    QTest::newRow("total-size protocol") << "S1.10" << QByteArray() << QString();
    QTest::newRow("total-size protocol, bad chunk") << "S1.10" << QByteArray("fault bad-payload-crc d7 1") << QString();
    QTest::newRow("total-size protocol, stalled chunk") << "S1.10" << QByteArray("fault stall d7 1") << QString();
    // A dash that lies about its log.
    const QString oops = QStringLiteral("Упс, что-то пошло не так");
    const QString tooBig = QStringLiteral("Лог слишком большой для загрузки: 3815 Мб, допустимо не более 256 Мб");
    QTest::newRow("end offsets that lie") << "S1.15" << QByteArray("log-lie 7") << oops;
    QTest::newRow("4 GB announced") << "S1.15" << QByteArray("log-total 4000000000") << tooBig;
    QTest::newRow("4 GB announced, total-size protocol") << "S1.10" << QByteArray("log-total 4000000000") << tooBig;
}

void TstLinkTransfer::logDownload()
{
    QFETCH(QString, firmware);
    QFETCH(QByteArray, fault);
    QFETCH(QString, message);
    Emulator emu;
    const QByteArray block = dashBlock(61);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--firmware", firmware, "--logs", "2",
                       "--log-size", "6000", "--log-chunk", "1024"}));
    LogSession s(emu, block);
    QVERIFY(s.ready());
    Vesko *k = s.k.get();

    if (!fault.isEmpty())
        emu.control(fault);
    // a stored log is never replaced: each row starts without the one before it
    QFile::remove(k->getDataFolder() + QStringLiteral("run-1.vlog"));
    k->setProperty("logNameToSave", QStringLiteral("run-1"));
    k->sendToVeskoQueue(E::CommandMessage, E::GetLogFile, 1);
    if (!message.isEmpty()) {
        failedCleanly(s, emu, message, QStringLiteral("run-1.vlog"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.saved.count(), 1, 12000);
    QCOMPARE(s.info.count(), 0);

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

void TstLinkTransfer::logPastTheLimit_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<quint32>("prefix"); // the log's own size prefix
    QTest::addColumn<QString>("message");
    const quint32 over = quint32(VlogReader::MaxContentSize + 1);
    const QString withSize = QStringLiteral("Лог слишком большой для загрузки: 257 Мб, допустимо не более 256 Мб");
    QTest::newRow("256 MiB + 1 of content") << "S1.15" << over << withSize;
    QTest::newRow("256 MiB + 1 of content, total-size protocol") << "S1.10" << over << withSize;
    QTest::newRow("256 MiB + 1 of content, size prefix says 1 KB")
        << "S1.15" << 1024u << QStringLiteral("Лог слишком большой для загрузки: допустимо не более 256 Мб");
}

// A log of 256 MiB + 1 of zeros: a quarter of a megabyte on the wire, its size found
// only when it is all there. The user is told it is too large (trying again would not
// help), before the progress ends; nothing is stored and the link stays up.
void TstLinkTransfer::logPastTheLimit()
{
    QFETCH(QString, firmware);
    QFETCH(quint32, prefix);
    QFETCH(QString, message);
    Emulator emu;
    const QByteArray log = VlogBuilder::zeroBomb(VlogReader::MaxContentSize + 1, prefix);
    QVERIFY(log.size() < 1024 * 1024);
    const QString logPath = emu.dir.filePath(QStringLiteral("zeros.vlog"));
    {
        QFile f(logPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(log), log.size());
    }
    const QByteArray block = dashBlock(62);
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--firmware", firmware, "--logs", "1",
                       "--log-file", logPath, "--log-chunk", "65536"}));
    LogSession s(emu, block);
    QVERIFY(s.ready());
    s.k->setProperty("logNameToSave", QStringLiteral("zeros"));
    s.k->sendToVeskoQueue(E::CommandMessage, E::GetLogFile, 0);
    failedCleanly(s, emu, message, QStringLiteral("zeros.vlog"));
    if (QTest::currentTestFailed())
        return;
    // The whole log came: its last byte was acknowledged, nothing asked again.
    const auto lastVerified = [&] {
        quint32 held = 0;
        for (const Frame &f : emu.frames())
            if (f.action == E::CommandMessage && f.type == E::LogPacketVerify)
                held = f.parameter;
        return held;
    };
    QTRY_COMPARE_WITH_TIMEOUT(lastVerified(), quint32(log.size()), 5000);
    QCOMPARE(emu.count(E::CommandMessage, E::LogPacketCrcBAD), 0);
}

void TstLinkTransfer::wireFaults_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("askedAgain");
    // Faults on the sync answer (c4) or on the serial identity (d8).
    QTest::newRow("garbage before the header") << QByteArray("garbage c4") << true << false;
    // Well inside and well beyond the 50 ms a header may pause (the line itself is
    // tested on the parser's own clock): a loaded machine's late reads stay on their side.
    QTest::newRow("header split, 5 ms gap") << QByteArray("split5 c4") << true << false;
    QTest::newRow("header split, 500 ms gap") << QByteArray("split500 c4") << false << true;
    QTest::newRow("bad header CRC") << QByteArray("bad-header-crc c4") << false << false;
    QTest::newRow("bad payload CRC") << QByteArray("bad-payload-crc d8") << true << true;
    QTest::newRow("stalled payload") << QByteArray("stall d8") << true << true;
    QTest::newRow("two frames in one write") << QByteArray("pair d8") << true << false;
}

void TstLinkTransfer::wireFaults()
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
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Synced), 20000);
    else
        QTest::qWait(2500);
    QCOMPARE(texts(popUps).contains(Synced), synced);
    QCOMPARE(emu.count(E::CommandMessage, E::AskResendPrevPacket) > 0, askedAgain);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
}

QTEST_MAIN(TstLinkTransfer)
#include "tst_link_transfer.moc"
