/*
 * Runs the Python device emulator as a child process, reads back the frames it logged, and builds
 * kernels and test blocks to match it. start launches the script with a log file in the temporary
 * directory and reads the TCP port from its first output line. kernelFor then passes that port
 * through environment variables before constructing Vesko, so start must come first. frames
 * re-reads the whole log on every call, so count and firstCommands see everything logged up to
 * that moment.
 */
#include "LinkEmulator.h"

#include "DashStorage.h"

#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "Endpoints.h"
#include "TestSupport.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

namespace LinkTest {

using E = VeskoEnums;

const QString Synced = QStringLiteral("Подключен и синхронизирован");

Emulator::~Emulator()
{
    // Asks the emulator to quit on its standard input and kills it if it has not exited after two
    // seconds. The second wait then collects the killed process.
    if (proc.state() != QProcess::NotRunning) {
        proc.write("quit\n");
        if (!proc.waitForFinished(2000))
            proc.kill();
        proc.waitForFinished(2000);
    }
}

bool Emulator::start(const QStringList &args)
{
    logPath = dir.filePath(QStringLiteral("frames.log"));
    // Prefers the absolute interpreter path and otherwise falls back to a PATH lookup.
    proc.setProgram(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                       : QStringLiteral("python3"));
    // Keeps standard error apart, so the port line read below is never mixed with notes, which
    // notes() reads separately.
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    proc.setArguments(QStringList{TestSupport::testsDir() + QStringLiteral("/emulator/emulator.py"),
                                  QStringLiteral("--log"), logPath} + args);
    proc.start();
    if (!proc.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    // Polls in 100 ms steps for up to ten seconds until a whole line is available.
    while (!proc.canReadLine() && t.elapsed() < 10000)
        proc.waitForReadyRead(100);
    // A missing or non-numeric line converts to 0, which makes start return false; a line of
    // "40123" gives port 40123.
    port = quint16(proc.readLine().trimmed().toUInt());
    return port != 0;
}

QString Emulator::writeBlock(const QByteArray &block)
{
    // Uses the same file name on every call, so each block overwrites the previous one. An empty
    // path means the file could not be opened.
    const QString path = dir.filePath(QStringLiteral("block.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(block);
    return path;
}

void Emulator::control(const QByteArray &line)
{
    proc.write(line + '\n');
    proc.waitForBytesWritten(1000);
}

int Emulator::notes(const QByteArray &text)
{
    // readAllStandardError drains what it returns, so the output is accumulated here. Each call
    // therefore counts all occurrences so far, not only new ones.
    noted += proc.readAllStandardError();
    return int(noted.count(text));
}

QList<Frame> Emulator::frames() const
{
    QList<Frame> out;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // Only lines for received frames are parsed; all other log lines are skipped.
        if (!line.startsWith("RX a="))
            continue;
        Frame fr;
        // Words are key=value pairs, and unknown keys are ignored. A missing key leaves the Frame
        // default, such as -1 for action and type. crc is read as hex, and H and P are hex-decoded
        // to bytes.
        for (const QByteArray &w : line.split(' ')) {
            if (w.startsWith("a="))
                fr.action = w.mid(2).toInt();
            else if (w.startsWith("t="))
                fr.type = w.mid(2).toInt();
            else if (w.startsWith("p="))
                fr.parameter = w.mid(2).toUInt();
            else if (w.startsWith("x="))
                fr.extra = w.mid(2).toInt();
            else if (w.startsWith("ms="))
                fr.ms = w.mid(3).toLongLong();
            else if (w.startsWith("crc="))
                fr.crc = w.mid(4).toUInt(nullptr, 16);
            else if (w.startsWith("H="))
                fr.header = QByteArray::fromHex(w.mid(2));
            else if (w.startsWith("P="))
                fr.payload = QByteArray::fromHex(w.mid(2));
        }
        out << fr;
    }
    return out;
}

int Emulator::count(int action, int type) const
{
    int n = 0;
    for (const Frame &f : frames())
        n += f.action == action && f.type == type;
    return n;
}

std::unique_ptr<Vesko> kernelFor(const Emulator &emu)
{
    // The variables must be set before Endpoints::reload so that the new kernel's link uses the
    // emulator's loopback port.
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
    // Common settings the program repairs on load hold valid values, so a block
    // received from the device is kept as it came.
    const int c = DashBlock::CommonOffset;
    ByteIo::put<uint8_t>(b, c + 4, 6);                                  // mode count
    ByteIo::put<uint8_t>(b, c + 268, 1);                                // settings version
    ByteIo::put<uint16_t>(b, c + 276, DashStorage::localUtcOffset16()); // UTC offset
    ByteIo::put<uint16_t>(b, c + 494, 1470);                            // mixture ratio
    return b;
}

QByteArray pdmBlock(quint32 seed, const QByteArray &password)
{
    QByteArray b = TestSupport::randomBlock(PdmBlock::Size, seed);
    // Clears the flag's top bit so the block has no password. When a password is given, the bit is
    // set again and the SHA-512 digest is stored.
    b[PdmBlock::PasswordFlagByte] = char(uchar(b[PdmBlock::PasswordFlagByte]) & 0x7F);
    if (!password.isEmpty()) {
        b[PdmBlock::PasswordFlagByte] = char(uchar(b[PdmBlock::PasswordFlagByte]) | 0x80);
        b.replace(PdmBlock::PasswordDigestOffset, PdmBlock::PasswordDigestSize,
                  QCryptographicHash::hash(password, QCryptographicHash::Sha512));
    }
    // Written last, so the CRC over everything after the first four bytes also covers the password
    // flag and digest.
    ByteIo::put<uint32_t>(b, 0, Tools::calcCrc32(b.constData() + 4, PdmBlock::Size - 4));
    return b;
}

QByteArray &kernelBlock(Vesko &k, bool pdm)
{
    // Returns a reference, so a test can change the kernel's block in place.
    return pdm ? k.pdmBlock() : k.dashBlock();
}

QList<int> firstCommands(const QList<Frame> &frames)
{
    QList<int> order;
    for (const Frame &f : frames)
        if (f.action == E::CommandMessage && !order.contains(f.type))
            order << f.type;
    return order;
}

quint32 deviceCrc(const QByteArray &data, int from, int length)
{
    if (length < 0)
        length = int(data.size()) - from;
    quint32 crc = 0xFFFFFFFFu;
    // Only whole 4-byte words are fed in, so 1 to 3 trailing bytes do not affect the result; for
    // example, a length of 10 processes 8 bytes.
    for (int i = from; i + 4 <= from + length; i += 4) {
        crc ^= quint32(quint8(data[i])) | quint32(quint8(data[i + 1])) << 8 | quint32(quint8(data[i + 2])) << 16
            | quint32(quint8(data[i + 3])) << 24;
        for (int b = 0; b < 32; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

QByteArray sealed(QByteArray b, bool pdm)
{
    // The block is taken by value, so the caller's copy is left unchanged and the sealed copy is
    // returned.
    if (pdm)
        ByteIo::put<uint32_t>(b, 0, deviceCrc(b, 4));
    else
        ByteIo::put<uint32_t>(b, DashBlock::CommonOffset + 976, deviceCrc(b, DashBlock::CommonOffset, 976));
    return b;
}

} // namespace LinkTest
