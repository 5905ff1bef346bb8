#pragma once

// What a log export reads of the settings, copied on the GUI thread when the export
// starts, so that the pool thread never touches a live model.

#include "ByteIo.h"
#include "VlogReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct LogExportSensor
{
    bool present = false;     // getSensor(id) gave a sensor
    bool custom = false;      // a user sensor
    bool isFloat = false;     // samples hold hundredths
    QString englishShortName; // catalogue short name (built-in sensors)
    QString shortSensorName;  // the sensor's shortSensorName property
    // LD channel texts (catalogue data).
    int exportChannelId = 0;
    QString exportName;
    QString exportShortName;
    QString exportUnit;
};

struct LogExportSnapshot
{
    // Indexed by channel id: 1..31 built-in, 100..131 user, 164..179 lap pseudo-sensors.
    std::array<LogExportSensor, 256> sensors{};
    QStringList pdmInputNames;   // 24 names, as stored (not transliterated)
    QStringList pdmOutputNames;  // 30 names
    std::array<bool, 32> pdmOutputPwm{}; // isOutputPwm of board revision 2
    uint32_t veskoSerialNum = 0;
    // Start point stored in the dash settings block (degrees) and the dash's offset
    // from UTC (seconds): the lap search of the LD export reads them.
    float startPointLat = 0, startPointLon = 0, startPointCourse = 0;
    uint32_t utcOffset = 0;
    ModuleSampleSizes moduleSampleSizes = VlogReader::defaultModuleSampleSizes();

    LogExportSnapshot()
    {
        // The built-in revision-2 board: only outputs 29 and 30 can do PWM.
        pdmOutputPwm[28] = pdmOutputPwm[29] = true;
    }

    // Names of PDM inputs (32 bytes at 2672 + 32k) and outputs (first 32 bytes of
    // the 92-byte record at 4096 + 92k) from a 40,960-byte PDM settings block.
    void setPdmNamesFromBlock(const QByteArray &pdmBlock)
    {
        pdmInputNames.clear();
        pdmOutputNames.clear();
        for (int k = 0; k < 24; ++k)
            pdmInputNames.append(2672 + 32 * (k + 1) <= pdmBlock.size()
                                     ? ByteIo::readUtf8Field(pdmBlock, 2672 + 32 * k, 32)
                                     : QString());
        for (int k = 0; k < 30; ++k)
            pdmOutputNames.append(4096 + 92 * k + 32 <= pdmBlock.size()
                                      ? ByteIo::readUtf8Field(pdmBlock, 4096 + 92 * k, 32)
                                      : QString());
    }
};
