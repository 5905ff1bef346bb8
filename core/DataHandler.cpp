/*
 * Routes each data message from the device, by its type, to a handler; every handler except live
 * data clears the busy look first, and settings blocks do so only under SettingsSync's rule.
 * Settings blocks pass through the optional SettingsSync before the host stores them. The serial
 * identity is written to the settings store and always ends by queuing CheckSettingsSync. Live,
 * reference-lap and raw-ADC payloads are checked for size or validity before use. Board info and
 * PDM raw ADC are kept on the session. Results reach the pages only as signals.
 */
#include "DataHandler.h"

#include "ByteIo.h"
#include "DeviceSession.h"
#include "OutgoingMessage.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SendQueue.h"
#include "SettingsSync.h"
#include "VeskoEnums.h"

#include "SettingsStore.h"

namespace {
using E = VeskoEnums;
}

void DataHandler::handle(const QByteArray &payload, uint8_t type, uint32_t parameter, uint8_t extraByte)
{
    switch (type) {
    case E::AllData:
    case E::PdmCommonSettings:
        // Both block kinds share one path; the flag chooses the PDM or the dash store.
        settingsBlock(payload, type == E::PdmCommonSettings);
        break;
    case E::LogsFileListData:
        m_host.logList(payload);
        break;
    case E::LogFileData:
        m_host.logChunk(payload, parameter);
        break;
    case E::VeskoSerialNumData:
        serialIdentity(payload, parameter, extraByte);
        break;
    case E::PdmRealtimeData_MessageType:
        liveData(payload);
        break;
    case E::BoardInfoData_MessageType:
        emit hideBusy();
        m_session.pdmBoardInfo = payload;
        emit newPdmBoardInfoRecieved();
        break;
    case E::PdmAdcRawData_MessageType:
        emit hideBusy();
        m_session.pdmAdcRaw = payload;
        emit newPdmAdcRawDataRecieved();
        break;
    case E::RefLapData:
        referenceLap(payload);
        break;
    case E::VeskoAdcRawData_MessageType:
        rawAdc(payload);
        break;
    default:
        emit hideBusy();
        break;
    }
}

// Stored only as the answer to the user's download; any other block is compared.
void DataHandler::settingsBlock(const QByteArray &payload, bool pdm)
{
    // A read-back's answer comes without the busy look; any other block had it, and it
    // ends before what the block leads to is said.
    if (m_sync && !(m_sync->readBackExpected() && !pdm))
        emit hideBusy();
    // With no sync object set, every block is stored; with one, blockArrived decides and a false
    // answer drops the block.
    if (!m_sync || m_sync->blockArrived(pdm ? SettingsSync::Pdm : SettingsSync::Dash, payload)) {
        if (pdm)
            m_host.storePdmBlock(payload);
        else
            m_host.storeDashBlock(payload);
    }
}

void DataHandler::serialIdentity(const QByteArray &payload, uint32_t parameter, uint8_t extraByte)
{
    emit hideBusy();
    SettingsStore &store = m_host.store();
    m_session.serialHashText = QString::fromLatin1(payload.toHex().toUpper());
    m_session.veskoBoardVer = extraByte;
    store.setValue(QStringLiteral("veskoBoardVer"), uint(extraByte));
    // 128 hex characters means a 64-byte payload. A hash of any other length still records the
    // board version, but it leaves the serial unchanged and queues no sync check.
    if (m_session.serialHashText.size() != 128)
        return;
    // The device counts as known only when both the hash and the serial number match. A change in
    // either rewrites both and syncs the store.
    const bool known = store.value(QStringLiteral("serialNumHash")).toString() == m_session.serialHashText
        && store.value(QStringLiteral("serialNum")).toUInt() == parameter;
    if (!known) {
        store.setValue(QStringLiteral("serialNumHash"), m_session.serialHashText);
        store.setValue(QStringLiteral("serialNum"), uint(parameter));
        store.setValue(QStringLiteral("veskoBoardVer"), uint(extraByte));
        store.sync();
        emit veskoSerialNumChanged();
    }
    // This is queued whether or not the identity changed, with the current local time in seconds
    // as its parameter.
    m_queue.enqueue(E::CommandMessage, E::CheckSettingsSync, currentLocalTimeSeconds());
}

void DataHandler::liveData(const QByteArray &payload)
{
    if (payload.size() == LivePayloadSize) {
        m_host.pdmLiveData(payload);
        return;
    }
    // A live block of another size comes from a firmware this client does not know:
    // the loop is stopped and the user told once; the link itself keeps working.
    if (!m_liveMismatchShown) {
        // The flag is never cleared in this class, so the message appears once for the handler's
        // lifetime.
        m_liveMismatchShown = true;
        emit showInfoMessage(QStringLiteral("Версия клиента и прошивки устройства несовместимы!"));
    }
    if (m_host.pdmRealtimeOn()) {
        // The host flag is cleared before the command is queued, so a later mismatched block
        // queues nothing more.
        m_host.setPdmRealtimeOn(false);
        m_queue.enqueue(E::CommandMessage, E::PdmStartRealTimeDataLoop, 0);
    }
}

void DataHandler::referenceLap(const QByteArray &payload)
{
    emit hideBusy();
    RefLapStore &kept = m_host.refLap();
    bool done = true;
    // A one-byte payload means there is no lap; byte 0x81 also shows an error. The stored lap is
    // removed in either case.
    if (payload.size() == 1) {
        if (uint8_t(payload.at(0)) == 0x81)
            emit showInfoMessage(QStringLiteral("Ошибка #178, не могу скачать лучший круг"));
        done = kept.remove();
    } else {
        // Checked before anything is stored: a damaged or oversized lap leaves the
        // stored one as it is.
        QByteArray lap;
        // An empty payload counts as NoLap and removes the stored lap without trying to decompress
        // it.
        const RefLapRecord::Unpacked r =
            payload.isEmpty() ? RefLapRecord::Unpacked::NoLap : RefLapRecord::uncompress(payload, lap);
        if (r == RefLapRecord::Unpacked::Bad) {
            emit showInfoMessage(badRefLapText());
            return;
        }
        done = r == RefLapRecord::Unpacked::Lap ? kept.setValue(lap) : kept.remove();
    }
    // If storing or removing fails, the store's own text is shown and refLapDataRecieved is not
    // emitted.
    if (!done) {
        emit showInfoMessage(kept.failedText());
        return;
    }
    emit refLapDataRecieved();
}

void DataHandler::rawAdc(const QByteArray &payload)
{
    emit hideBusy();
    if (payload.size() != RawAdcPayloadSize) {
        emit showInfoMessage(QStringLiteral("Ошибка #179"));
        return;
    }
    // The 32 bytes are six u16 values at offsets 0–11, then five u32 values at offsets 12–31 (12 +
    // 4·5 = 32).
    QVariantList values;
    for (int i = 0; i < 6; ++i)
        values << int(ByteIo::u16(payload, 2 * i));
    for (int i = 0; i < 5; ++i)
        values << ByteIo::u32(payload, 12 + 4 * i);
    // The list always holds 11 values: the six short readings first, then the five long ones.
    emit newRawAdcDataRecievedFromVesko(values);
}
