#pragma once

// The device emulator (tests/emulator/emulator.py) as a child process, its frame
// log, and a kernel whose device link points at it.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Vesko;

namespace LinkTest {

// One frame the emulator received, from its frame log.
struct Frame
{
    int action = -1;
    int type = -1;
    quint32 parameter = 0;
    int extra = 0;
    quint32 crc = 0;
    qint64 ms = 0; // when the emulator read it (monotonic clock)
    QByteArray header; // the 88 header bytes as received
    QByteArray payload;
};

class Emulator
{
public:
    ~Emulator();
    // Starts it with these options; false when it did not report its port.
    bool start(const QStringList &args);
    // A file for --block.
    QString writeBlock(const QByteArray &block);
    // One control line on its standard input.
    void control(const QByteArray &line);
    QList<Frame> frames() const;
    int count(int action, int type) const;
    // How often its notes (standard error) have said `text` so far.
    int notes(const QByteArray &text);

    QTemporaryDir dir;
    QString logPath;
    QProcess proc;
    quint16 port = 0;
    QByteArray noted; // its standard error read so far
};

// A kernel whose link points at the emulator (the endpoints are reloaded first).
std::unique_ptr<Vesko> kernelFor(const Emulator &emu);
// The first argument of every emission, as text.
QStringList texts(const QSignalSpy &spy);
// A dash block with the extra section's marker, and a PDM block with its CRC (and
// the digest of a password when one is given).
QByteArray dashBlock(quint32 seed);
QByteArray pdmBlock(quint32 seed, const QByteArray &password = {});
QByteArray &kernelBlock(Vesko &k, bool pdm);
// The program's commands in the order they first reached the device.
QList<int> firstCommands(const QList<Frame> &frames);

// The device CRC-32 as the devices compute it, written here apart from the
// program's (polynomial 0x04C11DB7, start 0xFFFFFFFF, little-endian 32-bit words fed
// bit by bit, no final inversion), over `length` bytes from `from` (to the end when -1).
quint32 deviceCrc(const QByteArray &data, int from = 0, int length = -1);
// A block as the devices keep it: the dash's common section ends in the CRC of its
// first 976 bytes, the PDM block starts with the CRC of the rest.
QByteArray sealed(QByteArray block, bool pdm);

extern const QString Synced; // "Подключен и синхронизирован"

} // namespace LinkTest
