/*
 * Keeps the firmware catalogue, the change histories and the client version in step with the
 * update server. Every GET goes through NetGuard over one HttpGetManager, and each reply, whether
 * the probe, a list, the client version or the single firmware download, comes back to
 * webServerReply, which tells them apart by request URL or by m_downloadReply. The ping timer
 * keeps the online flag current; list replies rebuild m_availableFirmwares against the local
 * cache. A client version that is no newer queues the newer-firmware notice for after the next
 * catalogue. The client installer goes through a separate Downloader and the InstallerLauncher.
 */
#include "UpdateService.h"

#include "Endpoints.h"
#include "FileWrite.h"
#include "HttpGet.h"
#include "InstallerLauncher.h"
#include "NetGuard.h"
#include "UpdateHost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include "SettingsStore.h"
#include <QStandardPaths>
#include <QTimer>

namespace {
// A history body must contain this phrase to be accepted and stored; any other body leaves the
// stored history as it is.
const QString kHistoryMarker = QStringLiteral("История изменений");
const QString kNoLocalFilesText = QStringLiteral(
    "<h2>Нет локальных файлов</h2><br><h3>для того чтобы загрузить обновления, возможно требуется "
    "подключиться к сети интернет</h3>");
// Settings keys where processCatalogue records the highest version seen of each kind, read back by
// checkFirmwareVersion.
const QString kMaxVeskoKey = QStringLiteral("max_Vesko_firmwareVer_available");
const QString kMaxOstrelKey = QStringLiteral("max_OSTREL_firmwareVer_available");
} // namespace

UpdateService::UpdateService(UpdateHost *host, SettingsStore *store, const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_store(store)
    , m_cache(dataFolder)
    , m_manager(new HttpGetManager(this))
    , m_pingTimer(new QTimer(this))
    , m_downloadWatchdog(new QTimer(this))
    , m_launcher(std::make_unique<InstallerLauncher>())
{
    // The manager's finished signal is the single entry point for every reply sent by sendGet.
    connect(m_manager, &QNetworkAccessManager::finished, this, &UpdateService::webServerReply);
    // The first tick comes after FirstPingMs; ping_remote_timeout then switches the timer to
    // PingIntervalMs.
    m_pingTimer->setInterval(FirstPingMs);
    connect(m_pingTimer, &QTimer::timeout, this, &UpdateService::ping_remote_timeout);
    m_downloadWatchdog->setInterval(DownloadWatchdogMs);
    connect(m_downloadWatchdog, &QTimer::timeout, this, &UpdateService::downloadTimeout);
    connect(&m_downloader, &Downloader::dl_error, this, &UpdateService::downloading_failed);
    // Stored histories pass the same filter on load as fresh replies do before they are stored.
    m_updatesHistory = sanitizeHistoryHtml(readStoreString(QStringLiteral("updatesHistory")));
    m_pdmUpdatesHistory = sanitizeHistoryHtml(readStoreString(QStringLiteral("pdmUpdatesHistory")));
}

UpdateService::~UpdateService()
{
    // Cut before the members are destroyed, so a reply that finishes while the child manager is
    // torn down reaches no handler of this half-destroyed object.
    disconnect(m_manager, nullptr, this, nullptr);
}

void UpdateService::start()
{
    // The probe waits for its timer; the client version is asked at once.
    startPing();
    checkClientVersion();
}

void UpdateService::startPing()
{
    m_pingTimer->start(FirstPingMs);
}

void UpdateService::setInstallerLauncher(std::unique_ptr<InstallerLauncher> launcher)
{
    // A null launcher is ignored, so m_launcher is never null.
    if (launcher)
        m_launcher = std::move(launcher);
}

void UpdateService::setDownloadWatchdogInterval(int ms)
{
    m_downloadWatchdog->setInterval(ms);
}

// ---- properties ----

void UpdateService::setAvailableFirmwares(const QVariantList &rows)
{
    // Equal rows emit nothing, so a repeated assignment causes no refresh.
    if (rows == m_availableFirmwares)
        return;
    m_availableFirmwares = rows;
    emit availableFirmwaresChanged();
}

void UpdateService::setUpdatesHistory(const QString &text)
{
    if (text == m_updatesHistory)
        return;
    m_updatesHistory = text;
    emit availableFirmwaresChanged();
}

void UpdateService::setPdmUpdatesHistory(const QString &text)
{
    if (text == m_pdmUpdatesHistory)
        return;
    m_pdmUpdatesHistory = text;
    emit availableFirmwaresChanged();
}

void UpdateService::setDownloadingFileName(const QString &path)
{
    if (path == m_downloadingFileName)
        return;
    m_downloadingFileName = path;
    emit availableFirmwaresChanged();
}

void UpdateService::setIsServerOnline(bool online)
{
    if (online == m_isServerOnline)
        return;
    m_isServerOnline = online;
    emit isServerOnline_Changed(online);
}

// ---- addresses ----

QUrl UpdateService::pingUrl() const
{
    return Endpoints::get().updateServerUrl(QStringLiteral("app.php?ping"));
}

QString UpdateService::queryTail() const
{
    // The serial hash comes from the kernel, or else from the store when none has been received
    // yet.
    QString serial = m_host->serialHashText();
    if (serial.isEmpty())
        serial = readStoreString(QStringLiteral("serialNumHash"));
    // Everything after "serial=", e.g. hash "h", current "B1.20", client "1.86", stored serialNum
    // missing, PDM serial 5 and no stored PDM version give
    // "h&currVer=B1.20&client=1.86&serialNum=0&pdmSerialNum=5&pdmCurrFirmwareVer=".
    return serial + QStringLiteral("&currVer=") + m_host->currFirmwareVersion() + QStringLiteral("&client=")
        + m_host->veskoClientVersion() + QStringLiteral("&serialNum=")
        + readStoreString(QStringLiteral("serialNum"), QStringLiteral("0")) + QStringLiteral("&pdmSerialNum=")
        + QString::number(m_host->pdmSerialNum()) + QStringLiteral("&pdmCurrFirmwareVer=")
        + readStoreString(QStringLiteral("pdmCurrFirmwareVersion"));
}

// Rebuilt from current values on each call; webServerReply compares a reply's request URL with a
// fresh build, so a list reply is recognised only while the serial and versions are the same as
// when it was sent.
QUrl UpdateService::catalogueUrl() const
{
    return Endpoints::get().updateServerUrl(QStringLiteral("app.php?listFirmwares=ALL&serial=") + queryTail());
}

QUrl UpdateService::historyUrl() const
{
    return Endpoints::get().updateServerUrl(QStringLiteral("app.php?updatesHistory&serial=") + queryTail());
}

QUrl UpdateService::pdmHistoryUrl() const
{
    return Endpoints::get().updateServerUrl(QStringLiteral("app.php?pdmUpdatesHistory&serial=") + queryTail());
}

QUrl UpdateService::clientVersionUrl() const
{
    return Endpoints::get().updateServerUrl(QStringLiteral("downloads/getUpdate.php?win"));
}

QString UpdateService::channelFolder(const QString &firmwareType)
{
    // Maps the one-letter type to its server folder; any other type gives an empty folder, so the
    // file is asked at the update root.
    if (firmwareType == QLatin1String("B"))
        return QStringLiteral("beta/");
    if (firmwareType == QLatin1String("P"))
        return QStringLiteral("personal/");
    if (firmwareType == QLatin1String("S"))
        return QStringLiteral("stable/");
    return QString();
}

QString UpdateService::installerPath()
{
    // The same fixed file name in the temporary folder for every installer download.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Vesko_latest.exe");
}

QString UpdateService::siteName()
{
    return Endpoints::get().updateUrl.host();
}

bool UpdateService::isValidClientVersion(const QString &text)
{
    // Exactly one digit, a dot and two digits, e.g. "1.87"; "1.8" and "10.00" fail.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]\\.[0-9]{2}")));
    return re.match(text).hasMatch();
}

QString UpdateService::sanitizeHistoryHtml(const QString &html)
{
    // Nothing stored is the common start: the expressions are built on first use.
    if (html.isEmpty())
        return html;
    using RE = QRegularExpression;
    // Case-insensitive, and '.' spans line breaks, so a block split over several lines is still
    // removed whole.
    const auto opts = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;
    // The backreference ties the closing tag to the opening one, and the lazy match stops at the
    // first such close.
    static const RE blocks(QStringLiteral(
        "<(script|style|iframe|object|embed|svg|math|template|noscript|applet|frameset|video|audio)\\b.*?</\\1\\s*>"),
        opts);
    static const RE singles(QStringLiteral(
        "</?(script|style|iframe|object|embed|svg|math|template|noscript|applet|frameset|frame|video|audio|img|"
        "image|link|meta|base|input|source|track|picture|form|button|param|a)\\b[^>]*>"),
        opts);
    static const RE fetchingAttrs(QStringLiteral(
        "\\s(src|href|background|srcset|action|poster|data|lowsrc|dynsrc|on[a-z]+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
        opts);
    static const RE cssUrlAttrs(QStringLiteral(
        "\\sstyle\\s*=\\s*(\"[^\"]*(url|import|expression)[^\"]*\"|'[^']*(url|import|expression)[^']*')"), opts);
    // Order matters: whole blocks go first so their content goes with them, then lone or unclosed
    // tags, then fetching or event attributes, then style attributes naming url, import or
    // expression; e.g. <p onclick="x">hi</p> becomes <p>hi</p>.
    QString out = html;
    out.remove(blocks);
    out.remove(singles);
    out.remove(fetchingAttrs);
    out.remove(cssUrlAttrs);
    return out;
}

// ---- texts ----

QString UpdateService::savedNoLinkText()
{
    return QStringLiteral(
        "Файл успешно сохранен, подключитесь к устройству с помощью WiFi, чтобы установить обновление");
}

QString UpdateService::savedReadyText()
{
    return QStringLiteral("Файл успешно сохранен и готов к установке");
}

QString UpdateService::checksumMismatchText()
{
    return QStringLiteral(
        "Файл прошивки поврежден при загрузке (контрольная сумма не совпадает)\n\nпопробуйте загрузить его еще раз");
}

QString UpdateService::downloadFailedText()
{
    return QStringLiteral("Ошибка загрузки файла прошивки\n\nпроверьте подключение к сети интернет!");
}

QString UpdateService::listTooLargeText()
{
    return QStringLiteral("Ответ сервера обновлений слишком большой и отброшен, список прошивок не обновлен");
}

QString UpdateService::badAnswerText()
{
    return QStringLiteral("Сервер прислал неверный ответ");
}

QString UpdateService::listBadAnswerText()
{
    return badAnswerText() + QStringLiteral(", список прошивок не обновлен");
}

QString UpdateService::firmwareBadAnswerText()
{
    return QStringLiteral("Ошибка загрузки файла прошивки\n\n") + badAnswerText();
}

QString UpdateService::insecureRedirectText()
{
    return QStringLiteral("Ошибка сервера обновлений: он перенаправил защищенный запрос (https) на незащищенный адрес "
                          "(http), ответ не принят");
}

QString UpdateService::certificateRefusedText(const QString &reason)
{
    return QStringLiteral("Сертификат сервера обновлений не принят: ") + reason;
}

QString UpdateService::listRefusedText(const QNetworkReply *reply)
{
    if (NetGuard::isInsecureRedirect(reply))
        return insecureRedirectText() + QStringLiteral(", список прошивок не обновлен");
    if (NetGuard::isCertificateRefused(reply))
        return certificateRefusedText(reply->errorString()) + QStringLiteral("\n\nсписок прошивок не обновлен");
    // Empty when the failure is neither a refused redirect nor a refused certificate; the caller
    // then picks another message.
    return {};
}

QString UpdateService::firmwareRefusedText(const QNetworkReply *reply)
{
    if (NetGuard::isInsecureRedirect(reply))
        return QStringLiteral("Ошибка загрузки файла прошивки\n\n") + insecureRedirectText();
    if (NetGuard::isCertificateRefused(reply))
        return QStringLiteral("Ошибка загрузки файла прошивки\n\n") + certificateRefusedText(reply->errorString());
    return {};
}

QString UpdateService::installerRefusedText(Downloader::DL_Errors error, const QString &reason)
{
    // The same choice for the installer download, driven by the Downloader's error code instead of
    // a reply.
    if (error == Downloader::DL_InsecureRedirect)
        return QStringLiteral("Ошибка загрузки обновления\n\n") + insecureRedirectText();
    if (error == Downloader::DL_Certificate)
        return QStringLiteral("Ошибка загрузки обновления\n\n") + certificateRefusedText(reason);
    return {};
}

QString UpdateService::listTooSlowText()
{
    return QStringLiteral("Сервер обновлений не ответил вовремя, список прошивок не обновлен\n\nпроверьте подключение к "
                          "сети интернет!");
}

QString UpdateService::firmwareTooLargeText(qint64 maxBytes)
{
    const qint64 kb = maxBytes / 1024;
    // Whole units, rounded down: 16 MB is 16384 KB, at least 1024, so it reads as 16 in megabytes;
    // 64 KB stays in kilobytes as 64.
    const QString size = kb >= 1024 ? QString::number(kb / 1024) + QStringLiteral(" Мб") : QString::number(kb) + QStringLiteral(" Кб");
    return QStringLiteral("Файл прошивки на сервере больше допустимого (%1), загрузка прервана, файл не сохранен").arg(size);
}

QString UpdateService::firmwareTooSlowText()
{
    return QStringLiteral("Загрузка файла прошивки заняла слишком много времени и прервана, файл не сохранен\n\n"
                          "проверьте подключение к сети интернет!");
}

QString UpdateService::saveFailedText()
{
    return QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения");
}

QString UpdateService::badNameText()
{
    return QStringLiteral("Недопустимое имя файла прошивки");
}

QString UpdateService::clientUpdateFailedText()
{
    // The site named is the update server's host, so the message follows the configured endpoint.
    return QStringLiteral("Упс, что то пошло не так!\nПопробуйте загрузить обновление вручную с сайта ") + siteName();
}

QString UpdateService::selfUpdateUnavailableText()
{
    return QStringLiteral(
               "Автоматическое обновление приложения недоступно на этой платформе.\nЗагрузите новую версию "
               "вручную с сайта ")
        + siteName();
}

// ---- requests ----

QNetworkReply *UpdateService::sendGet(const QUrl &url, const NetGuard::Limits &limits, int transferTimeoutMs)
{
    // Null when NetGuard refuses the address; otherwise the reply reaches webServerReply through
    // the manager, so callers keep no pointer except for the firmware download.
    return NetGuard::get(m_manager, url, limits, transferTimeoutMs);
}

void UpdateService::ping_remote_timeout()
{
    if (m_pingTimer->interval() != PingIntervalMs)
        m_pingTimer->setInterval(PingIntervalMs);
    // A probe that is not even sent counts as failed at once; a sent one is judged in
    // webServerReply.
    if (!sendGet(pingUrl(), NetGuard::ProbeLimits, PingTransferTimeoutMs))
        probeFailed();
}

void UpdateService::probeFailed()
{
    setIsServerOnline(false);
}

void UpdateService::webServerFileListRequest()
{
    const int status = m_host->veskoStatus();
    // While the device reports status 1, 2 or 4 and no probe has found the server, only the local
    // cache is listed.
    if ((status == 1 || status == 2 || status == 4) && !m_isServerOnline) {
        getLocalFirmwaresList();
        return;
    }
    // Reset so that the first cut among the three replies shows one message and the others stay
    // quiet.
    m_listCutShown = false;
    // All three are sent even if one is refused; a refusal notifies at once because no reply will
    // come for it.
    bool refused = !sendGet(catalogueUrl(), m_textLimits);
    refused |= !sendGet(historyUrl(), m_textLimits);
    refused |= !sendGet(pdmHistoryUrl(), m_textLimits);
    if (refused)
        emit availableFirmwaresChanged();
}

void UpdateService::sendCatalogueRequest()
{
    m_listCutShown = false;
    if (!sendGet(catalogueUrl(), m_textLimits))
        emit availableFirmwaresChanged();
}

void UpdateService::checkClientVersion()
{
    // A packaged build, or one running inside the packaged-applications folder, never asks for the
    // client version.
    if (m_launcher->isPackaged() || InstallerLauncher::isPackagedAppFolder(m_launcher->applicationDir()))
        return;
    sendGet(clientVersionUrl(), m_textLimits);
}

// ---- the one reply handler ----

void UpdateService::webServerReply(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Released once control is back in the event loop, whichever path below returns.
    reply->deleteLater();
    // The firmware download is told apart by pointer, not by URL, since its URL depends on the
    // file.
    if (reply == m_downloadReply) {
        finishFirmwareDownload(reply);
        return;
    }
    const QUrl url = reply->request().url();
    // The ping URL has no query tail, so every probe reply matches it.
    const bool isProbe = url == pingUrl();
    // A failed answer, or one past its limit at the end of a body without a length:
    // nothing of it is read.
    const bool failed = reply->error() != QNetworkReply::NoError || !NetGuard::isSuccessStatus(reply);
    // take() is the only read and counts against the limit; for a body ended by the connection a
    // piece past the limit is cut here, so cutOf then reports TooLarge and the check below catches
    // it.
    const QString body = failed ? QString() : QString::fromUtf8(NetGuard::take(reply));
    const bool isList = url == catalogueUrl() || url == historyUrl() || url == pdmHistoryUrl();
    // A list or history always has a body: an empty one is malformed.
    const bool emptyList = isList && !failed && body.isEmpty();
    // A failed probe marks the server offline; a failed list may show one message; every other
    // failure shows nothing but still notifies, so waiting pages stop waiting.
    if (failed || emptyList || NetGuard::cutOf(reply) != NetGuard::Cut::None) {
        if (isProbe) {
            probeFailed();
            return;
        }
        if (isList)
            listReplyCut(reply, emptyList);
        emit availableFirmwaresChanged();
        return;
    }
    if (isProbe) {
        // Only the exact body "pong" marks the server online; any other successful body leaves the
        // state as it is.
        if (body == QLatin1String("pong"))
            setIsServerOnline(true);
        return;
    }
    // Every finished list or history request notifies, a reply that is not
    // accepted too: pages waiting for it must not stay busy.
    if (url == catalogueUrl()) {
        // processCatalogue is told whether the server marked the end, which it needs before
        // deleting any local file.
        if (body.contains(QLatin1String("firmwareFileList")))
            processCatalogue(body, HttpGet::endWasMarked(reply));
        else
            emit availableFirmwaresChanged();
    }
    if (url == historyUrl()) {
        if (body.contains(kHistoryMarker)) {
            m_updatesHistory = sanitizeHistoryHtml(body);
            writeStore(QStringLiteral("updatesHistory"), m_updatesHistory);
        }
        emit availableFirmwaresChanged();
    }
    if (url == pdmHistoryUrl()) {
        if (body.contains(kHistoryMarker)) {
            m_pdmUpdatesHistory = sanitizeHistoryHtml(body);
            writeStore(QStringLiteral("pdmUpdatesHistory"), m_pdmUpdatesHistory);
        }
        emit availableFirmwaresChanged();
    }
    if (url == clientVersionUrl())
        processClientVersion(body);
}

void UpdateService::listReplyCut(const QNetworkReply *reply, bool empty)
{
    const NetGuard::Cut cut = NetGuard::cutOf(reply);
    const bool bad = empty || NetGuard::isBadAnswer(reply);
    const QString refused = listRefusedText(reply);
    // A plain network failure says nothing, and only one message is shown per round of list
    // requests, whichever reply comes first.
    if ((cut == NetGuard::Cut::None && !bad && refused.isEmpty()) || m_listCutShown)
        return;
    m_listCutShown = true;
    // A refused redirect or certificate is named before a malformed, oversized or late answer.
    if (!refused.isEmpty()) {
        emit showInfoMessage(refused);
        return;
    }
    // Reaching here without bad means a cut that is not BadAnswer, so the last choice can only be
    // Deadline.
    emit showInfoMessage(bad                              ? listBadAnswerText()
                         : cut == NetGuard::Cut::TooLarge ? listTooLargeText()
                                                          : listTooSlowText());
}

void UpdateService::processCatalogue(const QString &body, bool endMarked)
{
    m_cache.ensureFolder();
    const QStringList local = m_cache.binFilesDescending();

    // The body is the marker followed by space-separated names, e.g. "firmwareFileList N1 N2"; the
    // first word is dropped whatever it is, leaving the names.
    QStringList pieces = body.trimmed().split(QLatin1Char(' '));
    // Pruning deletes files, so it runs only on a reply that is exactly the
    // marker followed by valid names, whose end the server marked (a length or a
    // last chunk): a list ended only by the connection may have been cut between
    // two names. Anything else lists what it can.
    bool wellFormed = endMarked && !pieces.isEmpty() && pieces.first() == QLatin1String("firmwareFileList");
    if (!pieces.isEmpty())
        pieces.removeFirst();
    // Empty pieces from repeated spaces are tolerated; any other invalid name only stops pruning,
    // it is still listed below if it parses.
    for (const QString &p : std::as_const(pieces))
        if (!p.isEmpty() && !FirmwareCache::isValidName(p))
            wellFormed = false;

    QStringList remaining;
    // A local file listed by the server is kept; one whose name holds either _T pattern is kept
    // and added; an unlisted one is kept and added when the end was not marked; otherwise it is
    // deleted only on a well-formed list, and stays when removal fails.
    for (const QString &name : local) {
        if (!FirmwareCache::isValidName(name))
            continue; // not ours: never listed, never deleted
        if (pieces.contains(name)) {
            remaining << name;
        } else if (name.contains(QLatin1String("pdmFirmware_T")) || name.contains(QLatin1String("firmware_T"))) {
            pieces << name;
            remaining << name;
        } else if (!endMarked) {
            // Perhaps cut off the list: still offered, as it is here.
            pieces << name;
            remaining << name;
        } else if (!wellFormed || !m_cache.remove(name)) {
            remaining << name;
        }
    }

    // Rows are rebuilt from pieces, the server's names plus local ones added above; a piece that
    // does not split into six fields is skipped.
    m_availableFirmwares.clear();
    float maxDash = 0.0f;
    float maxPdm = 0.0f;
    const QString dashVersion = m_host->currFirmwareVersion();
    const QString pdmVersion = m_host->pdmCurrFirmwareVersion();
    for (const QString &piece : std::as_const(pieces)) {
        const QStringList f = FirmwareCache::fields(piece);
        if (f.size() != 6)
            continue;
        QStringList row = FirmwareCache::makeRow(piece, QStringLiteral("false"), QStringLiteral("false"));
        // Each kind's highest version in this list is written on every rise; a kind absent from
        // the list keeps its old stored value.
        const float v = FirmwareCache::numericVersion(f.at(1));
        const bool isDash = f.at(0) == QLatin1String("firmware");
        if (isDash && v > maxDash) {
            maxDash = v;
            writeStore(kMaxVeskoKey, v);
        } else if (!isDash && v > maxPdm) {
            maxPdm = v;
            writeStore(kMaxOstrelKey, v);
        }
        // Columns 7 and 8 are set to "true" for a file kept on disk and for the version now
        // installed on that kind of device.
        if (remaining.contains(piece))
            row[7] = QStringLiteral("true");
        if (f.at(1) == (isDash ? dashVersion : pdmVersion))
            row[8] = QStringLiteral("true");
        m_availableFirmwares << QVariant(row);
    }
    // Set by a client check that found nothing newer; the notice runs now that the maximum
    // versions are stored.
    if (m_pendingNotice) {
        m_pendingNotice = false;
        checkFirmwareVersion();
    }
    emit availableFirmwaresChanged();
}

// ---- firmware download ----

void UpdateService::webServerDownloadFile(const QString &fileName, const QString &firmwareType)
{
    // Checked first: the name goes into the URL and later into the cache path.
    if (!FirmwareCache::isValidName(fileName)) {
        emit showInfoMessage(badNameText());
        return;
    }
    if (m_downloadReply) {
        // A newer request replaces the pending one.
        QNetworkReply *old = m_downloadReply;
        m_downloadReply = nullptr;
        old->abort();
    }
    const QString relative =
        channelFolder(firmwareType) + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    QNetworkReply *reply = sendGet(Endpoints::get().updateServerUrl(relative), m_firmwareLimits);
    if (!reply) {
        m_downloadingFileName.clear();
        emit showInfoMessage(downloadFailedText());
        emit availableFirmwaresChanged();
        return;
    }
    m_downloadReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateService::webServerUpdateDownloadProgress);
    // The full cache path; finishFirmwareDownload cuts the folder prefix off again to get the
    // name.
    m_downloadingFileName = m_cache.pathOf(fileName);
    // The watchdog aborts a download that brings no progress report within one interval; each
    // report restarts it.
    m_downloadWatchdog->start();
}

void UpdateService::webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    // Progress from a reply that is no longer the current download is ignored; a call with no
    // sender is accepted.
    if (sender() && sender() != m_downloadReply)
        return;
    m_downloadWatchdog->start();
    // Without an announced size there is no percentage to give.
    if (bytesTotal > 0 && bytesReceived >= 0)
        emit progressMoving(uint(qMin<qlonglong>(100, bytesReceived * 100 / bytesTotal)));
}

void UpdateService::downloadTimeout()
{
    m_downloadWatchdog->stop();
    // The abort makes the reply finish with an error, which finishFirmwareDownload reports as a
    // failed download.
    if (m_downloadReply && m_downloadReply->isRunning())
        m_downloadReply->abort();
}

void UpdateService::finishFirmwareDownload(QNetworkReply *reply)
{
    m_downloadWatchdog->stop();
    m_downloadReply = nullptr;
    // E.g. folder "/data/fw/" and path "/data/fw/x.bin" give "x.bin".
    const QString name = m_downloadingFileName.mid(m_cache.folder().size());
    // Taken before anything else is judged: a body past the limit that ends with the
    // connection is cut here, and is neither checked nor saved.
    const QByteArray data = reply->error() == QNetworkReply::NoError ? NetGuard::take(reply) : QByteArray();
    // A firmware file is never empty: an empty body is malformed.
    const bool empty = reply->error() == QNetworkReply::NoError && data.isEmpty();
    if (reply->error() != QNetworkReply::NoError || !NetGuard::isSuccessStatus(reply)
        || NetGuard::cutOf(reply) != NetGuard::Cut::None || empty) {
        endFirmwareDownload();
        const NetGuard::Cut cut = NetGuard::cutOf(reply);
        const QString refused = firmwareRefusedText(reply);
        // Messages in order: refused redirect or certificate, malformed or empty answer, too
        // large, too slow, else a plain failure such as a watchdog abort.
        emit showInfoMessage(!refused.isEmpty()                            ? refused
                             : empty || NetGuard::isBadAnswer(reply) ? firmwareBadAnswerText()
                             : cut == NetGuard::Cut::TooLarge ? firmwareTooLargeText(m_firmwareLimits.maxBytes)
                             : cut == NetGuard::Cut::Deadline ? firmwareTooSlowText()
                                                              : downloadFailedText());
        emit availableFirmwaresChanged();
        return;
    }
    const QString expected = FirmwareCache::expectedMd5(name);
    // A name with no known checksum is never stored; only a matching MD5 saves the file.
    if (!expected.isEmpty() && FirmwareCache::md5Hex(data) == expected) {
        FileWrite::Result why = FileWrite::Failed;
        if (m_cache.store(name, data, &why))
            emit showInfoMessage(m_host->veskoStatus() == 0 ? savedNoLinkText() : savedReadyText());
        else
            emit showInfoMessage(why == FileWrite::NoRoom
                                     ? QStringLiteral("Ошибка сохранения файла: ") + FileWrite::noRoomText()
                                     : saveFailedText());
    } else {
        // A verified copy from an earlier download stays; a broken one goes.
        if (m_cache.contains(name) && !m_cache.isVerified(name))
            m_cache.remove(name);
        emit showInfoMessage(checksumMismatchText());
    }
    endFirmwareDownload();
    // The list is asked again so the saved or removed file shows in the rows.
    webServerFileListRequest();
}

void UpdateService::endFirmwareDownload()
{
    m_downloadingFileName.clear();
    emit progressMoving(100);
}

// ---- local cache ----

void UpdateService::getLocalFirmwaresList()
{
    // Listing the cache ends any download in flight, with progress set to 100 so its display
    // reaches the end.
    if (m_downloadReply) {
        QNetworkReply *old = m_downloadReply;
        m_downloadReply = nullptr;
        m_downloadWatchdog->stop();
        old->abort();
        emit progressMoving(100);
    }
    m_downloadingFileName.clear();
    m_cache.ensureFolder();
    const QStringList files = m_cache.firmwareFilesDescending();
    m_availableFirmwares.clear();
    if (files.isEmpty()) {
        // With no files the history text is replaced by the no-files notice.
        m_updatesHistory = kNoLocalFilesText;
        emit availableFirmwaresChanged();
        return;
    }
    const QString dashVersion = m_host->currFirmwareVersion();
    const QString pdmVersion = m_host->pdmCurrFirmwareVersion();
    // Walked from the end of the descending list, so rows come in ascending order; every row is
    // marked as on disk, and the installed version with "true" (others empty).
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        const QStringList f = FirmwareCache::fields(*it);
        const bool isDash = f.at(0) == QLatin1String("firmware");
        const bool installed = f.at(1) == (isDash ? dashVersion : pdmVersion);
        m_availableFirmwares << QVariant(
            FirmwareCache::makeRow(*it, QStringLiteral("true"), installed ? QStringLiteral("true") : QString()));
    }
    emit availableFirmwaresChanged();
}

void UpdateService::deleteLocalFile(const QString &fileName)
{
    // Only names that pass the check are removed, so files outside the firmware naming are never
    // touched.
    if (!FirmwareCache::isValidName(fileName))
        return;
    m_cache.remove(fileName);
    webServerFileListRequest();
}

// ---- newer-firmware notice ----

void UpdateService::checkFirmwareVersion()
{
    // Within 3 s of a client check that found nothing newer, a direct call is skipped;
    // processCatalogue clears the flag and calls this itself once the maximums are stored.
    if (m_pendingNotice && m_upToDateTime.isValid() && m_upToDateTime.msecsTo(QDateTime::currentDateTime()) < 3000)
        return;
    // While linked, the notice shows at most once until the device reports status 0 again, which
    // re-arms it.
    if (m_host->veskoStatus() != 0) {
        if (m_noticeShownWhileLinked)
            return;
        m_noticeShownWhileLinked = true;
    } else {
        m_noticeShownWhileLinked = false;
    }
    QString text = QStringLiteral("Доступны обновления прошивки для:\n");
    bool added = false;
    auto device = [&](const QString &current, const QString &noticeKey, const QString &maxKey, const QString &label) {
        // A version already announced is not announced again; the default "123" has three
        // characters and can never equal a current version that passes the five-character check
        // below.
        if (current == readStoreString(noticeKey, QStringLiteral("123")))
            return;
        const float maxAvailable = m_store ? m_store->value(maxKey, 0).toFloat() : 0.0f;
        if (maxAvailable == 0.0f || current.size() != 5)
            return;
        // The four characters after the leading letter, e.g. "B1.20" gives 1.20, compared with the
        // stored maximum, e.g. 1.25, which is written with two decimals.
        const float currentValue = current.mid(1, 4).toFloat();
        if (currentValue == 0.0f || !(maxAvailable > currentValue))
            return;
        text += label + QString::number(maxAvailable, 'f', 2) + QStringLiteral(", текущая - ") + current
            + QLatin1Char('\n');
        writeStore(noticeKey, current);
        added = true;
    };
    device(m_host->currFirmwareVersion(), QStringLiteral("veskoFirmaweUpdate"), kMaxVeskoKey,
           QStringLiteral("Vesko новая версия - B"));
    device(m_host->pdmCurrFirmwareVersion(), QStringLiteral("ostrelFirmaweUpdate"), kMaxOstrelKey,
           QStringLiteral("OSTREL новая версия - B"));
    if (added)
        emit showInfoMessage(text + QStringLiteral("\n рекомендуется выполнить обновление устройст"));
}

// ---- client version and self-update ----

void UpdateService::processClientVersion(const QString &body)
{
    // Only a four-character "d.dd" other than "0.00" counts; anything else is ignored without a
    // message.
    if (body == QLatin1String("0.00") || body.size() != 4 || !isValidClientVersion(body))
        return;
    // Compared as numbers: "1.90" beats a client "1.86"; the client's own text is cut to four
    // characters first.
    if (body.toFloat() > m_host->veskoClientVersion().left(4).toFloat()) {
        emit newClientVersionFound(body);
        return;
    }
    // Nothing newer: the time is kept and the next catalogue triggers the firmware notice.
    m_upToDateTime = QDateTime::currentDateTime();
    m_pendingNotice = true;
    sendCatalogueRequest();
}

void UpdateService::downloadClientUpdate(const QString &url)
{
    // An empty URL or a busy Downloader fails at once with the manual-update message.
    if (url.isEmpty() || m_downloader.isBusy()) {
        emit showInfoMessage(clientUpdateFailedText());
        return;
    }
    if (!m_launcher->isSupported()) {
        // Nothing downloaded is ever run here: say so instead of fetching it.
        emit killAllInfoMessageDialogs();
        emit showInfoMessage(selfUpdateUnavailableText());
        return;
    }
    m_downloader.setFilePath(installerPath());
    m_downloader.setUrl(url);
    // Kept as connections so that the success and failure paths can both drop them; each download
    // makes new ones.
    m_clientDone = connect(&m_downloader, &Downloader::done, this, &UpdateService::update_client_downloaded);
    m_clientProgress = connect(&m_downloader, &Downloader::dl_progress, this, &UpdateService::progressMoving);
    // A download that does not start leaves no connections behind.
    if (!m_downloader.download()) {
        disconnectClientDownload();
        emit showInfoMessage(clientUpdateFailedText());
    }
}

void UpdateService::disconnectClientDownload()
{
    disconnect(m_clientDone);
    disconnect(m_clientProgress);
}

void UpdateService::update_client_downloaded()
{
    emit killAllInfoMessageDialogs();
    disconnectClientDownload();
    // Support is checked again since the launcher can be replaced; after a launch that started,
    // the program ends.
    if (m_launcher->isSupported() && m_launcher->launch(installerPath())) {
        m_launcher->exitApplication();
        return;
    }
    emit showInfoMessage(QStringLiteral("Не удалось запустить установщик обновления.\nЗагрузите новую версию "
                                        "вручную с сайта ")
                         + siteName());
}

void UpdateService::downloading_failed(Downloader::DL_Errors error)
{
    emit killAllInfoMessageDialogs();
    // Dropped on every failure, so the next download starts with only its own connections.
    disconnectClientDownload();
    switch (error) {
    case Downloader::DL_FileError:
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления\n\nкажется нет прав на запись"));
        break;
    case Downloader::DL_NoRoom:
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления\n\n") + FileWrite::noRoomText());
        break;
    case Downloader::DL_TooLarge:
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления\n\nфайл на сервере больше допустимого, загрузка "
                                            "прервана"));
        break;
    case Downloader::DL_BadAnswer:
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления\n\n") + badAnswerText());
        break;
    case Downloader::DL_InsecureRedirect:
    case Downloader::DL_Certificate:
        emit showInfoMessage(installerRefusedText(error, m_downloader.errorReason()));
        break;
    case Downloader::DL_Timeout:
    case Downloader::DL_NetworkError:
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"));
        break;
    default:
        // An error code not handled above is shown by its number.
        emit showInfoMessage(QStringLiteral("Ошибка загрузки обновления #") + QString::number(int(error)));
        break;
    }
}

// ---- settings store ----

QString UpdateService::readStoreString(const QString &key, const QString &def) const
{
    // Without a store every read gives the default.
    return m_store ? m_store->value(key, def).toString() : def;
}

void UpdateService::writeStore(const QString &key, const QVariant &value)
{
    // Without a store writes are dropped; with one, each value is synced as soon as it is set.
    if (!m_store)
        return;
    m_store->setValue(key, value);
    m_store->sync();
}
