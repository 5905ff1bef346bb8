/*
 * Writes the edited dash model back into the shared settings block, stores it and, when linked to
 * a Device_Vesko7, queues a FlashData command for the device. applyNewVeskoSettings builds a mask
 * with one bit per section that changed and was written, and choiceForMask turns that mask into
 * the data type sent. The skin edits change the model, raise a flag and then apply. Brightness
 * edits change the model and send their own command at most once per PwmMinIntervalMs; a value
 * held back waits in pendingPwm until the timer calls sendPendingPwm.
 */
#include "DashApply.h"

#include "ByteIo.h"
#include "DashStorage.h"
#include "DeviceBlocks.h"
#include "DeviceSession.h"
#include "FirmwareVersion.h"
#include "SettingsHost.h"
#include "ThePreferenceTransport.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include "SettingsStore.h"
#include <QTimer>
#include <algorithm>

namespace {

// upperEnd is the top of a kind's range: a duty of 0 or of upperEnd skips the rate limit and goes
// at once.
struct PwmKind { uint8_t command; int upperEnd; };

// lcdOrLeds 0, 1 and 3 name the three brightness values; slot in pendingPwm.
int pwmSlot(int lcdOrLeds)
{
    // Value 2, and any other value, gives -1, and setPwmDuty then does nothing.
    switch (lcdOrLeds) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    default: return -1;
    }
}

// Indexed by the slot from pwmSlot, so the order lcd, leds, light sensor matches pendingPwm.
constexpr PwmKind PwmKinds[3] = {
    {VeskoEnums::SetLcdPwm, 100}, {VeskoEnums::SetLedsPwm, 100}, {VeskoEnums::SetLightSensorSensivity, 255}};

} // namespace

DashApply::DashApply(SettingsHost *host, DashStorage &storage) : host(host), dashStorage(storage) {}

DashApply::~DashApply() = default;

// Only a mask of exactly one bit names one section: 8 gives CommonSettingsData with parameter 0,
// while 9 (common plus skins positions) or 0 falls to AllData. Only the skins positions carry a
// parameter, the current skin.
DashApply::Choice DashApply::choiceForMask(int mask, uint8_t currSkin)
{
    switch (mask) {
    case SkinsPosBit: return {VeskoEnums::SkinsPosData, currSkin};
    case SensorsBit: return {VeskoEnums::AllSensorData, 0};
    case CustomSensorsBit: return {VeskoEnums::AllCustomSensorData, 0};
    case CommonBit: return {VeskoEnums::CommonSettingsData, 0};
    case CustomAnalogBit: return {VeskoEnums::CustomAnalogSensorsData, 0};
    case ExtraBit: return {VeskoEnums::DashExtraSettingsData, 0};
    default: return {VeskoEnums::AllData, 0};
    }
}

// With isFull the block is stored and AllData is queued even when the model has no change.
bool DashApply::applyNewVeskoSettings(bool isFull)
{
    VeskoSettings *m = host->dashModel();
    if (!m->hasChanges() && !isFull)
        return false;
    QByteArray &b = dashStorage.block;
    int mask = 0;
    // A bit is set only when the section had changes and its save into the block succeeded.
    if (m->skinsPosHasChanges() && m->saveSkinsPosToStruct(b))
        mask |= SkinsPosBit;
    if (m->sensorsHasChanges() && m->saveSensorsToStruct(b))
        mask |= SensorsBit;
    if (m->customSensorsHasChanges() && m->saveCustomSensorsToStruct(b, true))
        mask |= CustomSensorsBit;
    if (m->commonSettingsHasChanges() && m->saveCommonToStruct(b))
        mask |= CommonBit;
    if (m->customAnalogSensorsHasChanges() && m->saveCustomAnalogSensorsToStruct(b))
        mask |= CustomAnalogBit;
    if (m->extraSettingsHasChanges() && m->saveExtraToStruct(b))
        mask |= ExtraBit;
    if (m->hasChanges())
        m->setHasChanges(false);

    // Stored and announced before the link check, so an edit made offline is kept locally.
    dashStorage.saveToStore(true);
    host->localCopyChanged(0);
    host->configChanged();

    // True even when nothing is sent: the change was applied to the block and the store.
    if (!host->session().linkedTo(VeskoEnums::Device_Vesko7))
        return true;
    Choice c{VeskoEnums::AllData, 0};
    if (!isFull) {
        // The current skin is the first byte of the common section.
        c = choiceForMask(mask, ByteIo::u8(b, DashBlock::CommonOffset));
        // The refused extra settings stay in the block and the store; only the send is skipped.
        if (c.type == VeskoEnums::DashExtraSettingsData && FirmwareVersion::isOldDashFirmware(host->session().dashFirmware)) {
            host->showInfo(QStringLiteral("Версия прошивки Vesko устарела, новые настройки не будут "
                                                        "применены.\n\nВам нужно выполнить обновление."));
            return true;
        }
    }
    host->queue(VeskoEnums::FlashData, c.type, c.parameter);
    return true;
}

void DashApply::saveNewSkinSettings(int settingsIndex, int settingsValue)
{
    VeskoSettings *m = host->dashModel();
    const int skin = host->session().curSkinNum;
    // The skin number comes from the device's block: rows past the ten the model
    // holds, and indexes past the 24 bytes of a row, are not written.
    if (skin >= VeskoSettings::Skins || settingsIndex < 0 || settingsIndex >= ThePreferenceTransport::SkinSettingsSize)
        return;
    m->commonSettings()->setSkinsSettingsValue(skin, settingsIndex, settingsValue);
    m->setCommonSettingsHasChanges(true);
    // If no other section was pending, the mask is CommonBit alone and only CommonSettingsData is
    // queued.
    applyNewVeskoSettings(false);
    host->configChanged();
}

void DashApply::saveNewSkinPos(int s_index, int p_index)
{
    VeskoSettings *m = host->dashModel();
    const int skin = host->session().curSkinNum;
    const int mode = host->session().curSkinMode;
    // Both numbers come from the session and may be past the model's tables, so they are checked
    // before writing.
    if (skin >= VeskoSettings::Skins || mode >= VeskoSettings::Modes || p_index < 0 || p_index >= VeskoSettings::Cells)
        return;
    m->setSkinPos(skin, mode, p_index, s_index);
    m->setSkinsPosHasChanges(true);
    applyNewVeskoSettings(false);
    host->configChanged();
}

void DashApply::changeSkinMode()
{
    const int skin = host->session().curSkinNum;
    int modes = 0;
    // With a skin out of range or an empty row, modes stays 0 and the mode below always wraps to
    // 0.
    if (skin < VeskoSettings::Skins) {
        const QList<QList<quint8>> rows = host->dashModel()->commonSettings()->skinsSettings();
        if (skin < rows.size() && !rows.at(skin).isEmpty())
            modes = rows.at(skin).at(VeskoEnums::ModesCount);
    }
    const int mode = host->session().curSkinMode;
    // Cycles through the skin's modes: with 5 modes, mode 2 becomes 3 and mode 4 becomes 0.
    host->session().curSkinMode = uint8_t(mode < modes - 1 ? mode + 1 : 0);
    host->skinModeChanged(host->session().curSkinMode);
    host->queue(VeskoEnums::CommandMessage, VeskoEnums::ChangeScreen, host->session().curSkinMode);
}

void DashApply::setPwmDuty(int duty, int lcdOrLeds, int needSend)
{
    const int slot = pwmSlot(lcdOrLeds);
    if (slot < 0)
        return;
    ThePreferenceTransport *common = host->dashModel()->commonSettings();
    const int current = slot == 0 ? common->lcdPwmDuty() : slot == 1 ? common->shiftLightPwmDuty()
                                                                     : common->lightSensorSensivity();
    // An unchanged value raises no flag and sends nothing.
    if (current == duty)
        return;
    const auto v = quint8(duty);
    if (slot == 0)
        common->setLcdPwmDuty(v);
    else if (slot == 1)
        common->setShiftLightPwmDuty(v);
    else
        common->setLightSensorSensivity(v);
    // No apply happens here; the flag carries the new value into the next applyNewVeskoSettings.
    host->dashModel()->setCommonSettingsHasChanges(true);

    // With needSend 0 or no link, only the model changes.
    if (needSend == 0 || !host->session().linkedTo(VeskoEnums::Device_Vesko7))
        return;
    const PwmKind &kind = PwmKinds[slot];
    // Example: an lcd duty of 40 asked for 30 ms after the last command is held in pendingPwm[0]
    // and the timer is set for 70 ms; a duty of 0 or 100 would go at once.
    if (lastPwmCommandTime.isValid() && lastPwmCommandTime.elapsed() < PwmMinIntervalMs && duty > 0
        && duty < kind.upperEnd) {
        // Held back, not lost: the newest value of this kind goes when the interval ends.
        pendingPwm[size_t(slot)] = duty;
        // Created on first need; it is owned by this object, so the lambda's this cannot outlive
        // it.
        if (!pwmTimer) {
            pwmTimer = std::make_unique<QTimer>();
            QObject::connect(pwmTimer.get(), &QTimer::timeout, pwmTimer.get(), [this] { sendPendingPwm(); });
        }
        // An active timer keeps its first deadline; later values only overwrite the held one.
        if (!pwmTimer->isActive())
            pwmTimer->start(int(std::max<qint64>(1, PwmMinIntervalMs - lastPwmCommandTime.elapsed())));
        return;
    }
    // A value sent at once drops any older held value of the same kind, which would otherwise
    // follow it and undo it.
    pendingPwm[size_t(slot)] = -1;
    host->queue(VeskoEnums::CommandMessage, kind.command, uint(duty));
    lastPwmCommandTime.start();
}

void DashApply::sendPendingPwm()
{
    // Another command went out after the timer was set, for example a duty of 0 sent at once, so
    // the wait is set again for what remains.
    if (lastPwmCommandTime.isValid() && lastPwmCommandTime.elapsed() < PwmMinIntervalMs) {
        pwmTimer->start(int(std::max<qint64>(1, PwmMinIntervalMs - lastPwmCommandTime.elapsed())));
        return;
    }
    pwmTimer->stop();
    // With the link gone, held values are dropped rather than sent later.
    if (!host->session().linkedTo(VeskoEnums::Device_Vesko7)) {
        pendingPwm.fill(-1);
        return;
    }
    bool sent = false;
    // Every held kind goes in one pass, in slot order, and the interval restarts once for all of
    // them.
    for (size_t i = 0; i < pendingPwm.size(); ++i) {
        if (pendingPwm[i] < 0)
            continue;
        host->queue(VeskoEnums::CommandMessage, PwmKinds[i].command, uint(pendingPwm[i]));
        pendingPwm[i] = -1;
        sent = true;
    }
    if (sent)
        lastPwmCommandTime.start();
}
