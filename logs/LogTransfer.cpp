#include "LogTransfer.h"

#include "ByteIo.h"
#include "LocalPath.h"
#include "VeskoEnums.h"
#include "VlogReader.h"

#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

namespace {
constexpr int kListRecord = 9;
constexpr uint32_t kClockNeverSet = 1498851807; // 30 June 2017 19:43:27
} // namespace

LogTransfer::LogTransfer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(false);
    m_timer.setInterval(m_intervals.afterChunkMs);
    connect(&m_timer, &QTimer::timeout, this, &LogTransfer::logDataTimeout);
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
    startWatchdog(m_intervals.afterRequestMs);
}

void LogTransfer::onGetLogFileReply(uint32_t total)
{
    // A reply that comes while no download runs belongs to no transfer.
    if (isActive())
        m_total = total;
}

void LogTransfer::onLogFileData(const QByteArray &payload, uint32_t parameter, uint32_t firmwareBuild)
{
    if (!isActive())
        return; // no download was asked for (or it has ended): a stray chunk
    const qint64 len = payload.size();
    const qint64 held = m_buffer.size();
    if (firmwareBuild > NewProtocolAfterBuild) {
        const qint64 end = int32_t(parameter);
        if (end < len)
            return;
        if (end - len != held) {
            emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(held));
            return;
        }
        if (m_total == 0)
            return;
    } else {
        if (m_total == 0)
            m_total = parameter;
        if (m_total == 0)
            return;
    }
    m_buffer.append(payload);
    emit sendNow(VeskoEnums::LogPacketVerify, uint(m_buffer.size()));
    m_retries = 0;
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

    QByteArray check;
    if (!VlogReader::uncompress(m_buffer, check) || check.isEmpty()) {
        resetLogTransfer();
        emit progressMoving(100);
        emit showInfoMessage(QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз"));
        return;
    }
    check.clear();

    const QString stored = storeLog();
    if (!stored.isEmpty()) {
        emit localLogsFileListUpdateSignal();
        const QString asked = m_name + QStringLiteral(".vlog");
        if (stored != asked)
            emit showInfoMessage(QStringLiteral("Лог с именем %1 уже есть, новый лог сохранен как %2").arg(asked, stored));
    } else {
        emit showInfoMessage(QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения"));
    }
    resetLogTransfer();
}

// Written through a temporary file that is then renamed without replacing anything:
// a stored log is never overwritten. A name taken in the meantime (letter case aside,
// as on the systems that ignore it) gives "name (2).vlog", "name (3).vlog", ...
// A name that is no plain file name is refused. Returns the stored file's name.
QString LogTransfer::storeLog() const
{
    const QString first = m_name + QStringLiteral(".vlog");
    if (!LocalPath::isSafeFileName(m_name) || !LocalPath::isSafeFileName(first))
        return {};
    QTemporaryFile tmp(m_folder + QStringLiteral(".download-XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return {};
    const QString tmpPath = tmp.fileName();
    // flush() sees a failed final write (a full disk) that close() would not report.
    const bool written = tmp.write(m_buffer) == m_buffer.size() && tmp.flush();
    tmp.close();
    if (!written) {
        QFile::remove(tmpPath);
        return {};
    }
    QSet<QString> taken;
    const QDir dir(m_folder);
    for (const QString &n : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        taken.insert(n.toLower());
    for (int n = 1; n <= MaxNameNumber; ++n) {
        const QString candidate = n == 1 ? first : QStringLiteral("%1 (%2).vlog").arg(m_name).arg(n);
        if (taken.contains(candidate.toLower()))
            continue;
        if (QFile::rename(tmpPath, m_folder + candidate))
            return candidate;
        taken.insert(candidate.toLower()); // created meanwhile, or refused: try the next one
    }
    QFile::remove(tmpPath);
    return {};
}

void LogTransfer::onLogFileDataBadCrc()
{
    if (!isActive())
        return;
    startWatchdog(m_intervals.afterChunkMs);
    m_retries = 0;
    emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
}

void LogTransfer::onPayloadBytes()
{
    if (isActive())
        startWatchdog(m_intervals.afterChunkMs);
}

bool LogTransfer::onPayloadStalled(bool isLogFileData)
{
    if (isActive())
        startWatchdog(m_intervals.afterChunkMs);
    if (!m_buffer.isEmpty() || isLogFileData) {
        emit queueCommand(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
        return true;
    }
    return false;
}

void LogTransfer::logDataTimeout()
{
    ++m_retries;
    if (m_retries <= MaxRetries && !m_offline) {
        emit sendNow(VeskoEnums::LogPacketCrcBAD, uint(m_buffer.size()));
        return;
    }
    resetLogTransfer();
    emit showInfoMessage(QStringLiteral("Упс, что-то пошло не так"));
}

void LogTransfer::resetLogTransfer()
{
    m_retries = 0;
    m_total = 0;
    m_name.clear();
    m_buffer.clear();
    m_timer.stop();
    emit progressMoving(100);
}
