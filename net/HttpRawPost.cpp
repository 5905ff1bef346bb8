/*
 * Builds a form POST by hand and passes it to a RawHttpReply. encodeForm joins the percent-encoded
 * pairs, buildRequest wraps them in an HTTP/1.0 request with a matching Content-Length and
 * Connection: close, and postUrlEncoded checks the host and path before starting the reply. A
 * reply is created even for a refused address, so the caller always gets an object that reports
 * through finished.
 */
#include "HttpRawPost.h"

#include "Endpoints.h"
#include "RawHttpReply.h"

#include <QQmlEngine>
#include <QUrl>

HttpRawPost::HttpRawPost(QObject *parent)
    : QObject(parent)
{
}

QByteArray HttpRawPost::encodeForm(const QVariantMap &form)
{
    QByteArray body;
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        // The separator goes before every pair but the first, so an empty form gives an empty body
        // and a one-pair form has no '&'.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
    }
    return body;
}

QByteArray HttpRawPost::buildRequest(const QString &host, const QString &path, const QVariantMap &form)
{
    const QByteArray body = encodeForm(form);
    QByteArray request;
    request += "POST " + path.toUtf8() + " HTTP/1.0\r\n";
    request += "Host: " + host.toUtf8() + "\r\n";
    request += "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n";
    // The length counts bytes of the encoded body, which is plain ASCII after percent-encoding;
    // e.g. {a: "b c"} gives "a=b%20c", length 7.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "Connection: close\r\n";
    request += "\r\n";
    request += body;
    return request;
}

QObject *HttpRawPost::postUrlEncoded(const QString &host, int port, const QString &path, const QVariantMap &form,
                                     int timeoutMs)
{
    auto *reply = new RawHttpReply(this);
    // Released with the poster, never by the script engine's collector.
    QQmlEngine::setObjectOwnership(reply, QQmlEngine::CppOwnership);
    // A path or host with line breaks would let the caller write extra header lines.
    const bool clean = !host.contains(QLatin1Char('\r')) && !host.contains(QLatin1Char('\n'))
        && !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char(' '));
    const bool allowed = clean && !host.isEmpty() && Endpoints::get().allowHost(host);
    // A refused request is still started: start() then reports -1 from the event loop instead of
    // connecting.
    reply->start(host, port, buildRequest(host, path, form), timeoutMs, allowed);
    return reply;
}

QObject *HttpRawPost::postUrlEncoded(const QString &host, int port, const QString &path, const QVariantMap &form)
{
    return postUrlEncoded(host, port, path, form, DefaultTimeoutMs);
}

QObject *HttpRawPost::postToDevice(const QString &path, const QVariantMap &form, int timeoutMs)
{
    const Endpoints &e = Endpoints::get();
    return postUrlEncoded(e.deviceHost, e.deviceHttpPort, path, form, timeoutMs);
}
