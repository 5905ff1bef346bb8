#pragma once

// Constant vocabularies of the dash that the settings model and the kernel read:
// unit suffixes, the lamp catalogue, the analog sensor presets, the captions of the
// input sources and analog groups, and the factory values of the built-in sensors.
// Everything is built once on first use and shared read-only (safe from any thread).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

namespace DashCatalogues {

// Nine unit suffixes by slot.
const QStringList &unitsEn();
const QStringList &unitsRu();
inline const QStringList &units(bool russian) { return russian ? unitsRu() : unitsEn(); }

// 43 lamp maps: "icon", "lampIndex", "lampName".
const QVariantList &lampsInfo();

// One list of preset names per analog group 0..11.
const QList<QStringList> &analogSensorPresets();

// Captions of the InputSources values 0..10 (11 has none).
const QStringList &inputSourceNames();
// Captions of the AnalogGroups values 0..11.
const QStringList &analogGroupsNames();

// Factory values of one built-in sensor (ids 0..25).
struct BuiltinSensor
{
    const char *nameRu;
    const char *shortNameRu;
    const char *nameEn;
    const char *shortNameEn;
    const char *iconFile; // under qrc:/VESKO/images/icons/, empty: no icon
    uint8_t analogGroup;
    uint16_t config;
    int unitSlot; // -1: no unit text
    int16_t minPossible;
    uint16_t maxPossible;
    uint16_t preWarning;
    uint16_t warningMax;
    uint16_t warningMin;
    uint8_t source;
    uint8_t sourceIndex;
    bool frequencyCapture;
    bool warningPermit;
    QList<int> ecuProtocols;
    const char *exportName;
    const char *exportShortName;
    const char *exportUnit;
    uint32_t exportChannelId;
};

constexpr int BuiltinSensorCount = 26;
const QList<BuiltinSensor> &builtinSensors();

inline const QString customSensorIcon() { return QStringLiteral("qrc:/VESKO/images/icons/settings/custom.svg"); }

} // namespace DashCatalogues
