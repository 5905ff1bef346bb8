#include "ReplyHandler.h"

#include "ByteIo.h"
#include "PacketHeader.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QTimer>

namespace {

using E = VeskoEnums;

QString resendNotice(uint32_t code)
{
    const QString text = QStringLiteral(
        "Упс #%1\nчто-то идет не так\nпроверьте соответсвие версий \nвозможно требуется обновление");
    switch (code) {
    case 1: return text.arg(302);
    case 2: return text.arg(303) + QLatin1Char(' ');
    case 3: return text.arg(304) + QLatin1Char(' ');
    default: return {};
    }
}

// The four parameter bytes in header order with a "." after the second character.
QByteArray versionBytes(uint32_t parameter)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((parameter >> (8 * i)) & 0xFF);
    return b;
}

int32_t headerInt(const PacketHeader &h, int offset)
{
    // Offsets 16..79 of a received header: the password area used for data.
    const int i = offset - 16;
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b)
        v |= uint32_t(h.passwordHash[size_t(i + b)]) << (8 * b);
    return int32_t(v);
}

double minutesToDegrees(int32_t v)
{
    return double(v / 10000000) + double(v % 10000000) / 6000000.0;
}

} // namespace

void ReplyHandler::handle(const PacketHeader &h)
{
    Vesko &k = *kernel;
    const uint8_t cmd = h.dataOrCommand;
    if (cmd != E::AskResendPrevPacket)
        m_resendRequests = 0;

    switch (cmd) {
    case E::KeepOnline:
        keepOnline(h);
        break;
    case E::CheckSettingsSync:
    case E::CheckPdmSettingsSync:
        settingsSync(h);
        break;
    case E::SettingsPasswordBad:
        k.pdmStorage.dropPasswordCandidate();
        emit k.hideBusy();
        if (h.parameter != 0) {
            emit k.showSyncDiaglog(true);
        } else {
            emit k.syncCompletedSignal();
            emit k.showPdmSettingsPasswordDialog(false);
        }
        break;
    case E::DeviceSerialNum:
        deviceSerial(h);
        break;
    case E::AskResendPrevPacket:
        resendRequest(h);
        break;
    case E::AnalogCalibrationCommandMin:
    case E::AnalogCalibrationCommandMax:
        analogCalibration(h);
        break;
    case E::GearCalibration:
    case E::AllGearsCalibration:
        emit k.hideBusy();
        if (h.parameter != 0)
            emit k.newGearCalibrationValueRecieved(h.extraByte, int(h.parameter), cmd == E::GearCalibration);
        else
            emit k.showInfoMessage(QStringLiteral(
                "для калибровки, вы должны находиться в движении на выбранной передаче\n скорость должна превышать "
                "30км/ч, а обороты двигателя выше 1000об/мин"));
        break;
    case E::SpeedSensor_1_GpsCalibration:
    case E::SpeedSensor_2_GpsCalibration:
    case E::SpeedSensor_3_GpsCalibration:
    case E::SpeedSensor_4_GpsCalibration:
        emit k.hideBusy();
        if (h.parameter != 0)
            emit k.newSpeedInputCorrectionRecieved(h.extraByte, int(h.parameter));
        else
            emit k.showInfoMessage(QStringLiteral("для калибровки, вы должны находиться в движении\n\nлибо "
                                                  "проверьте подключение датчика к нужному порту"));
        break;
    case E::VerifiedOk:
    case E::DiagnosticMode:
        emit k.hideBusy();
        break;
    case E::GetLogFile:
        k.logTransfer.onGetLogFileReply(h.parameter);
        break;
    case E::GetTrip:
        emit k.hideBusy();
        emit k.tripValueRecieved(h.parameter);
        break;
    case E::AccelerometerCalibration:
        accelerometerCalibration(h);
        break;
    case E::StartLineCalibration:
        startLineCalibration(h);
        break;
    case E::ReadyToFlash:
    case E::ErrorMessage:
    case E::FlashPacketVerify:
    case E::FlashPacketTimeout:
    case E::FlashPacketBadCrc:
    case E::FlashingAbort:
        k.handleFlashCommand(h);
        break;
    default:
        break;
    }
}

void ReplyHandler::keepOnline(const PacketHeader &h)
{
    Vesko &k = *kernel;
    switch (h.sender) {
    case E::Device_OstrelBoot:
        emit k.popUpSignal(QStringLiteral("PDM в режиме\nобновления"));
        if (k.veskoStatus >= E::veskoBootOnline)
            return;
        k.setDeviceId(E::Device_OstrelBoot);
        k.link.setVeskoStatus(E::veskoBootOnline);
        k.sendToVeskoQueue(E::CommandMessage, E::DeviceSerialNum, 0);
        updateFirmwareText(h, true);
        break;
    case E::Device_Ostrel:
        if (k.veskoStatus != E::veskoOnline) {
            emit k.popUpSignal(QStringLiteral("есть связь с PDM"));
            k.link.setKeepOnlineInterval(1000);
            k.link.setVeskoStatus(E::veskoOnline);
            k.setDeviceId(E::Device_Ostrel);
            k.sendToVeskoQueue(E::CommandMessage, E::DeviceSerialNum, 0);
        }
        if (h.extraByte != k.pdmBoardRevision) {
            k.pdmBoardRevision = h.extraByte;
            if (k.deviceId != h.sender)
                k.deviceId = h.sender;
            emit k.deviceIdChanged();
        }
        updateFirmwareText(h, true);
        break;
    default:
        if (k.veskoStatus != E::veskoOnline) {
            emit k.popUpSignal(QStringLiteral("есть связь"));
            k.link.setKeepOnlineInterval(1000);
            k.link.setVeskoStatus(E::veskoOnline);
            k.serialHashText.clear();
            k.setDeviceId(E::Device_Vesko7);
        }
        if (k.serialHashText.isEmpty())
            k.sendToVeskoQueue(E::CommandMessage, E::SerialHashRequest, 0);
        updateFirmwareText(h, false);
        break;
    }
}

void ReplyHandler::updateFirmwareText(const PacketHeader &h, bool pdm)
{
    Vesko &k = *kernel;
    QByteArray raw = versionBytes(h.parameter);
    const QByteArray digits = raw.mid(1, 3);
    raw.insert(2, '.');
    const QString text = pdm ? QString::fromUtf8(raw) : QString::fromLocal8Bit(raw);
    const QString current = pdm ? k.pdmCurrFirmwareVersion : k.currFirmwareVersion;
    if (!pdm) {
        bool ok = false;
        const uint n = QString::fromLatin1(digits).toUInt(&ok);
        k.firmwareNumber = ok ? n : 0;
    }
    if (text == current)
        return;
    if (pdm)
        k.setPdmCurrFirmwareVersion(text);
    else
        k.setCurrFirmwareVersion(text);
    k.settingsStore.setValue(QLatin1String(pdm ? "pdmCurrFirmwareVersion" : "currFirmwareVersion"), text);
    k.settingsStore.sync();
    k.getLocalFirmwaresList();
}

void ReplyHandler::settingsSync(const PacketHeader &h)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    if (h.dataOrCommand == E::CheckSettingsSync) {
        if (h.extraByte != k.curSkinMode && h.extraByte != 255 && !k.settingsFileLoaded) {
            k.curSkinMode = h.extraByte;
            emit k.skinModeChanged(h.extraByte);
        }
        k.settingsFileLoaded = 0;
    } else {
        k.setIsPdmEeepromOk(h.extraByte & 1);
    }
    if (h.parameter != 0) {
        k.settingsSynchronised = true;
        emit k.popUpSignal(QStringLiteral("Подключен и синхронизирован"));
        emit k.configChangedSignal();
        emit k.syncCompletedSignal();
        k.link.restartKeepOnline();
    } else {
        emit k.showSyncDiaglog(false);
    }
}

void ReplyHandler::deviceSerial(const PacketHeader &h)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    if (h.sender == E::Device_OstrelBoot) {
        k.handleFlashCommand(h);
        return;
    }
    if (h.sender != E::Device_Ostrel)
        return;
    const uint32_t inBlock = ByteIo::u32(k.pdmStorage.block, 4);
    const uint32_t stored = k.settingsStore.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt();
    if (!(h.parameter == inBlock && stored == h.parameter)) {
        k.settingsStore.setValue(QStringLiteral("pdmSerialNumber"), h.parameter);
        k.settingsStore.sync();
        emit k.pdmSerialNumChanged();
    }
    k.sendToVeskoQueue(E::CommandMessage, E::CheckPdmSettingsSync, 0);
}

void ReplyHandler::resendRequest(const PacketHeader &h)
{
    Vesko &k = *kernel;
    ++m_resendRequests;
    if (m_resendRequests <= 2) {
        if (k.sendQueue.hasLastSentItem()) {
            const SendQueueItem item = k.sendQueue.lastSentItem();
            k.sendQueue.enqueue(item.action, item.dataOrCommand, item.parameter);
        }
        return;
    }
    emit k.hideBusy();
    const QString notice = resendNotice(h.parameter);
    if (!notice.isEmpty())
        emit k.showInfoMessage(notice);
    m_resendRequests = 0;
}

void ReplyHandler::analogCalibration(const PacketHeader &h)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    emit k.popUpSignal(QStringLiteral("Ок"));
    if (h.extraByte > 31 || !k.currentVeskoSettings)
        return;
    const auto sensors = k.currentVeskoSettings->customAnalogSensors();
    if (h.extraByte >= sensors.size())
        return;
    TheCustomAnalogSensor *s = sensors.at(h.extraByte);
    const bool max = h.dataOrCommand == E::AnalogCalibrationCommandMax;
    const int row = max ? 1 : 0;
    s->setAnalogTableValue(row, 0, max ? 100.0f : 0.0f);
    s->setAnalogTableValue(row, 1, float(h.parameter));
    emit s->dataChanged();
    if (!k.currentVeskoSettings->customAnalogSensorsHasChanges())
        k.currentVeskoSettings->setCustomAnalogSensorsHasChanges(true);
    k.applyNewVeskoSettings(false);
}

void ReplyHandler::accelerometerCalibration(const PacketHeader &h)
{
    Vesko &k = *kernel;
    emit k.hideBusy();
    if (!k.currentVeskoSettings || !k.currentVeskoSettings->commonSettings())
        return;
    GpsAccelerationMeasureSettings *g = k.currentVeskoSettings->commonSettings()->gpsAccelerationMeasureSettings();
    if (!g)
        return;
    g->setAccXCalibrationValue(qint16(h.parameter & 0xFFFF));
    g->setAccYCalibrationValue(qint16(h.parameter >> 16));
    emit g->dataChanged();
    if (!k.currentVeskoSettings->commonSettingsHasChanges())
        k.currentVeskoSettings->setCommonSettingsHasChanges(true);
    emit k.accelerometerCalibrationDataRecieved();
    k.applyNewVeskoSettings(false);
}

void ReplyHandler::startLineCalibration(const PacketHeader &h)
{
    Vesko &k = *kernel;
    if (!k.currentVeskoSettings || !k.currentVeskoSettings->commonSettings())
        return;
    GpsAccelerationMeasureSettings *g = k.currentVeskoSettings->commonSettings()->gpsAccelerationMeasureSettings();
    if (!g)
        return;
    const float course = float(headerInt(h, 24)) / 100.0f;
    g->setStartPointDirect(float(minutesToDegrees(headerInt(h, 16))), float(minutesToDegrees(headerInt(h, 20))),
                           course);
    emit g->dataChanged();
    if (!k.currentVeskoSettings->commonSettingsHasChanges())
        k.currentVeskoSettings->setCommonSettingsHasChanges(true);
    emit k.hideBusy();
    emit k.showInfoMessage(QStringLiteral("Настройки стартовой линии применены"));
    k.applyNewVeskoSettings(false);
    if (course == 0.0f)
        emit k.showInfoMessage(QStringLiteral("Не удалось распознать курс, калибровку нужно делать в движении!"));
}
