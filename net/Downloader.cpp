/*
 * Runs one download at a time. download() starts a GET through the HttpGet-based manager,
 * readyRead feeds takeBytes() to stream each read into a FileWrite::OwnFile, and
 * downloadFinished() commits that file and emits done(). Every failure path clears m_reply before
 * reporting, so that later readyRead, errorOccurred and finished signals from the same reply fail
 * their m_reply checks and report nothing. Success and failure both end in reset(), which clears
 * the URL and path, so setUrl and setFilePath must be called again before each download(). A stall
 * timer that restarts on each progress signal aborts a transfer that stops moving.
 */
#include "Downloader.h"

#include "FileWrite.h"
#include "HttpGet.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTimer>

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_manager(new HttpGetManager(this))
    , m_stallTimer(new QTimer(this))
{
    // Every reply of the manager reports here, including replies already given up;
    // downloadFinished filters them against m_reply.
    connect(m_manager, &QNetworkAccessManager::finished, this, &Downloader::downloadFinished);
    m_stallTimer->setInterval(StallTimeoutMs);
    connect(m_stallTimer, &QTimer::timeout, this, &Downloader::downloadTimeoutSlot);
}

Downloader::~Downloader()
{
    // m_reply is cleared before the abort, so the abort's own error and finished signals find no
    // current reply and report nothing.
    if (m_reply) {
        QNetworkReply *r = m_reply;
        m_reply = nullptr;
        r->abort();
    }
}

void Downloader::setStallTimeout(int ms)
{
    m_stallTimer->setInterval(ms);
}

bool Downloader::download()
{
    if (m_busy)
        return false;
    // The URL text is taken as already encoded; a null reply means the address was refused, and no
    // state has changed yet.
    const QUrl url = QUrl::fromEncoded(m_url.toLocal8Bit());
    QNetworkReply *reply = NetGuard::get(m_manager, url, m_limits);
    if (!reply)
        return false;
    // State is set only once the reply exists, so a refused address leaves the downloader idle.
    m_busy = true;
    m_errorReason.clear();
    m_reply = reply;
    m_written = 0;
    connect(reply, &QNetworkReply::downloadProgress, this, &Downloader::downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &Downloader::network_error);
    // Comparing against m_reply keeps bytes that arrive after a reported failure out of the file.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_reply)
            takeBytes();
    });
    // Restarted by every progress signal and stopped by a finish or by reset().
    m_stallTimer->start();
    return true;
}

// The bytes that have arrived go to the temporary file, so the reply never holds
// more than one read's worth. An error page (a status other than 2xx) is not kept.
void Downloader::takeBytes()
{
    QNetworkReply *reply = m_reply;
    if (!NetGuard::isSuccessStatus(reply)) {
        NetGuard::take(reply); // taken and dropped, still within the limit
        return;
    }
    // The file is opened only on the first bytes of a 2xx answer, so an error page never creates
    // it. An empty path counts as CannotCreate and ends as DL_FileError.
    if (!m_file) {
        FileWrite::Result opened = FileWrite::CannotCreate;
        if (!m_filePath.isEmpty()) {
            QDir().mkpath(QFileInfo(m_filePath).absolutePath());
            m_file = std::make_unique<FileWrite::OwnFile>(m_filePath);
            opened = m_file->open();
        }
        if (opened != FileWrite::Written) {
            m_reply = nullptr;
            reply->abort();
            fail(opened == FileWrite::NoRoom ? DL_NoRoom : DL_FileError);
            return;
        }
    }
    const QByteArray bytes = NetGuard::take(reply);
    if (NetGuard::cutOf(reply) == NetGuard::Cut::TooLarge) {
        // Cut here at the end of a body without a length; a cut while running has
        // been reported by the abort already.
        if (m_reply == reply) {
            m_reply = nullptr;
            fail(DL_TooLarge);
        }
        return;
    }
    FileWrite::Result why = FileWrite::Failed;
    // On a write failure m_reply is cleared before the abort so its error signal is ignored;
    // NoRoom is reported apart from other file errors.
    if (!m_file->write(bytes.constData(), bytes.size(), &why)) {
        m_reply = nullptr;
        reply->abort();
        fail(why == FileWrite::NoRoom ? DL_NoRoom : DL_FileError);
        return;
    }
    // Counted so that downloadFinished can reject an empty body.
    m_written += bytes.size();
}

void Downloader::downloadProgress(qlonglong recieved, qlonglong total)
{
    // A null sender means a direct call, which is accepted; signals from an older reply are
    // ignored.
    if (sender() && sender() != m_reply)
        return;
    // Any progress proves the transfer is alive, announced size or not.
    m_stallTimer->start();
    // Example: 3 of 8 bytes gives 300 / 8 = 37. qMin holds a body longer than its announced size
    // at 100, and without a known total nothing is emitted.
    if (total > 0 && recieved >= 0)
        emit dl_progress(uint(qMin<qlonglong>(100, recieved * 100 / total)));
}

void Downloader::downloadTimeoutSlot()
{
    // A timeout that fires after the download ended only stops the timer.
    if (!m_busy) {
        m_stallTimer->stop();
        return;
    }
    QNetworkReply *r = m_reply;
    m_reply = nullptr;
    if (r)
        r->abort();
    fail(DL_Timeout);
}

void Downloader::network_error(QNetworkReply::NetworkError)
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    // Errors from a reply that was already given up, or errors arriving while idle, are ignored.
    if (!m_busy || !reply || reply != m_reply)
        return;
    m_reply = nullptr;
    switch (NetGuard::cutOf(reply)) {
    case NetGuard::Cut::TooLarge:
        fail(DL_TooLarge);
        break;
    case NetGuard::Cut::Deadline:
        fail(DL_Timeout);
        break;
    case NetGuard::Cut::BadAnswer:
        fail(DL_BadAnswer);
        break;
    case NetGuard::Cut::None:
        fail(errorOf(reply));
        break;
    }
}

Downloader::DL_Errors Downloader::errorOf(const QNetworkReply *reply)
{
    // Checked in order: insecure redirect, refused certificate (the only case that sets
    // m_errorReason), malformed answer, then a plain network error.
    if (NetGuard::isInsecureRedirect(reply))
        return DL_InsecureRedirect;
    if (NetGuard::isCertificateRefused(reply)) {
        m_errorReason = reply->errorString();
        return DL_Certificate;
    }
    return NetGuard::isBadAnswer(reply) ? DL_BadAnswer : DL_NetworkError;
}

void Downloader::downloadFinished(QNetworkReply *data)
{
    if (!data)
        return;
    // deleteLater runs for every reply, current or stale, so abandoned replies are freed as well.
    data->deleteLater();
    if (!m_busy || data != m_reply)
        return; // stalled, aborted or already reported
    m_stallTimer->stop();
    // A status other than 2xx fails even without a network error, so an error page never reaches
    // the target.
    if (data->error() != QNetworkReply::NoError || !NetGuard::isSuccessStatus(data)) {
        m_reply = nullptr;
        fail(errorOf(data));
        return;
    }
    // Drains what is still unread. takeBytes may call fail(), which clears m_busy.
    takeBytes();
    if (!m_busy)
        return; // the last bytes could not be written
    m_reply = nullptr;
    if (m_written == 0) {
        fail(DL_BadAnswer); // an installer is never empty
        return;
    }
    // Only a complete, non-empty 2xx body reaches this commit.
    const FileWrite::Result committed = m_file->commit();
    if (committed != FileWrite::Written) {
        fail(committed == FileWrite::NoRoom ? DL_NoRoom : DL_FileError);
        return;
    }
    m_file.reset();
    reset();
    emit dl_progress(0);
    emit done();
}

void Downloader::fail(DL_Errors error)
{
    // reset() runs before the signals, so a dl_error handler sees an idle downloader and may start
    // another download.
    reset();
    emit dl_progress(0);
    emit dl_error(error);
}

void Downloader::reset()
{
    m_file.reset(); // an unfinished file goes with its temporary
    m_written = 0;
    m_stallTimer->stop();
    m_url.clear();
    m_filePath.clear();
    m_busy = false;
}
