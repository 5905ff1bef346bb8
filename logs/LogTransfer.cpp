#include "LogTransfer.h"

#include "ByteIo.h"
#include "LocalPath.h"
#include "ShownText.h"
#include "VeskoEnums.h"
#include "VlogReader.h"

#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtConcurrent>

namespace {
constexpr int kListRecord = 9;
constexpr uint32_t kClockNeverSet = 1498851807; // 30 June 2017 19:43:27
} // namespace

LogTransfer::LogTransfer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(false);
    m_timer.setInterval(m_intervals.afterChunkMs);
    connect(&m_timer, &QTimer::timeout, this, &LogTransfer::logDataTimeout);
    connect(&m_store, &QFutureWatcher<Stored>::finished, this, &LogTransfer::onStored);
    m_storePool.setMaxThreadCount(1);
}

LogTransfer::~LogTransfer()
{
    // The temporary file of a log being written takes its name or is removed before the end.
    m_store.waitForFinished();
}

void LogTransfer::onLogsFileListData(const QByteArray &payload)
{
    emit hideBusy();
    if (payload.size() % kListRecord != 0)
        return;
    m_listBytes = payload;
    emit logsFileListUpdateSignal();
}

QVariantList LogTransfer::logsFilesList() const
{
    QVariantList rows;
    const QLocale c = QLocale::c();
    for (qsizetype at = 0; at + kListRecord <= m_listBytes.size(); at += kListRecord) {
        const uint32_t start = ByteIo::u32(m_listBytes, at + 1);
        const uint32_t end = ByteIo::u32(m_listBytes, at + 5);
        QVariantMap row{{QStringLiteral("percent"), int(ByteIo::u8(m_listBytes, at))}};
        QString sd, st, ed, et;
        if (start > kClockNeverSet && end > kClockNeverSet) {
            // The dash's clock runs on the PC's wall-clock time: shown as is.
            const QDateTime s = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
            const QDateTime e = QDateTime::fromSecsSinceEpoch(end, Qt::UTC);
            sd = c.toString(s, QStringLiteral("dd MMM"));
            st = c.toString(s, QStringLiteral("hh:mm"));
            ed = c.toString(e, QStringLiteral("dd MMM"));
            et = c.toString(e, QStringLiteral("hh:mm"));
        }
        row.insert(QStringLiteral("startDate"), sd);
        row.insert(QStringLiteral("startTime"), st);
        row.insert(QStringLiteral("endDate"), ed);
        row.insert(QStringLiteral("endTime"), et);
        rows.append(row);
    }
    return rows;
}

void LogTransfer::onGetLogFileSent()
{
    emit progressMoving(1);
    m_buffer.clear();
    m_retries = 0;
    m_sinceProgress.start();
    startWatchdog(m_intervals.afterRequestMs);
}

void LogTransfer::onGetLogFileReply(uint32_t total)
{
    // A reply that comes while no download runs belongs to no transfer.
    if (!receiving())
        return;
    m_total = total;
    if (qint64(total) > MaxLogFileSize)
        end(tooLargeText(qint64(total)));
}

void LogTransfer::onLogFileData(const QByteArray &payload, uint32_t parameter, uint32_t firmwareBuild)
{
    if (!receiving())
        return; // no download was asked for (or it has ended): a stray chunk
    const qint64 len = payload.size();
    const qint64 held = m_buffer.size();
    if (firmwareBuild > NewProtocolAfterBuild) {
        const qint64 end = int32_t(parameter);
        if (end < len) {
            useRetry(); // not answered: the watchdog asks again
            return;
        }
        if (end - len != held || len == 0) {
            if (useRetry())
                emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(held));
            return;
        }
        if (m_total == 0) {
            useRetry();
            return;
        }
    } else {
        if (m_total == 0) {
            onGetLogFileReply(parameter);
            if (!receiving())
                return; // announced too large
        }
        if (m_total == 0) {
            useRetry();
            return;
        }
        if (len == 0) {
            if (useRetry())
                emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(held));
            return;
        }
    }
    m_buffer.append(payload);
    emit sendNow(VeskoEnums::LogPacketVerify, uint(m_buffer.size()));
    m_retries = 0;
    m_sinceProgress.start();
    if (quint64(m_buffer.size()) < m_total) {
        startWatchdog(m_intervals.afterChunkMs);
        const uint p = uint(quint64(m_buffer.size()) * 100 / m_total);
        emit progressMoving(p == 0 ? 1 : p);
        return;
    }
    complete();
}

void LogTransfer::complete()
{
    m_timer.stop();
    emit restartOnlineCheck(6000);
    // Checked and written off the window thread: a log may inflate to hundreds of
    // megabytes. The queue stays held until the outcome is told; the transfer itself
    // is over, so a name set meanwhile for the next download is kept.
    const QByteArray bytes = m_buffer;
    const QString folder = m_folder;
    const QString name = m_name;
    m_retries = 0;
    m_total = 0;
    m_name.clear();
    m_buffer.clear();
    m_storing = true;
    m_store.setFuture(
        QtConcurrent::run(&m_storePool, [bytes, folder, name] { return checkAndStore(bytes, folder, name); }));
}

LogTransfer::Stored LogTransfer::checkAndStore(const QByteArray &bytes, const QString &folder, const QString &name)
{
    Stored out;
    out.asked = name + QStringLiteral(".vlog");
    // The content serves only as a check: it is inflated a piece at a time, never held.
    switch (VlogReader::inflation(bytes, VlogReader::MaxContentSize, &out.size)) {
    case VlogReader::Inflation::Within:
        break;
    case VlogReader::Inflation::TooLarge:
        out.kind = Stored::TooLarge;
        return out;
    case VlogReader::Inflation::Damaged:
        out.kind = Stored::Damaged;
        return out;
    }
    out.name = storeLog(bytes, folder, name, &out.why);
    out.kind = out.name.isEmpty() ? Stored::NotWritten : Stored::Saved;
    return out;
}

void LogTransfer::onStored()
{
    m_storing = false;
    const Stored stored = m_store.result();
    // A failure is told before the progress ends: the bar never stands at its end
    // over a download that did not succeed.
    switch (stored.kind) {
    case Stored::Damaged:
        emit showInfoMessage(QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз"));
        break;
    case Stored::TooLarge:
        emit showInfoMessage(tooLargeText(stored.size));
        break;
    case Stored::Saved:
        emit localLogsFileListUpdateSignal();
        if (stored.name != stored.asked)
            emit showInfoMessage(
                QStringLiteral("Лог с именем %1 уже есть, новый лог сохранен как %2").arg(ShownText::asWritten(stored.asked), ShownText::asWritten(stored.name)));
        break;
    case Stored::NotWritten:
        emit showInfoMessage(stored.why == FileWrite::NoRoom
                                 ? QStringLiteral("Ошибка сохранения лога в память: ") + FileWrite::noRoomText()
                                 : QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения"));
        break;
    }
    emit progressMoving(100);
}

// Written as the log folder's own file that never replaces anything: a stored log
// (or anything else at its name) is kept. A name taken in the meantime (letter case
// aside, as on the systems that ignore it) gives "name (2).vlog", "name (3).vlog", ...
// A name that is no plain file name is refused. Returns the stored file's name.
QString LogTransfer::storeLog(const QByteArray &bytes, const QString &folder, const QString &name,
                              FileWrite::Result *why)
{
    *why = FileWrite::Failed;
    const QString first = name + QStringLiteral(".vlog");
    if (!LocalPath::isSafeFileName(name) || !LocalPath::isSafeFileName(first))
        return {};
    FileWrite::OwnFile file(folder + first, FileWrite::OwnFile::NewName);
    *why = file.open();
    if (*why != FileWrite::Written || !file.write(bytes.constData(), bytes.size(), why))
        return {};
    QSet<QString> taken;
    const QDir dir(folder);
    for (const QString &n : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        taken.insert(n.toLower());
    for (int n = 1; n <= MaxNameNumber; ++n) {
        const QString candidate = n == 1 ? first : QStringLiteral("%1 (%2).vlog").arg(name).arg(n);
        if (taken.contains(candidate.toLower()))
            continue;
        const FileWrite::Result r = file.commitAs(folder + candidate);
        if (r == FileWrite::Written)
            return candidate;
        if (r != FileWrite::Taken) {
            *why = r;
            return {};
        }
        taken.insert(candidate.toLower()); // created meanwhile: the next one
    }
    *why = FileWrite::Failed;
    return {};
}

void LogTransfer::onLogFileDataBadCrc()
{
    if (!receiving())
        return;
    startWatchdog(m_intervals.afterChunkMs);
    if (useRetry())
        emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
}

void LogTransfer::onPayloadBytes()
{
    if (receiving())
        rearm();
}

bool LogTransfer::onPayloadStalled(bool isLogFileData)
{
    if (receiving()) {
        rearm();
        if (isLogFileData && !useRetry())
            return true; // the download has ended: nothing to ask again
    }
    if (!m_buffer.isEmpty() || isLogFileData) {
        emit queueCommand(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
        return true;
    }
    return false;
}

void LogTransfer::rearm()
{
    // Bytes that never make a chunk (a peer sending anything but the log) do not keep
    // the download alive for ever: after as long as the watchdog's own retries would
    // wait for a first chunk, only its expiries count.
    const qint64 patience = qint64(MaxRetries + 1) * m_intervals.afterRequestMs;
    if (!m_sinceProgress.isValid() || m_sinceProgress.elapsed() < patience)
        startWatchdog(m_intervals.afterChunkMs);
}

void LogTransfer::logDataTimeout()
{
    if (m_offline) {
        abandon();
        return;
    }
    if (useRetry())
        emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
}

bool LogTransfer::useRetry()
{
    if (++m_retries <= MaxRetries)
        return true;
    abandon();
    return false;
}

void LogTransfer::abandon()
{
    end(QStringLiteral("Упс, что-то пошло не так"));
}

void LogTransfer::resetLogTransfer()
{
    end({});
}

void LogTransfer::end(const QString &failure)
{
    m_retries = 0;
    m_total = 0;
    m_name.clear();
    m_buffer.clear();
    m_timer.stop();
    // The failure first: the progress that ends after it was no success.
    if (!failure.isEmpty())
        emit showInfoMessage(failure);
    emit progressMoving(100);
}

QString LogTransfer::tooLargeText(qint64 size)
{
    return VlogReader::tooLargeText(size, QStringLiteral("для загрузки"));
}
