#pragma once

// Where every log export starts: the desktop entry (target chosen in a save dialog)
// and the mobile one (target named after the log), and the closing notice.
// Conversions run on the global thread pool on a snapshot taken here, on the GUI
// thread; the copy runs at once.

#include "CsvExporter.h"
#include "LogExportSnapshot.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

class LogStore;

class LogExportDispatch : public QObject
{
    Q_OBJECT
public:
    enum Format { Csv = 0, CsvGzip = 1, VlogCopy = 2, Ld = 3 };

    // Called on the GUI thread when an export starts.
    using SnapshotProvider = std::function<LogExportSnapshot()>;
    // The LD conversion, run on a pool thread (supplied by the lap-timing code).
    using LdConverter = std::function<int(const QString &in, const QString &out, const LogExportSnapshot &)>;

    explicit LogExportDispatch(LogStore *store, QObject *parent = nullptr);

    void setSnapshotProvider(SnapshotProvider p) { m_snapshot = std::move(p); }
    void setLdConverter(LdConverter c) { m_ld = std::move(c); }
    // The folder the mobile entry writes into; empty means "/".
    void setMobileExportFolder(const QString &folder) { m_mobileFolder = folder; }
    void setThreadPool(QThreadPool *pool) { m_pool = pool; }

    void exportLog_x64(const QString &inputPath, const QString &outputPath, int format);
    void exportLog_mobile(const QString &inputPath, int format);
    void finishLogExport(const QString &outputPath);

    // Converts at once on the calling thread (GUI thread: it takes the snapshot).
    int convertVlogToCSV(const QString &inputPath, const QString &outputPath, bool isNeedToCompress);
    // The same for LD, through the converter set above; 0 when none is set.
    int convertVlogToLD(const QString &inputPath, const QString &outputPath);

    CsvExporter *csvExporter() { return m_csv.get(); }

signals:
    void showInfoMessage(const QString &infoMessageText);
    void hideBusy();
    void progressMoving(uint progress);

private:
    void dispatch(const QString &inputPath, const QString &target, int format);

    LogStore *m_store;
    // Shared with running tasks, so a task never outlives its converter.
    std::shared_ptr<CsvExporter> m_csv = std::make_shared<CsvExporter>();
    SnapshotProvider m_snapshot;
    LdConverter m_ld;
    QString m_mobileFolder;
    QThreadPool *m_pool = QThreadPool::globalInstance();
};
