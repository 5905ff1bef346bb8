/*
 * Implements the kernel's adapters. Each one turns a service's call into work on the Vesko kernel
 * it holds as k: it reads the session and the stored blocks, calls the link, the send queue, the
 * flasher, the log transfer or the settings sync, or emits the kernel's signals. The link adapter
 * carries the received messages to the reply and data handlers. The sync adapter raises the
 * settings models' change flags. Where the order of calls matters, as with the log transfer being
 * told of an offline link before the status is set, the code keeps it.
 */
#include "KernelHosts.h"

#include "ByteIo.h"
#include "OutgoingMessage.h"
#include "PacketHeader.h"
#include "TheSensorConfig.h"
#include "VeskoEnums.h"

#include <QTcpSocket>

// ---------------------------------------------------------------- device link

void Vesko::LinkAdapter::commandReply(const PacketHeader &header)
{
    k.replyHandler.handle(header);
}

void Vesko::LinkAdapter::dataMessage(const QByteArray &payload, const PacketHeader &header)
{
    // The handler gets the header's data type, parameter and extra byte as separate values instead
    // of the header itself.
    k.dataHandler.handle(payload, header.dataOrCommand, header.parameter, header.extraByte);
}

void Vesko::LinkAdapter::bootText(const QByteArray &line)
{
    k.flasher->onBootText(line);
}

void Vesko::LinkAdapter::setStatus(int status)
{
    // The log transfer learns that the link went offline before the kernel's status changes.
    k.logTransfer.setLinkOffline(status == VeskoEnums::veskoOffline);
    k.setVeskoStatus(uint8_t(status));
}

OutgoingContext Vesko::LinkAdapter::outgoingContext() const
{
    // Filled anew for each message from the session and the storages as they stand when the
    // message is built.
    OutgoingContext ctx;
    ctx.veskoStatus = uint8_t(k.session.status);
    // The device on the link, not the one the screens show. With linkedDevice 4 and deviceId 0,
    // onLink gives 4, so the message is addressed to the PDM that answered.
    ctx.deviceId = uint8_t(k.session.onLink());
    ctx.curSkinMode = k.session.curSkinMode;
    ctx.currFirmwareVersion = k.session.dashFirmware;
    ctx.dashBlock = k.dashStorage.block;
    ctx.pdmBlock = k.pdmStorage.block;
    ctx.pdmPasswordCandidate = k.pdmStorage.passwordCandidate;
    ctx.refLapData = k.refLapStore.value();
    ctx.userLogoCompressed = k.settingsFiles.userLogoCompressed;
    ctx.localTimeSeconds = currentLocalTimeSeconds();
    return ctx;
}

void Vesko::LinkAdapter::commandGoingOut(uint8_t command)
{
    // GetSettings shows the busy look for 3000 ms unless the sync expects its own read-back, which
    // goes without it. GetLogFile tells the log transfer that its request left.
    if (command == VeskoEnums::GetSettings && !k.settingsSync.readBackExpected())
        emit k.showBusyWithTimeout(3000);
    else if (command == VeskoEnums::GetLogFile)
        k.logTransfer.onGetLogFileSent();
}

void Vesko::LinkAdapter::logPayloadBytes()
{
    k.logTransfer.onPayloadBytes();
}

void Vesko::LinkAdapter::logChunkBadCrc()
{
    k.logTransfer.onLogFileDataBadCrc();
}

bool Vesko::LinkAdapter::logPayloadStalled(bool isLogData)
{
    return k.logTransfer.onPayloadStalled(isLogData);
}

bool Vesko::LinkAdapter::logBufferEmpty() const
{
    return !k.logTransfer.holdsBytes();
}

// The dash's block read back to check it is asked for again by the check itself (a
// resend request would not ask for it); anything else is left to the resend request. A
// header cut before its kind came may be the read-back's.
bool Vesko::LinkAdapter::messageLost(uint8_t type)
{
    // 0xFF is the 255 the link reports for a header cut before its type. Any other type except
    // AllData returns false, so the link sends its resend request.
    if (type != VeskoEnums::AllData && type != 0xFF)
        return false;
    return k.settingsSync.readBackLost();
}

// ---------------------------------------------------------------- command replies

void Vesko::ReplyAdapter::setStatus(int status)
{
    // Goes through the link's setVeskoStatus, whereas the link and flasher adapters set the
    // kernel's status directly.
    k.link.setVeskoStatus(status);
}

void Vesko::ReplyAdapter::setDeviceId(int id)
{
    k.setLinkedDevice(id);
}

bool Vesko::ReplyAdapter::linkedDeviceShown() const
{
    // True whenever either device is unknown, since otherDeviceShown needs both families to be
    // known and different. With linkedDevice 4 and deviceId 0 it is false; with linkedDevice 255
    // it is true.
    return !k.session.otherDeviceShown();
}

void Vesko::ReplyAdapter::verdictWithheld()
{
    // Only records that a verdict is owed; nothing is sent or shown here.
    k.verdictOwed = true;
}

void Vesko::ReplyAdapter::setFirmwareVersion(bool pdm, const QString &text)
{
    if (pdm)
        k.setPdmCurrFirmwareVersion(text);
    else
        k.setCurrFirmwareVersion(text);
}

// Stored without its signal: the signal is the one of a completed sync, and the sync
// prompt, open while this answer is weighed, closes on it.
void Vesko::ReplyAdapter::setPdmEepromOk(bool ok)
{
    k.session.pdmEepromOk = ok;
}

void Vesko::ReplyAdapter::setKeepOnlineInterval(int ms)
{
    k.link.setKeepOnlineInterval(ms);
}

void Vesko::ReplyAdapter::restartKeepOnline()
{
    k.link.restartKeepOnline();
}

void Vesko::ReplyAdapter::refreshFirmwareList()
{
    k.getLocalFirmwaresList();
}

uint32_t Vesko::ReplyAdapter::pdmBlockSerial() const
{
    // The PDM's serial is the 32-bit value read from bytes 4 to 7 of its stored block.
    return ByteIo::u32(k.pdmStorage.block, 4);
}

void Vesko::ReplyAdapter::dropPdmPasswordCandidate()
{
    k.pdmStorage.dropPasswordCandidate();
}

void Vesko::ReplyAdapter::applyDashSettings()
{
    // The reply and lap adapters both apply with false and announce through writeNotice for the
    // Dash kind, so the two paths act alike.
    k.dashApply.applyNewVeskoSettings(false);
}

void Vesko::ReplyAdapter::announceWhenWritten(const QString &confirmed, const QString &notSent)
{
    k.writeNotice.afterApply(SettingsSync::Dash, confirmed, notSent);
}

void Vesko::ReplyAdapter::logFileReply(uint32_t parameter)
{
    k.logTransfer.onGetLogFileReply(parameter);
}

void Vesko::ReplyAdapter::flashCommand(const PacketHeader &header)
{
    k.flasher->onFlashCommand(header);
}

// ---------------------------------------------------------------- data messages

bool Vesko::DataAdapter::storeDashBlock(const QByteArray &payload)
{
    return k.dashStorage.storeReceivedBlock(payload);
}

bool Vesko::DataAdapter::storePdmBlock(const QByteArray &payload)
{
    return k.pdmStorage.storeReceivedBlock(payload);
}

void Vesko::DataAdapter::logList(const QByteArray &payload)
{
    k.logTransfer.onLogsFileListData(payload);
}

void Vesko::DataAdapter::logChunk(const QByteArray &chunk, uint32_t parameter)
{
    k.receiveLogChunk(chunk, parameter);
}

void Vesko::DataAdapter::pdmLiveData(const QByteArray &payload)
{
    // The signal goes only when the payload loads; a payload that is refused raises nothing.
    if (k.pdmRealtimeData->loadFromPayload(payload))
        emit k.newPdmRealtimeDataRecieved();
}

// ---------------------------------------------------------------- lap timing

const QByteArray &Vesko::LapAdapter::dashBlock() const
{
    return k.dashStorage.block;
}

void Vesko::LapAdapter::applyDashSettings()
{
    k.dashApply.applyNewVeskoSettings(false);
}

void Vesko::LapAdapter::announceWhenWritten(const QString &confirmed, const QString &notSent)
{
    k.writeNotice.afterApply(SettingsSync::Dash, confirmed, notSent);
}

bool Vesko::LapAdapter::linkOnline() const
{
    // False while the link is up but held by a device of another family than Device_Vesko7's, even
    // with status 1.
    return k.session.linkedTo(VeskoEnums::Device_Vesko7);
}

void Vesko::LapAdapter::sendReferenceLap()
{
    k.sendToVeskoQueue(VeskoEnums::FlashData, VeskoEnums::RefLapData, 0);
}

// ---------------------------------------------------------------- flasher

void Vesko::FlasherAdapter::setLinkStatus(int status)
{
    k.setVeskoStatus(uint8_t(status));
}

int Vesko::FlasherAdapter::deviceId() const
{
    // The firmware goes to the device on the link, whatever screens show.
    return k.session.onLink();
}

void Vesko::FlasherAdapter::setDeviceId(int id)
{
    k.setLinkedDevice(id);
}

void Vesko::FlasherAdapter::queueCommand(uint8_t command, uint32_t parameter)
{
    // Flasher commands join the queue as command messages with no device argument, unlike
    // askDashSettings, which names Device_Vesko7.
    k.sendQueue.enqueue(VeskoEnums::CommandMessage, command, parameter);
}

qint64 Vesko::FlasherAdapter::writeRaw(const QByteArray &bytes)
{
    QTcpSocket *s = k.link.socket;
    // Raw bytes bypass the send queue. The result is -1, as QIODevice::write reports a failure,
    // when there is no socket or it is not connected.
    if (!s || s->state() != QAbstractSocket::ConnectedState)
        return -1;
    return s->write(bytes);
}

void Vesko::FlasherAdapter::reconnect()
{
    // Before setUp there is no socket, and nothing happens. Otherwise abort drops any unsent bytes
    // before a new connect, which connectToDevice may still refuse.
    if (!k.link.socket)
        return;
    k.link.socket->abort();
    k.link.connectToDevice();
}

void Vesko::FlasherAdapter::replyArrived()
{
    k.sendQueue.replyArrived();
}

bool Vesko::FlasherAdapter::keepOnlineRunning() const
{
    // False while the supervision has not been created yet.
    return k.link.supervisor && k.link.supervisor->keepOnlineActive();
}

void Vesko::FlasherAdapter::restartKeepOnline()
{
    k.link.restartKeepOnline();
}

void Vesko::FlasherAdapter::setDashFirmwareVersion(const QString &version)
{
    k.setCurrFirmwareVersion(version);
}

void Vesko::FlasherAdapter::refreshFirmwareList()
{
    k.getLocalFirmwaresList();
}

// ---------------------------------------------------------------- logic descriptions

std::optional<LogicHost::Sensor> Vesko::LogicAdapter::builtInSensor(int id) const
{
    // Ids outside 0..31 never reach getSensor: -1 or 32 give nullopt, as does a null sensor.
    const TheSensorConfig *s = id >= 0 && id < 32 ? k.getSensor(uint8_t(id)) : nullptr;
    if (!s)
        return std::nullopt;
    return Sensor{s->shortSensorName(), s->isFloat()};
}

// ---------------------------------------------------------------- settings services

void Vesko::SettingsAdapter::queue(uint action, uint dataOrCommand, uint parameter)
{
    k.sendToVeskoQueue(action, dataOrCommand, parameter);
}

void Vesko::SettingsAdapter::clearQueue()
{
    k.sendQueue.clear();
}

// ---------------------------------------------------------------- settings sync

bool Vesko::SyncAdapter::linkedTo(int kind) const
{
    // Any kind other than Pdm is taken as the dash.
    return k.session.linkedTo(kind == SettingsSync::Pdm ? VeskoEnums::Device_Ostrel : VeskoEnums::Device_Vesko7);
}

bool Vesko::SyncAdapter::settingsMessageWaiting(int kind) const
{
    return k.sendQueue.dataWaiting([kind](uint8_t type) { return SettingsSync::kindOf(type) == kind; });
}

void Vesko::SyncAdapter::askDashSettings()
{
    k.sendQueue.enqueue(VeskoEnums::CommandMessage, VeskoEnums::GetSettings, 0, VeskoEnums::Device_Vesko7);
}

void Vesko::SyncAdapter::raiseChangeFlags(int kind, int dashSections)
{
    // A PDM change raises only the PDM model's general flag; dashSections is not read.
    if (kind == SettingsSync::Pdm) {
        k.currentPdmSettings->setHasChanges(true);
        return;
    }
    using Raise = void (VeskoSettings::*)(bool);
    // Each bit set in dashSections raises its own section's flag: SensorsBit|CommonBit raises
    // exactly those two flags.
    static const std::pair<int, Raise> flags[] = {
        {DashApply::SkinsPosBit, &VeskoSettings::setSkinsPosHasChanges},
        {DashApply::SensorsBit, &VeskoSettings::setSensorsHasChanges},
        {DashApply::CustomSensorsBit, &VeskoSettings::setCustomSensorsHasChanges},
        {DashApply::CommonBit, &VeskoSettings::setCommonSettingsHasChanges},
        {DashApply::CustomAnalogBit, &VeskoSettings::setCustomAnalogSensorsHasChanges},
        {DashApply::ExtraBit, &VeskoSettings::setExtraSettingsHasChanges},
    };
    VeskoSettings *m = k.currentVeskoSettings;
    for (const auto &[bit, raise] : flags)
        if (dashSections & bit)
            (m->*raise)(true);
    // The general flag is set only when it is still false after the section flags.
    if (!m->hasChanges())
        m->setHasChanges(true);
}
