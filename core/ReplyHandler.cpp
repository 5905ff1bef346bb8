/*
 * Turns each command reply from the device into session changes, queued follow-up commands, host
 * calls and signals for the pages. handle() dispatches on the reply's command. KeepOnline drives
 * the connection state and asks for the serial, the PDM serial reply queues the PDM settings
 * check, and settings checks go through the optional SettingsSync before the synced announcement
 * or the sync prompt. Calibration replies write the received values into the dash model, mark the
 * matching group as changed and apply it through the host. The resend counter is the only state
 * kept here from one reply to the next.
 */
#include "ReplyHandler.h"

#include "DeviceSession.h"
#include "GpsAccelerationMeasureSettings.h"
#include "LapTiming.h"
#include "PacketHeader.h"
#include "SendQueue.h"
#include "SettingsSync.h"
#include "TheCustomAnalogSensor.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include "SettingsStore.h"

namespace {

using E = VeskoEnums;

// Code 1 gives the text numbered 302, code 2 gives 303 and code 3 gives 304, the last two with a
// trailing space; any other code gives an empty string, and the caller then shows nothing.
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
    // Lowest byte of parameter first, so byte i holds bits 8i to 8i+7.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((parameter >> (8 * i)) & 0xFF);
    return b;
}

// Reads four bytes little-endian from the password area: offset 16 maps to passwordHash[0..3],
// offset 24 to [8..11]. Nothing checks the range here; the only callers pass 16, 20 and 24.
int32_t headerInt(const PacketHeader &h, int offset)
{
    // Offsets 16..79 of a received header: the password area used for data.
    const int i = offset - 16;
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b)
        v |= uint32_t(h.passwordHash[size_t(i + b)]) << (8 * b);
    return int32_t(v);
}

// The value holds whole degrees times 10,000,000 plus minutes times 100,000; e.g. 553012345 gives
// 55 + 3012345/6000000 ≈ 55.502. Integer division truncates toward zero, so for a negative value
// both parts come out negative.
double minutesToDegrees(int32_t v)
{
    return double(v / 10000000) + double(v % 10000000) / 6000000.0;
}

} // namespace

void ReplyHandler::handle(const PacketHeader &h)
{
    const uint8_t cmd = h.dataOrCommand;
    // Any reply other than a resend request ends a run of them, so resendRequest counts only
    // consecutive requests.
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
        // The PDM refused the settings password: the candidate is dropped and the write counts as
        // refused. A non-zero parameter opens the sync prompt with extra set; zero ends the sync
        // and asks for the password again.
        m_host.dropPdmPasswordCandidate();
        if (m_sync)
            m_sync->writeRefused(SettingsSync::Pdm);
        emit hideBusy();
        if (h.parameter != 0) {
            offerSyncPrompt(true);
        } else {
            emit syncCompletedSignal();
            emit showPdmSettingsPasswordDialog(false);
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
        emit hideBusy();
        // Parameter 0 means no value came back; otherwise the number in extraByte and the value go
        // to the pages, with isGear telling a single gear from all gears.
        if (h.parameter != 0)
            emit newGearCalibrationValueRecieved(h.extraByte, int(h.parameter), cmd == E::GearCalibration);
        else
            emit showInfoMessage(QStringLiteral(
                "для калибровки, вы должны находиться в движении на выбранной передаче\n скорость должна превышать "
                "30км/ч, а обороты двигателя выше 1000об/мин"));
        break;
    case E::SpeedSensor_1_GpsCalibration:
    case E::SpeedSensor_2_GpsCalibration:
    case E::SpeedSensor_3_GpsCalibration:
    case E::SpeedSensor_4_GpsCalibration:
        emit hideBusy();
        // The non-zero correction is put into the model by speedCorrection before the pages hear
        // of it.
        if (h.parameter != 0) {
            speedCorrection(h);
            emit newSpeedInputCorrectionRecieved(h.extraByte, int(h.parameter));
        } else
            emit showInfoMessage(QStringLiteral("для калибровки, вы должны находиться в движении\n\nлибо "
                                                  "проверьте подключение датчика к нужному порту"));
        break;
    case E::VerifiedOk:
    case E::DiagnosticMode:
        emit hideBusy();
        break;
    case E::GetLogFile:
        m_host.logFileReply(h.parameter);
        break;
    case E::GetTrip:
        emit hideBusy();
        emit tripValueRecieved(h.parameter);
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
        // Every flashing reply, errors included, goes to the host unchanged.
        m_host.flashCommand(h);
        break;
    default:
        break;
    }
}

void ReplyHandler::keepOnline(const PacketHeader &h)
{
    // The device on the link is the one that answers: another kind of device answering
    // on a link that was online begins a new connection.
    const int held = DeviceSession::family(m_session.linkedDevice);
    // The linked device's family is compared with the sender's, and every sender other than
    // Device_Ostrel counts as device 0; when the held family is 255 the answer never counts as a
    // new device.
    const bool newDevice = held != 255 && held != DeviceSession::family(h.sender == E::Device_Ostrel ? h.sender : 0);
    switch (h.sender) {
    case E::Device_OstrelBoot:
        emit popUpSignal(QStringLiteral("PDM в режиме\nобновления"));
        // The pop-up shows on every boot-loader KeepOnline, but the status, device id and serial
        // request happen only while the status is below veskoBootOnline.
        if (m_session.status >= E::veskoBootOnline)
            return;
        m_host.setDeviceId(E::Device_OstrelBoot);
        m_host.setStatus(E::veskoBootOnline);
        queue(E::DeviceSerialNum, 0);
        updateFirmwareText(h, true);
        break;
    case E::Device_Ostrel:
        // Connection setup runs once per connection: on the change to veskoOnline, or when a
        // device of another family answers.
        if (m_session.status != E::veskoOnline || newDevice) {
            emit popUpSignal(QStringLiteral("есть связь с PDM"));
            m_host.setKeepOnlineInterval(1000);
            m_host.setStatus(E::veskoOnline);
            m_host.setDeviceId(E::Device_Ostrel);
            queue(E::DeviceSerialNum, 0);
        }
        // A changed board revision also sets deviceId directly, without going through setDeviceId.
        if (h.extraByte != m_session.pdmBoardRevision) {
            // The board revision picks the PDM description the pages read.
            m_session.pdmBoardRevision = h.extraByte;
            m_session.deviceId = h.sender;
            emit deviceIdChanged();
        }
        updateFirmwareText(h, true);
        break;
    default:
        if (m_session.status != E::veskoOnline || newDevice) {
            emit popUpSignal(QStringLiteral("есть связь"));
            m_host.setKeepOnlineInterval(1000);
            m_host.setStatus(E::veskoOnline);
            // Clearing the hash on each new dash connection makes the check below ask for it
            // again; while it stays empty, every KeepOnline queues another SerialHashRequest.
            m_session.serialHashText.clear();
            m_host.setDeviceId(E::Device_Vesko7);
        }
        if (m_session.serialHashText.isEmpty())
            queue(E::SerialHashRequest, 0);
        updateFirmwareText(h, false);
        break;
    }
}

void ReplyHandler::updateFirmwareText(const PacketHeader &h, bool pdm)
{
    // Bytes A B C D become the text "AB.CD" and the digits "BCD"; e.g. '1','2','3','4' gives
    // "12.34" and firmwareNumber 234, while non-numeric digits give 0.
    QByteArray raw = versionBytes(h.parameter);
    const QByteArray digits = raw.mid(1, 3);
    raw.insert(2, '.');
    const QString text = pdm ? QString::fromUtf8(raw) : QString::fromLocal8Bit(raw);
    const QString current = pdm ? m_session.pdmFirmware : m_session.dashFirmware;
    // The dash number is refreshed on every KeepOnline, before the early return, so it is current
    // even when the text has not changed.
    if (!pdm) {
        bool ok = false;
        const uint n = QString::fromLatin1(digits).toUInt(&ok);
        m_session.firmwareNumber = ok ? n : 0;
    }
    // The store write, the sync and the firmware list refresh happen only when the text changed.
    if (text == current)
        return;
    m_host.setFirmwareVersion(pdm, text);
    SettingsStore &store = m_host.store();
    store.setValue(QLatin1String(pdm ? "pdmCurrFirmwareVersion" : "currFirmwareVersion"), text);
    store.sync();
    m_host.refreshFirmwareList();
}

void ReplyHandler::settingsSync(const PacketHeader &h)
{
    emit hideBusy();
    const bool pdm = h.dataOrCommand == E::CheckPdmSettingsSync;
    if (!pdm) {
        // The dash's skin mode is taken only when it differs, is not 255, and no settings file was
        // just imported; this check clears the flag the import set, so only the first check after
        // an import keeps the PC's mode.
        if (h.extraByte != m_session.curSkinMode && h.extraByte != 255 && !m_session.settingsFileLoaded) {
            m_session.curSkinMode = h.extraByte;
            emit skinModeChanged(h.extraByte);
        }
        m_session.settingsFileLoaded = false;
    } else {
        // Bit 0 of extraByte carries the PDM's EEPROM state.
        m_host.setPdmEepromOk(h.extraByte & 1);
    }
    const bool agrees = h.parameter != 0;
    // Without a SettingsSync the answer alone decides; with one, it may also return Wait, and then
    // nothing is shown here.
    const SyncVerdict verdict = m_sync ? m_sync->checkAnswered(pdm ? SettingsSync::Pdm : SettingsSync::Dash, agrees)
                                       : (agrees ? SyncVerdict::Synced : SyncVerdict::Differs);
    switch (verdict) {
    case SyncVerdict::Synced:
        announceSynced();
        break;
    case SyncVerdict::Differs:
        offerSyncPrompt(false);
        break;
    case SyncVerdict::Wait:
        break;
    }
}

bool ReplyHandler::offerSyncPrompt(bool extra)
{
    if (!m_host.linkedDeviceShown()) {
        m_host.verdictWithheld();
        return false;
    }
    emit showSyncDiaglog(extra);
    return true;
}

void ReplyHandler::announceSynced()
{
    m_session.settingsSynchronised = true;
    // Said over the linked device's screens only: over the other device's it would
    // name a device that is not on the link.
    if (m_host.linkedDeviceShown())
        emit popUpSignal(QStringLiteral("Подключен и синхронизирован"));
    else
        m_host.verdictWithheld();
    emit configChangedSignal();
    emit syncCompletedSignal();
    m_host.restartKeepOnline();
}

void ReplyHandler::deviceSerial(const PacketHeader &h)
{
    emit hideBusy();
    if (h.sender == E::Device_OstrelBoot) {
        m_host.flashCommand(h);
        return;
    }
    if (h.sender != E::Device_Ostrel)
        return;
    SettingsStore &store = m_host.store();
    // The store is rewritten and the pages told only when the reply's serial differs from the
    // block's or the stored one. Either way the PDM settings check is queued next, so it follows
    // the serial request that the connection queued.
    const uint32_t stored = store.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt();
    if (!(h.parameter == m_host.pdmBlockSerial() && stored == h.parameter)) {
        store.setValue(QStringLiteral("pdmSerialNumber"), h.parameter);
        store.sync();
        emit pdmSerialNumChanged();
    }
    queue(E::CheckPdmSettingsSync, 0);
}

void ReplyHandler::resendRequest(const PacketHeader &h)
{
    // The first two consecutive requests put the last sent item on the queue again (nothing if
    // none was sent); the third shows the notice for its code, resets the count and tells
    // SettingsSync the resends are used up.
    ++m_resendRequests;
    if (m_resendRequests <= 2) {
        if (m_queue.hasLastSentItem()) {
            const SendQueueItem item = m_queue.lastSentItem();
            m_queue.enqueue(item.action, item.dataOrCommand, item.parameter);
        }
        return;
    }
    emit hideBusy();
    const QString notice = resendNotice(h.parameter);
    if (!notice.isEmpty())
        emit showInfoMessage(notice);
    m_resendRequests = 0;
    if (m_sync)
        m_sync->resendsUsedUp();
}

void ReplyHandler::analogCalibration(const PacketHeader &h)
{
    VeskoSettings *dash = m_host.dashSettings();
    emit hideBusy();
    emit popUpSignal(QStringLiteral("Ок"));
    // extraByte is the sensor index; one above 31 or past the end of the list is dropped after the
    // pop-up has shown.
    if (h.extraByte > 31 || !dash)
        return;
    const auto sensors = dash->customAnalogSensors();
    if (h.extraByte >= sensors.size())
        return;
    TheCustomAnalogSensor *s = sensors.at(h.extraByte);
    const bool max = h.dataOrCommand == E::AnalogCalibrationCommandMax;
    // Min writes row 0 as (0, reading) and Max writes row 1 as (100, reading); e.g. Max with
    // parameter 3100 sets row 1 to 100 and 3100.
    const int row = max ? 1 : 0;
    s->setAnalogTableValue(row, 0, max ? 100.0f : 0.0f);
    s->setAnalogTableValue(row, 1, float(h.parameter));
    emit s->dataChanged();
    // Marking the group as changed is what lets applyDashSettings send it.
    if (!dash->customAnalogSensorsHasChanges())
        dash->setCustomAnalogSensorsHasChanges(true);
    m_host.applyDashSettings();
}

// The dash keeps the new correction of a pulse input; the model takes it too, so
// that the next apply of the extra settings does not write the old one back.
// Nothing is sent here: the value came from the dash.
void ReplyHandler::speedCorrection(const PacketHeader &h)
{
    VeskoSettings *dash = m_host.dashSettings();
    // extraByte indexes the pulse input; only 0..3, and only within the model's list, are taken.
    if (!dash || !dash->extra() || h.extraByte > 3)
        return;
    QList<uint32_t> corrections = dash->extra()->inputCaptureCorrection();
    if (h.extraByte >= corrections.size())
        return;
    corrections[h.extraByte] = h.parameter;
    dash->extra()->setInputCaptureCorrection(corrections);
    if (!dash->extraSettingsHasChanges())
        dash->setExtraSettingsHasChanges(true);
}

void ReplyHandler::accelerometerCalibration(const PacketHeader &h)
{
    VeskoSettings *dash = m_host.dashSettings();
    emit hideBusy();
    if (!dash || !dash->commonSettings())
        return;
    GpsAccelerationMeasureSettings *g = dash->commonSettings()->gpsAccelerationMeasureSettings();
    if (!g)
        return;
    // The low 16 bits are X and the high 16 bits are Y, both signed: 0xFFFE0003 gives X 3 and Y
    // -2.
    g->setAccXCalibrationValue(qint16(h.parameter & 0xFFFF));
    g->setAccYCalibrationValue(qint16(h.parameter >> 16));
    emit g->dataChanged();
    if (!dash->commonSettingsHasChanges())
        dash->setCommonSettingsHasChanges(true);
    emit accelerometerCalibrationDataRecieved();
    m_host.applyDashSettings();
}

void ReplyHandler::startLineCalibration(const PacketHeader &h)
{
    // Latitude, longitude and course sit at header offsets 16, 20 and 24; the course comes in
    // hundredths, e.g. 12345 gives 123.45.
    const float course = float(headerInt(h, 24)) / 100.0f;
    // When writeStartPoint refuses the point, the busy indicator stays up and nothing is applied
    // or announced.
    if (!LapTiming::writeStartPoint(m_host.dashSettings(), float(minutesToDegrees(headerInt(h, 16))),
                                    float(minutesToDegrees(headerInt(h, 20))), course))
        return;
    emit hideBusy();
    m_host.applyDashSettings();
    m_host.announceWhenWritten(LapTiming::StartLineApplied, LapTiming::StartLineNotSent);
    // A zero course is still written and applied; the user is only warned.
    if (course == 0.0f)
        emit showInfoMessage(QStringLiteral("Не удалось распознать курс, калибровку нужно делать в движении!"));
}

void ReplyHandler::queue(uint8_t command, uint32_t parameter)
{
    // Each command goes out as a CommandMessage, with the command as its data byte.
    m_queue.enqueue(E::CommandMessage, command, parameter);
}
