#pragma once

#include "FileWrite.h"
#include "NetGuard.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QTimer;

// Fetches one file (the client installer) into a target path with its own
// network access manager, writing it to a temporary file as it arrives (the
// program's own file: a link, FIFO or device at the target is replaced, never
// written through; a folder there is a file error). A transfer
// without progress for 7000 ms is aborted, and so is one that brings more than its
// limit or outlasts its deadline (NetGuard::InstallerLimits). The target is replaced
// only by a complete, non-empty 2xx body.
class Downloader : public QObject
{
    Q_OBJECT
public:
    // DL_BadAnswer: the server's answer is malformed (NetGuard::isBadAnswer) or empty.
    // DL_InsecureRedirect: the server sent the https request to plain http.
    // DL_Certificate: the server's certificate was not accepted (errorReason() says why).
    enum DL_Errors {
        DL_Timeout = 0,
        DL_FileError = 1,
        DL_NetworkError = 2,
        DL_TooLarge = 3,
        DL_NoRoom = 4,
        DL_BadAnswer = 5,
        DL_InsecureRedirect = 6,
        DL_Certificate = 7
    };
    Q_ENUM(DL_Errors)

    static constexpr int StallTimeoutMs = 7000;

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    void setUrl(const QString &url) { m_url = url; }
    void setFilePath(const QString &path) { m_filePath = path; }
    QString url() const { return m_url; }
    QString filePath() const { return m_filePath; }
    bool isBusy() const { return m_busy; }
    // The reply's reason of the last failure (a certificate's check), else empty.
    QString errorReason() const { return m_errorReason; }
    // Tests shorten the stall timeout and shrink the limits.
    void setStallTimeout(int ms);
    void setLimits(const NetGuard::Limits &limits) { m_limits = limits; }

signals:
    void done();
    void dl_error(Downloader::DL_Errors error);
    void dl_progress(uint progress);

public slots:
    // False while a download runs or when the address is refused.
    bool download();
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qlonglong recieved, qlonglong total);

private slots:
    void downloadTimeoutSlot();
    void network_error(QNetworkReply::NetworkError error);

private:
    void fail(DL_Errors error);
    DL_Errors errorOf(const QNetworkReply *reply);
    void reset();
    void takeBytes();

    QNetworkAccessManager *m_manager = nullptr;
    QTimer *m_stallTimer = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<FileWrite::OwnFile> m_file;
    qint64 m_written = 0;
    NetGuard::Limits m_limits = NetGuard::InstallerLimits;
    QString m_url;
    QString m_filePath;
    bool m_busy = false;
    QString m_errorReason;
};
