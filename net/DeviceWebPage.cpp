/*
 * Fetches one device web page at a time. fetch cancels any reply still running, checks the URL
 * with Endpoints, and sends a non-redirecting GET with a 10-second transfer timeout. The reply's
 * finished handler turns the outcome into the failed and finished signals. m_reply holds the only
 * reply that still counts, and a handler whose reply is no longer current does nothing.
 */
#include "DeviceWebPage.h"

#include "Endpoints.h"
#include "HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

DeviceWebPage::DeviceWebPage(QObject *parent) : QObject(parent), m_manager(new HttpGetManager(this)) {}

QString DeviceWebPage::tooLargeText()
{
    return QStringLiteral("Страница устройства слишком большая, она отброшена");
}

QString DeviceWebPage::tooSlowText()
{
    return QStringLiteral("Устройство не отдало свою страницу вовремя");
}

QString DeviceWebPage::badAnswerText()
{
    return QStringLiteral("Устройство прислало неверный ответ");
}

void DeviceWebPage::cancel()
{
    if (!m_reply)
        return;
    // m_reply is cleared and the reply disconnected before deletion, so its finished handler can
    // no longer run for this object.
    QNetworkReply *old = m_reply;
    m_reply = nullptr;
    old->disconnect(this);
    old->deleteLater(); // deleting a running reply aborts it
}

void DeviceWebPage::fetch(const QString &path)
{
    cancel();
    const QUrl url = Endpoints::get().deviceHttpUrl(path);
    if (!Endpoints::get().allowUrl(url)) {
        // Report the refusal like a failed request, on the next turn of the loop.
        QTimer::singleShot(0, this, [this] { emit finished(QString()); });
        return;
    }
    QNetworkRequest request = NetGuard::plainRequest(url);
    request.setRawHeader("Content-Encoding", "UTF-8");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = m_manager->get(request);
    NetGuard::limit(reply, m_limits);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Guards a reply that is no longer current.
        if (m_reply != reply)
            return;
        m_reply = nullptr;
        // The body is kept only when the request succeeded; otherwise finished carries an empty
        // string.
        const QString body = reply->error() == QNetworkReply::NoError ? QString::fromUtf8(NetGuard::take(reply)) : QString();
        const NetGuard::Cut cut = NetGuard::cutOf(reply);
        const bool bad = NetGuard::isBadAnswer(reply);
        // A bad answer is reported ahead of a size cut, and any other cut counts as too slow.
        if (cut != NetGuard::Cut::None || bad)
            emit failed(bad ? badAnswerText() : cut == NetGuard::Cut::TooLarge ? tooLargeText() : tooSlowText());
        emit finished(body);
    });
}
