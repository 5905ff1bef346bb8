/*
 * Describes a file handed to the program by its suffix, and polls once a second for a path a later
 * start of the program handed over. The watcher's timer calls poll, which takes the path from the
 * run guard. A real path goes to offer, which checks that the file exists and emits the map from
 * describe. Any non-empty take ends in a request for the window.
 */
#include "IncomingFile.h"

#include "LogStore.h"
#include "RunGuard.h"
#include "VeskoEnums.h"

#include <QFileInfo>

namespace IncomingFile {

QVariantMap describe(const QString &path)
{
    // Suffixes match case-sensitively, so "A.VLOG" is not sent to the log store; it falls through
    // the table and is described as unknown.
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
    // A suffix missing from the table keeps these defaults: the broadcast device and the unknown
    // type. The first entry that matches wins.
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

IncomingFileWatcher::IncomingFileWatcher(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &IncomingFileWatcher::poll);
    m_timer.start();
}

void IncomingFileWatcher::poll()
{
    // An empty path means nothing was handed over since the last poll. "just_focus" is a hand-over
    // that only brings the window forward, with no file to offer.
    const QString path = RunGuard::global().takeIncomingFilePath();
    if (path.isEmpty())
        return;
    if (path != QLatin1String("just_focus"))
        offer(path);
    emit focusWindow();
}

void IncomingFileWatcher::offer(const QString &path)
{
    if (!QFileInfo::exists(path))
        emit showInfoMessage(QStringLiteral("Неизвестный файл!"));
    else
        emit fileOffered(IncomingFile::describe(path));
}
