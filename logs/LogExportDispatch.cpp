/*
 * Sends each export request on by format. Every conversion first takes a snapshot through the
 * provider on the calling thread. CSV, gzip CSV and LD then either run at once (convertVlogToCSV,
 * convertVlogToLD) or are handed to the pool with copies of the converters, snapshot and paths. A
 * vlog copy goes straight to the store. The mobile entry builds its target from the log's name and
 * the mobile folder before dispatching, and the converter's notices come out as this object's own
 * signals.
 */
#include "LogExportDispatch.h"

#include "LocalPath.h"
#include "LogStore.h"
#include "ShownText.h"

#include <QFileInfo>

LogExportDispatch::LogExportDispatch(LogStore *store, QObject *parent) : QObject(parent), m_store(store)
{
    // The converter raises its notices from the pool thread; the receivers here live
    // on the GUI thread and get them queued, in order.
    connect(m_csv.get(), &CsvExporter::hideBusy, this, &LogExportDispatch::hideBusy);
    connect(m_csv.get(), &CsvExporter::progressMoving, this, &LogExportDispatch::progressMoving);
    connect(m_csv.get(), &CsvExporter::showInfoMessage, this, &LogExportDispatch::showInfoMessage);
    connect(m_csv.get(), &CsvExporter::exportFinished, this, &LogExportDispatch::finishLogExport);
}

void LogExportDispatch::finishLogExport(const QString &outputPath)
{
    emit showInfoMessage(QStringLiteral("Успешно экспортирован лог\n") + ShownText::asWritten(outputPath));
}

int LogExportDispatch::convertVlogToCSV(const QString &inputPath, const QString &outputPath, bool isNeedToCompress)
{
    // With no provider set, the export runs on a default snapshot: default module sample sizes and
    // only PWM outputs 29 and 30.
    const LogExportSnapshot snap = m_snapshot ? m_snapshot() : LogExportSnapshot();
    return m_csv->convertVlogToCSV(inputPath, outputPath, isNeedToCompress, snap);
}

int LogExportDispatch::convertVlogToLD(const QString &inputPath, const QString &outputPath)
{
    if (!m_ld)
        return 0;
    const LogExportSnapshot snap = m_snapshot ? m_snapshot() : LogExportSnapshot();
    return m_ld(LocalPath::fromUrlOrPath(inputPath), LocalPath::fromUrlOrPath(outputPath), snap);
}

void LogExportDispatch::dispatch(const QString &inputPath, const QString &target, int format)
{
    switch (format) {
    case Csv:
    case CsvGzip:
    case Ld: {
        // An LD request with no converter set returns before any snapshot is taken: nothing is
        // queued and no notice is shown.
        if (format == Ld && !m_ld)
            return;
        const LogExportSnapshot snap = m_snapshot ? m_snapshot() : LogExportSnapshot();
        std::shared_ptr<CsvExporter> csv = m_csv;
        const LdConverter ld = m_ld;
        // The task captures only copies, never `this`, so later changes to the converter, provider
        // or pool setters do not reach a task already queued.
        m_pool->start([csv, ld, snap, inputPath, target, format] {
            if (format == Ld)
                ld(inputPath, target, snap);
            else
                csv->convertVlogToCSV(inputPath, target, format == CsvGzip, snap);
        });
        break;
    }
    case VlogCopy:
        // With no store the copy is skipped without a notice.
        if (m_store)
            m_store->exportVlog(inputPath, target);
        break;
    default:
        break;
    }
}

void LogExportDispatch::exportLog_x64(const QString &inputPath, const QString &outputPath, int format)
{
    dispatch(LocalPath::fromUrlOrPath(inputPath), LocalPath::fromUrlOrPath(outputPath), format);
}

void LogExportDispatch::exportLog_mobile(const QString &inputPath, int format)
{
    // Only formats 0 to 3 pass, VlogCopy included, so the index into `ext` below stays in range.
    if (format < Csv || format > Ld)
        return;
    const QString fileName = inputPath.split(u'/').last();
    // The last five characters are taken as the extension: "run1.vlog" gives the base "run1".
    const QString base = fileName.left(fileName.size() - 5);
    if (!fileName.contains(QLatin1String(".vlog")) || !LocalPath::isSafeFileName(base)) {
        emit showInfoMessage(QStringLiteral("Упс, чтото пошло не так. Не допустимое имя файла ") + ShownText::asWritten(fileName));
        return;
    }
    QString folder = m_mobileFolder;
    // An empty folder becomes "/", so the target is always folder, slash, name.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QFileInfo fi(folder);
    if (!fi.isDir() || !fi.isWritable()) {
        emit showInfoMessage(QStringLiteral("Упс, кажется у приложения недостаточно привелегий. Разрешите доступ к "
                                            "памяти в настройках ОС, для того чтобы успешно сохранить"));
        return;
    }
    // Indexed by the Format value: format 3 (Ld) with base "run1" and folder "/x/" gives
    // "/x/run1.ld".
    static const char *const ext[] = {".csv", ".csv", ".vlog", ".ld"};
    dispatch(inputPath, folder + base + QLatin1String(ext[format]), format);
}
