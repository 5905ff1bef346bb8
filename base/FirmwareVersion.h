#pragma once

#include <QString>
#include <optional>

// Firmware version texts and firmware file names, as the device and the update
// server write them.
namespace FirmwareVersion {

// Dash firmware from this version on has the extra-settings section (the long
// 28,876-byte settings block); older firmware has the short 16,588-byte block.
constexpr double ExtraSectionSince = 0.945;

// The number of a dash version text: a letter and a four-character number
// ("S0.94" -> 0.94). Empty for a text of any other length, a number that does not
// parse, and 0 or less ("S0.00": not known yet).
std::optional<double> dashNumber(const QString &version);

// Known to be older than ExtraSectionSince; an unknown version counts as new.
inline bool isOldDashFirmware(const QString &version)
{
    const std::optional<double> v = dashNumber(version);
    return v && *v < ExtraSectionSince;
}

// Known to be newer than ExtraSectionSince.
inline bool isKnownNewDashFirmware(const QString &version)
{
    const std::optional<double> v = dashNumber(version);
    return v && *v > ExtraSectionSince;
}

// The firmware file-name grammar:
//   kind_version_sizeKb_date_MD5_rest.bin
//   kind     "firmware" (dash) or "pdmFirmware" (PDM)
//   version  channel letter, digit, ".", two digits (S1.20)
//   sizeKb   decimal digits
//   date     letters, digits, "." and "-"
//   MD5      32 upper-case hexadecimal digits of the file's bytes
//   rest     letters, digits, "." and "-", ending in ".bin"
// Names come from the update server and become local paths and URL parts, so only
// names of this grammar are ever listed, downloaded, stored, deleted or flashed.
bool isValidFileName(const QString &name);

} // namespace FirmwareVersion
