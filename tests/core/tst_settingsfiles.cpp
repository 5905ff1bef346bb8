// Settings files: the bytes written for each kind, the round trips, every refusal
// (with its message, and nothing changed), failed writes that keep the old file,
// file URLs, the logo size limit and the ".vlog" hand-over.
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "FileWrite.h"
#include "PdmStorage.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SettingsStore.h"
#include "RunGuard.h"
#include "SettingsFiles.h"
#include "ShownText.h"
#include "StartLineRecord.h"
#include "TestInstance.h"
#include "TestSupport.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <QtTest>
#include <optional>

namespace {

using E = VeskoEnums;
constexpr int C = DashBlock::CommonOffset;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList messages(const QSignalSpy &spy)
{
    QStringList r;
    for (const QList<QVariant> &args : spy)
        r << ShownText::plain(args.at(0).toString());
    return r;
}

QByteArray withPrefix(QByteArray file, quint32 size)
{
    qToBigEndian(size, file.data());
    return file;
}

QByteArray startLineRecord(const QByteArray &name60, float lat)
{
    QByteArray r(76, '\0');
    std::memcpy(r.data(), name60.constData(), size_t(std::min<qsizetype>(60, name60.size())));
    ByteIo::setF32(r, 60, lat);
    ByteIo::setF32(r, 64, 30.5f);
    ByteIo::setF32(r, 68, 90.0f);
    ByteIo::setU32(r, 72, Tools::calcCrc32(r.constData(), 72));
    return r;
}

const char *const BadFile = "Упс, с файлом что-то не то";

} // namespace

class TstSettingsFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init()
    {
        SettingsStore s;
        s.clear();
        RefLapStore(s).remove();
    }

    void dashRoundTrip();
    void oldDashFile();
    void pdmRoundTripKeepsNoDigest();
    void refused_data();
    void refused();
    void notAFileOrTooLarge_data();
    void notAFileOrTooLarge();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void nothingToExport_data();
    void nothingToExport();
    void startLine();
    void refLap();
    void logoSizeLimit();
    void vlogHandOver();
    void loadIntoAStoreThatCannotBeWritten();

private:
    QTemporaryDir dir;
};

void TstSettingsFiles::initTestCase()
{
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(startAsTestPrimary());
    QVERIFY(dir.isValid());
}

void TstSettingsFiles::dashRoundTrip()
{
    Vesko k;
    k.dashBlock()[C + 252] = 55;
    k.dashBlock()[C] = 1; // skin 1, default mode 0
    const QByteArray exported = k.dashBlock();
    // A name with a space and a quote, handed in as a file URL.
    const QString path = dir.filePath(QStringLiteral("my \"race\".vesko7"));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.exportFile(QUrl::fromLocalFile(path).toString(), E::Device_Vesko7, E::Settings_FileType);
    // The note gives the path as written.
    QCOMPARE(messages(info), QStringList{QStringLiteral("Файл сохранен успешно\n") + path});
    QCOMPARE(readFile(path), qCompress(exported));
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), exported);

    k.resetVeskoSettings();
    QVERIFY(k.dashBlock() != exported);
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Vesko7);
    k.sendToVeskoQueue(E::CommandMessage, E::GetTrip, 0); // an earlier entry, dropped by the import
    QSignalSpy downloaded(&k, &Vesko::newConfigDownloadedFromVesko);
    info.clear();
    k.loadDataFromFile(QStringLiteral("file://") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/")),
                       E::Device_Vesko7, E::Settings_FileType);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Настройки Vesko 7 загружены")});
    QCOMPARE(k.dashBlock(), exported);
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), exported);
    QCOMPARE(int(k.getCurrentVeskoSettings()->commonSettings()->lcdPwmDuty()), 55);
    QCOMPARE(k.getCurSkinNum(), 1);
    QCOMPARE(downloaded.count(), 1);
    const QList<SendQueueItem> q = k.sendQueueRef().items();
    QCOMPARE(q.size(), 2);
    QCOMPARE(int(q.at(0).dataOrCommand), int(E::AllData));
    QVERIFY(q.at(1).isCommand(E::ChangeScreen));
}

void TstSettingsFiles::oldDashFile()
{
    Vesko k;
    QByteArray old = k.dashBlock().left(DashBlock::OldSize);
    old[C + 252] = 33;
    old[C + 278] = char(0x83); // lamp 3, inverse
    const QString path = dir.filePath(QStringLiteral("old.vesko7"));
    writeFile(path, qCompress(old));
    k.loadDataFromFile(path, E::Device_Vesko7, E::Unknown_FileType);
    QCOMPARE(int(k.dashBlock().at(C + 252)), 33);
    QCOMPARE(ByteIo::u32(k.dashBlock(), DashBlock::ExtraOffset), 0x70809000u);
    QCOMPARE(k.dashBlock().mid(DashBlock::ExtraOffset + 44 + 12, 3).toHex(), QByteArray("040003"));
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), k.dashBlock());
}

void TstSettingsFiles::pdmRoundTripKeepsNoDigest()
{
    QSettings().setValue(QStringLiteral("pdmSerialNumber"), 4242u);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Ostrel);
    k.setPdmPasswordSettings(QStringLiteral("secret_1"), true);
    k.pdmBlock()[5000] = 7;
    const QString path = dir.filePath(QStringLiteral("pdm.ostrel"));
    k.exportFile(path, E::Device_Ostrel, E::Settings_FileType);

    const QByteArray file = qUncompress(readFile(path));
    QCOMPARE(file.size(), PdmBlock::Size);
    QVERIFY(PdmStorage::crcMatches(file));
    QCOMPARE(int(uint8_t(file.at(19)) & 0x80), 0);
    QCOMPARE(file.mid(20, 64), QByteArray(64, '\0'));
    QCOMPARE(ByteIo::u32(file, 4), 4242u);
    QCOMPARE(int(file.at(5000)), 7);
    // The kernel's own block and its stored copy keep the digest.
    QVERIFY(uint8_t(k.pdmBlock().at(19)) & 0x80);
    QCOMPARE(QSettings().value(QStringLiteral("pdmCommonSettings")).toByteArray(), k.pdmBlock());

    k.loadDefaultPdmSettings(false);
    k.sendQueueRef().clear();
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.loadDataFromFile(path, E::Device_Ostrel, E::Settings_FileType);
    // output 10 has no name: the byte changed above goes at the next apply, and the
    // notice says so
    QCOMPARE(messages(info), QStringList{QStringLiteral("Настройки OSTREL загружены\n\nПри применении будут "
                                                        "сброшены: выход 10 (без названия).\nЧтобы сохранить настройки "
                                                        "выхода, дайте ему название до применения.")});
    QCOMPARE(k.pdmBlock(), file);
    QCOMPARE(QSettings().value(QStringLiteral("pdmCommonSettings")).toByteArray(), file);
    QCOMPARE(int(k.sendQueueRef().items().last().dataOrCommand), int(E::PdmCommonSettings));
}

void TstSettingsFiles::refused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    const QByteArray dash = TestSupport::randomBlock(DashBlock::Size, 7);
    QByteArray pdm = TestSupport::randomBlock(PdmBlock::Size, 8);
    PdmStorage::updateCrc(pdm);
    QByteArray tampered = pdm;
    tampered[100] = char(tampered.at(100) ^ 0x10);
    const QByteArray compressed = qCompress(dash);
    const QString bad = QString::fromUtf8(BadFile);

    QTest::newRow("raw dash block") << dash << 0 << 1 << bad;
    QTest::newRow("truncated") << compressed.left(compressed.size() / 2) << 0 << 1 << bad;
    QTest::newRow("huge size prefix") << withPrefix(compressed, 0x7FFFFFFF) << 0 << 1 << bad;
    QTest::newRow("prefix of the other layout") << withPrefix(compressed, DashBlock::OldSize) << 0 << 1 << bad;
    QTest::newRow("PDM byte changed") << qCompress(tampered) << 4 << 1 << bad;
    QTest::newRow("PDM file as start line") << qCompress(pdm) << 0 << 3 << bad;
    QTest::newRow("start line, bad CRC") << qCompress(QByteArray(76, 'a')) << 0 << 3 << bad;
    QTest::newRow("reference lap, not a lap") << qCompress(QByteArray(100, 'z')) << 0 << 5 << bad;
    QTest::newRow("unknown, empty") << QByteArray() << 0 << 0 << "Неизвестный файл!!";
    QTest::newRow("unknown, other length") << qCompress(QByteArray(1000, 'q')) << 4 << 0 << "Неизвестный файл!!";
    QTest::newRow("unknown, PDM size, bad CRC") << qCompress(tampered) << 0 << 0 << bad;
}

// Loads `path` into a linked kernel and checks that exactly `message` was shown and
// nothing changed: blocks, store, send queue.
static void loadIsRefused(const QString &path, int device, int type, const QString &message)
{
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(uint(device));
    const QByteArray dash = k.dashBlock(), pdm = k.pdmBlock();
    QSettings().sync();
    const QStringList keys = QSettings().allKeys();
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    QElapsedTimer t;
    t.start();
    k.loadDataFromFile(path, device, type);
    QVERIFY2(t.elapsed() < 5000, "refused at once");
    QCOMPARE(messages(info), QStringList{message});
    QCOMPARE(k.dashBlock(), dash);
    QCOMPARE(k.pdmBlock(), pdm);
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), dash);
    QCOMPARE(QSettings().allKeys(), keys);
    QVERIFY(k.sendQueueRef().items().isEmpty());
}

void TstSettingsFiles::notAFileOrTooLarge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    const QString notAFile = QStringLiteral("Это не файл, а папка или устройство: открыть можно только обычный файл");
    const QString tooLarge = QStringLiteral("Файл слишком большого размера!");
    const struct
    {
        const char *name;
        int device, type;
    } kinds[] = {{"dash settings", 0, 1}, {"PDM settings", 4, 1}, {"start line", 0, 3},
                 {"reference lap", 0, 5}, {"logo", 0, 7},          {"unknown", 0, 0}};
    for (const auto &k : kinds) {
        for (const char *hostile : {"FIFO", "link to /dev/zero", "folder"})
            QTest::addRow("%s, %s", k.name, hostile) << hostile << k.device << k.type << notAFile;
        QTest::addRow("%s, one byte over its limit", k.name) << "big" << k.device << k.type << tooLarge;
    }
}

// A FIFO, a device or a folder behind the chosen name is refused at once, and a
// file longer than its kind can be is not read whole: each with its message and
// nothing changed.
void TstSettingsFiles::notAFileOrTooLarge()
{
    QFETCH(QString, kind);
    QFETCH(int, device);
    QFETCH(int, type);
    QFETCH(QString, message);
    const QString path =
        dir.filePath(QStringLiteral("hostile-%1").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u'/', u'_')));
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == QLatin1String("FIFO"))
        QVERIFY(TestSupport::makeFifo(path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("big"))
        writeFile(path, QByteArray(int(SettingsFiles::readLimit(type) + 1), '\0'));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    loadIsRefused(path, device, type, message);
}

void TstSettingsFiles::refused()
{
    QFETCH(QByteArray, content);
    QFETCH(int, device);
    QFETCH(int, type);
    QFETCH(QString, message);
    const QString path = dir.filePath(QStringLiteral("refused.bin"));
    writeFile(path, content);
    loadIsRefused(path, device, type, message);
}

void TstSettingsFiles::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("no such folder") << false;
    QTest::newRow("write fails") << true;
}

void TstSettingsFiles::failedWriteKeepsOldFile()
{
    QFETCH(bool, diskFull);
    Vesko k;
    k.dashBlock() = TestSupport::randomBlock(DashBlock::Size, 3); // does not compress below the limit
    QTemporaryDir folder;
    QString path = folder.filePath(diskFull ? QStringLiteral("old.vesko7") : QStringLiteral("missing/x.vesko7"));
    const QByteArray old("the racer's previous settings");
    if (diskFull)
        writeFile(path, old);

    QSignalSpy info(&k, &Vesko::showInfoMessage);
    // Files of this process may not grow past 4 KiB: the write fails whoever runs the test.
    std::optional<TestSupport::FileSizeCap> cap;
    if (diskFull)
        QVERIFY(cap.emplace(4096).active());
    k.exportFile(path, E::Device_Vesko7, E::Settings_FileType);
    cap.reset();

    // A folder that is not there is named, after the path.
    QCOMPARE(messages(info),
             QStringList{diskFull ? QStringLiteral("Ошибка сохранения файла: недостаточно места на диске")
                                  : QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения\n%1\n"
                                                   "папка \"%2\" не существует")
                                        .arg(path, QFileInfo(path).absolutePath())});
    if (diskFull)
        QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), diskFull ? QStringList{QStringLiteral("old.vesko7")} : QStringList{});
}

void TstSettingsFiles::nothingToExport_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("type");
    QTest::newRow("log type") << 0 << 2;
    QTest::newRow("logo type") << 0 << 7;
    QTest::newRow("settings of a keypad") << 8 << 1;
    QTest::newRow("no reference lap stored") << 0 << 5;
    QTest::newRow("no analysed log") << 0 << 6;
}

void TstSettingsFiles::nothingToExport()
{
    QFETCH(int, device);
    QFETCH(int, type);
    Vesko k;
    const QString path = dir.filePath(QStringLiteral("nothing"));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.exportFile(path, device, type);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Упс, с настройками что-то не то")});
    QVERIFY(!QFile::exists(path));
}

void TstSettingsFiles::startLine()
{
    Vesko k;
    QSettings().setValue(QStringLiteral("startPointName"), QStringLiteral("Смоленское кольцо"));
    ByteIo::setF32(k.dashBlock(), C + 688, 54.5f);
    ByteIo::setF32(k.dashBlock(), C + 692, 32.25f);
    ByteIo::setF32(k.dashBlock(), C + 696, 180.0f);
    const QString path = dir.filePath(QStringLiteral("line.vsl"));
    k.exportFile(path, E::Device_Vesko7, E::StartLine_FileType);
    const QByteArray record = qUncompress(readFile(path));
    QCOMPARE(record.size(), 76);
    QCOMPARE(ByteIo::readUtf8Field(record, 0, 60), QStringLiteral("Смоленское кольцо"));
    QCOMPARE(ByteIo::f32(record, 64), 32.25f);
    QCOMPARE(ByteIo::u32(record, 72), Tools::calcCrc32(record.constData(), 72));

    // The start line of the analysed log.
    k.setStartLineLogFileData(QStringLiteral("Трасса"), 55.5f, 37.25f, 120.0f, false);
    k.exportFile(path, E::Device_Vesko7, E::StartLineInLog_FileType);
    const auto inLog = StartLineRecord::fromVslFile(readFile(path));
    QVERIFY(inLog);
    QCOMPARE(inLog->name, QStringLiteral("Трасса"));
    QCOMPARE(inLog->course, 120.0f);

    // A name filling all 60 bytes, read as type 0 whatever the device: offline, so
    // the model and the block change and nothing is queued.
    writeFile(path, qCompress(startLineRecord(QByteArray(60, 'N'), 59.75f)));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.loadDataFromFile(path, E::Device_Ostrel, E::Unknown_FileType);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Настройки стартовой линии загружены")});
    QCOMPARE(QSettings().value(QStringLiteral("startPointName")).toString(), QString(60, u'N'));
    QCOMPARE(k.getCurrentVeskoSettings()->commonSettings()->gpsAccelerationMeasureSettings()->startPointLat(), 59.75f);
    QCOMPARE(ByteIo::f32(k.dashBlock(), C + 688), 59.75f);
    QCOMPARE(ByteIo::f32(k.dashBlock(), C + 696), 90.0f);
    QVERIFY(k.sendQueueRef().items().isEmpty());
}

void TstSettingsFiles::refLap()
{
    RefLapRecord r;
    r.lapTimeMs = 61000;
    r.pointTimes = {0, 500};
    r.pointSpeeds = {900, 910};
    r.pointDistances = {0.0, 12.5};
    r.pointLats = {54.5, 54.5001};
    r.pointLons = {32.25, 32.2501};
    const QByteArray lap = r.toBytes();
    Vesko k;
    const QString path = dir.filePath(QStringLiteral("lap.vrl"));
    QVERIFY(k.refLapStoreRef().setValue(lap));
    k.exportFile(path, E::Device_Vesko7, E::RefLap_FileType);
    QCOMPARE(qUncompress(readFile(path)), lap);

    QVERIFY(k.refLapStoreRef().remove());
    k.setVeskoStatus(E::veskoOnline);
    QSignalSpy changed(&k, &Vesko::refLapDataRecieved);
    k.loadDataFromFile(path, E::Device_Vesko7, E::RefLap_FileType);
    QCOMPARE(k.refLapStoreRef().value(), lap);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(k.sendQueueRef().items().last().dataOrCommand), int(E::RefLapData));
}

void TstSettingsFiles::logoSizeLimit()
{
    // Random bytes do not compress: find lengths whose compressed form is exactly at
    // and one past the limit.
    QByteArray atLimit, pastLimit;
    for (int n = SettingsFiles::MaxLogoCompressed - 40; n < SettingsFiles::MaxLogoCompressed && (atLimit.isEmpty() || pastLimit.isEmpty()); ++n) {
        const QByteArray raw = TestSupport::randomBlock(n, 11);
        const int size = int(qCompress(raw).size());
        if (size == SettingsFiles::MaxLogoCompressed)
            atLimit = raw;
        else if (size == SettingsFiles::MaxLogoCompressed + 1)
            pastLimit = raw;
    }
    QVERIFY(!atLimit.isEmpty() && !pastLimit.isEmpty());

    Vesko k;
    const QString path = dir.filePath(QStringLiteral("logo.svg"));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    writeFile(path, pastLimit);
    k.loadDataFromFile(path, E::Device_Vesko7, E::UserLogoSvg_FileType);
    writeFile(path, atLimit);
    k.loadDataFromFile(path, E::Device_Vesko7, E::UserLogoSvg_FileType);
    k.setVeskoStatus(E::veskoOnline);
    k.loadDataFromFile(path, E::Device_Vesko7, E::UserLogoSvg_FileType);
    QCOMPARE(messages(info), (QStringList{QStringLiteral("Файл слишком большого размера!"),
                                          QStringLiteral("Нет подключения к устройству!"),
                                          QStringLiteral("Файл передается, проверьте на экране Vesko.")}));
    QCOMPARE(k.sendQueueRef().items().size(), 1);
    QCOMPARE(int(k.sendQueueRef().items().at(0).dataOrCommand), int(E::UserLogoData));
}

void TstSettingsFiles::vlogHandOver()
{
    Vesko k;
    const QString path = dir.filePath(QStringLiteral("run 1.vlog"));
    writeFile(path, QByteArray("not read"));
    QSignalSpy vlog(&k, &Vesko::incomingVlog_signal);
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.loadDataFromFile(QUrl::fromLocalFile(path).toString(), E::Device_Vesko7, E::Vlog_FileType);
    QCOMPARE(vlog.count(), 1);
    QCOMPARE(vlog.at(0).at(0).toString(), path);
    k.loadDataFromFile(dir.filePath(QStringLiteral("gone.vlog")), E::Device_Vesko7, E::Vlog_FileType);
    QCOMPARE(messages(info), QStringList{QStringLiteral(
                                 "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла")});
}

QTEST_GUILESS_MAIN(TstSettingsFiles)
#include "tst_settingsfiles.moc"

// A settings file loaded while the store's folder cannot be written (a read-only
// mount: root is held by it too): the file's values differ from the stored ones,
// its keys are the same. The load is said, and once, that the settings will not be
// kept, with the reason; the loaded values stay for the run; the store on the disk
// is as it was.
void TstSettingsFiles::loadIntoAStoreThatCannotBeWritten()
{
    const QString storePath = SettingsStore::filePath();
    const QString storeFolder = QFileInfo(storePath).absolutePath();
    const QString loadedPath = dir.filePath(QStringLiteral("loaded.vesko7"));
    const QString storedPath = dir.filePath(QStringLiteral("stored.vesko7"));
    Vesko k;
    k.dashBlock()[C + 252] = 21;
    const QByteArray loaded = k.dashBlock();
    k.exportFile(QUrl::fromLocalFile(loadedPath).toString(), E::Device_Vesko7, E::Settings_FileType);
    k.dashBlock()[C + 252] = 42;
    const QByteArray stored = k.dashBlock();
    k.exportFile(QUrl::fromLocalFile(storedPath).toString(), E::Device_Vesko7, E::Settings_FileType);
    k.store().sync();
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), stored);
    const QByteArray onDisk = readFile(storePath);
    QVERIFY(onDisk.contains("allSettingsData="));

    TestSupport::MountedFolder mounted(storeFolder, "size=4m");
    if (!mounted.active())
        QSKIP("a read-only folder needs a file system of its own: run as root");
    writeFile(storePath, onDisk);
    QVERIFY(mounted.makeReadOnly());

    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.loadDataFromFile(QUrl::fromLocalFile(loadedPath).toString(), E::Device_Vesko7, E::Settings_FileType);
    k.store().sync();
    k.store().sync(); // said once
    const QString notKept = SettingsStore::notKeptText() + ShownText::plain(FileWrite::notWritableText(storeFolder));
    QTRY_VERIFY_WITH_TIMEOUT(messages(info).contains(notKept), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(messages(info), (QStringList{QStringLiteral("Настройки Vesko 7 загружены"), notKept}));
    QCOMPARE(k.dashBlock(), loaded);
    QCOMPARE(k.store().value(QStringLiteral("allSettingsData")).toByteArray(), loaded);
    QCOMPARE(readFile(storePath), onDisk);
}
