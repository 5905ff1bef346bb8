#pragma once

#include "Downloader.h"
#include "FirmwareCache.h"
#include "NetGuard.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <memory>

class InstallerLauncher;
class QNetworkAccessManager;
class QNetworkReply;
class SettingsStore;
class QTimer;
class UpdateHost;

// The update-server client: reachability probe, firmware catalogue and change
// histories, firmware download into the local cache with its MD5 check, the
// newer-firmware notice, the client version check and the client installer
// download. Every reply of its network access manager passes through
// webServerReply. The kernel forwards its slots, properties and signals here.
class UpdateService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList availableFirmwares READ availableFirmwares WRITE setAvailableFirmwares NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString updatesHistory READ updatesHistory WRITE setUpdatesHistory NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString pdmUpdatesHistory READ pdmUpdatesHistory WRITE setPdmUpdatesHistory NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString downloadingFileName READ downloadingFileName WRITE setDownloadingFileName NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(bool isServerOnline READ isServerOnline WRITE setIsServerOnline NOTIFY isServerOnline_Changed)

public:
    static constexpr int FirstPingMs = 500;
    static constexpr int PingIntervalMs = 1200;
    static constexpr int PingTransferTimeoutMs = 900;
    static constexpr int DownloadWatchdogMs = 8000;

    // host and store stay owned by the caller and must outlive the service.
    // dataFolder: the local firmware folder (generic data location + "/Vesko/").
    UpdateService(UpdateHost *host, SettingsStore *store, const QString &dataFolder = FirmwareCache::defaultFolder(),
                  QObject *parent = nullptr);
    ~UpdateService() override;

    // Loads the histories, starts the probe (first after 500 ms, then every
    // 1200 ms) and runs the client version check.
    void start();
    void startPing();
    // Sends the client version request unless the program is a packaged one.
    void checkClientVersion();

    QVariantList availableFirmwares() const { return m_availableFirmwares; }
    void setAvailableFirmwares(const QVariantList &rows);
    QString updatesHistory() const { return m_updatesHistory; }
    void setUpdatesHistory(const QString &text);
    QString pdmUpdatesHistory() const { return m_pdmUpdatesHistory; }
    void setPdmUpdatesHistory(const QString &text);
    QString downloadingFileName() const { return m_downloadingFileName; }
    void setDownloadingFileName(const QString &path);
    bool isServerOnline() const { return m_isServerOnline; }
    void setIsServerOnline(bool online);

    QString dataFolder() const { return m_cache.folder(); }
    const FirmwareCache &cache() const { return m_cache; }
    Downloader &downloader() { return m_downloader; }
    // The installer launch; the default one never runs anything.
    void setInstallerLauncher(std::unique_ptr<InstallerLauncher> launcher);
    // Tests shorten the firmware download watchdog.
    void setDownloadWatchdogInterval(int ms);
    // Tests shrink the limits of the catalogue and history answers and of firmware files.
    void setAnswerLimits(const NetGuard::Limits &text, const NetGuard::Limits &firmware)
    {
        m_textLimits = text;
        m_firmwareLimits = firmware;
    }

    // Request addresses as sent (and as replies are recognised by).
    QUrl pingUrl() const;
    QUrl catalogueUrl() const;
    QUrl historyUrl() const;
    QUrl pdmHistoryUrl() const;
    QUrl clientVersionUrl() const;
    QString queryTail() const;
    // Server folder for a channel letter: "beta/", "personal/", "stable/" or "".
    static QString channelFolder(const QString &firmwareType);
    // Where the client installer is stored.
    static QString installerPath();
    // The site name shown in the manual-update hints.
    static QString siteName();
    // Release notes shown as rich text: without images, scripts, styles,
    // embedded objects or links, so showing them fetches and opens nothing.
    static QString sanitizeHistoryHtml(const QString &html);
    // A client version reply: one digit, ".", two digits.
    static bool isValidClientVersion(const QString &text);

    static QString savedNoLinkText();
    static QString savedReadyText();
    static QString checksumMismatchText();
    static QString downloadFailedText();
    static QString saveFailedText();
    static QString badNameText();
    static QString clientUpdateFailedText();
    // Answers cut by their limits (NetGuard): nothing of them is kept.
    static QString listTooLargeText();
    static QString listTooSlowText();
    static QString firmwareTooLargeText(qint64 maxBytes = NetGuard::FirmwareLimits.maxBytes);
    static QString firmwareTooSlowText();
    // A malformed answer of the server (NetGuard::isBadAnswer, or an empty body).
    static QString badAnswerText();
    static QString listBadAnswerText();
    static QString firmwareBadAnswerText();
    // The server sent an https request to plain http: its fault, the answer is not taken.
    static QString insecureRedirectText();
    // The server's certificate was not accepted, with the check's reason.
    static QString certificateRefusedText(const QString &reason);
    // The same for the list, the firmware and the installer.
    static QString listRefusedText(const QNetworkReply *reply);
    static QString firmwareRefusedText(const QNetworkReply *reply);
    static QString installerRefusedText(Downloader::DL_Errors error, const QString &reason);
    static QString selfUpdateUnavailableText();

public slots:
    void ping_remote_timeout();
    void webServerFileListRequest();
    void webServerReply(QNetworkReply *reply);
    void webServerDownloadFile(const QString &fileName, const QString &firmwareType);
    void webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void downloadTimeout();
    void getLocalFirmwaresList();
    void deleteLocalFile(const QString &fileName);
    void checkFirmwareVersion();
    void downloadClientUpdate(const QString &url);
    void update_client_downloaded();
    void downloading_failed(Downloader::DL_Errors error);

signals:
    void availableFirmwaresChanged();
    void isServerOnline_Changed(bool online);
    void showInfoMessage(const QString &infoMessageText);
    void progressMoving(uint progress);
    void newClientVersionFound(const QString &verNum);
    void killAllInfoMessageDialogs();

private:
    QNetworkReply *sendGet(const QUrl &url, const NetGuard::Limits &limits, int transferTimeoutMs = 0);
    // A catalogue or history reply cut by its limits or malformed: the user is told
    // once a round.
    void listReplyCut(const QNetworkReply *reply, bool empty);
    void sendCatalogueRequest();
    void probeFailed();
    // endMarked: the server marked the end of the list (a length or a last chunk);
    // only such a list removes cached firmware it does not name.
    void processCatalogue(const QString &body, bool endMarked);
    void finishFirmwareDownload(QNetworkReply *reply);
    void endFirmwareDownload();
    void processClientVersion(const QString &body);
    void disconnectClientDownload();
    QString readStoreString(const QString &key, const QString &def = QString()) const;
    void writeStore(const QString &key, const QVariant &value);

    UpdateHost *m_host;
    SettingsStore *m_store;
    FirmwareCache m_cache;
    QNetworkAccessManager *m_manager;
    QTimer *m_pingTimer;
    QTimer *m_downloadWatchdog;
    QPointer<QNetworkReply> m_downloadReply;
    Downloader m_downloader;
    std::unique_ptr<InstallerLauncher> m_launcher;
    QMetaObject::Connection m_clientDone;
    QMetaObject::Connection m_clientProgress;

    QVariantList m_availableFirmwares;
    QString m_updatesHistory;
    QString m_pdmUpdatesHistory;
    QString m_downloadingFileName;
    bool m_isServerOnline = false;
    bool m_pendingNotice = false;
    QDateTime m_upToDateTime;
    bool m_noticeShownWhileLinked = false;
    bool m_listCutShown = false;
    NetGuard::Limits m_textLimits = NetGuard::TextLimits;
    NetGuard::Limits m_firmwareLimits = NetGuard::FirmwareLimits;
};
