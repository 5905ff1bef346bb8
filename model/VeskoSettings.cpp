/*
 * Builds the editable model of the dash settings block and moves it to and from the raw bytes. The
 * constructor creates the common settings, the extra model, the built-in and user sensor lists and
 * 32 analog sensors, all parented to this model. loadFromStruct fills them from the block and
 * remembers it, and the section writers each put one part back in place. Change tracking runs
 * through setSectionFlag: raising a section flag also raises hasChanges, and lowering hasChanges
 * lowers every section flag, including the extra model's. The extra model's hasChangesUpdated
 * signal feeds setExtraSettingsHasChanges.
 */
#include "VeskoSettings.h"

#include "ByteIo.h"
#include "DashCatalogues.h"
#include "DeviceBlocks.h"

namespace {
// Skin s, mode m, cell c sits at byte 204*s + 34*m + c from the block's first byte, so skin 1,
// mode 2, cell 3 is byte 275.
constexpr int SkinBytes = VeskoSettings::Modes * VeskoSettings::Cells; // 204

// True only for exactly 32 entries with no null among them; the three list setters refuse anything
// else.
template <typename T>
bool isFullList(const QList<T *> &list)
{
    if (list.size() != 32)
        return false;
    for (T *p : list)
        if (!p)
            return false;
    return true;
}
} // namespace

VeskoSettings::VeskoSettings(QObject *parent) : QObject(parent)
{
    // Created before createSensors, which reads its language flag to choose the unit names.
    m_commonSettings = new ThePreferenceTransport(this);
    m_extra = new VeskoExtraSettings(this);
    // Mirrors the extra model's own change flag into extraSettingsHasChanges for as long as that
    // model is current.
    connect(m_extra, &VeskoExtraSettings::hasChangesUpdated, this, &VeskoSettings::setExtraSettingsHasChanges);
    // Zero-filled to 10 x 6 x 34, so the loader and the writer can index every cell without a size
    // check.
    m_skinsPos = QList<QList<QList<quint8>>>(Skins, QList<QList<quint8>>(Modes, QList<quint8>(Cells, 0)));
    createSensors();
    createCustomSensors();
    m_customAnalogSensors.reserve(AnalogSlots);
    for (int i = 0; i < AnalogSlots; ++i)
        m_customAnalogSensors.append(new TheCustomAnalogSensor(this));
}

VeskoSettings::~VeskoSettings() = default;

// ---- catalogue ----

void VeskoSettings::createSensors()
{
    // With no common settings object, the list for false is taken.
    const QStringList &units = DashCatalogues::units(m_commonSettings && m_commonSettings->isRu() != 0);
    m_sensors.clear(); // the old objects stay children of the model
    const auto &catalogue = DashCatalogues::builtinSensors();
    // The catalogue index becomes the sensor id, so built-in ids run from 0 upward in catalogue
    // order.
    for (int id = 0; id < catalogue.size(); ++id) {
        const DashCatalogues::BuiltinSensor &b = catalogue.at(id);
        auto *s = new TheSensorConfig(this);
        s->setSensorID(quint8(id));
        s->setNames(QString::fromUtf8(b.nameRu), QString::fromUtf8(b.shortNameRu), QString::fromUtf8(b.nameEn),
                    QString::fromUtf8(b.shortNameEn));
        // An empty icon file name leaves the sensor's default icon.
        if (*b.iconFile)
            s->setIcon(QStringLiteral("qrc:/VESKO/images/icons/") + QString::fromUtf8(b.iconFile));
        s->setAnalogGroup(b.analogGroup);
        s->setIsFloat(b.config & TheSensorConfig::FloatBit);
        s->setIsWarningEnable(b.config & TheSensorConfig::WarningBit);
        s->setIsWarningIfMore(b.config & TheSensorConfig::WarningIfMoreBit);
        // A negative unit slot leaves the units unset; a slot past the list gives an empty string,
        // since QList::value returns a default.
        if (b.unitSlot >= 0)
            s->setUnits(units.value(b.unitSlot));
        s->setMinPossibleValue(b.minPossible);
        s->setMaxPossibleValue(b.maxPossible);
        s->setPreWarningValue(b.preWarning);
        s->setWarningValueMax(b.warningMax);
        s->setWarningValueMin(b.warningMin);
        s->setInputDataSource(b.source);
        s->setInputSourceIndex(b.sourceIndex);
        s->setFrequencyCaptureSupport(b.frequencyCapture);
        s->setIsWarningPermit(b.warningPermit);
        s->setEcuProtocolsSupport(b.ecuProtocols);
        s->setExportFields(QString::fromUtf8(b.exportName), QString::fromUtf8(b.exportShortName),
                           QString::fromUtf8(b.exportUnit), b.exportChannelId);
        m_sensors.append(s);
    }
    // Pads with blank sensors up to 32, so the loader and the writers find a sensor in every slot
    // even when the catalogue is shorter.
    while (m_sensors.size() < SensorSlots)
        m_sensors.append(new TheSensorConfig(this));
}

void VeskoSettings::createCustomSensors()
{
    m_customSensors.clear(); // the old objects stay children of the model
    for (int p = 0; p < SensorSlots; ++p) {
        auto *s = new TheSensorConfig(this);
        // User sensor ids run 100 to 131, the range sensorById, getSensorName and
        // setSensorHasChanges map back to this list.
        s->m_sensorID = quint8(100 + p);
        // The fields are written directly, so no per-sensor signal fires while the list is built.
        s->m_config = TheSensorConfig::CustomBit;
        s->m_icon = DashCatalogues::customSensorIcon();
        s->m_exportUnit = QStringLiteral("Unit");
        s->m_exportChannelId = 9999;
        m_customSensors.append(s);
    }
}

// ---- load ----

bool VeskoSettings::loadFromStruct(QByteArray *block)
{
    // The short form is enough for every section but the extra one, which is read further down
    // only from a full-size block.
    if (!block || block->size() < DashBlock::OldSize)
        return false;
    const char *d = block->constData();

    for (int s = 0; s < Skins; ++s)
        for (int m = 0; m < Modes; ++m)
            for (int c = 0; c < Cells; ++c)
                m_skinsPos[s][m][c] = quint8(d[SkinBytes * s + Cells * m + c]);

    // Stops at 32 slots or at the end of the list, whichever comes first.
    for (int i = 0; i < SensorSlots && i < m_sensors.size(); ++i)
        if (TheSensorConfig *s = m_sensors.at(i)) {
            s->loadFromStruct(d + DashBlock::SensorsOffset + TheSensorConfig::RecordSize * i);
            // an analog group past the presets starts at 0, written back on the next apply
            if (s->repairAnalogGroup())
                setSensorsHasChanges(true);
        }

    for (int i = 0; i < SensorSlots && i < m_customSensors.size(); ++i) {
        TheSensorConfig *s = m_customSensors.at(i);
        if (!s)
            continue;
        // Each record holds its config word at byte 2 and its name field from byte 4.
        const char *rec = d + DashBlock::UserSensorsOffset + TheSensorConfig::RecordSize * i;
        const QString name = ByteIo::readUtf8Field(rec + 4, TheSensorConfig::NameSize);
        const quint16 config = ByteIo::get<quint16>(rec, 2);
        // 0xFFFD ignores bit 1 alone: a blank-named record whose config is 0 or 0x0002 is loaded
        // as stored, while one with config 0x0005 is reset.
        if (name.trimmed().isEmpty() && (config & 0xFFFD) != 0) {
            // A nameless record with settings in it: start the sensor afresh and
            // have it written back on the next apply.
            s->resetCustomSensor();
            setCustomSensorsHasChanges(true);
        } else {
            s->loadFromStruct(rec);
            if (s->repairAnalogGroup())
                setCustomSensorsHasChanges(true);
        }
    }

    // Without a common settings object this section is skipped and the load still succeeds.
    if (m_commonSettings)
        m_commonSettings->loadFromStruct(d + DashBlock::CommonOffset);

    for (int i = 0; i < AnalogSlots && i < m_customAnalogSensors.size(); ++i)
        if (TheCustomAnalogSensor *a = m_customAnalogSensors.at(i))
            a->loadFromStruct(d + DashBlock::UserAnalogOffset + TheCustomAnalogSensor::RecordSize * i);

    // A short-form block leaves the extra model as it was.
    if (block->size() >= DashBlock::Size)
        loadExtraSection(*block);

    // Stored only after a successful load; a refused block keeps the earlier pointer.
    m_block = block;
    // One model-wide signal for the whole load, emitted after every section has been read.
    emit dataChanged();
    return true;
}

void VeskoSettings::reloadFromStruct()
{
    // Before the first successful load there is nothing to read again.
    if (!m_block)
        return;
    // The edits go; a repair the load makes raises its flag again.
    setHasChanges(false);
    // The flags are cleared before this load rather than after it, so the flags its repairs raise
    // survive.
    loadFromStruct(m_block);
}

// ---- writers ----

bool VeskoSettings::saveSkinsPosToStruct(QByteArray &block) const
{
    // Checks the skins region, but the loop below writes from the block's first byte with the same
    // layout the loader reads.
    if (block.size() < DashBlock::SkinsPosOffset + DashBlock::SkinsPosSize)
        return false;
    char *d = block.data();
    for (int s = 0; s < Skins; ++s)
        for (int m = 0; m < Modes; ++m)
            for (int c = 0; c < Cells; ++c)
                d[SkinBytes * s + Cells * m + c] = char(m_skinsPos.at(s).at(m).at(c));
    return true;
}

bool VeskoSettings::saveSensorsToStruct(QByteArray &block)
{
    if (block.size() < DashBlock::SensorsOffset + DashBlock::SensorsSize)
        return false;
    char *d = block.data();
    // Uses the same slot-to-offset layout as the loader, so slot i goes back where it was read
    // from.
    for (int i = 0; i < SensorSlots && i < m_sensors.size(); ++i)
        if (TheSensorConfig *s = m_sensors.at(i))
            s->saveToStruct(d + DashBlock::SensorsOffset + TheSensorConfig::RecordSize * i);
    return true;
}

bool VeskoSettings::saveCustomSensorsToStruct(QByteArray &block, bool resetBlankNames)
{
    if (block.size() < DashBlock::UserSensorsOffset + DashBlock::UserSensorsSize)
        return false;
    char *d = block.data();
    for (int i = 0; i < SensorSlots && i < m_customSensors.size(); ++i) {
        TheSensorConfig *s = m_customSensors.at(i);
        if (!s)
            continue;
        // Tests the short name, so a user sensor with a blank short name is reset before its bytes
        // are written, whatever its other fields hold.
        if (resetBlankNames && s->customShortName().trimmed().isEmpty())
            s->resetCustomSensor();
        s->saveToStruct(d + DashBlock::UserSensorsOffset + TheSensorConfig::RecordSize * i);
    }
    return true;
}

bool VeskoSettings::saveCommonToStruct(QByteArray &block)
{
    // A null common settings object is refused as well as a short block.
    if (block.size() < DashBlock::CommonOffset + DashBlock::CommonSize || !m_commonSettings)
        return false;
    m_commonSettings->saveToStruct(block.data() + DashBlock::CommonOffset);
    return true;
}

bool VeskoSettings::saveCustomAnalogSensorsToStruct(QByteArray &block) const
{
    if (block.size() < DashBlock::UserAnalogOffset + DashBlock::UserAnalogSize)
        return false;
    char *d = block.data();
    for (int i = 0; i < AnalogSlots && i < m_customAnalogSensors.size(); ++i)
        if (const TheCustomAnalogSensor *a = m_customAnalogSensors.at(i))
            a->saveToStruct(d + DashBlock::UserAnalogOffset + TheCustomAnalogSensor::RecordSize * i);
    return true;
}

// ---- extra section ----

void VeskoSettings::loadExtraSection(const QByteArray &block)
{
    m_extra->loadFromStruct(block, DashBlock::ExtraOffset);
}

bool VeskoSettings::extraOwnHasChanges() const
{
    return m_extra->hasChanges();
}

void VeskoSettings::setExtraOwnHasChanges(bool v)
{
    m_extra->setHasChanges(v);
}

void VeskoSettings::clearExtraCustomCanFlag()
{
    // Only the custom CAN flag of the extra model; setHasChanges(false) calls it after clearing
    // the extra section flag.
    m_extra->setCustomCanHasChanges(false);
}

bool VeskoSettings::saveExtraToStruct(QByteArray &block)
{
    if (block.size() < DashBlock::ExtraOffset + DashBlock::ExtraSize)
        return false;
    // The result is whatever the extra model's own writer reports.
    return m_extra->saveToStruct(block, DashBlock::ExtraOffset);
}

void VeskoSettings::setExtra(VeskoExtraSettings *v)
{
    // Null or the model already in use is ignored.
    if (!v || v == m_extra)
        return;
    // Drops every connection from the old extra model to this one, so its flag changes stop
    // reaching this model; the old object is not deleted here.
    disconnect(m_extra, nullptr, this, nullptr);
    m_extra = v;
    connect(m_extra, &VeskoExtraSettings::hasChangesUpdated, this, &VeskoSettings::setExtraSettingsHasChanges);
    emit dataChanged();
}

// ---- properties ----

void VeskoSettings::setSkinsPos(const QList<QList<QList<quint8>>> &v)
{
    // Copies into a fresh zero-filled shape: an input of 2 skins fills skins 0-1 and leaves 2-9 at
    // zero, and an inner list of 40 cells keeps its first 34.
    QList<QList<QList<quint8>>> shaped(Skins, QList<QList<quint8>>(Modes, QList<quint8>(Cells, 0)));
    for (int s = 0; s < Skins && s < v.size(); ++s)
        for (int m = 0; m < Modes && m < v.at(s).size(); ++m)
            for (int c = 0; c < Cells && c < v.at(s).at(m).size(); ++c)
                shaped[s][m][c] = v.at(s).at(m).at(c);
    // An equal value emits nothing.
    if (shaped == m_skinsPos)
        return;
    m_skinsPos = shaped;
    emit dataChanged();
}

void VeskoSettings::setSkinPos(int skin, int mode, int cell, int sensorId)
{
    if (skin < 0 || skin >= Skins || mode < 0 || mode >= Modes || cell < 0 || cell >= Cells)
        return;
    // The cast keeps the low 8 bits, so 300 is stored as 44 and -1 as 255.
    const quint8 id = quint8(sensorId);
    if (m_skinsPos.at(skin).at(mode).at(cell) == id)
        return;
    m_skinsPos[skin][mode][cell] = id;
    emit dataChanged();
}

void VeskoSettings::setSensors(const QList<TheSensorConfig *> &v)
{
    // The replaced objects are not deleted.
    if (v == m_sensors || !isFullList(v))
        return;
    m_sensors = v;
    emit dataChanged();
}

void VeskoSettings::setCustomSensors(const QList<TheSensorConfig *> &v)
{
    if (v == m_customSensors || !isFullList(v))
        return;
    m_customSensors = v;
    emit dataChanged();
}

void VeskoSettings::setCommonSettings(ThePreferenceTransport *v)
{
    if (v == m_commonSettings || !v)
        return;
    m_commonSettings = v;
    emit dataChanged();
}

void VeskoSettings::setCustomAnalogSensors(const QList<TheCustomAnalogSensor *> &v)
{
    if (v == m_customAnalogSensors || !isFullList(v))
        return;
    m_customAnalogSensors = v;
    emit dataChanged();
}

// ---- change flags ----

void VeskoSettings::setSectionFlag(bool &flag, void (VeskoSettings::*signal)(), bool v)
{
    if (flag == v)
        return;
    flag = v;
    emit(this->*signal)();
    if (flag)
        setHasChanges(true);
}

void VeskoSettings::setSkinsPosHasChanges(bool v) { setSectionFlag(m_skinsPosHasChanges, &VeskoSettings::skinsPosUpdated, v); }
void VeskoSettings::setSensorsHasChanges(bool v) { setSectionFlag(m_sensorsHasChanges, &VeskoSettings::sensorsUpdated, v); }
void VeskoSettings::setCustomSensorsHasChanges(bool v)
{
    setSectionFlag(m_customSensorsHasChanges, &VeskoSettings::customSensorsUpdated, v);
}
void VeskoSettings::setCommonSettingsHasChanges(bool v)
{
    setSectionFlag(m_commonSettingsHasChanges, &VeskoSettings::commonSettingsUpdated, v);
}
void VeskoSettings::setCustomAnalogSensorsHasChanges(bool v)
{
    setSectionFlag(m_customAnalogSensorsHasChanges, &VeskoSettings::customAnalogSensorsUpdated, v);
}

void VeskoSettings::setExtraSettingsHasChanges(bool v)
{
    // The extra model's flag is written only when it differs, so a value arriving from its own
    // hasChangesUpdated signal is not written back to it.
    if (v != extraOwnHasChanges())
        setExtraOwnHasChanges(v);
    setSectionFlag(m_extraSettingsHasChanges, &VeskoSettings::extraSettingsUpdated, v);
}

void VeskoSettings::setHasChanges(bool v)
{
    if (v == m_hasChanges)
        return;
    m_hasChanges = v;
    emit hasChangesUpdated();
    if (m_hasChanges)
        return; // raising never touches the sections; a receiver's re-raise stops the clearing

    // The extra section is kept out of this table; it is lowered after the loop through its own
    // setter, which also keeps the extra model in step.
    struct Section { bool VeskoSettings::*flag; void (VeskoSettings::*signal)(); };
    static const Section sections[] = {
        {&VeskoSettings::m_skinsPosHasChanges, &VeskoSettings::skinsPosUpdated},
        {&VeskoSettings::m_sensorsHasChanges, &VeskoSettings::sensorsUpdated},
        {&VeskoSettings::m_customSensorsHasChanges, &VeskoSettings::customSensorsUpdated},
        {&VeskoSettings::m_commonSettingsHasChanges, &VeskoSettings::commonSettingsUpdated},
        {&VeskoSettings::m_customAnalogSensorsHasChanges, &VeskoSettings::customAnalogSensorsUpdated},
    };
    for (const Section &s : sections) {
        if (!(this->*s.flag))
            continue;
        // Lowered before its signal, so receivers read false.
        this->*s.flag = false;
        emit(this->*s.signal)();
        // A receiver that raised the flag again during the signal leaves hasChanges raised.
        if (this->*s.flag)
            setHasChanges(true);
    }
    setExtraSettingsHasChanges(false);
    clearExtraCustomCanFlag();
}

// Ids 0 to 99 count as built-in and any higher id as a user sensor, so 105 raises
// customSensorsHasChanges and 7 raises sensorsHasChanges.
void VeskoSettings::setSensorHasChanges(quint8 sensId)
{
    if (sensId > 99) {
        if (!m_customSensorsHasChanges)
            setCustomSensorsHasChanges(true);
    } else if (!m_sensorsHasChanges) {
        setSensorsHasChanges(true);
    }
}

// ---- language, ECU, lookups ----

void VeskoSettings::setIsRu(quint8 newIsRu)
{
    // The field is written directly, then the model signal and the common flag follow.
    if (!m_commonSettings || m_commonSettings->m_isRu == newIsRu)
        return;
    m_commonSettings->m_isRu = newIsRu;
    emit dataChanged();
    setCommonSettingsHasChanges(true);
    // Each built-in sensor signals so that its bindings read its names again under the new
    // language; user sensors are not signalled.
    for (TheSensorConfig *s : std::as_const(m_sensors))
        if (s)
            emit s->dataChanged();
}

// No dataChanged is emitted here, unlike setIsRu.
void VeskoSettings::setCurrEcu(quint8 e)
{
    if (!m_commonSettings || m_commonSettings->m_currEcuProtocol == e)
        return;
    m_commonSettings->m_currEcuProtocol = e;
    setCommonSettingsHasChanges(true);
    for (TheSensorConfig *s : std::as_const(m_sensors)) {
        // Only built-in sensors on input source 1 whose supported protocols lack the new ECU are
        // changed; with ECU 3 and support {1, 2}, that sensor falls back to source 0, index 0, and
        // loses its in-use bit.
        if (!s || s->m_inputDataSource != 1 || s->m_ecuProtocolsSupport.contains(int(e)))
            continue;
        s->m_inputDataSource = 0;
        s->m_inputSourceIndex = 0;
        s->m_config &= quint16(~TheSensorConfig::InUseBit);
        setSensorsHasChanges(true);
    }
}

TheSensorConfig *VeskoSettings::sensorById(int id) const
{
    // An id below the built-in list's size is taken first; then 100 maps to user slot 0 and 131 to
    // slot 31, and 32 to 99 give null.
    if (id >= 0 && id < m_sensors.size())
        return m_sensors.at(id);
    if (id >= 100 && id - 100 < m_customSensors.size())
        return m_customSensors.at(id - 100);
    return nullptr;
}

QList<quint8> VeskoSettings::getActiveSensorsList()
{
    // Built-in ids come first, then user ids, each in list order and only for enabled sensors.
    QList<quint8> ids;
    for (const TheSensorConfig *s : std::as_const(m_sensors))
        if (s && s->enable())
            ids.append(s->sensorID());
    for (const TheSensorConfig *s : std::as_const(m_customSensors))
        if (s && s->enable())
            ids.append(s->sensorID());
    return ids;
}

QString VeskoSettings::getSensorName(quint8 sensID)
{
    if (sensID < m_sensors.size())
        return m_sensors.at(sensID) ? m_sensors.at(sensID)->sensorName() : QString();
    // With 32 built-ins, ids 32 to 99 and ids past the user list give "---", while a null entry
    // gives an empty string.
    if (sensID <= 99)
        return QStringLiteral("---");
    const int p = sensID - 100;
    if (p < m_customSensors.size())
        return m_customSensors.at(p) ? m_customSensors.at(p)->sensorName() : QString();
    return QStringLiteral("---");
}
