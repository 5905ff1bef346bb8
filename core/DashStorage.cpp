/*
 * Keeps the dash settings block, a byte array of DashBlock::Size, in step with the settings store,
 * the model and the session. It writes defaults by fixed offsets in the common, skins, analog and
 * extra sections. It moves the input assignments of the older, shorter layout into the extra
 * section and keeps a CRC over the common section. loadDashBlock is the path every source goes
 * through: it reads the store or builds defaults, or keeps a block just received, repairs a few
 * fields, then loads the model and sets the current skin and mode. storeReceivedBlock checks a
 * device's block, migrates it if needed, stores it and then calls loadDashBlock(true).
 */
#include "DashStorage.h"

#include "ByteIo.h"
#include "Catalogues.h"
#include "DeviceSession.h"
#include "FirmwareVersion.h"
#include "RefLapStore.h"
#include "SettingsHost.h"
#include "ThePreferenceTransport.h"
#include "Tools.h"
#include "VeskoEnums.h"
#include "VeskoKeypad.h"
#include "VeskoSettings.h"

#include <QDateTime>
#include "SettingsStore.h"
#include <cstring>

namespace {

using namespace ByteIo;

// Common settings fields (offsets inside the common section).
constexpr int C = DashBlock::CommonOffset;
// Offsets inside the common section, added to C.
constexpr int CurrSkin = 0, Can1BaudId = 1, CurrEcuProtocol = 2, IsRu = 3;
// Ten skin rows of 24 bytes from offset 4 fill bytes 4 to 243; byte 244 starts the ewp fields
// written below.
constexpr int SkinsSettings = 4, SkinRow = 24, SkinCount = 10;
constexpr int SettingsVer = 268, OffsetFromUtc = 276, InputExtraPortAssigment = 278;
constexpr int InputCaptureCorrection = 280, InputPortAssigment = 352, Input16Module = 576;
constexpr int Stoichiometry = 494, LogsConfig = 496, LogsRateHz = 497;

// Extra section fields (offsets inside the extra section).
constexpr int X = DashBlock::ExtraOffset;
// Lamp records are 4 bytes each, 64 of them from offset 44 (bytes 44 to 299 of the extra section);
// the two keypad records are 576 bytes each from 9884.
constexpr int ExtraCorrections = 4, ExtraLamps = 44, LampCount = 64;
constexpr int ExtraCan = 428, ExtraKeypads = 9884, KeypadRecord = 576;

// Byte 29 of the twentieth 60-byte record of the sensors section, as an absolute block offset.
constexpr int GearSensorSourceByte = DashBlock::SensorsOffset + 19 * 60 + 29;

// Cells 0..14 of modes 0..4 of the default skin.
constexpr uint8_t DefaultCells[5][15] = {
    {2, 13, 3, 1, 6, 4, 12, 9, 13, 19, 17, 0, 0, 0, 0},
    {2, 16, 3, 1, 6, 4, 12, 9, 19, 13, 17, 0, 0, 0, 0},
    {2, 13, 3, 1, 6, 4, 12, 16, 0, 0, 0, 0, 0, 0, 0},
    {2, 13, 3, 1, 6, 4, 12, 16, 0, 0, 0, 0, 0, 0, 0},
    {16, 18, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

// ---------------------------------------------------------------- block rules

uint16_t DashStorage::localUtcOffset16()
{
    // Seconds from UTC cut to 16 bits: UTC+3 gives 10800, and UTC-5 (-18000) is stored as 0xB9B0.
    return uint16_t(QDateTime::currentDateTime().offsetFromUtc() & 0xFFFF);
}

void DashStorage::writeDefaultSkins(QByteArray &b)
{
    // Mode rows lie 34 bytes apart; only their first 15 cells are written, and the rest keep what
    // the block held.
    for (int m = 0; m < 5; ++m)
        for (int c = 0; c < 15; ++c)
            setU8(b, DashBlock::SkinsPosOffset + 34 * m + c, DefaultCells[m][c]);
    // Fifteen bytes are given, so bytes 15 to 23 of the row are zero; the row goes to skin 0 only.
    static const uint8_t row[SkinRow] = {5, 0x0B, 0, 4, 4, 12, 12, 6, 6, 6, 6, 6, 6, 1, 1};
    std::memcpy(b.data() + C + SkinsSettings, row, SkinRow);
}

void DashStorage::writeDefaultCommonAndAnalog(QByteArray &b, uint16_t utcOffset)
{
    setU8(b, C + CurrSkin, 0);
    setU8(b, C + Can1BaudId, 3);
    setU8(b, C + CurrEcuProtocol, VeskoEnums::CanLinkG4Plus);
    setU8(b, C + IsRu, 1);
    setU8(b, C + 244, 50);    // ewp_minDuty
    setU8(b, C + 245, 90);    // ewp_TargetTemp
    setU16(b, C + 246, 3500); // ewp_PID_Kp
    setU16(b, C + 248, 20);   // ewp_PID_Ki
    setU16(b, C + 250, 2000); // ewp_PID_Kd
    setU8(b, C + 252, 20);    // lcdPwmDuty
    setU8(b, C + 253, 0);     // shiftLightPwmDuty
    setU8(b, C + 254, 3);     // autoBrightness
    setU8(b, C + 255, 100);   // lightSensorSensivity
    setU8(b, C + SettingsVer, 1);
    setU16(b, C + OffsetFromUtc, utcOffset);
    for (int i = 0; i < 4; ++i)
        setU32(b, C + InputCaptureCorrection + 4 * i, 1000);
    setU16(b, C + 296, 5);      // gearsCount
    setU16(b, C + 298, 3900);   // diffRatio
    setU32(b, C + 300, 118375); // wheelCircleLenght
    static const uint16_t gears[5] = {3251, 1955, 1310, 1000, 753};
    // Twenty-four ratios: the first five come from the table and the other nineteen are 500.
    for (int i = 0; i < 24; ++i)
        setU16(b, C + 304 + 2 * i, i < 5 ? gears[i] : 500);
    static const uint8_t fans[3][5] = {{1, 3, 100, 90, 10}, {1, 2, 120, 110, 10}, {0, 0, 100, 90, 10}};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 5; ++i)
            setU8(b, C + 356 + 5 * f + i, fans[f][i]);
    setU16(b, C + Stoichiometry, 1470);
    setU8(b, C + LogsConfig, uint8_t((1 << VeskoEnums::Log_Closeloop) | (1 << VeskoEnums::Log_Trigger1IfMore)
                                     | (1 << VeskoEnums::Log_Trigger2IfMore) | (1 << VeskoEnums::Log_TriggerIfBoth)));
    setU8(b, C + LogsRateHz, 30);
    setU8(b, C + 498, 3);  // maxFilesCount
    setU8(b, C + 499, 2);  // logFileSizeMB
    setU8(b, C + 500, 10); // logPauseDelay
    setU8(b, C + 504, 16); // logTrigger1SourceId: engine rpm
    setU8(b, C + 505, 17); // logTrigger2SourceId: speed
    setU16(b, C + 508, 3000);
    setU16(b, C + 510, 40);
    static const uint16_t oil[7] = {80, 100, 200, 200, 250, 300, 350};
    // Twenty values: seven from the table, indexes 7 to 16 are 400, and 17 to 19 are 0.
    for (int i = 0; i < 20; ++i)
        setU16(b, C + 592 + 2 * i, i < 7 ? oil[i] : (i < 17 ? 400 : 0));
    setU16(b, C + 678, uint16_t(1u << 1)); // GPS: one-foot roll-out

    // User analog sensor 0: the fuel tank, by a two-row resistance table.
    const int a = DashBlock::UserAnalogOffset;
    // The first 32 bytes of the sensor record hold its name.
    writeUtf8Field(b, a, 32, QStringLiteral("Бак"));
    setU8(b, a + 32, 3); // TableResistance_CustomAnalogType
    setU8(b, a + 33, 2);
    setF32(b, a + 48, 0.0f);
    setF32(b, a + 52, 90.0f);
    setF32(b, a + 56, 100.0f);
    setF32(b, a + 60, 0.0f);
}

void DashStorage::writeDefaultExtra(QByteArray &b)
{
    // The whole extra section is cleared first, so every field not written below is zero; the
    // marker at its start is what storeReceivedBlock checks to tell the new layout.
    std::memset(b.data() + X, 0, DashBlock::ExtraSize);
    setU32(b, X, ExtraInitMarker);
    for (int i = 0; i < 10; ++i)
        setU32(b, X + ExtraCorrections + 4 * i, 1000);
    for (int k = 0; k < 16; ++k) {
        setU32(b, X + ExtraCan + 8 * k, 0x600 + k);
        setU16(b, X + ExtraCan + 8 * k + 6, 1000);
    }
    for (int k = 0; k < 8; ++k) {
        setU32(b, X + 556 + 200 * k, 0x650 + k);
        setU16(b, X + 562 + 200 * k, 100);
    }
    std::memset(b.data() + X + 4588, 0xFF, 16);
    for (int k = 0; k < 2; ++k) {
        const int o = X + ExtraKeypads + KeypadRecord * k;
        // Two keypad records, each starting KeypadRecord bytes after the one before.
        CanKeypad::writeDefault(b, o, VeskoKeypad::TailOffset);
    }
}

// Copies the first four capture corrections into the extra section, then turns 22 old port bytes
// into lamp records. Example: v = 0x85 on the second input port gives lamp 5, channel type 12 and
// channel 5, so 12 + 1280 = 1292 is stored with both low flag bits set. A byte of 0, or one with
// bit 0x40, is skipped.
bool DashStorage::transferOldAssignments(QByteArray &b)
{
    for (int i = 0; i < 4; ++i)
        setU32(b, X + ExtraCorrections + 4 * i, u32(b, C + InputCaptureCorrection + 4 * i));

    struct Source { int commonOffset; uint8_t channelType; uint8_t channel; };
    QList<Source> sources{{InputExtraPortAssigment, 4, 0}, {InputExtraPortAssigment + 1, 4, 3}};
    for (int i = 0; i < 4; ++i)
        sources.append({InputPortAssigment + i, 12, uint8_t(4 + i)});
    for (int i = 0; i < 16; ++i)
        sources.append({Input16Module + i, 30, uint8_t(i)});

    for (const Source &s : sources) {
        const uint8_t v = u8(b, C + s.commonOffset);
        const int lamp = v & 0x7F;
        if (lamp == 0 || (v & 0x40) || lamp >= LampCount)
            continue;
        const int o = X + ExtraLamps + 4 * lamp;
        setU16(b, o, uint16_t(s.channelType + 256 * s.channel));
        // Only the two low flag bits are changed; the others keep what the record held.
        const uint8_t flags = uint8_t((u8(b, o + 2) & ~0x03) | ((v & 0x80) ? 0x03 : 0));
        setU8(b, o + 2, flags);
    }

    // The first byte of each record in lamps 32 to 44 is checked for 12 or 30, the types given to
    // the input ports and the 16-input module above. At the first match the gear sensor source is
    // switched and true is returned.
    for (int lamp = 32; lamp <= 44; ++lamp) {
        const uint8_t type = u8(b, X + ExtraLamps + 4 * lamp);
        if (type == 12 || type == 30) {
            setU8(b, GearSensorSourceByte, VeskoEnums::InputSourceDigital_IO);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- operations

void DashStorage::saveToStore(bool sync)
{
    SettingsStore &st = host->store();
    // Stored whole under one key; it is synced only when asked.
    st.setValue(QLatin1String(StoreKey), block);
    if (sync)
        st.sync();
}

void DashStorage::loadDefaultSkinsSettings()
{
    writeDefaultSkins(block);
}

void DashStorage::loadDefaultExtraSettings()
{
    writeDefaultExtra(block);
}

bool DashStorage::transferOldExtraSettings()
{
    // Returns whether the gear sensor source was switched, which decides what storeReceivedBlock
    // queues.
    const bool gearMoved = transferOldAssignments(block);
    updateCommonCrc(block);
    return gearMoved;
}

QByteArray DashStorage::defaultBlock(VeskoSettings &model, uint16_t utcOffset)
{
    // Starts from zeros, so any field no writer touches is zero.
    QByteArray b(DashBlock::Size, '\0');
    writeDefaultSkins(b);
    writeDefaultCommonAndAnalog(b, utcOffset);
    writeDefaultExtra(b);

    // A sensor's "in use" bit follows the ECU protocol of the common section: the
    // model reads the default one before it builds and stores its sensors.
    model.commonSettings()->loadFromStruct(b.constData() + C);
    model.createSensors();
    model.saveSensorsToStruct(b);
    model.createCustomSensors();
    model.saveCustomSensorsToStruct(b, false);
    // The CRC comes last, after every write to the common section.
    updateCommonCrc(b);
    return b;
}

void DashStorage::updateCommonCrc(QByteArray &b)
{
    constexpr int crcAt = ThePreferenceTransport::CrcOffset;
    // The CRC covers only the common bytes before CrcOffset and is stored at CrcOffset itself.
    setU32(b, C + crcAt, Tools::calcCrc32(b.constData() + C, crcAt));
}

void DashStorage::loadDefaultAllSettings()
{
    VeskoSettings *model = host->dashModel();
    // A fresh block with the local zone's offset; it is stored without a sync.
    block = defaultBlock(*model, localUtcOffset16());
    host->configChanged();
    saveToStore(false);
    model->loadFromStruct(&block);
}

void DashStorage::loadDashBlock(bool keepCurrentBlock)
{
    SettingsStore &st = host->store();
    if (!keepCurrentBlock)
        block.fill('\0', DashBlock::Size);
    st.sync();

    bool defaultsBuilt = false;
    if (!keepCurrentBlock) {
        const QByteArray stored = st.value(QLatin1String(StoreKey)).toByteArray();
        // Only the two known sizes are used; any other size, an empty value included, gives a
        // default block.
        if (stored.size() == DashBlock::Size || stored.size() == DashBlock::OldSize) {
            std::memcpy(block.data(), stored.constData(), size_t(stored.size()));
            // An old-size block fills only the front of the full block, so its extra section is
            // built and migrated, then stored.
            if (stored.size() == DashBlock::OldSize) {
                writeDefaultExtra(block);
                transferOldExtraSettings();
                host->configChanged();
                saveToStore(false);
            }
        } else {
            loadDefaultAllSettings();
            defaultsBuilt = true;
        }
    }

    // A default block is already consistent, so the repairs below are skipped for it.
    if (!defaultsBuilt) {
        host->reloadWifiCredentials(false);

        bool changed = false;
        // The ModesCount byte of skin 0's row is raised to at least 5.
        if (u8(block, C + SkinsSettings + VeskoEnums::ModesCount) < 5) {
            setU8(block, C + SkinsSettings + VeskoEnums::ModesCount, 5);
            changed = true;
        }
        const uint16_t offset = localUtcOffset16();
        if (u16(block, C + OffsetFromUtc) != offset) {
            setU16(block, C + OffsetFromUtc, offset);
            changed = true;
        }
        bool stoichiometryRewritten = false;
        const uint16_t st16 = u16(block, C + Stoichiometry);
        // A stoichiometry of 0 or above 5000 is reset to 1470.
        if (st16 == 0 || st16 > 5000) {
            setU16(block, C + Stoichiometry, 1470);
            stoichiometryRewritten = true;
        }
        bool save = changed || stoichiometryRewritten;
        const uint8_t ver = u8(block, C + SettingsVer);
        // Only version 0 gets a CAN baud id chosen by its ECU protocol, if the catalogue holds
        // one; any other version is just set to 1.
        if (ver != 1) {
            const uint8_t ecu = u8(block, C + CurrEcuProtocol);
            const auto &bauds = Catalogues::defaultCanBaudByEcu();
            if (ver == 0 && ecu < bauds.size())
                setU8(block, C + Can1BaudId, bauds[ecu]);
            setU8(block, C + SettingsVer, 1);
            save = true;
        }
        // Any repair rewrites the CRC and stores with a sync. For a kept block, one just received,
        // the repaired whole is also queued back to the device.
        if (save) {
            updateCommonCrc(block);
            host->configChanged();
            saveToStore(true);
            if (keepCurrentBlock)
                host->queue(VeskoEnums::FlashData, VeskoEnums::AllData, 0);
        }
    }

    // A new block (the device's or a file's) replaces what was edited: no edit is
    // left to apply. The repairs the model makes while loading it raise their own
    // flags, so that they reach the device with the next apply.
    if (keepCurrentBlock && host->dashModel()->hasChanges())
        host->dashModel()->setHasChanges(false);
    // The model is loaded in every case, after the defaults or the repairs.
    host->dashModel()->loadFromStruct(&block);

    const uint8_t skin = u8(block, C + CurrSkin);
    host->session().curSkinNum = skin;
    // A skin number past the ten rows (a foreign block) starts at mode 0.
    host->session().curSkinMode = skin < SkinCount ? u8(block, C + SkinsSettings + SkinRow * skin + VeskoEnums::DefaultMode) : 0;
    const uint8_t logs = u8(block, C + LogsConfig);
    // With logging off, the flag keeps its earlier value; with it on, any rate but 10, 25 or 50
    // raises it, for example the default 30.
    if (logs & (1u << VeskoEnums::Log_OnOff)) {
        const uint8_t rate = u8(block, C + LogsRateHz);
        host->session().logsSettingsMustBeChanged = rate != 10 && rate != 25 && rate != 50;
    }
    host->configChanged();
    host->skinModeChanged(host->session().curSkinMode);
}

void DashStorage::resetVeskoSettings()
{
    SettingsStore &st = host->store();
    // Without the key, loadDashBlock(false) finds no block and builds defaults; the start point
    // name and the reference lap go as well.
    st.remove(QLatin1String(StoreKey));
    st.remove(QStringLiteral("startPointName"));
    st.sync();
    host->refLap().remove();
    loadDashBlock(false);
}

bool DashStorage::storeReceivedBlock(const QByteArray &payload)
{
    // A refused payload leaves the block and the store untouched.
    if (payload.size() != DashBlock::Size && payload.size() != DashBlock::OldSize) {
        host->receivedBlockRefused(QStringLiteral("Получены настройки неверного размера (%1 байт), сохранённые "
                                                  "настройки не изменены")
                                       .arg(payload.size()));
        return false;
    }
    host->deviceBlockTaken(0);
    if (block.size() != DashBlock::Size)
        block.resize(DashBlock::Size);
    // An old-size payload overwrites only its own length; the bytes after it keep the current
    // block's contents until the extra section is rebuilt below.
    block.replace(0, payload.size(), payload);
    // A full-size payload without the marker at the start of its extra section is treated as the
    // old layout too.
    const bool oldLayout = payload.size() == DashBlock::OldSize || u32(block, X) != ExtraInitMarker;
    if (oldLayout) {
        writeDefaultExtra(block);
        const bool moved = transferOldExtraSettings();
        const DeviceSession &s = host->session();
        // When the gear source moved, the whole block is queued, since the sensors section changed
        // as well. Without a move, a known new firmware gets only the rebuilt extra section.
        // Otherwise nothing is queued.
        if (moved && s.status != VeskoEnums::veskoOffline && s.onLink() == VeskoEnums::Device_Vesko7)
            host->queue(VeskoEnums::FlashData, VeskoEnums::AllData, 0);
        else if (!moved && FirmwareVersion::isKnownNewDashFirmware(s.dashFirmware))
            host->queue(VeskoEnums::FlashData, VeskoEnums::DashExtraSettingsData, 0);
    }
    saveToStore(true);
    // Keeps the received block, so the repairs and the model load run on it rather than on the
    // store.
    loadDashBlock(true);
    host->receivedBlockStored(QStringLiteral("все настройки загружены из vesko"));
    return true;
}
