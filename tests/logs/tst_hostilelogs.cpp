// Hostile logs, generated here (a few kilobytes each): a header counting samples
// that no block holds, logs too short to have a header, and streams that inflate far
// beyond the largest log the dash writes. Each row checks what the user gets: the
// message, no file written, and memory that stays near where it was.
#include "CsvExporter.h"
#include "LdExporter.h"
#include "LogLapSearch.h"
#include "LogTransfer.h"
#include "TestSupport.h"
#include "VlogReader.h"

#include "VlogBuilder.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <zlib.h>

using namespace VlogBuilder;

namespace {

const QString kDamaged = QStringLiteral("Похоже файл поврежден");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList messages(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &a : spy)
        out << a.at(0).toString();
    return out;
}

// The most memory the process holds above its level at the start, sampled while
// `work` runs.
template <typename F>
qint64 peakGrowth(F &&work)
{
    const qint64 before = TestSupport::residentBytes();
    std::atomic<bool> done{false};
    std::atomic<qint64> peak{before};
    std::thread sampler([&] {
        while (!done) {
            const qint64 now = TestSupport::residentBytes();
            if (now > peak)
                peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    sampler.join();
    return qMax<qint64>(0, peak - before);
}

constexpr qint64 kMiB = 1 << 20;

} // namespace

class TstHostileLogs : public QObject
{
    Q_OBJECT
private slots:
    void exportsWriteOnlyWhatTheBlocksHold_data();
    void exportsWriteOnlyWhatTheBlocksHold();
    void inflationIsBounded_data();
    void inflationIsBounded();
};

void TstHostileLogs::exportsWriteOnlyWhatTheBlocksHold_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // empty: the export is written

    Log lying;
    lying.samples = 0xFFFFFFFFu;
    lying.channels = {{1, sensorTrace(921, 1), {}, 0, {}}, {202, gpsDrive(921, 50), {}, 0, {}}};
    QTest::newRow("header counts 4 billion samples, blocks hold 921") << content(lying) << kDamaged;
    Log none = lying;
    none.samples = 0;
    QTest::newRow("header counts no samples, blocks hold 921") << content(none) << kDamaged;
    Log empty;
    empty.samples = 0xFFFFFFFFu;
    QTest::newRow("no channels, 4 billion samples") << content(empty) << kDamaged;
    Log old = empty;
    old.version = 0;
    old.samples = 1000;
    QTest::newRow("old layout, no channels, 1000 samples") << content(old) << kDamaged;
    for (int n : {1, 6})
        QTest::addRow("content of %d bytes", n) << QByteArray(n, '\x01') << kDamaged;
    Log oneShort;
    oneShort.samples = 921;
    oneShort.channels = {{1, sensorTrace(921, 1), {}, 0, {}},
                         {3, sensorTrace(900, 3), {}, 0, {}},
                         {202, gpsDrive(921, 50), {}, 0, {}}};
    QTest::newRow("one channel short, the others whole") << content(oneShort) << QString();
}

// The program's CSV (plain and gzip) and LD exports and the command-line tool's CSV.
void TstHostileLogs::exportsWriteOnlyWhatTheBlocksHold()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.vlog"));
    writeFile(in, wrap(content));
    // An export that regressed into writing rows of nothing fails at once instead of
    // filling the disk.
    const TestSupport::FileSizeCap cap(64 * kMiB);
    QVERIFY(cap.active());

    for (const QString &kind : {QStringLiteral("csv"), QStringLiteral("gzip"), QStringLiteral("ld")}) {
        const QString out = dir.filePath(QStringLiteral("out.") + kind);
        QStringList shown;
        int result;
        if (kind == QLatin1String("ld")) {
            LdExporter e;
            QSignalSpy info(&e, &LdExporter::showInfoMessage);
            result = e.convertVlogToLD(in, out, LogExportSnapshot());
            shown = messages(info);
        } else {
            CsvExporter e;
            QSignalSpy info(&e, &CsvExporter::showInfoMessage);
            result = e.convertVlogToCSV(in, out, kind == QLatin1String("gzip"), LogExportSnapshot());
            shown = messages(info);
        }
        QVERIFY2(result == (message.isEmpty() ? 1 : 0), qPrintable(kind));
        if (message.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(kind));
            continue;
        }
        QVERIFY2(!shown.isEmpty() && shown.first() == message, qPrintable(kind + QLatin1Char(' ') + shown.join(u'|')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("in.vlog")});
    }

    QProcess tool;
    tool.start(QStringLiteral(VESKO_BUILD_DIR "/vesko-tool"), {QStringLiteral("csv"), in, dir.filePath(QStringLiteral("tool.csv"))});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()).trimmed(), message);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("tool.csv"))));
    }
}

void TstHostileLogs::inflationIsBounded_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::addColumn<qint64>("size"); // the content's size as found; -1: only past the limit; 0: damaged
    // Past the largest log by a mebibyte, behind a prefix that says a kilobyte.
    QTest::newRow("inflates past the largest log") << zeroBomb(VlogReader::MaxContentSize + kMiB, 1024) << qint64(-1);
    // Past it and saying so, as the device's 512 MB log from half a megabyte did.
    QTest::newRow("inflates past the largest log, prefix true")
        << zeroBomb(VlogReader::MaxContentSize + kMiB, quint32(VlogReader::MaxContentSize + kMiB))
        << qint64(VlogReader::MaxContentSize + kMiB);
    QTest::newRow("prefix says more than the largest log")
        << zeroBomb(1000, quint32(VlogReader::MaxContentSize + 1)) << qint64(0);
}

// Opening the laps of such a file and completing a download of it: refused, for its
// size when its stream bears the size out, with nothing inflated into memory and
// nothing stored.
void TstHostileLogs::inflationIsBounded()
{
    QFETCH(QByteArray, container);
    QFETCH(qint64, size);
    QVERIFY(container.size() < 512 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.vlog"));
    writeFile(path, container);

    VlogReader::Result r = VlogReader::Ok;
    const qint64 lapsGrowth = peakGrowth([&] { LogLapSearch::findLapsInLog(path, {}, {}, &r); });
    QCOMPARE(VlogReader::message(r), size == 0 ? kDamaged : QStringLiteral("Лог слишком большой: допустимо не более 256 Мб"));
    QVERIFY2(lapsGrowth < 32 * kMiB, qPrintable(QString::number(lapsGrowth)));

    const QString folder = dir.filePath(QStringLiteral("logs/"));
    QDir().mkpath(folder);
    LogTransfer::Stored stored;
    const qint64 storeGrowth =
        peakGrowth([&] { stored = LogTransfer::checkAndStore(container, folder, QStringLiteral("bomb")); });
    QCOMPARE(int(stored.kind), int(size == 0 ? LogTransfer::Stored::Damaged : LogTransfer::Stored::TooLarge));
    if (size != 0)
        QCOMPARE(stored.size, size);
    QVERIFY2(storeGrowth < 32 * kMiB, qPrintable(QString::number(storeGrowth)));
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TstHostileLogs)
#include "tst_hostilelogs.moc"
