/*
 * Copies sensors 1 to 199 into the snapshot, one entry per id, each reset first and then filled
 * from the lookup's sensor when there is one. Entry 0 and ids 200 to 255 are left as they were.
 */
#include "LogExportSensors.h"

#include "TheSensorConfig.h"

namespace LogExportSensors {

void fill(LogExportSnapshot &snapshot, const SensorLookup &getSensor)
{
    for (int id = 1; id <= 199; ++id) {
        // With no lookup set, every id is treated as having no sensor.
        const TheSensorConfig *s = getSensor ? getSensor(uint8_t(id)) : nullptr;
        LogExportSensor &e = snapshot.sensors[size_t(id)];
        // The reset means a reused snapshot keeps nothing from an earlier fill for an id that is
        // now absent.
        e = LogExportSensor();
        if (!s)
            continue;
        e.present = true;
        e.custom = s->custom();
        e.isFloat = s->isFloat();
        e.englishShortName = s->shortNameEn();
        e.shortSensorName = s->shortSensorName();
        e.exportChannelId = int(s->exportChannelId());
        e.exportName = s->exportName();
        e.exportShortName = s->exportShortName();
        e.exportUnit = s->exportUnit();
    }
}

} // namespace LogExportSensors
