#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace NetGuard {

// How much an answer of one kind may hold and how long its request may take as a
// whole (beside the idle time-outs, which a peer sending a byte now and then never
// reaches). Past either the request is aborted and its bytes dropped.
struct Limits
{
    qint64 maxBytes;
    int deadlineMs;
};

// The reachability probe's "pong": a few bytes, well within its probe interval.
constexpr Limits ProbeLimits{4 * 1024, 3000};
// The firmware catalogue, the change histories and the client version: plain text
// of a few kilobytes (a thousand file names take 80 KB).
constexpr Limits TextLimits{1024 * 1024, 60 * 1000};
// A firmware image: the dash's and the PDM's flash hold far less than 16 MB; ten
// minutes take 16 MB over a 30 KB/s link.
constexpr Limits FirmwareLimits{16 * 1024 * 1024, 10 * 60 * 1000};
// The client installer, written to disk as it arrives.
constexpr Limits InstallerLimits{512 * 1024 * 1024, 60 * 60 * 1000};
// A page of the device's web server ("getData.htm": a name and a password).
constexpr Limits DevicePageLimits{64 * 1024, 15 * 1000};

// Why a reply was aborted by its limits, or for a malformed header.
enum class Cut { None, TooLarge, Deadline, BadAnswer };

// A request for the body as it is: no packed coding is asked for, so none is ever
// unpacked (a small packed body can unpack to gigabytes). An answer packed all the
// same is cut as BadAnswer by limit().
QNetworkRequest plainRequest(const QUrl &url);

// Sends a GET when Endpoints allows the address, else returns null and sends
// nothing. A redirect is followed only to an address Endpoints allows, and never
// from https to plain http; any other redirect aborts the reply. transferTimeoutMs 0: no transfer (idle)
// timeout. The reply is aborted as soon as it announces or brings more than
// limits.maxBytes, or when limits.deadlineMs have passed since it was sent;
// cutOf() then says which. With an HttpGetManager, however late this thread looks,
// the reply never holds more than a small read-ahead beside the bytes within the limit.
QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url, const Limits &limits, int transferTimeoutMs = 0);

// Applies the limits to a request sent by other means (the same abort and cut).
void limit(QNetworkReply *reply, const Limits &limits);
Cut cutOf(const QNetworkReply *reply);

// What has arrived of the body and not been taken yet, counted against the reply's
// size limit. The only way the body is read: whatever its framing (a length, chunks,
// or the end of the connection, whose last piece comes with the reply's end and no
// progress report), nothing past the limit is ever handed out. Once the bytes taken
// would pass it, the reply is cut as TooLarge (aborted if still running) and nothing
// more is returned, not even the bytes within the limit of that read.
QByteArray take(QNetworkReply *reply);

// True for an answer the server sent malformed: a length that is no length (negative,
// or two that differ), a packed body that was not asked for, a framing that cannot be
// read (header lines without end, a chunk size that is no size: HttpGet's
// ProtocolFailure). Such an answer is the server's fault, not the network's.
bool isBadAnswer(const QNetworkReply *reply);

// True for a reply the server sent from https to plain http by a redirect (never
// followed: the server's fault).
bool isInsecureRedirect(const QNetworkReply *reply);

// True for an https reply whose server certificate was not accepted; the reply's
// error string says why.
bool isCertificateRefused(const QNetworkReply *reply);

// True for a reply whose HTTP status is 2xx (or that carries none, e.g. a file).
bool isSuccessStatus(const QNetworkReply *reply);

} // namespace NetGuard
