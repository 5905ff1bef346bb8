#include "NetGuard.h"

#include "Endpoints.h"
#include "HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <utility>

namespace NetGuard {

namespace {
const char *const kCutProperty = "veskoCut";
const char *const kInsecureProperty = "veskoInsecureRedirect";

// How far a reply may read ahead of this thread: it waits for the bytes to be taken
// before it reads on, however fast the peer sends.
constexpr qint64 ReadAheadBytes = 64 * 1024;

void cut(QNetworkReply *reply, Cut why)
{
    if (!reply->isRunning())
        return;
    reply->setProperty(kCutProperty, int(why));
    reply->abort();
}

// What a limited reply has brought and not been handed out yet, taken from the
// reply as it arrives and counted against the limit. Kept in the pieces it came in:
// joined once when handed out, never copied as it grows.
class Body : public QObject
{
public:
    Body(QNetworkReply *reply, qint64 maxBytes) : QObject(reply), m_reply(reply), m_max(maxBytes) {}

    // Moves what the reply holds here; false once the body has passed the limit.
    bool drain()
    {
        if (cutOf(m_reply) == Cut::TooLarge)
            return false;
        // Judged before it is read: a read sized by the limit would reserve its memory.
        if (m_total + m_reply->bytesAvailable() > m_max) {
            m_pieces.clear();
            if (m_reply->isRunning())
                cut(m_reply, Cut::TooLarge);
            else
                m_reply->setProperty(kCutProperty, int(Cut::TooLarge));
            return false;
        }
        QByteArray bytes = m_reply->readAll();
        m_total += bytes.size();
        if (!bytes.isEmpty())
            m_pieces.append(std::move(bytes));
        return true;
    }

    QByteArray takeAll()
    {
        if (!drain())
            return {};
        const QByteArrayList pieces = std::exchange(m_pieces, QByteArrayList());
        return pieces.size() == 1 ? pieces.first() : pieces.join();
    }

private:
    QNetworkReply *m_reply;
    const qint64 m_max;
    qint64 m_total = 0;
    QByteArrayList m_pieces;
};

// A coding that packs the body.
bool isPacked(const QByteArray &coding)
{
    static const QList<QByteArray> packings = {"gzip", "x-gzip", "deflate", "br", "zstd", "compress", "x-compress"};
    for (const QByteArray &word : coding.toLower().split(','))
        if (packings.contains(word.trimmed()))
            return true;
    return false;
}

Body *bodyOf(const QNetworkReply *reply)
{
    for (QObject *child : reply->children())
        if (auto *body = dynamic_cast<Body *>(child))
            return body;
    return nullptr;
}
} // namespace

QByteArray take(QNetworkReply *reply)
{
    if (!reply || cutOf(reply) == Cut::TooLarge)
        return {};
    Body *body = bodyOf(reply);
    return body ? body->takeAll() : reply->readAll();
}

void limit(QNetworkReply *reply, const Limits &limits)
{
    // The reply reads no further than this ahead (HttpGet), and every piece that
    // arrives is taken at once (before anyone else hears of it), so the reply holds
    // little, what is taken never passes the limit, and the progress reports that
    // the watchdogs need keep coming.
    reply->setReadBufferSize(ReadAheadBytes);
    auto *body = new Body(reply, limits.maxBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, body, [body] { body->drain(); });
    // An announced size or a count of bytes past the limit cuts the reply at once.
    const qint64 max = limits.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, max](qint64 received, qint64 total) {
        if (received > max || total > max)
            cut(reply, Cut::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, max] {
        // A length that is no length, or two joined into one, is malformed.
        // A packed body was not asked for (plainRequest): it is never unpacked.
        if ((reply->hasRawHeader("Content-Length") && !HttpGet::isLength(reply->rawHeader("Content-Length")))
            || isPacked(reply->rawHeader("Content-Encoding"))) {
            cut(reply, Cut::BadAnswer);
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > max)
            cut(reply, Cut::TooLarge);
    });
    QTimer::singleShot(limits.deadlineMs, reply, [reply] { cut(reply, Cut::Deadline); });
}

QNetworkRequest plainRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Set here, Qt neither offers packed codings nor unpacks what comes.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url, const Limits &limits, int transferTimeoutMs)
{
    if (!manager || !Endpoints::get().allowUrl(url))
        return nullptr;
    QNetworkRequest request = plainRequest(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        const bool lessSafe = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                           && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (lessSafe)
            reply->setProperty(kInsecureProperty, true);
        if (!lessSafe && Endpoints::get().allowUrl(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    limit(reply, limits);
    return reply;
}

Cut cutOf(const QNetworkReply *reply)
{
    return reply ? Cut(reply->property(kCutProperty).toInt()) : Cut::None;
}

bool isBadAnswer(const QNetworkReply *reply)
{
    if (!reply)
        return false;
    if (cutOf(reply) == Cut::BadAnswer)
        return true;
    // Qt names a body it cannot unpack (or that unpacks past its bomb check) as
    // unknown content, and a framing it cannot read as a protocol failure.
    const QNetworkReply::NetworkError error = reply->error();
    return (error == QNetworkReply::UnknownContentError || error == QNetworkReply::ProtocolFailure)
        && isSuccessStatus(reply);
}

bool isInsecureRedirect(const QNetworkReply *reply)
{
    return reply
        && (reply->error() == QNetworkReply::InsecureRedirectError || reply->property(kInsecureProperty).toBool());
}

bool isCertificateRefused(const QNetworkReply *reply)
{
    return reply && reply->error() == QNetworkReply::SslHandshakeFailedError;
}

bool isSuccessStatus(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

} // namespace NetGuard
