// Command replies and data messages as the kernel's handlers take them: the
// signals the pages see, what is queued for the device, the model values and the
// files written. The kernel here has no device link (it is not the running
// instance), so nothing leaves the process.
#include "ByteIo.h"
#include "DataHandler.h"
#include "FakeHosts.h"
#include "PacketHeader.h"
#include "RefLapRecord.h"
#include "ReplyHandler.h"
#include "TheCustomAnalogSensor.h"
#include "ThePreferenceTransport.h"
#include "Vesko.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>
#include <list>
#include <memory>
#include <vector>

namespace {

using E = VeskoEnums;

// Every kernel signal, recorded as "name:arg,arg".
using Recorder = SignalLog;

// The queued items as "action:command:parameter" (the parameter left out when it is a clock).
QStringList queued(Vesko &k)
{
    QStringList out;
    // Each queued item becomes "action:command:parameter"; a CheckSettingsSync command's parameter
    // is a clock, so it prints as "t" and a row can name it without knowing the time. For example,
    // an item with action 1 and command 4 prints as "1:4:t" whatever its parameter, while any
    // other item prints all three numbers, such as "1:5:0".
    for (const SendQueueItem &i : k.sendQueueRef().items()) {
        const bool clock = i.action == E::CommandMessage && i.dataOrCommand == E::CheckSettingsSync;
        out << (clock ? QStringLiteral("%1:%2:t").arg(i.action).arg(i.dataOrCommand)
                      : QStringLiteral("%1:%2:%3").arg(i.action).arg(i.dataOrCommand).arg(i.parameter));
    }
    return out;
}

// Builds a CommandMessage header, as the device's answer would arrive, for the handlers to take
// straight away. The reply's fields are passed to makeHeader in the order given.
PacketHeader reply(int command, int sender, quint32 parameter, int extra)
{
    return makeHeader(E::CommandMessage, command, sender, parameter, extra);
}

} // namespace

// Each slot builds its own Vesko kernel on the stack and drives its ReplyHandler or DataHandler
// directly, so nothing depends on a device or on the kernels of other slots.
class TstLinkReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void commandReplies_data();
    void commandReplies();
    void firmwareVersion();
    void calibrationsReachTheModel();
    void dataMessages_data();
    void dataMessages();
    void referenceLapFromTheDash_data();
    void referenceLapFromTheDash();
    void logFileName_data();
    void logFileName();
};

// Clears the QSettings store before every test function and every data row, so that values written
// by one case (blocks, firmware version, laps) are not seen by the next.
void TstLinkReplies::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

// status is the kernel status set before the reply arrives; signals_ lists signals that must be
// emitted and absent lists signals that must not be; queue is the whole send queue afterwards, in
// the form queued() writes.
void TstLinkReplies::commandReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("sender");
    QTest::addColumn<quint32>("parameter");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QStringList>("signals_");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("queue");

    const QString gear = QStringLiteral("для калибровки, вы должны находиться в движении на выбранной передаче\n "
                                        "скорость должна превышать 30км/ч, а обороты двигателя выше 1000об/мин");
    const QString speed = QStringLiteral(
        "для калибровки, вы должны находиться в движении\n\nлибо проверьте подключение датчика к нужному порту");

    QTest::newRow("dash answers KeepOnline") << 0 << 0 << 0 << text4("S115") << 0
        << QStringList{"popUpSignal:есть связь", "veskoStatusChangedSignal"} << QStringList{} << QStringList{"1:1:0"};
    // The rows chain like the connection sequence: a PDM KeepOnline answer queues command 36, the
    // answer to 36 (the PDM serial row) queues 43, and an agreeing answer to 43 completes the
    // sync.
    QTest::newRow("PDM answers KeepOnline") << 0 << 0 << 4 << text4("P102") << 1
        << QStringList{"popUpSignal:есть связь с PDM", "deviceIdChanged"} << QStringList{} << QStringList{"1:36:0"};
    // In status 4, a boot loader answer from sender 5 gives only the update pop-up; the kernel
    // status must not change.
    QTest::newRow("PDM boot loader while flashing") << 4 << 0 << 5 << text4("B100") << 0
        << QStringList{"popUpSignal:PDM в режиме\nобновления"} << QStringList{"veskoStatusChangedSignal"}
        << QStringList{};
    // The dash's check cannot see its common section: an agreeing check on a new
    // link is followed by a quiet read of the dash's block, which decides.
    QTest::newRow("dash check agrees: its block is read back") << 1 << 4 << 0 << 1u << 2
        << QStringList{"skinModeChanged:2", "hideBusy"}
        << QStringList{"showSyncDiaglog:false", "popUpSignal:Подключен и синхронизирован", "syncCompletedSignal"}
        << QStringList{"1:5:0"};
    // An extra of 255 stands for an unknown skin mode, so no skinModeChanged is emitted for it; a
    // parameter of 0 means the settings differ.
    QTest::newRow("settings differ, skin mode unknown") << 1 << 4 << 0 << 0u << 255
        << QStringList{"showSyncDiaglog:false"} << QStringList{"skinModeChanged:255", "syncCompletedSignal"}
        << QStringList{};
    QTest::newRow("PDM settings match") << 1 << 43 << 4 << 1u << 1
        << QStringList{"popUpSignal:Подключен и синхронизирован", "syncCompletedSignal"} << QStringList{}
        << QStringList{};
    // A refused password is split on the parameter: 1 (a write) reopens the sync dialog without
    // the password dialog, while 0 (a read, next row) asks for the password and still completes
    // the sync.
    QTest::newRow("password refused for a write") << 1 << 63 << 4 << 1u << 0
        << QStringList{"showSyncDiaglog:true"} << QStringList{"showPdmSettingsPasswordDialog:false"} << QStringList{};
    QTest::newRow("password refused for a read") << 1 << 63 << 4 << 0u << 0
        << QStringList{"syncCompletedSignal", "showPdmSettingsPasswordDialog:false"} << QStringList{}
        << QStringList{};
    QTest::newRow("PDM serial") << 1 << 36 << 4 << 555u << 0 << QStringList{"pdmSerialNumChanged", "hideBusy"}
        << QStringList{} << QStringList{"1:43:0"};
    // extra carries the gear index and parameter the value, so gear 3 with 1234 is emitted as
    // "3,1234,true".
    QTest::newRow("gear value") << 1 << 16 << 0 << 1234u << 3
        << QStringList{"newGearCalibrationValueRecieved:3,1234,true"} << QStringList{} << QStringList{};
    // A zero value for all gears means no reading was taken, and the user is told the driving
    // conditions the calibration needs.
    QTest::newRow("all gears, standing still") << 1 << 17 << 0 << 0u << 3 << QStringList{"showInfoMessage:" + gear}
        << QStringList{} << QStringList{};
    QTest::newRow("speed input value") << 1 << 22 << 0 << 98u << 2
        << QStringList{"newSpeedInputCorrectionRecieved:2,98"} << QStringList{} << QStringList{};
    QTest::newRow("speed input, standing still") << 1 << 20 << 0 << 0u << 0
        << QStringList{"showInfoMessage:" + speed} << QStringList{} << QStringList{};
    QTest::newRow("trip") << 1 << 33 << 0 << 4242u << 0 << QStringList{"tripValueRecieved:4242", "hideBusy"}
        << QStringList{} << QStringList{};
    QTest::newRow("analog calibration of sensor 40") << 1 << 8 << 0 << 3100u << 40
        << QStringList{"popUpSignal:Ок"} << QStringList{} << QStringList{};
    // A reply while flashing (sender 5) must leave the busy indicator up.
    QTest::newRow("flashing reply") << 1 << 39 << 5 << 1u << 0 << QStringList{} << QStringList{"hideBusy"}
        << QStringList{};
}

void TstLinkReplies::commandReplies()
{
    QFETCH(int, status);
    QFETCH(int, command);
    QFETCH(int, sender);
    QFETCH(quint32, parameter);
    QFETCH(int, extra);
    QFETCH(QStringList, signals_);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, queue);
    Vesko k;
    k.setVeskoStatus(uint8_t(status));
    ReplyHandler &replies = k.replyHandlerRef();
    // The recorder is attached before handle(), so every signal emitted while the reply is handled
    // is captured.
    Recorder rec(&k);
    replies.handle(reply(command, sender, parameter, extra));
    const QStringList got = rec.emitted();
    for (const QString &s : signals_)
        QVERIFY2(got.contains(s), qPrintable(s + " missing from " + got.join(" | ")));
    for (const QString &s : absent)
        QVERIFY2(!got.contains(s), qPrintable(s));
    // This comparison is exact and in order: a row with an empty queue fails if the reply queued
    // anything.
    QCOMPARE(queued(k), queue);
}

void TstLinkReplies::firmwareVersion()
{
    Vesko k;
    ReplyHandler &replies = k.replyHandlerRef();
    QSignalSpy firmware(&k, &Vesko::availableFirmwaresChanged);
    // The four characters "S115" become the version "S1.15", with a dot after the first digit;
    // "P102" from the PDM likewise becomes "P1.02".
    replies.handle(reply(E::KeepOnline, E::Device_Vesko7, text4("S115"), 0));
    QCOMPARE(k.getCurrFirmwareVersion(), QStringLiteral("S1.15"));
    QCOMPARE(k.store().value("currFirmwareVersion").toString(), QStringLiteral("S1.15"));
    QVERIFY(firmware.count() >= 1);
    // The count is kept so the next check can show that a second identical answer does not refresh
    // the firmware list.
    const int refreshed = firmware.count();
    // The same answer again (online now) stores nothing more and asks the serial
    // again only while it is unknown.
    k.sendQueueRef().clear();
    replies.handle(reply(E::KeepOnline, E::Device_Vesko7, text4("S115"), 0));
    QCOMPARE(firmware.count(), refreshed);
    QCOMPARE(queued(k), QStringList{"1:1:0"});
    replies.handle(reply(E::KeepOnline, E::Device_Ostrel, text4("P102"), 0));
    QCOMPARE(k.getPdmCurrFirmwareVersion(), QStringLiteral("P1.02"));
}

void TstLinkReplies::calibrationsReachTheModel()
{
    Vesko k;
    ReplyHandler &replies = k.replyHandlerRef();
    VeskoSettings *dash = k.getCurrentVeskoSettings();

    // Calibrating sensor 3 at its maximum with a reading of 3100 puts the pair (100, 3100) in the
    // second row of its analog table.
    replies.handle(reply(E::AnalogCalibrationCommandMax, 0, 3100, 3));
    const QList<QList<float>> table = dash->customAnalogSensors().at(3)->analogTable();
    QCOMPARE(table.at(1).at(0), 100.0f);
    QCOMPARE(table.at(1).at(1), 3100.0f);
    // The calibration is applied at once: the flags are down and the block holds it.
    std::list<QByteArray> copies; // each loaded model keeps its block
    auto storedModel = [&k, &copies] {
        auto *m = new VeskoSettings(&k);
        copies.push_back(k.dashBlock());
        m->loadFromStruct(&copies.back());
        return m;
    };
    QVERIFY(!dash->customAnalogSensorsHasChanges());
    QCOMPARE(storedModel()->customAnalogSensors().at(3)->analogTable().at(1).at(1), 3100.0f);

    GpsAccelerationMeasureSettings *gps = dash->commonSettings()->gpsAccelerationMeasureSettings();
    // The low 16 bits 0x0003 give X = 3; the high 16 bits 0xFFFE, read as qint16, give Y = -2.
    replies.handle(reply(E::AccelerometerCalibration, 0, 0xFFFE0003u, 0));
    QCOMPARE(gps->accXCalibrationValue(), qint16(3));
    QCOMPARE(gps->accYCalibrationValue(), qint16(-2));
    QVERIFY(!dash->commonSettingsHasChanges());
    QCOMPARE(storedModel()->commonSettings()->gpsAccelerationMeasureSettings()->accYCalibrationValue(), qint16(-2));

    // Degrees·10^7 plus minutes·10^5: 55° 30.12345' and 37° 30.54321', course 90.50°;
    // then the same without a course.
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    // The three 32-bit values (latitude, longitude, course) are copied into the header's
    // passwordHash bytes, where this reply carries them. The first pass has course 9050 and the
    // second has 0.
    for (int course : {9050, 0}) {
        PacketHeader h = reply(E::StartLineCalibration, 0, 0, 0);
        const qint32 values[3] = {553012345, 373054321, course};
        memcpy(h.passwordHash.data(), values, sizeof values);
        replies.handle(h);
    }
    // 553012345 means 55 degrees and 30.12345 minutes, so the value is 55 + 30.12345/60 = 55 +
    // 3012345/6000000, about 55.50206.
    QCOMPARE(gps->startPointLat(), float(55 + 3012345 / 6000000.0));
    QCOMPARE(gps->startPointLon(), float(37 + 3054321 / 6000000.0));
    // Two calibrations give three messages: the first says the line was not sent, and the last is
    // the unreadable course from the pass with course 0.
    QCOMPARE(info.count(), 3);
    // (the kernel here has no link: the line stays in the PC's copy, and says so)
    QCOMPARE(info.at(0).at(0).toString(), LapTiming::StartLineNotSent);
    QCOMPARE(info.at(2).at(0).toString(),
             QStringLiteral("Не удалось распознать курс, калибровку нужно делать в движении!"));

    // A pulse input's new correction: the model keeps what the dash now holds and
    // the extra section waits for the next apply; nothing is queued for the dash.
    k.sendQueueRef().clear();
    // The extra (2) selects the entry of inputCaptureCorrection to replace. Only that entry may
    // change, and the change waits in the model as unsaved, not in the send queue.
    const QList<uint32_t> before = dash->extra()->inputCaptureCorrection();
    replies.handle(reply(E::SpeedSensor_3_GpsCalibration, 0, 1234, 2));
    QList<uint32_t> expected = before;
    expected[2] = 1234;
    QCOMPARE(dash->extra()->inputCaptureCorrection(), expected);
    QVERIFY(dash->extraSettingsHasChanges());
    QVERIFY(dash->hasChanges());
    QCOMPARE(queued(k), QStringList{});
    // a zero answer and an input beyond the four change nothing
    replies.handle(reply(E::SpeedSensor_1_GpsCalibration, 0, 0, 0));
    replies.handle(reply(E::SpeedSensor_4_GpsCalibration, 0, 77, 9));
    QCOMPARE(dash->extra()->inputCaptureCorrection(), expected);
}

void TstLinkReplies::dataMessages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("signals_");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("queue");

    // The payload is six 16-bit values and five 32-bit values in host byte order, 12 + 20 = 32
    // bytes. A row below cuts it to 31 bytes to get error #179.
    QByteArray adc;
    for (quint16 v : {1, 2, 3, 4, 5, 6})
        adc.append(reinterpret_cast<const char *>(&v), 2);
    for (quint32 v : {7u, 8u, 9u, 10u, 70000u})
        adc.append(reinterpret_cast<const char *>(&v), 4);

    QTest::newRow("reference lap refused by the dash") << 22 << QByteArray(1, char(0x81))
        << QStringList{"showInfoMessage:Ошибка #178, не могу скачать лучший круг", "refLapDataRecieved"}
        << QStringList{} << QStringList{};
    QTest::newRow("no reference lap") << 22 << QByteArray(1, '\0') << QStringList{"refLapDataRecieved"}
        << QStringList{"showInfoMessage:Ошибка #178, не могу скачать лучший круг"} << QStringList{};
    QTest::newRow("dash ADC values") << 25 << adc << QStringList{"newRawAdcDataRecievedFromVesko:QVariantList"}
        << QStringList{"showInfoMessage:Ошибка #179"} << QStringList{};
    QTest::newRow("dash ADC values, 31 bytes") << 25 << adc.left(31) << QStringList{"showInfoMessage:Ошибка #179"}
        << QStringList{"newRawAdcDataRecievedFromVesko:QVariantList"} << QStringList{};
    // 27 bytes yield a list update; 28 bytes give only hideBusy.
    QTest::newRow("log list of three") << 6 << QByteArray(27, '\1') << QStringList{"logsFileListUpdateSignal"}
        << QStringList{} << QStringList{};
    QTest::newRow("log list of 28 bytes") << 6 << QByteArray(28, '\1') << QStringList{"hideBusy"}
        << QStringList{"logsFileListUpdateSignal"} << QStringList{};
    // A 64-byte hash is taken: the serial changes and a sync check is queued. A 32-byte hash (next
    // row) only hides the busy indicator.
    QTest::newRow("dash identity") << 8 << QByteArray(64, '\x5a') << QStringList{"veskoSerialNumChanged"}
        << QStringList{} << QStringList{"1:4:t"};
    QTest::newRow("dash identity, short hash") << 8 << QByteArray(32, '\x5a') << QStringList{"hideBusy"}
        << QStringList{"veskoSerialNumChanged"} << QStringList{};
    QTest::newRow("board info") << 16 << QByteArray(64, '\2') << QStringList{"newPdmBoardInfoRecieved"}
        << QStringList{} << QStringList{};
    QTest::newRow("a type never requested") << 9 << QByteArray(10, '\3') << QStringList{"hideBusy"}
        << QStringList{} << QStringList{};
}

void TstLinkReplies::dataMessages()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, signals_);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, queue);
    Vesko k;
    // A lap is stored first so that the RefLapData rows can show it is removed both when the dash
    // refuses and when it has no lap.
    QVERIFY(k.refLapStoreRef().setValue(QByteArray("old lap")));
    DataHandler &data = k.dataHandlerRef();
    Recorder rec(&k);
    // 777 and 3 reach the handler with the payload; for the identity message they are checked
    // below as the serial and the board version.
    data.handle(payload, uint8_t(type), 777, 3);
    const QStringList got = rec.emitted();
    for (const QString &s : signals_)
        QVERIFY2(got.contains(s), qPrintable(s + " missing from " + got.join(" | ")));
    for (const QString &s : absent)
        QVERIFY2(!got.contains(s), qPrintable(s));
    QCOMPARE(queued(k), queue);
    if (type == E::RefLapData)
        QVERIFY(!k.refLapStoreRef().contains());
    if (type == E::VeskoSerialNumData) {
        QCOMPARE(k.getVeskoBoardVer(), 3u);
        // The serial is kept only when the hash was whole (64 bytes); otherwise it stays 0.
        QCOMPARE(k.veskoSerialNum(), payload.size() == 64 ? 777u : 0u);
    }
}

namespace {
// Builds a valid record of the given point count, with times and distances rising by point, so
// that the size limits can be tested at kMaxPoints and one point beyond.
QByteArray lapOf(int points)
{
    RefLapRecord r;
    r.lapTimeMs = 61000;
    for (int i = 0; i < points; ++i) {
        r.pointTimes << 100 * i;
        r.pointSpeeds << 900;
        r.pointDistances << 2.5 * i;
        r.pointLats << 54.5 + i * 1e-5;
        r.pointLons << 32.25;
    }
    return r.toBytes();
}

// The lap kept before the dash's answer.
QByteArray oldLap()
{
    // The first four bytes are overwritten with 99000, so the old lap differs from every record
    // lapOf builds, and a kept old lap can be told apart from a newly stored one.
    QByteArray lap = lapOf(2);
    ByteIo::setU32(lap, 0, 99000);
    return lap;
}
} // namespace

void TstLinkReplies::referenceLapFromTheDash_data()
{
    QTest::addColumn<QByteArray>("payload");
    // stored is what the store must hold afterwards; bad says whether the user must be told the
    // lap was refused.
    QTest::addColumn<QByteArray>("stored"); // the old lap, the new record, or empty: removed
    QTest::addColumn<bool>("bad");
    const QByteArray lap = lapOf(3);
    QTest::newRow("a lap") << qCompress(lap) << lap << false;
    QTest::newRow("the largest lap") << qCompress(lapOf(RefLapRecord::kMaxPoints))
                                     << lapOf(RefLapRecord::kMaxPoints) << false;
    QTest::newRow("header only: no lap") << qCompress(lapOf(0)) << QByteArray() << false;
    QTest::newRow("empty: no lap") << QByteArray() << QByteArray() << false;
    QTest::newRow("one point too many") << qCompress(lapOf(RefLapRecord::kMaxPoints + 1)) << oldLap()
                                        << true;
    // 64 MiB of zeros packs into a 65 KB frame.
    QTest::newRow("64 MiB of zeros") << qCompress(QByteArray(64 * 1024 * 1024, '\0')) << oldLap() << true;
    // qCompress puts the uncompressed length in its first four bytes, big-endian. Overwriting them
    // makes the frame announce 0xFFFFFFF0 bytes, about 4 GB.
    QByteArray huge = qCompress(lap);
    qToBigEndian<quint32>(0xFFFFFFF0u, huge.data());
    QTest::newRow("announces 4 GB") << huge << oldLap() << true;
    // Byte 36 is set to 4 while the record still carries three points.
    QByteArray miscounted = lap;
    miscounted[36] = 4;
    QTest::newRow("header counts another number of points") << qCompress(miscounted) << oldLap() << true;
    // Cutting the compressed data at 30 bytes leaves a stream that cannot be unpacked whole.
    QTest::newRow("cut short") << qCompress(lap).left(30) << oldLap() << true;
}

// A reference lap from the dash is stored only when it is a valid record of bounded
// size; anything else leaves the stored lap as it was and says so.
void TstLinkReplies::referenceLapFromTheDash()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, stored);
    QFETCH(bool, bad);
    Vesko k;
    QVERIFY(k.refLapStoreRef().setValue(oldLap()));
    DataHandler &data = k.dataHandlerRef();
    Recorder rec(&k);
    data.handle(payload, E::RefLapData, 0, 0);
    QCOMPARE(k.refLapStoreRef().value(), stored);
    // What the next start finds on disk.
    QCOMPARE(RefLapStore(k.store()).value(), stored);
    const QStringList got = rec.emitted();
    QVERIFY(got.contains("hideBusy"));
    // Exactly one of the two outcomes is reported: the lap-received signal for a good lap, or the
    // refusal text for a bad one.
    QCOMPARE(got.contains("refLapDataRecieved"), !bad);
    QCOMPARE(got.contains("showInfoMessage:" + DataHandler::badRefLapText()), bad);
}

void TstLinkReplies::logFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("plain name") << "run-1" << true;
    QTest::newRow("parent folder") << "../run-1" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("absolute path") << "/tmp/run-1" << false;
    QTest::newRow("empty") << "" << false;
}

// A whole log in one chunk (size-first protocol) is written under the name the
// page chose before GetLogFile, which must stay a plain file name inside the data folder.
void TstLinkReplies::logFileName()
{
    // Each name is tried as the target; only "run-1" stays a plain name inside the data folder.
    QFETCH(QString, name);
    QFETCH(bool, saved);
    Vesko k;
    // The name must be set before GetLogFile is sent, since the kernel takes it from this
    // property.
    k.setProperty("logNameToSave", name);
    k.setVeskoStatus(E::veskoOnline);
    k.sendToVesko(E::CommandMessage, E::GetLogFile, 0);
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    QSignalSpy local(&k, &Vesko::localLogsFileListUpdateSignal);
    // The chunk's size is passed as the whole log's size, so this single chunk completes the log.
    const QByteArray log = qCompress(QByteArray(5000, 'x'));
    k.receiveLogChunk(log, uint32_t(log.size()));
    // The log is checked and written off the window thread; the outcome comes after.
    QTRY_COMPARE_WITH_TIMEOUT(local.count() + info.count(), 1, 20000);
    QCOMPARE(local.count(), saved ? 1 : 0);
    QCOMPARE(info.count(), saved ? 0 : 1);
    if (saved) {
        // The file name is the data folder plus the name plus ".vlog", and it holds the compressed
        // bytes exactly as received.
        QFile f(k.getDataFolder() + name + QStringLiteral(".vlog"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), log);
    } else {
        QCOMPARE(info.at(0).at(0).toString(),
                 QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения"));
        // For the parent-folder name, nothing may have been written one folder above the data
        // folder.
        QVERIFY(!QFile::exists(k.getDataFolder() + QStringLiteral("../run-1.vlog")));
    }
}

QTEST_MAIN(TstLinkReplies)
#include "tst_link_replies.moc"
