/*
 * Takes the number out of a dash version text, and accepts a firmware file name only under a
 * length cap, with no "..", when it matches one anchored pattern.
 */
#include "FirmwareVersion.h"

#include <QRegularExpression>

namespace FirmwareVersion {

std::optional<double> dashNumber(const QString &version)
{
    if (version.size() != 5)
        return std::nullopt;
    bool ok = false;
    const double v = version.mid(1, 4).toDouble(&ok);
    if (!ok || v <= 0.0)
        return std::nullopt;
    return v;
}

bool isValidFileName(const QString &name)
{
    static const QRegularExpression grammar(QRegularExpression::anchoredPattern(QStringLiteral(
        "(firmware|pdmFirmware)_[A-Z][0-9]\\.[0-9]{2}_[0-9]{1,9}_[A-Za-z0-9.\\-]{1,40}_[0-9A-F]{32}_"
        "[A-Za-z0-9.\\-]{0,80}\\.bin")));
    return name.size() <= 220 && !name.contains(QLatin1String("..")) && grammar.match(name).hasMatch();
}

} // namespace FirmwareVersion
