#pragma once

#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace NetGuard {

// Sends a GET when Endpoints allows the address, else returns null and sends
// nothing. A redirect is followed only to an address Endpoints allows; any
// other redirect aborts the reply. transferTimeoutMs 0: no transfer timeout.
QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url, int transferTimeoutMs = 0);

// True for a reply whose HTTP status is 2xx (or that carries none, e.g. a file).
bool isSuccessStatus(const QNetworkReply *reply);

} // namespace NetGuard
