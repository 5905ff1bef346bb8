/*
 * Updates device firmware through the port. flashFirmware loads and checks the image, then queues
 * PrepareToFlash. The boot loader then pulls packets in one of two dialogues: text lines for the
 * dash (onBootText) or packet headers for the PDM (onFlashCommand). A confirmation advances
 * packetNumber and bytesConfirmed; a resend request sets packetNumber back. Packets sit in two
 * buffers chosen by the packet number's parity, so the next one is built on the thread pool while
 * the current one is sent, and settle waits before a slot is read or reused. The flashing timer
 * ends a silent flash, and the old-boot-loader timer starts one that never got FLASHREADY; succeed
 * or fail clears all state.
 */
#include "Flasher.h"

#include "ByteIo.h"
#include "FirmwareVersion.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

using E = VeskoEnums;

const QString Flasher::SuccessText = QStringLiteral("Обновление успешно установлено!");
const QString Flasher::BootPopUpText = QStringLiteral("устройство в\nрежиме обновления");
const QString Flasher::FileMissingText = QStringLiteral("ОШИБКА, файл прошивки не найден или не читается");
const QString Flasher::FileTooSmallText = QStringLiteral("ОШИБКА, файл прошивки поврежден: он слишком короткий");
const QString Flasher::WrongDeviceText = QStringLiteral("ОШИБКА, эта прошивка для другого устройства");
const QString Flasher::DashWrongSerialText =
    QStringLiteral("ОШИБКА, данная прошивка предназначена для другого устройства");
const QString Flasher::DashTimeoutText = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала");
const QString Flasher::DashOtherErrorText =
    QStringLiteral("ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно файл поврежден");
const QString Flasher::PdmBadFirmwareText = QStringLiteral("ОШИБКА, что-то пошло не так. Возможно файл поврежден!");
const QString Flasher::PdmWrongSerialText =
    QStringLiteral("ОШИБКА, данная прошивка предназначена для другого устройства, серийный номер не совпадает!");
const QString Flasher::PdmTimeoutErrorText = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала!");
const QString Flasher::PdmSettingsSizeText =
    QStringLiteral("ОШИБКА, размер настроек не соответствует версии, обновите прошивку и клиентское приложение!");
const QString Flasher::PdmOtherErrorText =
    QStringLiteral("ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно файл поврежден!");
const QString Flasher::PdmAbortText = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала. "
    "При использовании WiFi рабочая дистанция ограничена!");
const QString Flasher::LinkLostText = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала. "
    "При использовании WiFi рабочая дистанция ограничена");

// Maps the error code that the PDM boot loader sends in ErrorMessage's extra byte to its text; any
// code not listed gets the generic Wi-Fi text.
QString Flasher::pdmErrorText(uint8_t code)
{
    switch (code) {
    case E::Error_BadFirmware: return PdmBadFirmwareText;
    case E::Error_WrongSerialNumber: return PdmWrongSerialText;
    case E::Error_Timeout: return PdmTimeoutErrorText;
    case E::Error_SettingsSize: return PdmSettingsSizeText;
    default: return PdmOtherErrorText;
    }
}

// Both timers run at their default intervals until setIntervals changes them; each timeout goes to
// its own handler.
Flasher::Flasher(FlasherPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    m_flashingTimer.setInterval(DefaultFlashingMs);
    m_oldBootTimer.setInterval(DefaultOldBootLoaderMs);
    connect(&m_flashingTimer, &QTimer::timeout, this, &Flasher::flashingTimeout);
    connect(&m_oldBootTimer, &QTimer::timeout, this, &Flasher::oldBootLoaderTimeout);
}

// Blocks until any background packet build has finished, so no pending future outlives the object.
Flasher::~Flasher()
{
    settleAll();
}

void Flasher::setIntervals(int flashingMs, int oldBootLoaderMs)
{
    m_flashingTimer.setInterval(flashingMs);
    m_oldBootTimer.setInterval(oldBootLoaderMs);
}

// ---------------------------------------------------------------- packets

uint32_t Flasher::packetCount(uint32_t imageSize, Geometry g)
{
    // The first headerPart bytes carry no payload of their own; the rest is split into whole
    // packets, rounding up. With headerPart 256 and packetSize 1024, a 3000-byte image gives (2744
    // + 1023) / 1024 = 3 packets, and an image of 256 bytes or fewer gives none.
    if (imageSize <= g.headerPart)
        return 0;
    return (imageSize - g.headerPart + g.packetSize - 1) / g.packetSize;
}

QByteArray Flasher::buildPacket(const QByteArray &image, Geometry g, uint32_t n)
{
    const uint32_t size = uint32_t(image.size());
    const uint32_t count = packetCount(size, g);
    if (count == 0)
        return {};
    // A number past the end is clamped to the last packet rather than refused; only an image with
    // no packets yields an empty array.
    if (n >= count)
        n = count - 1;
    const uint32_t offset = g.headerPart + n * g.packetSize;
    // Only the last packet can be short: in the example above, packet 2 starts at 256 + 2048 =
    // 2304 and carries min(1024, 696) = 696 bytes.
    const uint32_t length = std::min(g.packetSize, size - offset);
    const char *data = image.constData() + offset;

    // The first-half CRC is sent only when the payload is longer than firstHalf; a shorter payload
    // sends 0 in that field.
    const uint32_t firstHalfCrc = length > g.firstHalf ? Tools::calcCrc32(data, g.firstHalf) : 0;
    const uint32_t dataCrc = Tools::calcCrc32(data, length);

    // Packet 0 alone starts with the image's header part verbatim. After it come four 32-bit
    // fields (number, length, first-half CRC, payload CRC) written by ByteIo, and then the
    // payload.
    const uint32_t head = n == 0 ? g.headerPart : 0;
    QByteArray packet(qsizetype(head + PacketHeaderSize + length), Qt::Uninitialized);
    char *out = packet.data();
    if (head)
        memcpy(out, image.constData(), head);
    ByteIo::put<uint32_t>(out, head + 0, n);
    ByteIo::put<uint32_t>(out, head + 4, length);
    ByteIo::put<uint32_t>(out, head + 8, firstHalfCrc);
    ByteIo::put<uint32_t>(out, head + 12, dataCrc);
    memcpy(out + head + PacketHeaderSize, data, length);
    return packet;
}

QByteArray Flasher::connectLine()
{
    // Each command line is its text, one byte holding that text's length (7 for "CONNECT"), and
    // CRLF.
    QByteArray line("CONNECT");
    line.append(char(line.size()));
    line.append("\r\n");
    return line;
}

QByteArray Flasher::flashLine(uint32_t imageSize)
{
    // The size goes first in decimal: a 3000-byte image gives "3000FLASH", a length byte of 9, and
    // CRLF.
    QByteArray line = QByteArray::number(imageSize) + "FLASH";
    line.append(char(line.size()));
    line.append("\r\n");
    return line;
}

Flasher::Geometry Flasher::geometry() const
{
    // Follows the device id reported at the moment of the call, so the geometry matches whichever
    // boot loader answers.
    return m_port.deviceId() == E::Device_OstrelBoot ? PdmGeometry : DashGeometry;
}

QByteArray Flasher::preparePacket(uint32_t n) const
{
    return buildPacket(firmwareImage, geometry(), n);
}

QByteArray &Flasher::buffer(uint32_t n)
{
    // Settles any background build into this slot first, so the returned reference holds a
    // finished packet.
    settle(int(n & 1));
    return m_buffers[n & 1];
}

void Flasher::settle(int parity)
{
    QFuture<QByteArray> &f = m_pending[parity];
    // Nothing pending leaves the slot as it is; after a wait, the future is reset so the same
    // result is never copied in twice.
    if (!f.isValid())
        return;
    f.waitForFinished();
    m_buffers[parity] = f.result();
    f = QFuture<QByteArray>();
}

void Flasher::settleAll()
{
    settle(0);
    settle(1);
}

void Flasher::prepareNow(uint32_t n)
{
    buffer(n) = preparePacket(n);
}

void Flasher::prepareInBackground(uint32_t n)
{
    const Geometry g = geometry();
    if (n >= packetCount(firmwareSize, g))
        return; // past the last packet: nothing will ask for it
    // Packet n+1 uses the other slot from packet n, so the packet being sent stays untouched while
    // its successor builds; settling first makes sure an earlier build for this slot is not
    // dropped unfinished.
    settle(int(n & 1));
    // The task gets its own reference to the image and returns the packet by value:
    // nothing it touches is written by this thread meanwhile.
    m_pending[n & 1] = QtConcurrent::run(QThreadPool::globalInstance(),
                                         [image = firmwareImage, g, n] { return buildPacket(image, g, n); });
}

// ---------------------------------------------------------------- start

void Flasher::clearState()
{
    // Settling comes before the clears, so no background result can land in a buffer after it has
    // been emptied.
    settleAll();
    m_buffers[0].clear();
    m_buffers[1].clear();
    firmwareImage.clear();
    firmwareSize = 0;
    packetNumber = 0;
    bytesConfirmed = 0;
    lastPacketBytes = 0;
    timeoutRetryCount = 0;
    lastPacketGrace = false;
    m_active = false;
}

bool Flasher::isForDevice(const QString &fileName, int deviceId)
{
    // The file name's prefix alone decides which device family a firmware belongs to.
    const bool pdmFile = fileName.startsWith(QLatin1String("pdmFirmware_"));
    if (deviceId == E::Device_Ostrel || deviceId == E::Device_OstrelBoot)
        return pdmFile;
    if (deviceId == E::Device_Vesko7 || deviceId == E::Device_Vesko7Boot)
        return !pdmFile;
    return true; // no device known yet: the link decides when one answers
}

bool Flasher::flashFirmware(const QString &dataFolder, const QString &fileName)
{
    // Runs on every call, including calls refused further down.
    m_port.restartKeepOnline();
    if (m_active)
        return false; // one flash at a time: the one under way keeps its image
    m_flashingTimer.stop();
    m_oldBootTimer.stop();
    clearState();

    QFile file(dataFolder + fileName);
    // The checks run in order (name format, regular file, readable), and all of them report the
    // same text.
    if (!FirmwareVersion::isValidFileName(fileName) || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_port.infoMessage(FileMissingText);
        return false;
    }
    const int id = m_port.deviceId();
    if (!isForDevice(fileName, id)) {
        m_port.infoMessage(WrongDeviceText);
        return false;
    }
    QByteArray image = file.readAll();
    file.close();
    const Geometry g = id == E::Device_Ostrel || id == E::Device_OstrelBoot ? PdmGeometry : DashGeometry;
    // The image must hold at least one packet beyond the header part, and its size must fit the
    // 32-bit fields of the packets and the FLASH line.
    if (uint64_t(image.size()) <= g.headerPart || uint64_t(image.size()) > UINT32_MAX) {
        m_port.infoMessage(FileTooSmallText);
        return false;
    }
    firmwareImage = image;
    firmwareSize = uint32_t(image.size());

    const int status = m_port.linkStatus();
    // The image stays loaded even when the device is not online: a later BOOT line or
    // DeviceSerialNum from the boot loader checks imageLoaded and starts the flash from there.
    if (status != E::veskoOnline && status != E::veskoBootOnline)
        return false;
    m_port.queueCommand(E::PrepareToFlash, firmwareSize);
    m_flashingTimer.start();
    return true;
}

void Flasher::startFlashing(Dialogue d)
{
    // Resets the counters that a reconnect during a flash keeps, and shows 1% at once so the user
    // sees that the flash began.
    m_port.setLinkStatus(E::veskoReflash);
    packetNumber = 0;
    bytesConfirmed = 0;
    lastPacketBytes = 0;
    timeoutRetryCount = 0;
    lastPacketGrace = false;
    (d == Dialogue::Dash ? dashProgressShown : pdmProgressShown) = 0;
    m_active = true;
    m_port.progress(1);
}

bool Flasher::inReflash(Dialogue d)
{
    const int status = m_port.linkStatus();
    // A PDM flash needs the reflash status and the PDM boot loader's id; a dash flash needs the
    // dash boot loader's id.
    if (d == Dialogue::Pdm)
        return status == E::veskoReflash && m_port.deviceId() == E::Device_OstrelBoot;
    if (m_port.deviceId() != E::Device_Vesko7Boot)
        return false;
    if (status == E::veskoOffline && m_active) {
        // The link dropped and came back (our own reconnect after time-outs, or a
        // glitch) while the boot loader kept its place: the flash goes on.
        m_port.setLinkStatus(E::veskoReflash);
        return true;
    }
    return status == E::veskoReflash;
}

// ---------------------------------------------------------------- send step

void Flasher::sendStep(Dialogue d)
{
    if (!imageLoaded() || !inReflash(d))
        return; // raw packets go only to a boot loader that is taking them
    // The next packet starts building before the current one goes out, so it is ready by the time
    // the boot loader confirms.
    prepareInBackground(packetNumber + 1);
    const QByteArray &packet = buffer(packetNumber);
    if (!packet.isEmpty()) {
        const qint64 written = m_port.writeRaw(packet);
        if (written >= 0)
            lastPacketBytes = written > PacketHeaderSize ? uint32_t(written - PacketHeaderSize) : 0;
    }
    uint8_t &shown = d == Dialogue::Dash ? dashProgressShown : pdmProgressShown;
    // Progress is the share of confirmed bytes, reported only when it rises: 1500 of 3000
    // confirmed bytes gives 50.
    const uint32_t p = firmwareSize ? uint32_t(uint64_t(bytesConfirmed) * 100 / firmwareSize) : 0;
    if (p > shown) {
        shown = uint8_t(std::min<uint32_t>(p, 255));
        m_port.progress(p);
        // Past 98% the stored value drops back to 0, so the next step reports its percentage
        // again.
        if (shown > 98)
            shown = 0;
    }
}

// ---------------------------------------------------------------- ends

void Flasher::succeed(Dialogue d)
{
    m_flashingTimer.stop();
    m_oldBootTimer.stop();
    m_port.setLinkStatus(E::veskoOffline);
    clearState();
    dashProgressShown = 0;
    pdmProgressShown = 0;
    m_port.progress(100);
    m_port.refreshFirmwareList();
    // Only the PDM dialogue has a busy indicator to hide here.
    if (d == Dialogue::Pdm)
        m_port.hideBusy();
    m_port.infoMessage(SuccessText);
    // Clears the stored dash firmware version; the device reports its new one on a later answer.
    m_port.setDashFirmwareVersion(QString());
    m_port.restartKeepOnline();
}

void Flasher::fail(const QString &text)
{
    m_flashingTimer.stop();
    m_oldBootTimer.stop();
    m_port.setLinkStatus(E::veskoOffline);
    m_port.restartKeepOnline();
    dashProgressShown = 0;
    pdmProgressShown = 0;
    m_port.progress(100);
    m_port.refreshFirmwareList();
    clearState();
    m_port.infoMessage(text);
}

void Flasher::flashingTimeout()
{
    // During a flash, a silence with at most one packet left gets one interval of grace, and the
    // next silence fails the flash; any other silence fails it at once.
    if (m_active || m_port.linkStatus() == E::veskoReflash) {
        const Geometry g = geometry();
        const uint32_t left = firmwareSize > bytesConfirmed ? firmwareSize - bytesConfirmed : 0;
        if (left <= g.packetSize && !lastPacketGrace) {
            lastPacketGrace = true; // the boot loader may still be writing the last packet
            return;
        }
        lastPacketGrace = false;
        fail(LinkLostText);
        return;
    }
    // The device never reached its boot loader's flashing state.
    m_flashingTimer.stop();
    m_oldBootTimer.stop();
    // The lost-link text appears only if an image had been loaded; a timeout with nothing
    // requested ends quietly.
    const bool requested = imageLoaded();
    m_port.setLinkStatus(E::veskoOffline);
    m_port.progress(100);
    m_port.hideBusy();
    m_port.refreshFirmwareList();
    clearState();
    if (requested)
        m_port.infoMessage(LinkLostText);
}

void Flasher::oldBootLoaderTimeout()
{
    m_oldBootTimer.stop();
    // Fires only if the FLASH line went out and no FLASHREADY stopped the timer.
    if (m_port.linkStatus() == E::veskoBootOnline && imageLoaded()) {
        // An older boot loader never says FLASHREADY: it asks for packet 0 with its
        // first TIMEOUT line.
        startFlashing(Dialogue::Dash);
    }
}

// ---------------------------------------------------------------- dash dialogue

void Flasher::onBootText(const QByteArray &line)
{
    const QStringList parts = QString::fromUtf8(line).split(QLatin1Char(':'));
    // Lines come as "prefix:value"; a line without a colon is ignored, and any other line counts
    // as a reply.
    if (parts.size() < 2)
        return;
    m_port.replyArrived();
    const QString &p = parts.at(0);
    const QString &v = parts.at(1);

    if (p == QLatin1String("bootloader")) {
        // The hash and version are cleared first, so a stale hash cannot send CONNECT; only a
        // 128-character value is kept.
        m_port.setSerialHashText(QString());
        m_port.setDashFirmwareVersion(QString());
        if (v.size() == 128)
            m_port.setSerialHashText(v);
        if (!m_port.serialHashText().isEmpty())
            m_port.writeRaw(connectLine());
        m_port.setDeviceId(E::Device_Vesko7Boot);
        return;
    }
    if (p == QLatin1String("ERROR")) {
        if (v == QLatin1String("WRONG SERIALNUM"))
            fail(DashWrongSerialText);
        else if (v == QLatin1String("TIMEOUT"))
            fail(DashTimeoutText);
        else
            fail(DashOtherErrorText);
        return;
    }
    if (p == QLatin1String("BOOT")) {
        m_port.setDashFirmwareVersion(v);
        // An empty version repeats CONNECT. A version puts the link in boot mode and, when an
        // image is waiting, sends the FLASH line and starts the old-boot-loader timer.
        if (v.isEmpty()) {
            m_port.writeRaw(connectLine());
        } else {
            m_port.setLinkStatus(E::veskoBootOnline);
            m_port.popUp(BootPopUpText);
            m_port.setDeviceId(E::Device_Vesko7Boot);
            if (imageLoaded()) {
                m_port.writeRaw(flashLine(firmwareSize));
                m_oldBootTimer.start();
                dashProgressShown = 0;
            }
        }
    }
    if (p == QLatin1String("FLASHREADY")) {
        m_oldBootTimer.stop();
        if (m_port.linkStatus() == E::veskoBootOnline && imageLoaded())
            startFlashing(Dialogue::Dash);
        // Builds the current packet synchronously; the sendStep at the end of this method then
        // sends it.
        if (imageLoaded() && inReflash(Dialogue::Dash))
            prepareNow(packetNumber);
    }

    const int status = m_port.linkStatus();
    if (status == E::veskoOnline) {
        // In normal operation only "2BOOT" matters, and only while the keep-online timer is
        // running.
        if (p == QLatin1String("2BOOT") && m_port.keepOnlineRunning())
            m_port.restartKeepOnline();
        return;
    }
    if (!inReflash(Dialogue::Dash))
        return;
    m_flashingTimer.start();
    // "W" only keeps the flashing timer alive and sends nothing.
    if (p == QLatin1String("W"))
        return;
    if (p == QLatin1String("TIMEOUT") || p == QLatin1String("BADCRC")) {
        bool ok = false;
        const uint number = v.toUInt(&ok);
        // The value names the packet to resend; a value that does not parse restarts at packet 0.
        packetNumber = ok ? number : 0;
        if (p == QLatin1String("TIMEOUT")) {
            ++timeoutRetryCount;
            // Counted across TIMEOUT lines until the next DONE; the 5th, the 10th and each one
            // from the 16th on reconnect instead of resending, and the flash goes on after the
            // reconnect.
            if (timeoutRetryCount == 5 || timeoutRetryCount == 10 || timeoutRetryCount > 15) {
                m_port.reconnect();
                return;
            }
        }
        prepareNow(packetNumber);
    } else if (p == QLatin1String("DONE")) {
        timeoutRetryCount = 0;
        // The bytes of the last written packet count as confirmed only now.
        bytesConfirmed += lastPacketBytes;
        lastPacketBytes = 0;
        ++packetNumber;
        if (bytesConfirmed >= firmwareSize) {
            succeed(Dialogue::Dash);
            return;
        }
    }
    sendStep(Dialogue::Dash);
}

// ---------------------------------------------------------------- PDM dialogue

void Flasher::onFlashCommand(const PacketHeader &h)
{
    const bool fromLoader = h.sender == E::Device_OstrelBoot;
    switch (h.dataOrCommand) {
    case E::DeviceSerialNum:
        // The boot loader's serial number, while an image waits, repeats PrepareToFlash with the
        // image size.
        if (fromLoader && m_port.linkStatus() == E::veskoBootOnline && imageLoaded()) {
            pdmProgressShown = 0;
            m_port.queueCommand(E::PrepareToFlash, firmwareSize);
        }
        return;
    case E::ReadyToFlash:
        m_port.hideBusy();
        // The boot loader must echo the exact image size before packets start; with any other
        // size, no flash starts.
        if (fromLoader && m_port.linkStatus() == E::veskoBootOnline && imageLoaded()
            && h.parameter == firmwareSize) {
            startFlashing(Dialogue::Pdm);
            m_flashingTimer.start();
        }
        if (imageLoaded() && inReflash(Dialogue::Pdm)) {
            prepareNow(packetNumber);
            sendStep(Dialogue::Pdm);
        }
        return;
    case E::FlashPacketVerify:
        if (!fromLoader || !inReflash(Dialogue::Pdm))
            return;
        m_flashingTimer.start();
        timeoutRetryCount = 0;
        bytesConfirmed += lastPacketBytes;
        lastPacketBytes = 0;
        ++packetNumber;
        if (bytesConfirmed >= firmwareSize)
            succeed(Dialogue::Pdm);
        else
            sendStep(Dialogue::Pdm);
        return;
    case E::FlashPacketTimeout:
    case E::FlashPacketBadCrc:
        if (!fromLoader || !inReflash(Dialogue::Pdm))
            return;
        // Here the packet to resend comes straight from the header's parameter.
        packetNumber = h.parameter;
        m_flashingTimer.start();
        if (h.dataOrCommand == E::FlashPacketTimeout) {
            ++timeoutRetryCount;
            // Unlike the dash, the 5th timeout and any timeout from the 8th on end the flash with
            // the lost-link text after reconnecting.
            if (timeoutRetryCount == 5 || timeoutRetryCount > 7) {
                m_port.reconnect();
                fail(LinkLostText);
                return;
            }
        }
        prepareNow(packetNumber);
        sendStep(Dialogue::Pdm);
        return;
    case E::ErrorMessage:
        if (fromLoader && inReflash(Dialogue::Pdm))
            fail(pdmErrorText(h.extraByte));
        return;
    case E::FlashingAbort:
        if (fromLoader && inReflash(Dialogue::Pdm))
            fail(PdmAbortText);
        return;
    default:
        return;
    }
}
