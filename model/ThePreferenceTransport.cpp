/*
 * Maps the 980-byte common-settings record to and from properties. loadFromStruct copies each
 * field from its fixed offset and emits one dataChanged. saveToStruct writes the fields back in
 * place, lets the two child objects handle their parts of the same record, and finishes with a
 * CRC-32. Setters go through assign, assignList and assignNested, which first force lists into
 * their record shape and emit only when the shaped value differs. The helpers in the anonymous
 * namespace do that shaping and the element-by-element copies, with each list's stride taken from
 * sizeof of its element type.
 */
#include "ThePreferenceTransport.h"

#include "ByteIo.h"
#include "Tools.h"

#include <algorithm>
#include <cstring>

namespace {
// Element counts of the flat lists in the record; count times element size gives the span. For
// example, 24 quint16 gear ratios fill bytes 304-351, and the input ports start right after at
// 352.
constexpr int InputExtraPorts = 2, CaptureCorrections = 4, Gears = 24, InputPorts = 4, ModuleChannels = 16,
              OilLevels = 20, PdmSerials = 3;

// Truncates or pads to exactly size elements, padding with T{}, which is 0 for the integer types
// used here. A 2-entry gear list becomes its 2 values followed by 22 zeros.
template <typename T>
QList<T> resized(const QList<T> &in, int size)
{
    QList<T> out = in.mid(0, size);
    while (out.size() < size)
        out.append(T{});
    return out;
}

// Builds exactly outer inner lists, each resized to inner. Missing outer entries come from
// in.value(i) as empty lists, so they turn into all-zero rows.
QList<QList<quint8>> shaped(const QList<QList<quint8>> &in, int outer, int inner)
{
    QList<QList<quint8>> out;
    out.reserve(outer);
    for (int i = 0; i < outer; ++i)
        out.append(resized(in.value(i), inner));
    return out;
}

// Cuts or NUL-pads to size, so with size 32 a 20-byte input gains 12 zero bytes and a 40-byte one
// loses its last 8.
QByteArray fixedBytes(const QByteArray &in, int size)
{
    QByteArray out = in.left(size);
    if (out.size() < size)
        out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

// Reads count consecutive values of type T from offset, each sizeof(T) bytes after the previous
// one; the offsets and counts passed in must keep every read inside the record.
template <typename T>
QList<T> readList(const char *r, int offset, int count)
{
    QList<T> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(ByteIo::get<T>(r, offset + int(sizeof(T)) * i));
    return out;
}

// Writes exactly `count` elements; the model keeps its lists at that size, zeros
// stand in should one ever be shorter.
template <typename T>
void writeList(char *r, int offset, const QList<T> &list, int count)
{
    for (int i = 0; i < count; ++i)
        ByteIo::put<T>(r, offset + int(sizeof(T)) * i, list.value(i));
}

// Always copies exactly size bytes, so a short or empty array still overwrites the whole field,
// with zeros after its end.
void writeBytes(char *r, int offset, const QByteArray &bytes, int size)
{
    const QByteArray fixed = fixedBytes(bytes, size);
    std::memcpy(r + offset, fixed.constData(), size_t(size));
}
} // namespace

// Every list member starts in its record shape, all zeros; loadFromStruct writes the nested lists
// with operator[] and relies on these outer sizes.
ThePreferenceTransport::ThePreferenceTransport(QObject *parent)
    : QObject(parent),
      m_skinsSettings(Skins, QList<quint8>(SkinSettingsSize, 0)),
      m_inputExtraPortAssigment(InputExtraPorts, 0),
      m_inputCaptureCorrection(CaptureCorrections, 0),
      m_gearRatios(Gears, 0),
      m_inputPortAssigment(InputPorts, 0),
      m_fansSettings(Fans, QList<quint8>(OutputEntrySize, 0)),
      m_input16ChannelModuleSettings(ModuleChannels, 0),
      m_oilPressWarningLevels(OilLevels, 0),
      m_output3ChannelModuleSettings(OutputModuleEntries, QList<quint8>(OutputEntrySize, 0)),
      m_pdmsSerial(PdmSerials, 0)
{
    // Both children get this object as parent, so Qt deletes them with it; load and save hand each
    // of them the same record pointer.
    m_logsSettings = new LogsSettings(this);
    m_gpsAccelerationMeasureSettings = new GpsAccelerationMeasureSettings(this);
}

// Compares the shaped value rather than the raw argument, so a list that differs only in entries
// beyond size emits nothing.
template <typename L>
void ThePreferenceTransport::assignList(L &member, const L &value, int size)
{
    const L fixed = resized(value, size);
    if (fixed == member)
        return;
    member = fixed;
    emit dataChanged();
}

// Same rule as assignList for lists of lists: the value is shaped to outer by inner before the
// comparison, so the member keeps that shape after every call.
void ThePreferenceTransport::assignNested(QList<QList<quint8>> &member, const QList<QList<quint8>> &value, int outer,
                                          int inner)
{
    const QList<QList<quint8>> fixed = shaped(value, outer, inner);
    if (fixed == member)
        return;
    member = fixed;
    emit dataChanged();
}

// The bounds come from the member itself, so they follow the shape the constructor and
// assignNested keep; on the skins table, skin 10 or index 24 returns without a change.
void ThePreferenceTransport::setNestedValue(QList<QList<quint8>> &member, int outer, int inner, int value)
{
    if (outer < 0 || outer >= member.size() || inner < 0 || inner >= member.at(outer).size())
        return;
    // The conversion keeps the low 8 bits, so 300 becomes 44 and -1 becomes 255, and the
    // comparison uses the converted value.
    const quint8 v = quint8(value);
    if (member.at(outer).at(inner) == v)
        return;
    member[outer][inner] = v;
    emit dataChanged();
}

void ThePreferenceTransport::setSkinsSettings(const QList<QList<quint8>> &v)
{
    assignNested(m_skinsSettings, v, Skins, SkinSettingsSize);
}
void ThePreferenceTransport::setFansSettings(const QList<QList<quint8>> &v)
{
    assignNested(m_fansSettings, v, Fans, OutputEntrySize);
}
void ThePreferenceTransport::setOutput3ChannelModuleSettings(const QList<QList<quint8>> &v)
{
    assignNested(m_output3ChannelModuleSettings, v, OutputModuleEntries, OutputEntrySize);
}
void ThePreferenceTransport::setInputExtraPortAssigment(const QList<quint8> &v)
{
    assignList(m_inputExtraPortAssigment, v, InputExtraPorts);
}
void ThePreferenceTransport::setInputCaptureCorrection(const QList<quint32> &v)
{
    assignList(m_inputCaptureCorrection, v, CaptureCorrections);
}
void ThePreferenceTransport::setGearRatios(const QList<quint16> &v) { assignList(m_gearRatios, v, Gears); }
void ThePreferenceTransport::setInputPortAssigment(const QList<quint8> &v)
{
    assignList(m_inputPortAssigment, v, InputPorts);
}
void ThePreferenceTransport::setInput16ChannelModuleSettings(const QList<quint8> &v)
{
    assignList(m_input16ChannelModuleSettings, v, ModuleChannels);
}
void ThePreferenceTransport::setOilPressWarningLevels(const QList<quint16> &v)
{
    assignList(m_oilPressWarningLevels, v, OilLevels);
}
void ThePreferenceTransport::setPdmsSerial(const QList<quint16> &v) { assignList(m_pdmsSerial, v, PdmSerials); }

// The hash is stored cut or NUL-padded to exactly 32 bytes, so assign compares at record width and
// the save writes what was stored.
void ThePreferenceTransport::setUserPasswordHash(const QByteArray &v)
{
    assign(m_userPasswordHash, fixedBytes(v, PasswordHashSize));
}

void ThePreferenceTransport::setSkinsSettingsValue(int skin, int index, int value)
{
    setNestedValue(m_skinsSettings, skin, index, value);
}
void ThePreferenceTransport::setFansSettingsValue(int fan, int index, int value)
{
    setNestedValue(m_fansSettings, fan, index, value);
}
void ThePreferenceTransport::setOutput3ChannelModuleSettingsValue(int entry, int index, int value)
{
    setNestedValue(m_output3ChannelModuleSettings, entry, index, value);
}

// Forwards to ByteIo::writeUtf8Field with the arguments reordered; the default width,
// TextFieldSize, fits every text field of this record.
void ThePreferenceTransport::writeUtf8Field(char *field, const QString &text, int width)
{
    ByteIo::writeUtf8Field(field, width, text);
}

// Writes the members directly instead of through the setters, so no per-field signal fires, and
// the lists take their sizes from the readList counts. A single dataChanged follows at the end.
// The last byte this method reads itself is 757.
void ThePreferenceTransport::loadFromStruct(const char *r)
{
    using ByteIo::get;
    m_currSkin = get<quint8>(r, 0);
    // Read as a signed byte, so a stored 255 arrives as -1.
    m_can1BaudId = get<qint8>(r, 1);
    m_currEcuProtocol = get<quint8>(r, 2);
    m_isRu = get<quint8>(r, 3);
    // Ten skins of 24 bytes fill bytes 4-243; skin i starts at 4 + 24*i, so skin 3 starts at 76.
    for (int i = 0; i < Skins; ++i)
        m_skinsSettings[i] = readList<quint8>(r, 4 + SkinSettingsSize * i, SkinSettingsSize);
    m_ewp_minDuty = get<quint8>(r, 244);
    m_ewp_TargetTemp = get<quint8>(r, 245);
    m_ewp_PID_Kp = get<quint16>(r, 246);
    m_ewp_PID_Ki = get<quint16>(r, 248);
    m_ewp_PID_Kd = get<quint16>(r, 250);
    m_lcdPwmDuty = get<quint8>(r, 252);
    m_shiftLightPwmDuty = get<quint8>(r, 253);
    m_autoBrightness = get<quint8>(r, 254);
    m_lightSensorSensivity = get<quint8>(r, 255);
    m_animationsOnOff = get<quint32>(r, 256);
    m_tripA = get<quint32>(r, 260);
    m_tripB = get<quint32>(r, 264);
    m_settingsVer = get<quint8>(r, 268);
    // No member maps to byte 269, between settingsVer and this serial number.
    m_veskoSerialNum = get<quint16>(r, 270);
    m_secondVeskoSerialNum = get<quint16>(r, 272);
    // Bytes 274-275, after the second serial number, map to no member either.
    m_offsetFromUtc_seconds = get<quint16>(r, 276);
    m_inputExtraPortAssigment = readList<quint8>(r, 278, InputExtraPorts);
    m_inputCaptureCorrection = readList<quint32>(r, 280, CaptureCorrections);
    m_gearsCount = get<quint16>(r, 296);
    m_diffRatio = get<quint16>(r, 298);
    m_wheelCircleLenght = get<quint32>(r, 300);
    m_gearRatios = readList<quint16>(r, 304, Gears);
    m_inputPortAssigment = readList<quint8>(r, 352, InputPorts);
    // Three 5-byte fan entries fill 356-370, which leaves 371 for fuelLevelApproxTime.
    for (int i = 0; i < Fans; ++i)
        m_fansSettings[i] = readList<quint8>(r, 356 + OutputEntrySize * i, OutputEntrySize);
    m_fuelLevelApproxTime = get<quint8>(r, 371);
    m_userLabel = ByteIo::readUtf8Field(r + 372, TextFieldSize);
    m_userLogin = ByteIo::readUtf8Field(r + 404, TextFieldSize);
    // Kept as 32 raw bytes rather than text, so embedded zero bytes survive a load and save.
    m_userPasswordHash = QByteArray(r + 436, PasswordHashSize);
    // The two 12-byte areas at 468-479 and 480-491 have no properties; they are kept so that a
    // later save writes the loaded bytes back.
    m_raw468 = QByteArray(r + 468, RawSize);
    m_raw480 = QByteArray(r + 480, RawSize);
    m_fuelPressDiffBoost = get<quint16>(r, 492);
    m_fuelType_stoichiometry = get<quint16>(r, 494);
    // The children get the start of the record, not an offset into it; a null child leaves its
    // part unread.
    if (m_logsSettings)
        m_logsSettings->loadFromStruct(r);
    m_input16ChannelModuleSettings = readList<quint8>(r, 576, ModuleChannels);
    m_oilPressWarningLevels = readList<quint16>(r, 592, OilLevels);
    // Output module entries fill 632-646, and the count byte follows at 647.
    for (int i = 0; i < OutputModuleEntries; ++i)
        m_output3ChannelModuleSettings[i] = readList<quint8>(r, 632 + OutputEntrySize * i, OutputEntrySize);
    m_egt2canSensorsCount = get<quint8>(r, 647);
    if (m_gpsAccelerationMeasureSettings)
        m_gpsAccelerationMeasureSettings->loadFromStruct(r);
    m_deviceName = ByteIo::readUtf8Field(r + 720, TextFieldSize);
    m_pdmsSerial = readList<quint16>(r, 752, PdmSerials);
    emit dataChanged();
}

// Mirrors loadFromStruct offset for offset. Lists are written at full width, with zeros filling in
// for any missing element, and bytes that no field maps to keep their current value. The checksum
// has to be computed after every field, including the children's parts, has been written, or it
// would not match the stored bytes.
quint32 ThePreferenceTransport::saveToStruct(char *r)
{
    using ByteIo::put;
    put<quint8>(r, 0, m_currSkin);
    put<qint8>(r, 1, m_can1BaudId);
    put<quint8>(r, 2, m_currEcuProtocol);
    put<quint8>(r, 3, m_isRu);
    for (int i = 0; i < Skins; ++i)
        writeList(r, 4 + SkinSettingsSize * i, m_skinsSettings.value(i), SkinSettingsSize);
    put<quint8>(r, 244, m_ewp_minDuty);
    put<quint8>(r, 245, m_ewp_TargetTemp);
    put<quint16>(r, 246, m_ewp_PID_Kp);
    put<quint16>(r, 248, m_ewp_PID_Ki);
    put<quint16>(r, 250, m_ewp_PID_Kd);
    put<quint8>(r, 252, m_lcdPwmDuty);
    put<quint8>(r, 253, m_shiftLightPwmDuty);
    put<quint8>(r, 254, m_autoBrightness);
    put<quint8>(r, 255, m_lightSensorSensivity);
    put<quint32>(r, 256, m_animationsOnOff);
    put<quint32>(r, 260, m_tripA);
    put<quint32>(r, 264, m_tripB);
    put<quint8>(r, 268, m_settingsVer);
    put<quint16>(r, 270, m_veskoSerialNum);
    put<quint16>(r, 272, m_secondVeskoSerialNum);
    put<quint16>(r, 276, m_offsetFromUtc_seconds);
    writeList(r, 278, m_inputExtraPortAssigment, InputExtraPorts);
    writeList(r, 280, m_inputCaptureCorrection, CaptureCorrections);
    put<quint16>(r, 296, m_gearsCount);
    put<quint16>(r, 298, m_diffRatio);
    put<quint32>(r, 300, m_wheelCircleLenght);
    writeList(r, 304, m_gearRatios, Gears);
    writeList(r, 352, m_inputPortAssigment, InputPorts);
    for (int i = 0; i < Fans; ++i)
        writeList(r, 356 + OutputEntrySize * i, m_fansSettings.value(i), OutputEntrySize);
    put<quint8>(r, 371, m_fuelLevelApproxTime);
    // Both user text fields use the default 32-byte width, ending at 403 and 435.
    writeUtf8Field(r + 372, m_userLabel);
    writeUtf8Field(r + 404, m_userLogin);
    // An empty hash, as before any load or set, writes 32 zero bytes.
    writeBytes(r, 436, m_userPasswordHash, PasswordHashSize);
    // The raw arrays are only ever filled by a load; before that the block keeps its bytes.
    if (!m_raw468.isEmpty())
        writeBytes(r, 468, m_raw468, RawSize);
    if (!m_raw480.isEmpty())
        writeBytes(r, 480, m_raw480, RawSize);
    put<quint16>(r, 492, m_fuelPressDiffBoost);
    put<quint16>(r, 494, m_fuelType_stoichiometry);
    if (m_logsSettings)
        m_logsSettings->saveToStruct(r);
    writeList(r, 576, m_input16ChannelModuleSettings, ModuleChannels);
    writeList(r, 592, m_oilPressWarningLevels, OilLevels);
    for (int i = 0; i < OutputModuleEntries; ++i)
        writeList(r, 632 + OutputEntrySize * i, m_output3ChannelModuleSettings.value(i), OutputEntrySize);
    put<quint8>(r, 647, m_egt2canSensorsCount);
    if (m_gpsAccelerationMeasureSettings)
        m_gpsAccelerationMeasureSettings->saveToStruct(r);
    writeUtf8Field(r + 720, m_deviceName);
    writeList(r, 752, m_pdmsSerial, PdmSerials);
    // The checksum is computed from the record start with CrcOffset as the second argument and
    // stored in the last four bytes, 976-979; the same value is returned.
    const quint32 crc = Tools::calcCrc32(r, CrcOffset);
    put<quint32>(r, CrcOffset, crc);
    return crc;
}
