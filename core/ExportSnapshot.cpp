/*
 * Fills a log export's snapshot from the values passed in: the sensor lookup fills the sensors,
 * the PDM block gives the output names, and the serial, sample sizes and start point are set from
 * the arguments.
 */
#include "ExportSnapshot.h"

#include "BoardRecords.h"

namespace ExportSnapshot {

LogExportSnapshot make(const LogExportSensors::SensorLookup &sensor, const QByteArray &pdmBlock, uint32_t veskoSerial,
                       const ModuleSampleSizes &sizes, const LogLapSearch::StoredStart &start)
{
    LogExportSnapshot snap;
    LogExportSensors::fill(snap, sensor);
    snap.setPdmNamesFromBlock(pdmBlock);
    const BoardRecords::PdmBoardRecord &rev2 = BoardRecords::pdmBoardRev2();
    // The PWM outputs always come from the rev2 board record, whatever revision the PDM has; the
    // loop runs to the snapshot's array size.
    for (size_t k = 0; k < snap.pdmOutputPwm.size(); ++k)
        snap.pdmOutputPwm[k] = rev2.isPwm[k] != 0;
    snap.veskoSerialNum = veskoSerial;
    snap.moduleSampleSizes = sizes;
    snap.startPointLat = start.lat;
    snap.startPointLon = start.lon;
    snap.startPointCourse = start.course;
    snap.utcOffset = start.utcOffset;
    return snap;
}

} // namespace ExportSnapshot
