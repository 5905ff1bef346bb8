#pragma once

#include "LogExportSensors.h"
#include "LogExportSnapshot.h"
#include "LogLapSearch.h"

#include <QByteArray>

// What a log export reads of the settings, copied on the GUI thread so that the pool
// task reads copies only: the sensors, the PDM's names and PWM outputs, the dash's
// serial number, the log module sample sizes and the stored start point.
namespace ExportSnapshot {

LogExportSnapshot make(const LogExportSensors::SensorLookup &sensor, const QByteArray &pdmBlock, uint32_t veskoSerial,
                       const ModuleSampleSizes &sizes, const LogLapSearch::StoredStart &start);

} // namespace ExportSnapshot
