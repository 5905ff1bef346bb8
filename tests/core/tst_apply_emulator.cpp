// Apply against the device emulator: the message the kernel queues, built by our
// codec and sent over loopback, must leave the emulated device holding exactly the
// kernel's bytes (the emulator parses and stores on its own).
#include "DeviceBlocks.h"
#include "OutgoingMessage.h"
#include "TestInstance.h"
#include "LinkEmulator.h"
#include "TestSupport.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using E = VeskoEnums;

class EmulatorPeer
{
public:
    bool start(const QStringList &args)
    {
        // The block path is chosen before the emulator starts because it is passed to it on its
        // command line as --save-block; savedBlock later reads the same path.
        savedPath = emu.dir.filePath(QStringLiteral("block.bin"));
        // The caller's arguments follow --save-block, so each row adds only its mode and any
        // password.
        if (!emu.start(QStringList{QStringLiteral("--save-block"), savedPath} + args))
            return false;
        socket.connectToHost(QStringLiteral("127.0.0.1"), emu.port);
        // The emulator's port is known only once emu.start has succeeded; start returns false if
        // the connection is not up within 5 s.
        return socket.waitForConnected(5000);
    }

    // Sends one queue entry as the kernel's codec builds it and waits for the answer.
    void send(const OutgoingContext &ctx, const SendQueueItem &item)
    {
        // A command message goes out as its 88-byte header alone; a data message has its payload
        // appended in the same write, right after the header.
        const OutgoingMessage m = buildOutgoingMessage(ctx, item.action, item.dataOrCommand, item.parameter);
        socket.write(m.headerBytes() + (m.isData ? m.payload : QByteArray()));
        socket.waitForBytesWritten(2000);
        QElapsedTimer t;
        t.start();
        // Waits up to 5 s for the first reply byte, polling in 50 ms steps. Nothing is read, so
        // the reply stays in the socket. Any answer is taken as the sign that the emulator has
        // handled the message, so savedBlock is read only after this returns.
        while (socket.bytesAvailable() == 0 && t.elapsed() < 5000)
            socket.waitForReadyRead(50);
    }

    QByteArray savedBlock() const
    {
        QFile f(savedPath);
        // If the file cannot be opened, because the emulator stored nothing, the result is an
        // empty array; the "other password" row expects exactly that.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    LinkTest::Emulator emu;
    QString savedPath;
    QTcpSocket socket;
};

// Copies from the kernel only the fields the codec reads for these messages: status, device,
// firmware and both blocks. The other OutgoingContext fields keep their defaults.
OutgoingContext contextOf(Vesko &k)
{
    OutgoingContext ctx;
    ctx.veskoStatus = k.getVeskoStatus();
    ctx.deviceId = k.getDeviceId();
    ctx.currFirmwareVersion = k.getCurrFirmwareVersion();
    ctx.dashBlock = k.dashBlock();
    ctx.pdmBlock = k.pdmBlock();
    return ctx;
}

using Setup = std::function<void(Vesko &)>;

} // namespace

// Registering the std::function type lets a row carry its own setup step as a QTest data column.
Q_DECLARE_METATYPE(Setup)

class TstApplyEmulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Persistent QSettings are cleared before every row, so that settings one row stored cannot
    // add items to the next row's send queue.
    void init() { QSettings().clear(); }
    void deviceHoldsTheKernelBytes_data();
    void deviceHoldsTheKernelBytes();
};

void TstApplyEmulator::initTestCase()
{
    // The run stops at once unless the environment confines the link to loopback.
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(startAsTestPrimary());
}

void TstApplyEmulator::deviceHoldsTheKernelBytes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("device");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset"); // compared range of the saved block; size -1: nothing stored
    QTest::addColumn<int>("size");

    // Changes one common setting, marks only the common section as changed and applies. The row
    // expects this to queue exactly one CommonSettingsData item.
    const Setup common = [](Vesko &k) {
        k.getCurrentVeskoSettings()->commonSettings()->setLcdPwmDuty(66);
        k.getCurrentVeskoSettings()->setCommonSettingsHasChanges(true);
        k.applyNewVeskoSettings();
    };
    // For common alone, only the CommonSize bytes from CommonOffset are compared, because the rest
    // of the saved dash block is not sent by this message.
    QTest::newRow("dash, common alone") << QStringList{QStringLiteral("--mode"), QStringLiteral("dash")}
                                        << int(E::Device_Vesko7) << common << int(E::CommonSettingsData)
                                        << DashBlock::CommonOffset << DashBlock::CommonSize;
    // With skins and common both changed, the kernel is expected to queue a single AllData item.
    // The whole dash block, from offset 0, is compared.
    QTest::newRow("dash, skins and common")
        << QStringList{QStringLiteral("--mode"), QStringLiteral("dash")} << int(E::Device_Vesko7)
        << Setup([common](Vesko &k) {
               k.getCurrentVeskoSettings()->setSkinPos(0, 1, 20, 102);
               k.getCurrentVeskoSettings()->setSkinsPosHasChanges(true);
               common(k);
           })
        << int(E::AllData) << 0 << DashBlock::Size;
    // Both PDM rows start the emulator with the same password and differ only in the password the
    // kernel sets.
    const QStringList pdm{QStringLiteral("--mode"), QStringLiteral("pdm"), QStringLiteral("--pdm-password"),
                          QStringLiteral("Гараж_7")};
    QTest::newRow("PDM, password set") << pdm << int(E::Device_Ostrel)
                                       << Setup([](Vesko &k) { k.setPdmPasswordSettings(QStringLiteral("Гараж_7"), true); })
                                       << int(E::PdmCommonSettings) << 0 << PdmBlock::Size;
    // A different password must leave the emulator with nothing stored, so size -1 expects an
    // empty saved file.
    QTest::newRow("PDM, other password") << pdm << int(E::Device_Ostrel)
                                         << Setup([](Vesko &k) { k.setPdmPasswordSettings(QStringLiteral("abc"), true); })
                                         << int(E::PdmCommonSettings) << 0 << -1;
}

void TstApplyEmulator::deviceHoldsTheKernelBytes()
{
    QFETCH(QStringList, args);
    QFETCH(int, device);
    QFETCH(Setup, setup);
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(int, size);
    EmulatorPeer emu;
    QVERIFY2(emu.start(args), "the device emulator did not start");

    Vesko k;
    // Firmware S1.15, online status and the row's device id are set before setup, so the message
    // that is built uses the current (not old) block layout.
    k.setCurrFirmwareVersion(QStringLiteral("S1.15"));
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(uint(device));
    setup(k);
    // Exactly one queued item, of the row's type, must exist before anything is sent. Only that
    // item goes to the emulator.
    const QList<SendQueueItem> q = k.sendQueueRef().items();
    QCOMPARE(q.size(), 1);
    QCOMPARE(int(q.at(0).dataOrCommand), type);
    emu.send(contextOf(k), q.at(0));

    const QByteArray saved = emu.savedBlock();
    if (size < 0) {
        QVERIFY(saved.isEmpty());
        return;
    }
    // The device decides which kernel block is the reference: the PDM block for Device_Ostrel, the
    // dash block otherwise. mid takes the same range from both arrays, so a saved block longer or
    // shorter than the range cannot pass by accident.
    const QByteArray &kernelBlock = device == E::Device_Ostrel ? k.pdmBlock() : k.dashBlock();
    QCOMPARE(saved.mid(offset, size), kernelBlock.mid(offset, size));
}

QTEST_GUILESS_MAIN(TstApplyEmulator)
#include "tst_apply_emulator.moc"
