// Single instance: the hand-over between a running instance and a later start,
// with real processes of the program.
#include "Endpoints.h"
#include "RunGuard.h"
#include "TestInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

namespace {

QString programPath()
{
    return QStringLiteral(VESKO_BUILD_DIR "/vesko");
}

// Starts the program with its own instance key (the test's guards use the same key)
// and, when given one, the port of its device on loopback.
class ProgramRun
{
public:
    ProgramRun(const QString &key, const QStringList &args = {}, quint16 devicePort = 0) : key(key)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VESKO_INSTANCE_KEY"), key);
        if (devicePort != 0)
            env.insert(QStringLiteral("VESKO_DEVICE_PORT"), QString::number(devicePort));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(programPath(), args);
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
            // A terminated program leaves its segment behind; the next guard on the
            // key removes it, so that no later test run can meet it.
            RunGuard cleanup(key);
        }
    }
    // True when the program ended by itself with exit code 0 within the time.
    bool exitsWithZero(int ms)
    {
        return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    const QString key;
    QProcess process;
};

QString uniqueKey(const char *suffix)
{
    return RunGuard::defaultKey() + QLatin1Char('-') + QLatin1String(suffix);
}

// Waits until some process holds the segment of key.
bool waitForPrimary(const QString &key, int ms)
{
    RunGuard probe(key);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (probe.checkOtherInstance())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// How a start of the program ended: it opened the device link (only the running
// instance does), it ended by itself with exit code 0 (it handed over to a segment
// it met), or neither in time.
enum class Start { Running, HandedOver, Neither };

// Starts the program under key with a device of its own on loopback (no other
// program is given its port) and waits for how its start ends.
Start startProgram(std::unique_ptr<ProgramRun> &run, const QString &key, int ms)
{
    QTcpServer device;
    if (!device.listen(QHostAddress::LocalHost))
        return Start::Neither;
    run = std::make_unique<ProgramRun>(key, QStringList(), device.serverPort());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (device.hasPendingConnections())
            return Start::Running;
        if (run->process.state() == QProcess::NotRunning) {
            const bool zero = run->process.exitStatus() == QProcess::NormalExit && run->process.exitCode() == 0;
            return zero ? Start::HandedOver : Start::Neither;
        }
        QTest::qWait(50);
    }
    return Start::Neither;
}

} // namespace

class TstRunGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void handOverText_data();
    void handOverText();
    void handOverInProcess_data();
    void handOverInProcess();
    void secondProgramHandsOver_data();
    void secondProgramHandsOver();
    void laterHandOverWins();
    void startAfterKill();
    void testRunTakesFreshKey();

private:
    void killAndRestart(const QString &key, bool *metOther);
};

void TstRunGuard::initTestCase()
{
    QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
    QVERIFY2(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"),
             "the program is started by these tests only with loopback endpoints");
    QVERIFY(Endpoints::isLoopbackHost(Endpoints::get().deviceHost));
}

void TstRunGuard::handOverText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString ascii999 = QStringLiteral("/") + QString(998, QLatin1Char('a'));
    const QString ascii1000 = ascii999 + QLatin1Char('b');
    const QString cyr600 = QString(600, QChar(0x0436)); // 1200 bytes of UTF-8
    const QString cyr499 = QStringLiteral("/") + QString(499, QChar(0x0436)); // 999 bytes
    QTest::newRow("empty") << QString() << QStringLiteral("just_focus");
    QTest::newRow("plain path") << QStringLiteral("/home/u/Настройки.vesko7") << QStringLiteral("/home/u/Настройки.vesko7");
    QTest::newRow("999 bytes") << ascii999 << ascii999;
    QTest::newRow("1000 bytes") << ascii1000 << QStringLiteral("just_focus");
    QTest::newRow("1001 characters") << ascii1000 + QLatin1Char('c') << QStringLiteral("just_focus");
    QTest::newRow("999 bytes of Cyrillic") << cyr499 << cyr499;
    QTest::newRow("600 Cyrillic letters") << cyr600 << QStringLiteral("just_focus");
}

void TstRunGuard::handOverText()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(RunGuard::handOverText(path), expected);
}

void TstRunGuard::handOverInProcess_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("taken");
    QTest::newRow("no path") << QString() << QStringLiteral("just_focus");
    QTest::newRow("path") << QStringLiteral("/tmp/логи/run 1.vlog") << QStringLiteral("/tmp/логи/run 1.vlog");
    QTest::newRow("too long for the segment") << QString(600, QChar(0x0436)) << QStringLiteral("just_focus");
}

void TstRunGuard::handOverInProcess()
{
    QFETCH(QString, path);
    QFETCH(QString, taken);
    QString key;
    const auto primary = takeTestPrimary(uniqueKey(QTest::currentDataTag()), &key);
    QVERIFY(primary);
    QVERIFY(primary->isPrimaryInstance());
    QCOMPARE(primary->takeIncomingFilePath(), QString());

    RunGuard second(key);
    QVERIFY(second.checkOtherInstance());
    second.setIncomingFilePath(path);
    QVERIFY(!second.startAsPrimary());
    QVERIFY(!second.isPrimaryInstance());

    QCOMPARE(primary->takeIncomingFilePath(), taken);
    QCOMPARE(primary->takeIncomingFilePath(), QString()); // taken once
}

void TstRunGuard::secondProgramHandsOver_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("taken");
    QTest::newRow("no argument") << QStringList() << QStringLiteral("just_focus");
    QTest::newRow("one file") << QStringList{QStringLiteral("/data/Мои настройки.vesko7")}
                              << QStringLiteral("/data/Мои настройки.vesko7");
    QTest::newRow("two files: the first") << QStringList{QStringLiteral("/a/first.vsl"), QStringLiteral("/a/second.vrl")}
                                          << QStringLiteral("/a/first.vsl");
}

void TstRunGuard::secondProgramHandsOver()
{
    QFETCH(QStringList, args);
    QFETCH(QString, taken);
    QString key;
    const auto primary = takeTestPrimary(uniqueKey(QTest::currentDataTag()), &key);
    QVERIFY(primary);

    ProgramRun second(key, args);
    QVERIFY(second.exitsWithZero(15000));
    QCOMPARE(primary->takeIncomingFilePath(), taken);
}

void TstRunGuard::laterHandOverWins()
{
    QString key;
    const auto primary = takeTestPrimary(uniqueKey("later"), &key);
    QVERIFY(primary);
    {
        ProgramRun first(key, {QStringLiteral("/x/one.vesko7")});
        QVERIFY(first.exitsWithZero(15000));
    }
    {
        ProgramRun second(key, {QStringLiteral("/x/two.ostrel")});
        QVERIFY(second.exitsWithZero(15000));
    }
    QCOMPARE(primary->takeIncomingFilePath(), QStringLiteral("/x/two.ostrel"));
    QCOMPARE(primary->takeIncomingFilePath(), QString());
}

// The program is the running instance, a later start hands over to it; killed
// (its segment and semaphore left as they were), the next start becomes the
// running instance and takes hand-overs. A start that meets another run's segment
// under its key hands over to that one and ends: the row is tried again under the
// next key (TestInstance.h), while a start that cannot take over after the kill
// fails every try.
void TstRunGuard::startAfterKill()
{
    for (int n = 0; n < TestKeyTries; ++n) {
        bool metOther = false;
        killAndRestart(testKey(uniqueKey("kill"), n), &metOther);
        if (!metOther || QTest::currentTestFailed())
            return;
    }
    QFAIL("every key met a segment, or a start after a killed instance never became the running one");
}

void TstRunGuard::killAndRestart(const QString &key, bool *metOther)
{
    std::unique_ptr<ProgramRun> first;
    const Start started = startProgram(first, key, 60000);
    if (started == Start::HandedOver) {
        *metOther = true;
        return;
    }
    QVERIFY2(started == Start::Running, "the first start never became the running instance");
    QVERIFY(waitForPrimary(key, 15000));
    {
        ProgramRun second(key);
        QVERIFY(second.exitsWithZero(15000));
    }
    first->process.kill(); // SIGKILL: the segment and semaphore are left as they were
    QVERIFY(first->process.waitForFinished(5000));
    first.reset();

    std::unique_ptr<ProgramRun> restarted;
    const Start restart = startProgram(restarted, key, 60000);
    if (restart == Start::HandedOver) {
        *metOther = true;
        return;
    }
    QVERIFY2(restart == Start::Running, "a start after a killed instance must become the running one");
    QVERIFY(waitForPrimary(key, 15000));
    ProgramRun another(key, {QStringLiteral("/x/after.vlog")});
    QVERIFY(another.exitsWithZero(15000));
}

// A test run whose key seems held (a clash of the system keys behind it) still
// becomes the running instance, under a fresh key that later guards follow.
void TstRunGuard::testRunTakesFreshKey()
{
    QVERIFY(!qEnvironmentVariable("VESKO_INSTANCE_KEY").isEmpty());
    // The run is given a key another guard holds.
    QString given;
    const auto holder = takeTestPrimary(uniqueKey("given"), &given);
    QVERIFY(holder);
    qputenv("VESKO_INSTANCE_KEY", given.toUtf8());

    QVERIFY(startAsTestPrimary());
    QVERIFY(RunGuard::global().isPrimaryInstance());
    const QString taken = RunGuard::defaultKey();
    QVERIFY(taken != given);
    QVERIFY(RunGuard(taken).checkOtherInstance());
    QVERIFY(!RunGuard(QStringLiteral("%1-unused").arg(taken)).checkOtherInstance());
}

QTEST_GUILESS_MAIN(TstRunGuard)
#include "tst_runguard.moc"
