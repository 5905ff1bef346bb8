// What the program writes on stderr: every line comes from one of its logging
// categories ("vesko.link: status 0 -> 1"), never stray debug text of the pages
// ("qml: ..."); and the sources print nothing but through a category.
#include "LinkEmulator.h"
#include "RunGuard.h"
#include "TestInstance.h"
#include "TestSupport.h"
#include "VeskoEnums.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString programPath()
{
    return QStringLiteral(VESKO_BUILD_DIR "/vesko");
}

QString sourceDir()
{
    return QDir(TestSupport::testsDir()).absoluteFilePath(QStringLiteral(".."));
}

// Waits until `done` holds; false after `ms`.
template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TstProgramOutput : public QObject
{
    Q_OBJECT
private slots:
    void runWritesOnlyCategorisedLines();
    void sourcesPrintOnlyThroughCategories();
};

// The program starts, finds the dash, asks whether the settings agree and opens
// the sync prompt; all it writes meanwhile carries a category of its own.
void TstProgramOutput::runWritesOnlyCategorisedLines()
{
    QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
    QCOMPARE(qEnvironmentVariable("VESKO_LOOPBACK_ONLY"), QStringLiteral("1"));
    LinkTest::Emulator emu;
    QVERIFY(emu.start({QStringLiteral("--mode"), QStringLiteral("dash")}));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESKO_DEVICE_HOST"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("VESKO_DEVICE_PORT"), QString::number(emu.port));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));

    using E = VeskoEnums;
    const auto isAsked = [&] { return emu.count(E::CommandMessage, E::CheckSettingsSync) > 0; };
    // A start whose instance key meets another run's segment hands over to that one
    // and ends with exit code 0 before it asks (TestInstance.h): the program is
    // started again under the next key.
    const QString base = qEnvironmentVariable("VESKO_INSTANCE_KEY") + QStringLiteral("-output");
    std::unique_ptr<QProcess> run;
    QString key;
    bool asked = false;
    for (int n = 0; n < TestKeyTries && !asked; ++n) {
        key = testKey(base, n);
        env.insert(QStringLiteral("VESKO_INSTANCE_KEY"), key);
        run = std::make_unique<QProcess>();
        run->setProcessEnvironment(env);
        run->setProcessChannelMode(QProcess::SeparateChannels);
        run->start(programPath(), {});
        QVERIFY(run->waitForStarted(10000));
        waitFor([&] { return isAsked() || run->state() == QProcess::NotRunning; }, 60000);
        asked = isAsked();
        const bool handedOver = run->state() == QProcess::NotRunning && run->exitStatus() == QProcess::NormalExit
                                && run->exitCode() == 0;
        if (!asked && !handedOver)
            break;
    }
    QProcess &program = *run;
    // two more keep-alive polls: the answer has been taken and the prompt is up
    const int polls = emu.count(E::CommandMessage, E::KeepOnline);
    const bool ran = asked && waitFor([&] { return emu.count(E::CommandMessage, E::KeepOnline) >= polls + 2; }, 30000);
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        // The terminated program leaves its segment behind: removed here, while its
        // key file is there, so that no later run can meet it.
        RunGuard cleanup(key);
    }
    QVERIFY2(asked, "the program never asked whether the settings agree");
    QVERIFY(ran);

    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("vesko.link: status 0 -> 1")), qPrintable(err));
    static const QRegularExpression categorised(QStringLiteral("^vesko\\.[a-z.]+: "));
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(categorised.match(line).hasMatch(), qPrintable(QStringLiteral("uncategorised: ") + line));
}

// A print of the pages names the category (console.debug(AppLog.ui, ...)); the
// back end uses qCDebug/qCInfo/qCWarning with a category of its own.
void TstProgramOutput::sourcesPrintOnlyThroughCategories()
{
    static const QRegularExpression qmlPrint(QStringLiteral("console\\.(log|debug|info|warn|error|trace)\\((?!AppLog\\.)"));
    static const QRegularExpression cppPrint(
        QStringLiteral("\\b(qDebug|qInfo|qWarning|qCritical)\\s*\\(|std::cerr|std::cout|fprintf\\s*\\(\\s*stderr|\\bprintf\\s*\\("));
    QStringList found;
    const QDir root(sourceDir());
    auto scan = [&](const QString &folder, const QStringList &filters, const QRegularExpression &re) {
        QDirIterator it(root.filePath(folder), filters, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++files;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (re.match(lines.at(i)).hasMatch())
                    found << root.relativeFilePath(f.fileName()) + QLatin1Char(':') + QString::number(i + 1);
            }
        }
        QVERIFY2(files > 0, qPrintable(folder));
    };
    scan(QStringLiteral("qml"), {QStringLiteral("*.qml"), QStringLiteral("*.js")}, qmlPrint);
    for (const char *folder : {"base", "link", "model", "net", "logs", "logic", "core"})
        scan(QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, cppPrint);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
}

QTEST_MAIN(TstProgramOutput)
#include "tst_program_output.moc"
