#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <cstdint>

class QObject;
class TheSensorConfig;
class VeskoSettings;

// Fixed tables the kernel offers to the pages and the log readers.
namespace Catalogues {

// One ECU protocol: its number is its position in the table.
struct EcuProtocolEntry
{
    const char *name; // UTF-8
    bool supportedByPdm;
};
constexpr int EcuProtocolCount = 22;
const std::array<EcuProtocolEntry, EcuProtocolCount> &ecuProtocols();

// Fills both lists once: every protocol in number order, and the PDM's subset.
// Each entry is a map {idd, name, is4PDM}. Does nothing when `all` is not empty.
void fillEcuLists(QVariantList &all, QVariantList &pdm);

// CanbusBauds value an ECU protocol implies, for protocol numbers 0..20.
constexpr int DefaultCanBaudCount = 21;
const std::array<uint8_t, DefaultCanBaudCount> &defaultCanBaudByEcu();

// The lap-timing values shown as sensors 164..168.
struct LapSensorRow
{
    uint8_t sensorId;
    const char *nameRu;
    const char *shortNameRu;
    const char *nameEn;
    const char *shortNameEn;
    bool isFloat;
};
constexpr int LapSensorCount = 5;
const std::array<LapSensorRow, LapSensorCount> &lapSensorRows();
inline constexpr const char *LapSensorIcon = "qrc:/VESKO/images/icons/timer.svg";

// Creates the five lap pseudo-sensors, owned by (and reading their language from)
// the dash settings model.
QList<TheSensorConfig *> createLapSensors(VeskoSettings *owner);

// Sensor `id` as the log and the pages number them: 0..31 built-in and 100..163 user
// sensors of the dash model, 164..179 the lap pseudo-sensors; null for any other id.
TheSensorConfig *sensorById(const VeskoSettings *dash, const QList<TheSensorConfig *> &lapSensors, uint8_t id);

} // namespace Catalogues
