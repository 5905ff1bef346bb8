#include "DataHandler.h"

#include "ByteIo.h"
#include "OutgoingMessage.h"
#include "RefLapRecord.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QVariantList>

namespace {
using E = VeskoEnums;
}

void DataHandler::handle(const QByteArray &payload, uint8_t type, uint32_t parameter, uint8_t extraByte)
{
    Vesko &k = *kernel;
    switch (type) {
    case E::AllData:
        k.storeReceivedDashBlock(payload);
        break;
    case E::PdmCommonSettings:
        k.storeReceivedPdmBlock(payload);
        break;
    case E::LogsFileListData:
        k.receiveLogList(payload);
        break;
    case E::LogFileData:
        k.receiveLogChunk(payload, parameter);
        break;
    case E::VeskoSerialNumData:
        serialIdentity(payload, parameter, extraByte);
        break;
    case E::PdmRealtimeData_MessageType:
        liveData(payload);
        break;
    case E::BoardInfoData_MessageType:
        emit k.hideBusy();
        k.pdmBoardInfoData = payload;
        emit k.newPdmBoardInfoRecieved();
        break;
    case E::PdmAdcRawData_MessageType:
        emit k.hideBusy();
        k.pdmAdcRawData = payload;
        emit k.newPdmAdcRawDataRecieved();
        break;
    case E::RefLapData:
        referenceLap(payload);
        break;
    case E::VeskoAdcRawData_MessageType:
        rawAdc(payload);
        break;
    default:
        emit k.hideBusy();
        break;
    }
}

void DataHandler::serialIdentity(const QByteArray &payload, uint32_t parameter, uint8_t extraByte)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    k.serialHashText = QString::fromLatin1(payload.toHex().toUpper());
    k.veskoBoardVer = extraByte;
    k.settingsStore.setValue(QStringLiteral("veskoBoardVer"), uint(extraByte));
    if (k.serialHashText.size() != 128)
        return;
    const bool known = k.settingsStore.value(QStringLiteral("serialNumHash")).toString() == k.serialHashText
        && k.settingsStore.value(QStringLiteral("serialNum")).toUInt() == parameter;
    if (!known) {
        k.settingsStore.setValue(QStringLiteral("serialNumHash"), k.serialHashText);
        k.settingsStore.setValue(QStringLiteral("serialNum"), uint(parameter));
        k.settingsStore.setValue(QStringLiteral("veskoBoardVer"), uint(extraByte));
        k.settingsStore.sync();
        emit k.veskoSerialNumChanged();
    }
    k.sendToVeskoQueue(E::CommandMessage, E::CheckSettingsSync, currentLocalTimeSeconds());
}

void DataHandler::liveData(const QByteArray &payload)
{
    Vesko &k = *kernel;
    if (payload.size() == LivePayloadSize) {
        k.receivePdmLiveData(payload);
        return;
    }
    // A live block of another size comes from a firmware this client does not know:
    // the loop is stopped and the user told once; the link itself keeps working.
    if (!m_liveMismatchShown) {
        m_liveMismatchShown = true;
        emit k.showInfoMessage(QStringLiteral("Версия клиента и прошивки устройства несовместимы!"));
    }
    if (k.isPdmRealtimeModeOn) {
        k.isPdmRealtimeModeOn = false;
        k.sendToVeskoQueue(E::CommandMessage, E::PdmStartRealTimeDataLoop, 0);
    }
}

void DataHandler::referenceLap(const QByteArray &payload)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    const QString key = QStringLiteral("refLapData");
    if (payload.size() == 1) {
        if (uint8_t(payload.at(0)) == 0x81)
            emit k.showInfoMessage(QStringLiteral("Ошибка #178, не могу скачать лучший круг"));
        k.settingsStore.remove(key);
    } else {
        // Checked before anything is stored: a damaged or oversized lap leaves the
        // stored one as it is.
        QByteArray lap;
        const RefLapRecord::Unpacked r =
            payload.isEmpty() ? RefLapRecord::Unpacked::NoLap : RefLapRecord::uncompress(payload, lap);
        if (r == RefLapRecord::Unpacked::Bad) {
            emit k.showInfoMessage(badRefLapText());
            return;
        }
        if (r == RefLapRecord::Unpacked::Lap)
            k.settingsStore.setValue(key, lap);
        else
            k.settingsStore.remove(key);
    }
    k.settingsStore.sync();
    emit k.refLapDataRecieved();
}

void DataHandler::rawAdc(const QByteArray &payload)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    if (payload.size() != RawAdcPayloadSize) {
        emit k.showInfoMessage(QStringLiteral("Ошибка #179"));
        return;
    }
    QVariantList values;
    for (int i = 0; i < 6; ++i)
        values << int(ByteIo::u16(payload, 2 * i));
    for (int i = 0; i < 5; ++i)
        values << ByteIo::u32(payload, 12 + 4 * i);
    emit k.newRawAdcDataRecievedFromVesko(values);
}
