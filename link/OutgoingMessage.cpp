/*
 * Builds the header and payload of each message the client sends to the dash or the PDM, and
 * decides whether it goes out at all. buildOutgoingMessage first refuses any command other than
 * KeepOnline while the link is not online (unless the PDM boot loader holds it), and anything
 * messageDevice assigns to the other device kind, as deviceMayReceive judges. Data messages then
 * carry a compressed slice of the dash block, the PDM block or the reference lap, or the logo as
 * given, with its length and CRC. A few commands fill a CRC, the skin mode or a password digest.
 */
#include "OutgoingMessage.h"

#include "DeviceBlocks.h"
#include "FirmwareVersion.h"
#include "Gzip.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QDateTime>
#include <cstring>

namespace {

// Leaves the header's digest untouched unless pdmPasswordSet holds; then it copies
// PasswordDigestSize bytes from the block's digest offset.
void copyDigest(PacketHeader &h, const QByteArray &pdmBlock)
{
    if (!pdmPasswordSet(pdmBlock))
        return;
    std::memcpy(h.passwordHash.data(), pdmBlock.constData() + PdmBlock::PasswordDigestOffset,
                PdmBlock::PasswordDigestSize);
}

// Returns an empty array, not a partial slice, when the block ends before offset + length: for
// example offset 100 and length 50 on a 120-byte block give nothing.
QByteArray dashRange(const QByteArray &block, int offset, int length)
{
    if (block.size() < offset + length)
        return {};
    return block.mid(offset, length);
}

} // namespace

bool pdmPasswordSet(const QByteArray &pdmBlock)
{
    // True only when the block reaches past the whole digest and the flag byte's top bit (0x80) is
    // set.
    return pdmBlock.size() >= PdmBlock::PasswordDigestOffset + PdmBlock::PasswordDigestSize
        && (uint8_t(pdmBlock.at(PdmBlock::PasswordFlagByte)) & 0x80) != 0;
}

// FlashData and CommandMessage types listed below belong to one device kind; unlisted types and
// every other action give AnyDevice, which any link may receive.
int messageDevice(unsigned action, unsigned dataOrCommand)
{
    using E = VeskoEnums;
    constexpr int Dash = E::Device_Vesko7;
    constexpr int Pdm = E::Device_Ostrel;
    if (action == E::FlashData) {
        switch (dataOrCommand) {
        case E::AllData:
        case E::CommonSettingsData:
        case E::AllSensorData:
        case E::AllCustomSensorData:
        case E::SkinsPosData:
        case E::CustomAnalogSensorsData:
        case E::DashExtraSettingsData:
        case E::RefLapData:
        case E::UserLogoData:
            return Dash;
        case E::PdmCommonSettings:
        case E::PdmDEFAULTCommonSettings:
            return Pdm;
        default:
            return AnyDevice;
        }
    }
    if (action != E::CommandMessage)
        return AnyDevice;
    switch (dataOrCommand) {
    case E::SerialHashRequest:
    case E::SetLcdPwm:
    case E::SetLedsPwm:
    case E::CheckSettingsSync:
    case E::AnalogCalibrationCommandMin:
    case E::AnalogCalibrationCommandMax:
    case E::ChangeScreen:
    case E::ChangeSkin:
    case E::GearCalibration:
    case E::AllGearsCalibration:
    case E::A20_Command_ResetPeaks:
    case E::SpeedSensor_1_GpsCalibration:
    case E::SpeedSensor_2_GpsCalibration:
    case E::SpeedSensor_3_GpsCalibration:
    case E::SpeedSensor_4_GpsCalibration:
    case E::SetLightSensorSensivity:
    case E::GetLogFilesList:
    case E::GetLogFile:
    case E::ClearLogs:
    case E::LogPacketVerify:
    case E::LogPacketCrcBAD:
    case E::GetTrip:
    case E::AccelerometerCalibration:
    case E::StartLineCalibration:
    case E::EraseRefLap:
    case E::GetRefLap:
    case E::RemoveUserLogo:
    case E::GetVeskoADCRawData:
        return Dash;
    case E::DeviceSerialNum:
    case E::CheckPdmSettingsSync:
    case E::PdmStartRealTimeDataLoop:
    case E::PdmCalibrateOutputNegative:
    case E::PdmCalibrateOutputPositive:
    case E::PdmCalibrateOutputReset:
    case E::PdmResetBoardInfo:
    case E::PdmSetVbatCorrectionValue:
    case E::PdmSetSerialNum:
    case E::PdmReadAdcRaw:
    case E::PdmReadBoardInfo:
    case E::PdmEnableAllOutputs:
    case E::PdmSetCalibrateOutput:
    case E::PdmSetOutputState:
    case E::Pdm20ACalibrate:
    case E::PdmAutoTestOutputs:
    case E::PdmTestAndCalibrate:
    case E::PdmTestEnableRelay:
    case E::PdmTestDisableRelay:
        return Pdm;
    default:
        return AnyDevice;
    }
}

bool deviceMayReceive(int linkedDevice, int meantFor)
{
    // The dash and its boot loader are one device, and so are the PDM and its own.
    auto kind = [](int id) {
        if (id == VeskoEnums::Device_Vesko7 || id == VeskoEnums::Device_Vesko7Boot)
            return int(VeskoEnums::Device_Vesko7);
        if (id == VeskoEnums::Device_Ostrel || id == VeskoEnums::Device_OstrelBoot)
            return int(VeskoEnums::Device_Ostrel);
        return AnyDevice;
    };
    const int linked = kind(linkedDevice);
    const int meant = kind(meantFor);
    return linked == AnyDevice || meant == AnyDevice || linked == meant;
}

uint32_t currentLocalTimeSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Local wall-clock time counted as if it were UTC: with an offset of three hours, 10800
    // seconds are added before the value is cut to 32 bits.
    return uint32_t(now.toSecsSinceEpoch() + now.offsetFromUtc());
}

OutgoingMessage buildOutgoingMessage(const OutgoingContext &ctx, unsigned action, unsigned dataOrCommand,
                                     unsigned parameter)
{
    OutgoingMessage m;
    // KeepOnline must pass while offline, since it is what brings the link back; the PDM boot
    // loader's link is let through in any state.
    if (action == VeskoEnums::CommandMessage && dataOrCommand != VeskoEnums::KeepOnline
        && ctx.veskoStatus != VeskoEnums::veskoOnline && ctx.deviceId != VeskoEnums::Device_OstrelBoot)
        return m;
    // Nothing meant for one device goes on a link held by the other.
    if (!deviceMayReceive(ctx.deviceId, messageDevice(action, dataOrCommand)))
        return m;

    // A refused message returns default-built with send false; only from here is the header
    // filled.
    m.send = true;
    PacketHeader &h = m.header;
    h.action = uint8_t(action);
    h.dataOrCommand = uint8_t(dataOrCommand);
    h.sender = VeskoEnums::Device_VeskoClient;
    h.parameter = parameter;

    // Old dash firmware knows only the shorter block, so AllData and the sync CRC use
    // DashBlock::OldSize for it.
    const bool oldFirmware = FirmwareVersion::isOldDashFirmware(ctx.currFirmwareVersion);
    const uint8_t type = uint8_t(dataOrCommand);

    if (action == VeskoEnums::FlashData) {
        m.isData = true;
        bool gzipType = true;
        switch (type) {
        case VeskoEnums::AllData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, 0, oldFirmware ? DashBlock::OldSize : DashBlock::Size));
            break;
        case VeskoEnums::CommonSettingsData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::CommonOffset, DashBlock::CommonSize));
            break;
        case VeskoEnums::AllSensorData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::SensorsOffset, DashBlock::SensorsSize));
            break;
        case VeskoEnums::AllCustomSensorData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::UserSensorsOffset, DashBlock::UserSensorsSize));
            break;
        case VeskoEnums::SkinsPosData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::SkinsPosOffset, DashBlock::SkinsPosSize));
            break;
        case VeskoEnums::CustomAnalogSensorsData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::UserAnalogOffset, DashBlock::UserAnalogSize));
            break;
        case VeskoEnums::DashExtraSettingsData:
            m.payload = gzipCompress(dashRange(ctx.dashBlock, DashBlock::ExtraOffset, DashBlock::ExtraSize));
            break;
        case VeskoEnums::PdmCommonSettings:
        case VeskoEnums::PdmDEFAULTCommonSettings:
            m.payload = gzipCompress(ctx.pdmBlock.left(PdmBlock::Size));
            copyDigest(h, ctx.pdmBlock);
            break;
        case VeskoEnums::RefLapData:
            m.payload = qCompress(ctx.refLapData);
            gzipType = false;
            break;
        case VeskoEnums::UserLogoData:
            m.payload = ctx.userLogoCompressed;
            gzipType = false;
            break;
        default:
            break; // no payload: parameter 255 and CRC 0xFFFFFFFF below
        }
        // Gzip payloads, and data types with no payload, are marked with parameter 255; the
        // reference lap and the logo keep the caller's parameter.
        if (gzipType)
            h.parameter = 255;
        h.payloadLength = uint32_t(m.payload.size());
        h.payloadCrc = Tools::calcCrc32(m.payload);
    } else if (action == VeskoEnums::CommandMessage) {
        switch (type) {
        case VeskoEnums::KeepOnline:
            // The poll tells the device the current skin mode in its extra byte.
            h.extraByte = ctx.curSkinMode;
            break;
        case VeskoEnums::CheckSettingsSync:
            // Only on the dash's own link, and only when the block holds the whole n bytes;
            // otherwise the CRC stays as the header was built.
            if (ctx.deviceId == VeskoEnums::Device_Vesko7) {
                const int n = oldFirmware ? DashBlock::OldSize : DashBlock::Size;
                if (ctx.dashBlock.size() >= n)
                    h.payloadCrc = Tools::calcCrc32(ctx.dashBlock.constData(), uint32_t(n));
            }
            break;
        case VeskoEnums::GetSettings:
            // The digest is added on the PDM's link alone; the dash's boot loader or the PDM's get
            // the request without one.
            if (ctx.deviceId != VeskoEnums::Device_Ostrel)
                break;
            // A typed password is tried on the settings request alone; the PDM's
            // answer decides whether it becomes the block's.
            if (ctx.pdmPasswordCandidate.size() == int(h.passwordHash.size()))
                std::memcpy(h.passwordHash.data(), ctx.pdmPasswordCandidate.constData(), h.passwordHash.size());
            else
                copyDigest(h, ctx.pdmBlock);
            break;
        case VeskoEnums::CheckPdmSettingsSync:
            // The CRC covers the first PdmBlock::Size bytes; a shorter block leaves the header's
            // CRC as built.
            if (ctx.pdmBlock.size() >= PdmBlock::Size)
                h.payloadCrc = Tools::calcCrc32(ctx.pdmBlock.constData(), PdmBlock::Size);
            break;
        default:
            break;
        }
    }
    return m;
}
