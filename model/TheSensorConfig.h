/*
 * Declares the QML-facing sensor object. Each record field is a property whose setter emits
 * dataChanged on a change, alongside computed properties (enable, names, data source) that are
 * re-read on the same signal. The config word packs the flags that the bool properties expose
 * through ConfigBits. Catalogue names, icon and export fields live only in the program and are
 * filled by whoever builds the sensor. The record fields round-trip through loadFromStruct and
 * saveToStruct.
 */
#pragma once

// One dash sensor: where its value comes from, how it is scaled, shown and warned
// about, and how it is named. Built-in and user sensors mirror one 60-byte record of
// the dash settings block each.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoSettings;

class TheSensorConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(quint8 sensorID READ sensorID WRITE setSensorID NOTIFY dataChanged)
    Q_PROPERTY(quint8 analogGroup READ analogGroup WRITE setAnalogGroup NOTIFY dataChanged)
    Q_PROPERTY(quint16 config READ config WRITE setConfig NOTIFY dataChanged)
    Q_PROPERTY(QString customShortName READ customShortName WRITE setCustomShortName NOTIFY dataChanged)
    Q_PROPERTY(quint8 analogTableID READ analogTableID WRITE setAnalogTableID NOTIFY dataChanged)
    Q_PROPERTY(quint8 inputDataSource READ inputDataSource WRITE setInputDataSource NOTIFY dataChanged)
    Q_PROPERTY(quint8 inputSourceIndex READ inputSourceIndex WRITE setInputSourceIndex NOTIFY dataChanged)
    Q_PROPERTY(quint8 unitsID READ unitsID WRITE setUnitsID NOTIFY dataChanged)
    Q_PROPERTY(quint16 preWarningValue READ preWarningValue WRITE setPreWarningValue NOTIFY dataChanged)
    Q_PROPERTY(quint16 warningValueMax READ warningValueMax WRITE setWarningValueMax NOTIFY dataChanged)
    Q_PROPERTY(quint16 warningValueMin READ warningValueMin WRITE setWarningValueMin NOTIFY dataChanged)
    Q_PROPERTY(quint16 maxPossibleValue READ maxPossibleValue WRITE setMaxPossibleValue NOTIFY dataChanged)
    Q_PROPERTY(quint8 sensorNoWarningTime READ sensorNoWarningTime WRITE setSensorNoWarningTime NOTIFY dataChanged)
    Q_PROPERTY(quint8 sensorAutoWarningOffDelay READ sensorAutoWarningOffDelay WRITE setSensorAutoWarningOffDelay
                   NOTIFY dataChanged)
    Q_PROPERTY(qint16 minPossibleValue READ minPossibleValue WRITE setMinPossibleValue NOTIFY dataChanged)
    Q_PROPERTY(bool enable READ enable NOTIFY dataChanged)
    Q_PROPERTY(bool custom READ custom NOTIFY dataChanged)
    Q_PROPERTY(bool isFloat READ isFloat WRITE setIsFloat NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningEnable READ isWarningEnable WRITE setIsWarningEnable NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningIfMore READ isWarningIfMore WRITE setIsWarningIfMore NOTIFY dataChanged)
    Q_PROPERTY(bool isUseShiftLight READ isUseShiftLight WRITE setIsUseShiftLight NOTIFY dataChanged)
    Q_PROPERTY(bool isFullscreenWarningEnabled READ isFullscreenWarningEnabled WRITE setIsFullscreenWarningEnabled
                   NOTIFY dataChanged)
    Q_PROPERTY(bool frequencyCaptureSupport READ frequencyCaptureSupport WRITE setFrequencyCaptureSupport
                   NOTIFY dataChanged)
    Q_PROPERTY(QList<int> ecuProtocolsSupport READ ecuProtocolsSupport WRITE setEcuProtocolsSupport NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningPermit READ isWarningPermit WRITE setIsWarningPermit NOTIFY dataChanged)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY dataChanged)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString sensorName READ sensorName NOTIFY dataChanged)
    Q_PROPERTY(QString shortSensorName READ shortSensorName NOTIFY dataChanged)
    Q_PROPERTY(QString dataSourceName READ dataSourceName NOTIFY dataChanged)
    Q_PROPERTY(QStringList analogGroupListNames READ analogGroupListNames CONSTANT)

public:
    // Byte length of one sensor record. The fields saveToStruct writes end at byte 44, and the
    // remaining bytes are left as they were.
    static constexpr int RecordSize = 60;
    // Bytes for the custom short name in the record, running from offset 4 up to the table ID at
    // 28.
    static constexpr int NameSize = 24;

    // Bit flags of the config word. InUseBit is recomputed on every save from enable(). The others
    // are set by the bool setters, or by setupCustomSens and resetCustomSensor.
    enum ConfigBits : quint16 {
        InUseBit = 0x0001,
        CustomBit = 0x0002,
        FloatBit = 0x0004,
        WarningBit = 0x0008,
        WarningIfMoreBit = 0x0010,
        ShiftLightBit = 0x0020,
        FullscreenWarningBit = 0x0040,
    };

    // `settings` is both the Qt parent and the model whose language, ECU protocol and
    // built-in sensors the computed properties read. Without it (type registration
    // only) the computed properties answer as for English and no ECU.
    explicit TheSensorConfig(VeskoSettings *settings = nullptr);

    // Record <-> object. `record` points at the 60 bytes of this sensor's record.
    void loadFromStruct(const char *record);
    // Not const, because it first rewrites the in-use bit of m_config. Names, icon and export
    // fields are not written.
    void saveToStruct(char *record);

    // The pointer given at construction; null when the object exists only for type registration.
    VeskoSettings *settings() const { return m_settings; }

    quint8 sensorID() const { return m_sensorID; }
    quint8 analogGroup() const { return m_analogGroup; }
    quint16 config() const { return m_config; }
    QString customShortName() const { return m_customShortName; }
    quint8 analogTableID() const { return m_analogTableID; }
    quint8 inputDataSource() const { return m_inputDataSource; }
    quint8 inputSourceIndex() const { return m_inputSourceIndex; }
    quint8 unitsID() const { return m_unitsID; }
    quint16 preWarningValue() const { return m_preWarningValue; }
    quint16 warningValueMax() const { return m_warningValueMax; }
    quint16 warningValueMin() const { return m_warningValueMin; }
    quint16 maxPossibleValue() const { return m_maxPossibleValue; }
    quint8 sensorNoWarningTime() const { return m_sensorNoWarningTime; }
    quint8 sensorAutoWarningOffDelay() const { return m_sensorAutoWarningOffDelay; }
    qint16 minPossibleValue() const { return m_minPossibleValue; }
    // Also reads the current ECU protocol, so its result can change without any setter of this
    // sensor being called.
    bool enable() const;
    bool custom() const { return m_config & CustomBit; }
    bool isFloat() const { return m_config & FloatBit; }
    bool isWarningEnable() const { return m_config & WarningBit; }
    bool isWarningIfMore() const { return m_config & WarningIfMoreBit; }
    bool isUseShiftLight() const { return m_config & ShiftLightBit; }
    bool isFullscreenWarningEnabled() const { return m_config & FullscreenWarningBit; }
    bool frequencyCaptureSupport() const { return m_frequencyCaptureSupport; }
    // Returns a copy of the list; editing that copy changes nothing until setEcuProtocolsSupport
    // is called.
    QList<int> ecuProtocolsSupport() const { return m_ecuProtocolsSupport; }
    bool isWarningPermit() const { return m_isWarningPermit; }
    // minValue and maxValue have no notify signal, and their setters emit none.
    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    QString units() const { return m_units; }
    QString icon() const { return m_icon; }
    QString sensorName() const;
    QString shortSensorName() const;
    QString dataSourceName() const;
    QStringList analogGroupListNames() const;
    // An analog group beyond the presets becomes 0 (no signal); true when it did.
    // The loader of a block calls it and raises the section's flag.
    bool repairAnalogGroup();

    void setSensorID(quint8 v);
    void setAnalogGroup(quint8 v);
    void setConfig(quint16 v);
    void setCustomShortName(const QString &v);
    void setAnalogTableID(quint8 v);
    void setInputDataSource(quint8 v);
    void setInputSourceIndex(quint8 v);
    void setUnitsID(quint8 v);
    void setPreWarningValue(quint16 v);
    void setWarningValueMax(quint16 v);
    void setWarningValueMin(quint16 v);
    void setMaxPossibleValue(quint16 v);
    void setSensorNoWarningTime(quint8 v);
    void setSensorAutoWarningOffDelay(quint8 v);
    void setMinPossibleValue(qint16 v);
    // The five flag setters share m_config through setBit, so each one emits dataChanged only when
    // its bit really changes.
    void setIsFloat(bool v) { setBit(FloatBit, v); }
    void setIsWarningEnable(bool v) { setBit(WarningBit, v); }
    void setIsWarningIfMore(bool v) { setBit(WarningIfMoreBit, v); }
    void setIsUseShiftLight(bool v) { setBit(ShiftLightBit, v); }
    void setIsFullscreenWarningEnabled(bool v) { setBit(FullscreenWarningBit, v); }
    void setFrequencyCaptureSupport(bool v);
    void setEcuProtocolsSupport(const QList<int> &v);
    void setIsWarningPermit(bool v);
    // The int is narrowed to qint16 when stored, so 40000 reads back as -25536.
    void setMinValue(int v) { m_minValue = qint16(v); }
    void setMaxValue(int v) { m_maxValue = qint16(v); }
    void setUnits(const QString &v);

    // Catalogue texts that exist only in the program (no signal; the catalogue and
    // the lap pseudo-sensors fill them while building a sensor).
    QString nameRu() const { return m_nameRu; }
    QString nameEn() const { return m_nameEn; }
    QString shortNameRu() const { return m_shortNameRu; }
    QString shortNameEn() const { return m_shortNameEn; }
    QString exportUnit() const { return m_exportUnit; }
    quint32 exportChannelId() const { return m_exportChannelId; }
    QString exportName() const { return m_exportName; }
    QString exportShortName() const { return m_exportShortName; }
    // All four names are replaced together; any name left empty makes sensorName or
    // shortSensorName empty in that language.
    void setNames(const QString &nameRu, const QString &shortNameRu, const QString &nameEn, const QString &shortNameEn);
    // Replaces the icon without a signal; the icon property is declared CONSTANT.
    void setIcon(const QString &icon) { m_icon = icon; }
    void setExportFields(const QString &name, const QString &shortName, const QString &unit, quint32 channelId);

public slots:
    // As slots, these can be invoked from QML or connected to signals; neither emits dataChanged
    // after changing fields.
    void setupCustomSens();
    void resetCustomSensor();

signals:
    // A single change signal serves every notifying property, so any change makes QML re-read them
    // all.
    void dataChanged();

private:
    friend class VeskoSettings; // direct writes of its loader and language/ECU slots
    // Toggles one ConfigBits flag and emits only when that flag changes.
    void setBit(quint16 mask, bool on);
    template <typename T> void assign(T &member, const T &value);
    bool isRu() const;
    quint8 currentEcu() const;

    // Also the Qt parent; may be null, which the computed properties tolerate.
    VeskoSettings *m_settings = nullptr;
    quint8 m_sensorID = 0;
    quint8 m_analogGroup = 0;
    // ConfigBits word, written into the record after the in-use bit is refreshed.
    quint16 m_config = 0;
    QString m_customShortName;
    quint8 m_analogTableID = 0;
    quint8 m_inputDataSource = 0;
    quint8 m_inputSourceIndex = 0;
    quint8 m_unitsID = 0;
    quint16 m_preWarningValue = 0;
    quint16 m_warningValueMax = 0;
    quint16 m_warningValueMin = 0;
    // The upper bound is unsigned and the lower bound signed; setupCustomSens fills both from the
    // chosen range.
    quint16 m_maxPossibleValue = 0;
    quint8 m_sensorNoWarningTime = 0;
    quint8 m_sensorAutoWarningOffDelay = 0;
    qint16 m_minPossibleValue = 0;
    // Catalogue names, chosen by language in sensorName and shortSensorName; not used for custom
    // sensors.
    QString m_nameRu, m_nameEn, m_shortNameRu, m_shortNameEn;
    QString m_icon;
    QString m_units;
    // ECU protocol numbers under which a source-1 sensor is enabled.
    QList<int> m_ecuProtocolsSupport;
    bool m_frequencyCaptureSupport = false;
    // Starts true, and resetCustomSensor sets it back to true.
    bool m_isWarningPermit = true;
    // Kept outside the record, and stored as 16-bit signed although exposed as int.
    qint16 m_minValue = 0;
    qint16 m_maxValue = 0;
    // The export texts and channel ID never reach the record; resetCustomSensor gives them fixed
    // defaults.
    QString m_exportUnit;
    quint32 m_exportChannelId = 0;
    QString m_exportName;
    QString m_exportShortName;
};
