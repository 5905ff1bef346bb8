#pragma once

// The editable image of the dash's 28,876-byte settings block: skin positions, the
// built-in and user sensors, the common settings and the user analog sensors, with a
// change flag per section. Pages edit it in place; the kernel writes the flagged
// sections back into its block with the section writers below.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "TheCustomAnalogSensor.h"
#include "ThePreferenceTransport.h"
#include "TheSensorConfig.h"
#include "VeskoExtraSettings.h"

class VeskoSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<QList<QList<quint8>>> skinsPos READ skinsPos WRITE setSkinsPos NOTIFY dataChanged)
    Q_PROPERTY(QList<TheSensorConfig *> sensors READ sensors WRITE setSensors NOTIFY dataChanged)
    Q_PROPERTY(QList<TheSensorConfig *> customSensors READ customSensors WRITE setCustomSensors NOTIFY dataChanged)
    Q_PROPERTY(ThePreferenceTransport *commonSettings READ commonSettings WRITE setCommonSettings NOTIFY dataChanged)
    Q_PROPERTY(QList<TheCustomAnalogSensor *> customAnalogSensors READ customAnalogSensors
                   WRITE setCustomAnalogSensors NOTIFY dataChanged)
    Q_PROPERTY(VeskoExtraSettings *extra READ extra WRITE setExtra NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
    Q_PROPERTY(bool skinsPosHasChanges READ skinsPosHasChanges WRITE setSkinsPosHasChanges NOTIFY skinsPosUpdated)
    Q_PROPERTY(bool sensorsHasChanges READ sensorsHasChanges WRITE setSensorsHasChanges NOTIFY sensorsUpdated)
    Q_PROPERTY(bool customSensorsHasChanges READ customSensorsHasChanges WRITE setCustomSensorsHasChanges
                   NOTIFY customSensorsUpdated)
    Q_PROPERTY(bool commonSettingsHasChanges READ commonSettingsHasChanges WRITE setCommonSettingsHasChanges
                   NOTIFY commonSettingsUpdated)
    Q_PROPERTY(bool customAnalogSensorsHasChanges READ customAnalogSensorsHasChanges
                   WRITE setCustomAnalogSensorsHasChanges NOTIFY customAnalogSensorsUpdated)
    Q_PROPERTY(bool extraSettingsHasChanges READ extraSettingsHasChanges WRITE setExtraSettingsHasChanges
                   NOTIFY extraSettingsUpdated)

public:
    static constexpr int Skins = 10, Modes = 6, Cells = 34;
    static constexpr int SensorSlots = 32, AnalogSlots = 32;

    explicit VeskoSettings(QObject *parent = nullptr);
    ~VeskoSettings() override;

    // Fills everything from a whole dash block and remembers it for reloadFromStruct.
    // The block must outlive the model's use of it. A block shorter than the short
    // form (16,588 bytes) is refused; the extra section is read only from a whole block.
    bool loadFromStruct(QByteArray *block);

    // Rebuild the two sensor lists from the catalogue (no model signal).
    void createSensors();
    void createCustomSensors();

    // Section writers: each writes its own bytes of `block` in place and nothing else,
    // and refuses (returns false) a block too short to hold its section.
    bool saveSkinsPosToStruct(QByteArray &block) const;
    bool saveSensorsToStruct(QByteArray &block);
    // User sensors whose name is blank are reset first (the apply); the default
    // settings pass false.
    bool saveCustomSensorsToStruct(QByteArray &block, bool resetBlankNames = true);
    bool saveCommonToStruct(QByteArray &block);
    bool saveCustomAnalogSensorsToStruct(QByteArray &block) const;
    // The extra section (whole blocks only); unused CAN slots are freed first.
    bool saveExtraToStruct(QByteArray &block);

    QByteArray *loadedBlock() const { return m_block; }

    QList<QList<QList<quint8>>> skinsPos() const { return m_skinsPos; }
    QList<TheSensorConfig *> sensors() const { return m_sensors; }
    QList<TheSensorConfig *> customSensors() const { return m_customSensors; }
    // A sensor by its id: built-in 0-31, user sensors from 100; null past the lists.
    TheSensorConfig *sensorById(int id) const;
    ThePreferenceTransport *commonSettings() const { return m_commonSettings; }
    QList<TheCustomAnalogSensor *> customAnalogSensors() const { return m_customAnalogSensors; }
    VeskoExtraSettings *extra() const { return m_extra; }

    // Writes keep the fixed shapes: skinsPos is padded with zeros or cut to 10 x 6 x 34;
    // a sensor or analog list that is not exactly 32 valid objects, or a null common
    // settings object, is refused.
    void setSkinsPos(const QList<QList<QList<quint8>>> &v);
    void setSensors(const QList<TheSensorConfig *> &v);
    void setCustomSensors(const QList<TheSensorConfig *> &v);
    void setCommonSettings(ThePreferenceTransport *v);
    void setCustomAnalogSensors(const QList<TheCustomAnalogSensor *> &v);
    void setExtra(VeskoExtraSettings *v); // null is refused

    bool hasChanges() const { return m_hasChanges; }
    bool skinsPosHasChanges() const { return m_skinsPosHasChanges; }
    bool sensorsHasChanges() const { return m_sensorsHasChanges; }
    bool customSensorsHasChanges() const { return m_customSensorsHasChanges; }
    bool commonSettingsHasChanges() const { return m_commonSettingsHasChanges; }
    bool customAnalogSensorsHasChanges() const { return m_customAnalogSensorsHasChanges; }
    bool extraSettingsHasChanges() const { return m_extraSettingsHasChanges; }

    void setHasChanges(bool v);
    void setSkinsPosHasChanges(bool v);
    void setSensorsHasChanges(bool v);
    void setCustomSensorsHasChanges(bool v);
    void setCommonSettingsHasChanges(bool v);
    void setCustomAnalogSensorsHasChanges(bool v);
    void setExtraSettingsHasChanges(bool v);

signals:
    void dataChanged();
    void hasChangesUpdated();
    void skinsPosUpdated();
    void sensorsUpdated();
    void customSensorsUpdated();
    void customAnalogSensorsUpdated();
    void commonSettingsUpdated();
    void extraSettingsUpdated();

public slots:
    void setCurrEcu(quint8 e);
    void setIsRu(quint8 newIsRu);
    void setSensorHasChanges(quint8 sensId);
    QList<quint8> getActiveSensorsList();
    void reloadFromStruct();
    QString getSensorName(quint8 sensID);
    // One skin cell; QML cannot write into the nested skinsPos list in place.
    // Out-of-range indexes are ignored; the id is cut to 8 bits. No flag is raised.
    void setSkinPos(int skin, int mode, int cell, int sensorId);

private:
    void setSectionFlag(bool &flag, void (VeskoSettings::*signal)(), bool v);

    // The extra settings section (bytes 16,588..28,875) belongs to its own model
    // object; these four are the only places where this class reaches it.
    void loadExtraSection(const QByteArray &block);
    bool extraOwnHasChanges() const;
    void setExtraOwnHasChanges(bool v);
    void clearExtraCustomCanFlag();

    QList<QList<QList<quint8>>> m_skinsPos;
    QList<TheSensorConfig *> m_sensors;
    QList<TheSensorConfig *> m_customSensors;
    ThePreferenceTransport *m_commonSettings = nullptr;
    QList<TheCustomAnalogSensor *> m_customAnalogSensors;
    VeskoExtraSettings *m_extra = nullptr;
    bool m_hasChanges = false;
    bool m_skinsPosHasChanges = false;
    bool m_sensorsHasChanges = false;
    bool m_customSensorsHasChanges = false;
    bool m_customAnalogSensorsHasChanges = false;
    bool m_commonSettingsHasChanges = false;
    bool m_extraSettingsHasChanges = false;
    QByteArray *m_block = nullptr;
};
