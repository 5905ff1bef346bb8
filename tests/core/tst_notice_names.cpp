// The kernel's notices that quote a file, a folder or a log by its name: the window
// draws a notice in capitals, so each such name is marked where the notice is put
// together. Every kind of notice is raised here through the kernel itself, with
// names of mixed case, Cyrillic letters and spaces, and read as the window shows it
// (ShownText::inCapitals): the program's words in capitals, the name as written.
#include "DeviceBlocks.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include "VlogBuilder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using E = VeskoEnums;

// Builds a one-channel log (channel 101, two int16 samples at rate 10) that the export, copy and
// copy-onto-itself rows write at "Заезд race.vlog".
QByteArray smallLog()
{
    VlogBuilder::Log log;
    log.rate = 10;
    log.samples = 2;
    log.channels = {{101, VlogBuilder::int16Block({7, 8}), {}, 0, {}}};
    return VlogBuilder::file(log);
}

// Its CSV is well over 4 kB.
QByteArray longLog()
{
    // Two channels of 400 samples each; the CSV-that-does-not-fit row writes under a 4096-byte
    // file size cap, which this log's CSV exceeds.
    VlogBuilder::Log log;
    log.samples = 400;
    log.channels = {{1, VlogBuilder::sensorTrace(400, 1), {}, 0, {}}, {202, VlogBuilder::gpsDrive(400, 50), {}, 0, {}}};
    return VlogBuilder::file(log);
}

QByteArray refLap()
{
    // A three-point best-lap record; the folder row hands its bytes, packed with qCompress, to the
    // data handler as RefLapData, so the kernel tries to save it.
    RefLapRecord r;
    r.lapTimeMs = 83000;
    r.lineLat = 54.5;
    r.lineLon = 32.25;
    for (int i = 0; i < 3; ++i) {
        r.pointTimes << 20 * i;
        r.pointSpeeds << int16_t(900 + i);
        r.pointDistances << 0.5 * i;
        r.pointLats << 54.5 + i * 1e-6;
        r.pointLons << 32.25 + i * 1e-6;
    }
    return r.toBytes();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // True only when the file opens and every byte is written; a short write counts as failure.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What a case does: raises its notice on the kernel and returns the text the window
// should show; `folder` is the user's folder, "…/Мой Лог".
using Case = std::function<QString(Vesko &k, const QString &folder)>;

} // namespace

// Lets a Case be stored in a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Case)

class TstNoticeNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Clears the settings before each row so that values one row stores cannot change the notice
    // of the next.
    void init() { QSettings().clear(); }
    void namesAsWritten_data();
    void namesAsWritten();

private:
    // Parent of each row's own temporary folder, kept for the whole run.
    QTemporaryDir m_dir;
};

void TstNoticeNames::initTestCase()
{
    // The test does not run unless this environment variable is exactly "1", because every row
    // builds a whole Vesko kernel.
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    // These names decide where QSettings keeps its store, so init's clear reaches the same store
    // the kernel reads.
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(m_dir.isValid());
}

void TstNoticeNames::namesAsWritten_data()
{
    QTest::addColumn<Case>("raise");
    // Writes the small log at a name that mixes Cyrillic, Latin and a space, and gives back its
    // path, or an empty path when the write failed.
    const auto log = [](const QString &folder) {
        const QString path = folder + QStringLiteral("/Заезд race.vlog");
        return writeFile(path, smallLog()) ? path : QString();
    };

    QTest::newRow("CSV export done") << Case([log](Vesko &k, const QString &folder) {
        const QString out = folder + QStringLiteral("/Заезд race.csv");
        k.exportLog_x64(log(folder), out, 0);
        return QStringLiteral("УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n") + out;
    });
    QTest::newRow("log copied") << Case([log](Vesko &k, const QString &folder) {
        const QString out = folder + QStringLiteral("/Копия race.vlog");
        k.exportVlog(log(folder), out);
        return QStringLiteral("УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n") + out;
    });
    QTest::newRow("log copied onto itself") << Case([log](Vesko &k, const QString &folder) {
        const QString in = log(folder);
        // Source and destination are the same path, so the kernel refuses the copy and quotes that
        // path.
        k.exportVlog(in, in);
        return QStringLiteral("НЕЛЬЗЯ ЭКСПОРТИРОВАТЬ ЛОГ В ТОТ ЖЕ ФАЙЛ\n") + in;
    });
    QTest::newRow("CSV that does not fit") << Case([](Vesko &k, const QString &folder) {
        const QString in = folder + QStringLiteral("/long.vlog");
        writeFile(in, longLog());
        const QString out = folder + QStringLiteral("/Длинный long.csv");
        // While the cap is active the writer meets a full disk past 4096 bytes, so the conversion
        // fails with the no-room notice.
        const TestSupport::FileSizeCap cap(4096);
        if (!cap.active())
            return QStringLiteral("(no file size cap)");
        k.convertVlogToCSV(in, out, false);
        return QStringLiteral("ОШИБКА ЗАПИСИ ФАЙЛА: НЕДОСТАТОЧНО МЕСТА НА ДИСКЕ\n") + out;
    });
    QTest::newRow("import of a missing log") << Case([](Vesko &k, const QString &folder) {
        const QString missing = folder + QStringLiteral("/Нет такого.vlog");
        k.importVlog(missing);
        return QStringLiteral("НЕ УДАЛОСЬ ИМПОРТИРОВАТЬ ФАЙЛ\n") + missing;
    });
    QTest::newRow("phone export of a file that is no log") << Case([](Vesko &k, const QString &folder) {
        // A name that is no log is refused, and only the file name, not its folder, is quoted,
        // after the text on the same line.
        k.exportLog_mobile(folder + QStringLiteral("/Заметки notes.txt"), 0);
        return QStringLiteral("УПС, ЧТОТО ПОШЛО НЕ ТАК. НЕ ДОПУСТИМОЕ ИМЯ ФАЙЛА Заметки notes.txt");
    });
    QTest::newRow("settings file saved") << Case([](Vesko &k, const QString &folder) {
        const QString out = folder + QStringLiteral("/Мои настройки.vesko7");
        // exportFile takes a URL string, so the local path is first turned into a file URL.
        k.exportFile(QUrl::fromLocalFile(out).toString(), E::Device_Vesko7, E::Settings_FileType);
        return QStringLiteral("ФАЙЛ СОХРАНЕН УСПЕШНО\n") + out;
    });
    QTest::newRow("downloaded log's name taken") << Case([](Vesko &k, const QString &folder) {
        // A file already at "Заезд race.vlog" makes the downloaded log take the next free name,
        // "Заезд race (2).vlog".
        writeFile(folder + QStringLiteral("/Заезд race.vlog"), "taken");
        const QByteArray bytes = longLog();
        LogTransfer &t = k.logTransferRef();
        t.setLogFolderPath(folder + u'/');
        t.setLogNameToSave(QStringLiteral("Заезд race"));
        // The transfer is told the request went out before the log's bytes arrive, as when the
        // device sends them.
        t.onGetLogFileSent();
        t.onLogFileData(bytes, uint(bytes.size()), 114);
        return QStringLiteral("ЛОГ С ИМЕНЕМ Заезд race.vlog УЖЕ ЕСТЬ, НОВЫЙ ЛОГ СОХРАНЕН КАК Заезд race (2).vlog");
    });
    QTest::newRow("a folder where the best lap is kept") << Case([](Vesko &k, const QString &) {
        const QString path = k.refLapStoreRef().filePath();
        // A folder made at the best lap's file path makes the save fail, and the notice quotes
        // that path in quotes.
        QDir().mkpath(path);
        k.dataHandlerRef().handle(qCompress(refLap()), E::RefLapData, 0, 0);
        return RefLapStore::saveFailedText().toUpper() + QStringLiteral(": НА МЕСТЕ ФАЙЛА \"") + path
            + QStringLiteral("\" НАХОДИТСЯ ПАПКА");
    });
}

void TstNoticeNames::namesAsWritten()
{
    QFETCH(Case, raise);
    // Each row gets a fresh folder under m_dir, named from the XXXXXX template and removed when
    // the row ends.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("XXXXXX")));
    const QString folder = dir.filePath(QStringLiteral("Мой Лог"));
    QVERIFY(QDir().mkpath(folder));
    Vesko k;
    QSignalSpy shown(&k, &Vesko::showInfoMessage);
    const QString expected = raise(k, folder);
    // Waits up to 20 s, since some notices follow work that finishes later; exactly one notice
    // must come.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 20000);
    const QString text = shown.at(0).at(0).toString();
    // what the window draws
    QCOMPARE(ShownText::inCapitals(text), expected);
    // every name marked whole: the program's words stand outside the marks
    QCOMPARE(text.count(ShownText::NameStart), text.count(ShownText::NameEnd));
    QVERIFY2(text.count(ShownText::NameStart) >= 1, qPrintable(text));
    // The best lap's path lies outside the row's folder, so the folder the last row made there is
    // removed here.
    QDir(k.refLapStoreRef().filePath()).removeRecursively();
}

QTEST_GUILESS_MAIN(TstNoticeNames)
#include "tst_notice_names.moc"
