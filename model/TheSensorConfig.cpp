/*
 * Holds one dash sensor's settings, copies them to and from its fixed binary record, and derives
 * the texts and flags the UI reads. Property setters go through assign or setBit, so dataChanged
 * fires only on a real change. loadFromStruct fills the fields from a record and signals once, and
 * saveToStruct recomputes the in-use bit from enable() before writing every field back. Language,
 * current ECU protocol and sibling sensors come through the owning settings object; when it is
 * absent, English, ECU 0 and catalogue values are used instead.
 */
#include "TheSensorConfig.h"

#include "ByteIo.h"
#include "DashCatalogues.h"
#include "ThePreferenceTransport.h"
#include "VeskoSettings.h"

#include <utility>

namespace {
// Record layout.
constexpr int OffId = 0, OffGroup = 1, OffConfig = 2, OffName = 4, OffTableId = 28, OffSource = 29,
              OffSourceIndex = 30, OffUnits = 31, OffPreWarning = 32, OffWarnMax = 34, OffWarnMin = 36,
              OffMaxPossible = 38, OffNoWarnTime = 40, OffAutoOff = 41, OffMinPossible = 42;
// Built-in sensor whose maximum possible value loadFromStruct reads even though the sensor is not
// custom.
constexpr quint8 EngineRpmId = 16;
} // namespace

TheSensorConfig::TheSensorConfig(VeskoSettings *settings)
    : QObject(settings), m_settings(settings)
{
}

template <typename T>
void TheSensorConfig::assign(T &member, const T &value)
{
    // Equal values return early, so rewriting a value from QML raises no dataChanged.
    if (member == value)
        return;
    member = value;
    emit dataChanged();
}

void TheSensorConfig::setBit(quint16 mask, bool on)
{
    // The bit is flipped with XOR only when its state differs from `on`, so the flip always lands
    // on `on`. Example: config 0x0004 with setBit(FloatBit, false) gives 0x0000.
    if (bool(m_config & mask) == on)
        return;
    m_config ^= mask;
    emit dataChanged();
}

void TheSensorConfig::setSensorID(quint8 v) { assign(m_sensorID, v); }
void TheSensorConfig::setAnalogGroup(quint8 v) { assign(m_analogGroup, v); }
void TheSensorConfig::setConfig(quint16 v) { assign(m_config, v); }
void TheSensorConfig::setCustomShortName(const QString &v) { assign(m_customShortName, v); }
void TheSensorConfig::setAnalogTableID(quint8 v) { assign(m_analogTableID, v); }
void TheSensorConfig::setInputDataSource(quint8 v) { assign(m_inputDataSource, v); }
void TheSensorConfig::setInputSourceIndex(quint8 v) { assign(m_inputSourceIndex, v); }
void TheSensorConfig::setUnitsID(quint8 v) { assign(m_unitsID, v); }
void TheSensorConfig::setPreWarningValue(quint16 v) { assign(m_preWarningValue, v); }
void TheSensorConfig::setWarningValueMax(quint16 v) { assign(m_warningValueMax, v); }
void TheSensorConfig::setWarningValueMin(quint16 v) { assign(m_warningValueMin, v); }
void TheSensorConfig::setMaxPossibleValue(quint16 v) { assign(m_maxPossibleValue, v); }
void TheSensorConfig::setSensorNoWarningTime(quint8 v) { assign(m_sensorNoWarningTime, v); }
void TheSensorConfig::setSensorAutoWarningOffDelay(quint8 v) { assign(m_sensorAutoWarningOffDelay, v); }
void TheSensorConfig::setMinPossibleValue(qint16 v) { assign(m_minPossibleValue, v); }
void TheSensorConfig::setFrequencyCaptureSupport(bool v) { assign(m_frequencyCaptureSupport, v); }
void TheSensorConfig::setEcuProtocolsSupport(const QList<int> &v) { assign(m_ecuProtocolsSupport, v); }
void TheSensorConfig::setIsWarningPermit(bool v) { assign(m_isWarningPermit, v); }
void TheSensorConfig::setUnits(const QString &v) { assign(m_units, v); }

void TheSensorConfig::setNames(const QString &nameRu, const QString &shortNameRu, const QString &nameEn,
                               const QString &shortNameEn)
{
    m_nameRu = nameRu;
    m_shortNameRu = shortNameRu;
    m_nameEn = nameEn;
    m_shortNameEn = shortNameEn;
}

void TheSensorConfig::setExportFields(const QString &name, const QString &shortName, const QString &unit,
                                      quint32 channelId)
{
    m_exportName = name;
    m_exportShortName = shortName;
    m_exportUnit = unit;
    m_exportChannelId = channelId;
}

// Returns false when there are no settings or no common settings, so such a sensor shows English
// names.
bool TheSensorConfig::isRu() const
{
    return m_settings && m_settings->commonSettings() && m_settings->commonSettings()->isRu() != 0;
}

quint8 TheSensorConfig::currentEcu() const
{
    return (m_settings && m_settings->commonSettings()) ? m_settings->commonSettings()->currEcuProtocol() : 0;
}

// Checked in order. IDs 164 to 179 are always on. A custom sensor needs a source or a name. Source
// 1 needs the current ECU protocol to be in the supported list. Other built-ins need a nonzero
// source, except IDs 12, 19 and 21. Example: source 1 with list {2, 5} is off while currentEcu()
// is 3.
bool TheSensorConfig::enable() const
{
    if (m_sensorID >= 164 && m_sensorID <= 179)
        return true;
    if (custom())
        return m_inputDataSource != 0 || !m_customShortName.isEmpty();
    if (m_inputDataSource == 1)
        return m_ecuProtocolsSupport.contains(int(currentEcu()));
    return m_inputDataSource != 0 || m_sensorID == 12 || m_sensorID == 19 || m_sensorID == 21;
}

// Custom sensors use their own short name for both the long and the short name.
QString TheSensorConfig::sensorName() const
{
    if (custom())
        return m_customShortName;
    return isRu() ? m_nameRu : m_nameEn;
}

QString TheSensorConfig::shortSensorName() const
{
    if (custom())
        return m_customShortName;
    return isRu() ? m_shortNameRu : m_shortNameEn;
}

QString TheSensorConfig::dataSourceName() const
{
    const QStringList &names = DashCatalogues::inputSourceNames();
    // An index past the end of the catalogue list gives an empty string.
    return m_inputDataSource < names.size() ? names.at(m_inputDataSource) : QString();
}

QStringList TheSensorConfig::analogGroupListNames() const
{
    // A group beyond the presets is repaired when its block is loaded
    // (repairAnalogGroup); reading it never changes the sensor.
    const QList<QStringList> &presets = DashCatalogues::analogSensorPresets();
    // Falls back to preset list 0, so the presets must hold at least one entry.
    return presets.at(m_analogGroup < presets.size() ? m_analogGroup : 0);
}

bool TheSensorConfig::repairAnalogGroup()
{
    if (m_analogGroup < DashCatalogues::analogSensorPresets().size())
        return false;
    m_analogGroup = 0;
    return true;
}

void TheSensorConfig::setupCustomSens()
{
    if (!custom())
        return;
    // A nameless custom sensor is made unused. With its in-use bit, table, source and index
    // cleared, enable() returns false for it.
    if (m_customShortName == QString()) {
        m_config &= quint16(~InUseBit);
        m_analogTableID = 0;
        m_inputDataSource = 0;
        m_inputSourceIndex = 0;
    }

    // Range of a built-in sensor as that sensor holds it now (factory values when
    // this sensor belongs to no model).
    auto rangeOf = [this](int position) -> std::pair<int, int> {
        // Takes the sibling's current values when the settings hold a non-null sensor at that
        // position; otherwise it takes the catalogue entry at the same position.
        if (m_settings && position < m_settings->sensors().size() && m_settings->sensors().at(position)) {
            const TheSensorConfig *s = m_settings->sensors().at(position);
            return {s->minPossibleValue(), s->maxPossibleValue()};
        }
        const auto &b = DashCatalogues::builtinSensors().at(position);
        return {b.minPossible, b.maxPossible};
    };

    // Groups 0 and anything above 11 keep -32000..32000, groups 9 and 10 get a fixed -100..100,
    // and the others copy a built-in sensor's range.
    std::pair<int, int> range{-32000, 32000};
    bool hundredths = false;
    switch (m_analogGroup) {
    case 1: range = rangeOf(1); hundredths = true; break;
    case 2: range = rangeOf(13); hundredths = true; break;
    case 3:
    case 4: range = rangeOf(3); break;
    case 5: range = rangeOf(5); hundredths = true; break;
    case 6: range = rangeOf(6); break;
    case 7:
    case 8: range = rangeOf(15); break;
    case 9:
    case 10: range = {-100, 100}; break;
    case 11: hundredths = true; break;
    default: break;
    }
    // Set for groups 1, 2, 5 and 11 and cleared for all others, so a group change overwrites any
    // earlier float choice.
    if (hundredths)
        m_config |= FloatBit;
    else
        m_config &= quint16(~FloatBit);

    const int bottom = range.first;
    const quint16 top = quint16(range.second);
    m_maxPossibleValue = top;
    m_minPossibleValue = qint16(bottom);
    // Pulls the warning limits inside the new range. Example: group 9 gives -100..100; a warning
    // max of 150 becomes 100, while a warning min of 0 stays. The unsigned min is only clamped
    // when the range bottom is positive.
    if (m_warningValueMax > top)
        m_warningValueMax = top;
    if (int(m_warningValueMin) < bottom)
        m_warningValueMin = quint16(bottom);
}

// Returns the sensor to a blank custom state with only CustomBit set, so it is not in use, not
// float and has no warnings. The sensor ID and settings pointer are kept. Emits no dataChanged.
void TheSensorConfig::resetCustomSensor()
{
    m_config = CustomBit;
    m_analogGroup = 0;
    m_customShortName.clear();
    m_nameRu.clear();
    m_nameEn.clear();
    m_shortNameRu.clear();
    m_shortNameEn.clear();
    m_units.clear();
    m_exportName.clear();
    m_exportShortName.clear();
    m_analogTableID = 0;
    m_inputDataSource = 0;
    m_inputSourceIndex = 0;
    m_unitsID = 0;
    m_preWarningValue = 0;
    m_warningValueMax = 0;
    m_warningValueMin = 0;
    m_maxPossibleValue = 0;
    m_sensorNoWarningTime = 0;
    m_sensorAutoWarningOffDelay = 0;
    m_minPossibleValue = 0;
    m_icon = DashCatalogues::customSensorIcon();
    m_ecuProtocolsSupport.clear();
    m_frequencyCaptureSupport = false;
    m_isWarningPermit = true;
    m_minValue = 0;
    m_maxValue = 0;
    m_exportUnit = QStringLiteral("Unit");
    m_exportChannelId = 9999;
}

// The ID byte is not read; m_sensorID keeps whatever the caller set. Group, possible range and
// name are taken only for custom sensors, and built-ins keep their own values. One dataChanged
// follows all the writes.
void TheSensorConfig::loadFromStruct(const char *r)
{
    using namespace ByteIo;
    m_config = get<quint16>(r, OffConfig);
    if (m_config & CustomBit) {
        m_analogGroup = get<quint8>(r, OffGroup);
        m_maxPossibleValue = get<quint16>(r, OffMaxPossible);
        m_minPossibleValue = get<qint16>(r, OffMinPossible);
        m_customShortName = readUtf8Field(r + OffName, NameSize);
    }
    if (m_sensorID == EngineRpmId)
        m_maxPossibleValue = get<quint16>(r, OffMaxPossible);
    m_analogTableID = get<quint8>(r, OffTableId);
    m_inputDataSource = get<quint8>(r, OffSource);
    m_inputSourceIndex = get<quint8>(r, OffSourceIndex);
    m_unitsID = get<quint8>(r, OffUnits);
    m_preWarningValue = get<quint16>(r, OffPreWarning);
    m_warningValueMax = get<quint16>(r, OffWarnMax);
    m_warningValueMin = get<quint16>(r, OffWarnMin);
    m_sensorNoWarningTime = get<quint8>(r, OffNoWarnTime);
    m_sensorAutoWarningOffDelay = get<quint8>(r, OffAutoOff);
    emit dataChanged();
}

void TheSensorConfig::saveToStruct(char *r)
{
    using namespace ByteIo;
    // Keeps bits 1 to 6, drops bit 0 and any higher bits, then sets InUseBit from enable().
    // Example: 0x0085 with enable() false becomes 0x0004. m_config changes here without a signal.
    m_config = quint16((m_config & 0x007E) | (enable() ? InUseBit : 0));
    put<quint8>(r, OffId, m_sensorID);
    put<quint8>(r, OffGroup, m_analogGroup);
    put<quint16>(r, OffConfig, m_config);
    writeUtf8Field(r + OffName, NameSize, m_customShortName);
    put<quint8>(r, OffTableId, m_analogTableID);
    put<quint8>(r, OffSource, m_inputDataSource);
    put<quint8>(r, OffSourceIndex, m_inputSourceIndex);
    put<quint8>(r, OffUnits, m_unitsID);
    put<quint16>(r, OffPreWarning, m_preWarningValue);
    put<quint16>(r, OffWarnMax, m_warningValueMax);
    put<quint16>(r, OffWarnMin, m_warningValueMin);
    put<quint16>(r, OffMaxPossible, m_maxPossibleValue);
    put<quint8>(r, OffNoWarnTime, m_sensorNoWarningTime);
    put<quint8>(r, OffAutoOff, m_sensorAutoWarningOffDelay);
    put<qint16>(r, OffMinPossible, m_minPossibleValue);
}
