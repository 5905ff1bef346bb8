#pragma once

// The dash's log list and the chunked download of one log, as a state machine fed
// by the link (received list, chunks, replies, payload events) and answering through
// signals: what to send at once, what to queue, progress and notices. No socket here.

#include "FileWrite.h"
#include "VlogReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <cstdint>

class LogTransfer : public QObject
{
    Q_OBJECT
public:
    struct Intervals
    {
        int afterRequestMs = 15000; // watchdog after GetLogFile
        int afterChunkMs = 5000;    // watchdog after a chunk or a link event
    };
    // Resend requests since the last chunk that moved the download on: each expiry of
    // the watchdog and each chunk that did not (bad CRC, wrong or lying end offset,
    // empty, stalled, or before the total) uses one; past them the download ends.
    static constexpr int MaxRetries = 5;
    // The largest file a download takes: the largest log the dash writes, compressed
    // (see VlogReader). A larger announced size ends the download at once.
    static constexpr qsizetype MaxLogFileSize = VlogReader::MaxContainerSize;
    static constexpr uint32_t NewProtocolAfterBuild = 114; // builds above: parameter = end offset
    static constexpr int MaxNameNumber = 999; // "name (999).vlog" is the last name tried

    explicit LogTransfer(QObject *parent = nullptr);
    // Waits for a completed log still being checked and written.
    ~LogTransfer() override;

    void setIntervals(Intervals i) { m_intervals = i; }
    void setLogFolderPath(const QString &folder) { m_folder = folder; }
    void setLinkOffline(bool offline) { m_offline = offline; }

    QString logNameToSave() const { return m_name; }
    void setLogNameToSave(const QString &name) { m_name = name; }

    // --- the device's log list ---
    // A LogsFileListData payload: whole 9-byte records replace the list.
    void onLogsFileListData(const QByteArray &payload);
    QVariantList logsFilesList() const;
    QByteArray logsFileListBytes() const { return m_listBytes; }

    // --- the download ---
    // GetLogFile is about to be sent: progress 1, empty buffer, watchdog 15 s.
    void onGetLogFileSent();
    // The dash's reply to GetLogFile: the file's total size.
    void onGetLogFileReply(uint32_t total);
    // A LogFileData payload whose CRC matched.
    void onLogFileData(const QByteArray &payload, uint32_t parameter, uint32_t firmwareBuild);
    // A complete LogFileData payload failed its CRC.
    void onLogFileDataBadCrc();
    // Payload bytes of any message arrived.
    void onPayloadBytes();
    // A payload stalled past the link's payload timer. Returns true when it answered
    // with LogPacketCrcBAD (queued); false leaves the link's own resend request.
    bool onPayloadStalled(bool isLogFileData);
    // The watchdog's expiry (connected to the internal timer; public for the kernel slot).
    void logDataTimeout();
    // Ends the download: nothing held, no name, the watchdog stopped, progress 100.
    void resetLogTransfer();

    // The send queue holds back while this is true: while chunks are awaited and while
    // a completed log is checked and written (off the window thread).
    bool isActive() const { return receiving() || m_storing; }
    // The link's online check must not give up while bytes are held (or written).
    bool holdsBytes() const { return !m_buffer.isEmpty() || m_storing; }
    QByteArray logTransferBuffer() const { return m_buffer; }
    uint32_t logTransferTotal() const { return m_total; }
    uint8_t logRetryCount() const { return m_retries; }
    int watchdogInterval() const { return m_timer.interval(); }

    // What became of a completed download.
    struct Stored
    {
        enum Kind { Saved, Damaged, TooLarge, NotWritten } kind = NotWritten;
        QString asked;                         // "name.vlog" as the user gave it
        QString name;                          // the stored file's name when saved
        FileWrite::Result why = FileWrite::Failed; // when not written
        qint64 size = -1;                      // TooLarge: the content's size when known
    };
    // Checks that `bytes` inflate to a log of at most the reader's size and writes them
    // unchanged into `folder` as `name`.vlog (or the first free "name (n).vlog").
    // A content past the size is TooLarge, one that does not inflate Damaged.
    static Stored checkAndStore(const QByteArray &bytes, const QString &folder, const QString &name);

signals:
    // Send a command at once (action CommandMessage), bypassing the queue.
    void sendNow(uint command, uint parameter);
    // Append a command to the send queue.
    void queueCommand(uint command, uint parameter);
    // Restart the link's online check with this interval.
    void restartOnlineCheck(int ms);
    void progressMoving(uint progress);
    void showInfoMessage(const QString &infoMessageText);
    void hideBusy();
    void logsFileListUpdateSignal();
    void localLogsFileListUpdateSignal();

private:
    bool receiving() const { return m_timer.isActive(); }
    void complete();
    void onStored();
    // A chunk or event that did not move the download on uses a retry; false when
    // none was left and the download has ended.
    bool useRetry();
    void abandon();
    // Ends the download; a failure (when not empty) is told before the progress ends.
    void end(const QString &failure);
    // "Лог слишком большой для загрузки…" with the limit (size < 0: not known).
    static QString tooLargeText(qint64 size);
    // The watchdog again from now, unless nothing has moved for so long that only
    // its own expiries may still count.
    void rearm();
    static QString storeLog(const QByteArray &bytes, const QString &folder, const QString &name,
                            FileWrite::Result *why);
    void startWatchdog(int ms) { m_timer.start(ms); }

    Intervals m_intervals;
    QTimer m_timer;
    QByteArray m_listBytes;
    QByteArray m_buffer;
    uint32_t m_total = 0;
    uint8_t m_retries = 0;
    bool m_offline = false;
    QString m_name;
    QString m_folder;
    QElapsedTimer m_sinceProgress; // since GetLogFile or the last chunk taken
    QFutureWatcher<Stored> m_store;
    bool m_storing = false; // from the last chunk until the outcome is told
    QThreadPool m_storePool; // a thread of its own: busy exports do not delay it
};
