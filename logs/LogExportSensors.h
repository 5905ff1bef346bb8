#pragma once

// Fills the sensor part of a log-export snapshot from the sensor objects (the
// kernel's getSensor), on the GUI thread, so the pool task reads copies only.

#include "LogExportSnapshot.h"

#include <functional>

class TheSensorConfig;

namespace LogExportSensors {

using SensorLookup = std::function<TheSensorConfig *(uint8_t id)>;

// Every id from 1 to 199 that the lookup answers.
void fill(LogExportSnapshot &snapshot, const SensorLookup &getSensor);

} // namespace LogExportSensors
