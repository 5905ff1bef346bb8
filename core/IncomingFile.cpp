#include "IncomingFile.h"

#include "LogStore.h"
#include "VeskoEnums.h"

#include <QFileInfo>

namespace IncomingFile {

QVariantMap describe(const QString &path)
{
    if (path.endsWith(QLatin1String(".vlog"), Qt::CaseSensitive))
        return LogStore::incomingVlogInfo(path);
    struct Kind
    {
        const char *suffix;
        int deviceId;
        int fileType;
    };
    static const Kind kinds[] = {
        {".ostrel", VeskoEnums::Device_Ostrel, VeskoEnums::Settings_FileType},
        {".vesko7", VeskoEnums::Device_Vesko7, VeskoEnums::Settings_FileType},
        {".vsl", VeskoEnums::Device_Vesko7, VeskoEnums::StartLine_FileType},
        {".vrl", VeskoEnums::Device_Vesko7, VeskoEnums::RefLap_FileType},
        {".svg", VeskoEnums::Device_Vesko7, VeskoEnums::UserLogoSvg_FileType},
    };
    int device = VeskoEnums::Device_All_Broadcast;
    int type = VeskoEnums::Unknown_FileType;
    for (const Kind &k : kinds) {
        if (path.endsWith(QLatin1String(k.suffix), Qt::CaseSensitive)) {
            device = k.deviceId;
            type = k.fileType;
            break;
        }
    }
    QVariantMap info;
    info.insert(QStringLiteral("deviceId"), device);
    info.insert(QStringLiteral("fileType"), type);
    info.insert(QStringLiteral("isImport"), true);
    info.insert(QStringLiteral("url"), path);
    info.insert(QStringLiteral("fileName"), QFileInfo(path).fileName());
    return info;
}

} // namespace IncomingFile
