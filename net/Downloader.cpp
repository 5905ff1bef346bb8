#include "Downloader.h"

#include "FileWrite.h"
#include "NetGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTimer>

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_stallTimer(new QTimer(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &Downloader::downloadFinished);
    m_stallTimer->setInterval(StallTimeoutMs);
    connect(m_stallTimer, &QTimer::timeout, this, &Downloader::downloadTimeoutSlot);
}

Downloader::~Downloader()
{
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
    const QUrl url = QUrl::fromEncoded(m_url.toLocal8Bit());
    QNetworkReply *reply = NetGuard::get(m_manager, url);
    if (!reply)
        return false;
    m_busy = true;
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, &Downloader::downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &Downloader::network_error);
    m_stallTimer->start();
    return true;
}

void Downloader::downloadProgress(qlonglong recieved, qlonglong total)
{
    if (sender() && sender() != m_reply)
        return;
    // Any progress proves the transfer is alive, announced size or not.
    m_stallTimer->start();
    if (total > 0 && recieved >= 0)
        emit dl_progress(uint(qMin<qlonglong>(100, recieved * 100 / total)));
}

void Downloader::downloadTimeoutSlot()
{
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
    if (!m_busy || sender() != m_reply)
        return;
    m_reply = nullptr;
    fail(DL_NetworkError);
}

void Downloader::downloadFinished(QNetworkReply *data)
{
    if (!data)
        return;
    data->deleteLater();
    if (!m_busy || data != m_reply)
        return; // stalled, aborted or already reported
    m_reply = nullptr;
    m_stallTimer->stop();
    if (data->error() != QNetworkReply::NoError || !NetGuard::isSuccessStatus(data)) {
        fail(DL_NetworkError);
        return;
    }
    const QByteArray bytes = data->readAll();
    if (bytes.isEmpty()) {
        fail(DL_NetworkError);
        return;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const FileWrite::Result written = m_filePath.isEmpty() ? FileWrite::CannotCreate
                                                            : FileWrite::writeWhole(m_filePath, bytes);
    if (written != FileWrite::Written) {
        fail(written == FileWrite::NoRoom ? DL_NoRoom : DL_FileError);
        return;
    }
    reset();
    emit dl_progress(0);
    emit done();
}

void Downloader::fail(DL_Errors error)
{
    reset();
    emit dl_progress(0);
    emit dl_error(error);
}

void Downloader::reset()
{
    m_stallTimer->stop();
    m_url.clear();
    m_filePath.clear();
    m_busy = false;
}
