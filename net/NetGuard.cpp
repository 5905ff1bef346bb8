#include "NetGuard.h"

#include "Endpoints.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace NetGuard {

namespace {
const char *const kCutProperty = "veskoCut";
const char *const kMaxProperty = "veskoMaxBytes";
const char *const kTakenProperty = "veskoTakenBytes";

void cut(QNetworkReply *reply, Cut why)
{
    if (!reply->isRunning())
        return;
    reply->setProperty(kCutProperty, int(why));
    reply->abort();
}
} // namespace

QByteArray take(QNetworkReply *reply)
{
    if (!reply || cutOf(reply) == Cut::TooLarge)
        return {};
    const QVariant max = reply->property(kMaxProperty);
    if (!max.isValid())
        return reply->readAll();
    const qint64 taken = reply->property(kTakenProperty).toLongLong();
    // What the reply holds is judged before it is read (a read sized by the limit
    // would reserve the limit's memory).
    if (taken + reply->bytesAvailable() > max.toLongLong()) {
        if (reply->isRunning())
            cut(reply, Cut::TooLarge);
        else
            reply->setProperty(kCutProperty, int(Cut::TooLarge));
        return {};
    }
    const QByteArray bytes = reply->readAll();
    reply->setProperty(kTakenProperty, taken + bytes.size());
    return bytes;
}

void limit(QNetworkReply *reply, const Limits &limits)
{
    reply->setProperty(kMaxProperty, limits.maxBytes);
    // Each piece that arrives is reported: the first report past the limit aborts,
    // so the reply holds the limit and what came with that piece. (A read buffer
    // limit would stop the reports that the progress and the stall watchdogs need.)
    const qint64 max = limits.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, max](qint64 received, qint64 total) {
        if (received > max || total > max)
            cut(reply, Cut::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, max] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > max)
            cut(reply, Cut::TooLarge);
    });
    QTimer::singleShot(limits.deadlineMs, reply, [reply] { cut(reply, Cut::Deadline); });
}

QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url, const Limits &limits, int transferTimeoutMs)
{
    if (!manager || !Endpoints::get().allowUrl(url))
        return nullptr;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (Endpoints::get().allowUrl(target))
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

bool isSuccessStatus(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

} // namespace NetGuard
