#pragma once

#include <QString>

namespace FirmwareVersion {

// Dash firmware older than 0.945 has the short 16,588-byte settings block.
// The version text is a letter and a four-character number ("S0.94"); a text of
// any other length, or a number of 0 ("S0.00", unknown), counts as new.
inline bool isOldDashFirmware(const QString &version)
{
    if (version.size() != 5)
        return false;
    bool ok = false;
    const double v = version.mid(1, 4).toDouble(&ok);
    return ok && v > 0.0 && v < 0.945;
}

} // namespace FirmwareVersion
