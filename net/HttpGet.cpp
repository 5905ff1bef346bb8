/*
 * Implements a plain HTTP/1.1 GET as a QNetworkReply, which HttpGetManager returns instead of Qt's
 * reply for http and https GETs. connectToServer opens a TCP or TLS socket and sends one request
 * with Connection: close. pump then calls step repeatedly, a state machine (Head, Body, ChunkSize,
 * ChunkData, ChunkEnd, Trailer, Done) that moves bytes from the socket through m_in into m_body.
 * The socket's read buffer and the reply's buffer are both capped at MaxHeadBytes, and readData
 * schedules another pump when the client frees room, so memory stays bounded and the peer waits. A
 * redirect reruns connectToServer on the new target; every end passes through fail or finishOk,
 * which stop the network and emit finished once.
 */
#include "HttpGet.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

namespace {
// Accepts 1 to most ASCII digits, with no sign or spaces.
bool isDigits(const QByteArray &text, int most)
{
    return !text.isEmpty() && text.size() <= most
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(const QByteArray &text, int most)
{
    // The byte goes to std::isxdigit as unsigned char, so bytes above 127 are not passed as
    // negative values.
    return !text.isEmpty() && text.size() <= most
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return std::isxdigit(uchar(c)) != 0; });
}

bool isRedirectStatus(int code)
{
    // These are the codes followed as redirects; 300 and 304 are not among them.
    return code == 301 || code == 302 || code == 303 || code == 305 || code == 307 || code == 308;
}

// What Qt's own HTTP reply reports for an error status.
QNetworkReply::NetworkError errorOfStatus(int code)
{
    switch (code) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // Any other code maps to a generic content error below 500 and to a server error from 500
        // up.
        return code < 500 ? QNetworkReply::UnknownContentError : QNetworkReply::UnknownServerError;
    }
}

QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    default:
        // Any other socket error becomes UnknownNetworkError.
        return QNetworkReply::UnknownNetworkError;
    }
}

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QString malformedText()
{
    return QStringLiteral("Malformed HTTP answer");
}
} // namespace

bool HttpGet::isLength(const QByteArray &value)
{
    // At most 18 digits keeps the value below 10^18, inside qint64 for toLongLong.
    return isDigits(value.trimmed(), 18);
}

bool HttpGet::endWasMarked(const QNetworkReply *reply)
{
    if (!reply)
        return false;
    // A reply of this class records whether its body had a marked end (a length or a last chunk);
    // other replies are judged by their headers.
    if (const auto *own = qobject_cast<const HttpGet *>(reply))
        return own->m_endMarked;
    return reply->header(QNetworkRequest::ContentLengthHeader).isValid()
        || reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

HttpGet::HttpGet(const QNetworkRequest &request, int transferTimeoutMs, QObject *parent)
    : QNetworkReply(parent)
    , m_target(request.url())
    , m_transferTimeoutMs(transferTimeoutMs)
    , m_redirectsLeft(request.maximumRedirectsAllowed())
    , m_idleTimer(new QTimer(this))
{
    // The reply's own buffer is capped too; room() uses it to stop filling m_body while the client
    // falls behind.
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    QNetworkReply::setReadBufferSize(MaxHeadBytes);
    // Opened ReadOnly at once, so the reply can be read as a QIODevice before any data arrives.
    open(QIODevice::ReadOnly);
    m_idleTimer->setSingleShot(true);
    // A transfer idle for the request's transfer timeout is aborted, as Qt's is.
    connect(m_idleTimer, &QTimer::timeout, this, &HttpGet::abort);
    connect(this, &QNetworkReply::redirectAllowed, this, [this] {
        // Only a redirect waiting in m_redirect is followed, and the follow is queued so it does
        // not run inside the emitter's call.
        if (!m_redirect.isEmpty())
            QMetaObject::invokeMethod(this, &HttpGet::followRedirect, Qt::QueuedConnection);
    });
    // Started from the event loop, once the caller has connected to the reply.
    QMetaObject::invokeMethod(this, &HttpGet::connectToServer, Qt::QueuedConnection);
}

HttpGet::~HttpGet()
{
    stopNetwork();
}

void HttpGet::connectToServer()
{
    // Queued calls may arrive after an abort or failure, hence this check.
    if (isFinished())
        return;
    // Each call starts a fresh exchange, also after a redirect, so the parse state of the previous
    // answer is cleared; m_received is kept, so progress keeps counting across redirects.
    m_in.clear();
    m_stage = Stage::Head;
    m_left = -1;
    m_total = -1;
    m_trailerBytes = 0;
    m_peerClosed = false;
    m_sslReason.clear();
    const bool tls = isHttps(m_target);
    if (m_target.host().isEmpty()) {
        fail(HostNotFoundError, QStringLiteral("No host name given"));
        return;
    }
#if QT_CONFIG(ssl)
    QSslSocket *ssl = nullptr;
    if (tls) {
        if (!QSslSocket::supportsSsl()) {
            fail(ProtocolUnknownError, QStringLiteral("TLS is not available"));
            return;
        }
        ssl = new QSslSocket(this);
        // The request's TLS settings, as Qt's own reply takes them: the system's
        // certificate authorities and a check of the peer's name unless it says otherwise.
        ssl->setSslConfiguration(request().sslConfiguration());
        // A certificate that is not accepted ends the reply with the reason of the
        // check ("The certificate has expired"), as Qt's own reply gives it.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList reasons;
            for (const QSslError &e : errors)
                if (!reasons.contains(e.errorString()))
                    reasons << e.errorString();
            if (!reasons.isEmpty())
                m_sslReason = reasons.join(QStringLiteral("; "));
        });
        m_socket = ssl;
    }
#else
    if (tls) {
        fail(ProtocolUnknownError, QStringLiteral("TLS is not available"));
        return;
    }
#endif
    // m_socket is null here for plain http, including after stopNetwork has run for a redirect.
    if (!m_socket)
        m_socket = new QTcpSocket(this);
    // The socket reads no further ahead than this: the peer waits for the body to be taken.
    m_socket->setReadBufferSize(MaxHeadBytes);

    QByteArray path = m_target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!path.startsWith('/'))
        path.prepend('/');
    const QByteArray host =
        m_target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .mid(2);
    QByteArray head = "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    const QNetworkRequest asked = request();
    for (const QByteArray &name : asked.rawHeaderList()) {
        // The caller's Host and Connection headers are dropped because this code writes its own.
        const QByteArray lower = name.toLower();
        if (lower != "host" && lower != "connection")
            head += name + ": " + asked.rawHeader(name) + "\r\n";
    }
    if (!asked.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    // One answer a connection: its end may mark the end of the body.
    head += "Connection: close\r\n\r\n";

    // The head is sent only once the connection or TLS handshake is up, and the idle timer
    // restarts so the wait for the answer gets a full timeout.
    auto send = [this, head] {
        if (m_transferTimeoutMs > 0)
            m_idleTimer->start(m_transferTimeoutMs);
        m_socket->write(head);
    };
    connect(m_socket, &QAbstractSocket::readyRead, this, &HttpGet::pump);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpGet::peerClosed);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The peer's close is the end of a body without a length: disconnected says it.
        if (error == QAbstractSocket::SslHandshakeFailedError && !m_sslReason.isEmpty())
            fail(SslHandshakeFailedError, m_sslReason);
        else if (error != QAbstractSocket::RemoteHostClosedError)
            fail(errorOfSocket(error), m_socket->errorString());
    });
    if (m_transferTimeoutMs > 0)
        m_idleTimer->start(m_transferTimeoutMs);
    // port() returns the URL's port, or 443 or 80 when none is given.
    const quint16 port = quint16(m_target.port(tls ? 443 : 80));
#if QT_CONFIG(ssl)
    if (ssl) {
        connect(ssl, &QSslSocket::encrypted, this, send);
        ssl->connectToHostEncrypted(m_target.host(), port);
        return;
    }
#endif
    connect(m_socket, &QAbstractSocket::connected, this, send);
    m_socket->connectToHost(m_target.host(), port);
}

qint64 HttpGet::room() const
{
    // A read buffer size of 0 means no limit. Otherwise the room is what the size leaves after
    // m_body, never negative: a size of 100 with 60 bytes waiting gives 40.
    const qint64 most = readBufferSize();
    return most > 0 ? qMax<qint64>(0, most - m_body.size()) : std::numeric_limits<qint64>::max();
}

void HttpGet::pumpLater()
{
    // m_pumpQueued keeps at most one pump queued, however many reads happen in one turn of the
    // loop.
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pumpQueued = false;
            pump();
        },
        Qt::QueuedConnection);
}

void HttpGet::pump()
{
    if (isFinished() || !m_socket)
        return;
    // m_newBytes collects what the steps add to m_body, so readyRead and downloadProgress go out
    // once per pump, not once per step.
    m_newBytes = 0;
    while (!isFinished() && m_socket && step()) {
    }
    if (isFinished() || !m_socket)
        return;
    if (m_newBytes > 0) {
        m_received += m_newBytes;
        m_newBytes = 0;
        // A client may abort inside either emit, so finishing is checked after each.
        emit readyRead();
        if (isFinished())
            return;
        emit downloadProgress(m_received, m_total);
        if (isFinished())
            return;
    }
    if (m_stage == Stage::Done) {
        m_endMarked = true;
        finishOk();
        return;
    }
    // From here on only a closed peer with nothing left in the socket is handled.
    if (!m_peerClosed || m_socket->bytesAvailable() > 0)
        return;
    // Nothing more comes: what waits for room goes on once the client has read.
    const bool dataStage = m_stage == Stage::Body || m_stage == Stage::ChunkData;
    if (dataStage && !m_in.isEmpty() && room() == 0)
        return;
    // Only a body without a length (m_left < 0) may end with the close; a length, chunk or head
    // cut short is an error.
    if (m_stage == Stage::Body && m_left < 0 && m_in.isEmpty())
        finishOk();
    else
        fail(RemoteHostClosedError, QStringLiteral("Connection closed before the answer ended"));
}

void HttpGet::fillInput()
{
    // Keeps m_in at most MaxHeadBytes + 1 long: one byte over the limit lets takeHead and takeLine
    // tell an overlong head from one still incomplete.
    const qint64 want = MaxHeadBytes + 1 - m_in.size();
    if (want <= 0 || !m_socket)
        return;
    const QByteArray got = m_socket->read(want);
    if (got.isEmpty())
        return;
    m_in += got;
    // Any received bytes count as activity and push the idle deadline back.
    if (m_transferTimeoutMs > 0)
        m_idleTimer->start(m_transferTimeoutMs);
}

bool HttpGet::step()
{
    // Each step refills m_in, then consumes at most one unit (the head, a body slice or one chunk
    // line). It returns true after progress so that pump loops again.
    fillInput();
    QByteArray line;
    switch (m_stage) {
    case Stage::Head:
        return takeHead();
    case Stage::Body:
        return takeBody(m_left);
    case Stage::ChunkSize: {
        if (!takeLine(&line))
            return false;
        // The size, without its extensions: at most 2^63-1 (15 hex digits and a 7).
        const QByteArray size = line.split(';').first().trimmed();
        bool ok = isHexDigits(size, 16);
        // Example: "1a;ext=1" gives size 26 and stage ChunkData; a size of 0 goes to Trailer.
        const qint64 bytes = ok ? size.toLongLong(&ok, 16) : 0;
        if (!ok) {
            fail(ProtocolFailure, malformedText());
            return false;
        }
        m_left = bytes;
        m_stage = bytes == 0 ? Stage::Trailer : Stage::ChunkData;
        return true;
    }
    case Stage::ChunkData:
        // takeBody takes at most m_left, so chunk data never runs into the CRLF that follows it.
        if (!takeBody(m_left))
            return false;
        if (m_left == 0)
            m_stage = Stage::ChunkEnd;
        return true;
    case Stage::ChunkEnd:
        if (!takeLine(&line))
            return false;
        // Only an empty line may follow a chunk's data.
        if (!line.isEmpty()) {
            fail(ProtocolFailure, malformedText());
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    case Stage::Trailer:
        if (!takeLine(&line))
            return false;
        // The +1 counts the removed newline; all trailer lines together share the header's size
        // limit.
        m_trailerBytes += line.size() + 1;
        if (m_trailerBytes > MaxHeadBytes) {
            fail(ProtocolFailure, malformedText());
            return false;
        }
        if (line.isEmpty())
            m_stage = Stage::Done;
        // The empty line ends the trailer and returns false; pump then sees Done and finishes.
        return !line.isEmpty();
    case Stage::Done:
        return false;
    }
    return false;
}

bool HttpGet::takeLine(QByteArray *line)
{
    const qsizetype end = m_in.indexOf('\n');
    // An unfinished line waits for more input, unless m_in is already longer than a line may be,
    // which fails.
    if (end < 0 || end > MaxLineBytes) {
        if (end > MaxLineBytes || m_in.size() > MaxLineBytes)
            fail(ProtocolFailure, malformedText());
        return false;
    }
    *line = m_in.left(end);
    if (line->endsWith('\r'))
        line->chop(1);
    m_in.remove(0, end + 1);
    return true;
}

bool HttpGet::takeBody(qint64 most)
{
    // Bounded by what is buffered, by the room left for the client and, when most is not negative,
    // by what is left of a length or chunk; -1 means a body that ends with the connection.
    qint64 n = qMin<qint64>(m_in.size(), room());
    if (most >= 0)
        n = qMin(n, most);
    if (n <= 0)
        return false;
    m_body.append(m_in.constData(), n);
    m_in.remove(0, n);
    m_newBytes += n;
    if (most >= 0) {
        m_left -= n;
        // Only a length-delimited body ends here; the end of a chunk is handled in step.
        if (m_stage == Stage::Body && m_left == 0)
            m_stage = Stage::Done;
    }
    return true;
}

bool HttpGet::takeHead()
{
    // The header ends with an empty line ("\r\n" or "\n").
    const qsizetype lf = m_in.indexOf("\n\n");
    const qsizetype crlf = m_in.indexOf("\n\r\n");
    qsizetype end = -1;
    qsizetype skip = 0;
    // The earlier of the two terminators wins, and skip is its length counted from the last header
    // line's own newline: 2 for "\n\n", 3 for "\n\r\n".
    if (lf >= 0 && (crlf < 0 || lf < crlf)) {
        end = lf;
        skip = 2;
    } else if (crlf >= 0) {
        end = crlf;
        skip = 3;
    }
    if (end < 0 || end > MaxHeadBytes) {
        // Header lines without end are the server's fault, not the network's.
        if (end > MaxHeadBytes || m_in.size() > MaxHeadBytes)
            fail(ProtocolFailure, malformedText());
        return false;
    }
    // end points at the last header line's newline, so left(end) excludes it, and removing end +
    // skip drops the whole blank line.
    QList<QByteArray> lines = m_in.left(end).split('\n');
    m_in.remove(0, end + skip);
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);

    // Example: "HTTP/1.1 200 OK" splits into three parts; the code must be exactly three digits.
    const QList<QByteArray> statusLine = lines.takeFirst().split(' ');
    if (statusLine.size() < 2 || !statusLine.at(0).startsWith("HTTP/1.") || !isDigits(statusLine.at(1), 3)
        || statusLine.at(1).size() != 3) {
        fail(ProtocolFailure, malformedText());
        return false;
    }
    const int code = statusLine.at(1).toInt();
    if (code == 101) {
        fail(ProtocolFailure, malformedText()); // nothing was asked to switch
        return false;
    }
    if (code < 200)
        return true; // an interim answer: the real one follows

    // Lines given more than once are joined, as Qt joins them.
    QList<QPair<QByteArray, QByteArray>> fields;
    for (const QByteArray &l : std::as_const(lines)) {
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = l.left(colon).trimmed();
        const QByteArray value = l.mid(colon + 1).trimmed();
        auto same = std::find_if(fields.begin(), fields.end(),
                                 [&](const auto &f) { return f.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (same == fields.end())
            fields.append({name, value});
        else
            same->second += ", " + value;
    }
    auto field = [&fields](const char *name) {
        for (const auto &f : std::as_const(fields))
            if (f.first.compare(name, Qt::CaseInsensitive) == 0)
                return f.second;
        return QByteArray();
    };

    const QByteArray location = field("Location");
    // The request's redirect policy attribute wins over the manager's, and
    // NoLessSafeRedirectPolicy is used when there is no manager.
    const int policy = request()
                           .attribute(QNetworkRequest::RedirectPolicyAttribute,
                                      int(manager() ? manager()->redirectPolicy() : QNetworkRequest::NoLessSafeRedirectPolicy))
                           .toInt();
    // Under ManualRedirectPolicy the redirect is handed to the client as an ordinary answer
    // carrying RedirectionTargetAttribute.
    if (isRedirectStatus(code) && !location.isEmpty() && policy != QNetworkRequest::ManualRedirectPolicy) {
        const QUrl target = m_target.resolved(QUrl::fromEncoded(location));
        const bool web = target.scheme() == QLatin1String("http") || isHttps(target);
        // The connection is closed whatever the outcome, because each answer has its own
        // connection.
        stopNetwork();
        // m_redirectsLeft starts at the request's maximumRedirectsAllowed and loses one per
        // redirect.
        if (--m_redirectsLeft < 0)
            fail(TooManyRedirectsError, QStringLiteral("Too many redirects"));
        else if (!web)
            fail(ProtocolUnknownError, QStringLiteral("Redirect to an unknown protocol"));
        // From https to plain http under no policy: what the answer says would no
        // longer be the server's own.
        else if ((isHttps(m_target) && !isHttps(target))
                 || (policy == QNetworkRequest::SameOriginRedirectPolicy
                     && (target.scheme() != m_target.scheme() || target.host() != m_target.host()
                         || target.port() != m_target.port())))
            fail(InsecureRedirectError, QStringLiteral("Insecure redirect"));
        // After a failure no redirect is recorded or announced.
        if (isFinished())
            return false;
        m_redirect = target;
        emit redirected(target);
        // A user-verified redirect waits for redirectAllowed (or an abort).
        if (!isFinished() && policy != QNetworkRequest::UserVerifiedRedirectPolicy)
            QMetaObject::invokeMethod(this, &HttpGet::followRedirect, Qt::QueuedConnection);
        return false;
    }

    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, code);
    // The reason phrase rejoins the words after the code, such as "Not Found".
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, statusLine.mid(2).join(' '));
    if (isRedirectStatus(code) && !location.isEmpty())
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(location));
    // Duplicates were joined above, so each header name is set once.
    for (const auto &f : std::as_const(fields))
        setRawHeader(f.first, f.second);

    const QByteArray length = field("Content-Length");
    const bool badLength = !length.isEmpty() && !isLength(length);
    // 204 and 304 have no body whatever the headers say, and chunked takes precedence over
    // Content-Length.
    if (code == 204 || code == 304) {
        m_stage = Stage::Done;
    } else if (field("Transfer-Encoding").toLower().contains("chunked")) {
        m_stage = Stage::ChunkSize;
    } else if (!length.isEmpty() && !badLength) {
        m_total = m_left = length.toLongLong();
        m_stage = m_left == 0 ? Stage::Done : Stage::Body;
    } else {
        m_stage = Stage::Body; // the body ends with the connection
    }
    // The client may abort inside metaDataChanged; a bad Content-Length is failed only after the
    // headers have been published.
    emit metaDataChanged();
    if (isFinished())
        return false;
    if (badLength) {
        fail(ProtocolFailure, malformedText());
        return false;
    }
    return true;
}

void HttpGet::followRedirect()
{
    if (isFinished() || m_redirect.isEmpty())
        return;
    // std::exchange empties m_redirect, so a second queued follow finds nothing and returns.
    m_target = std::exchange(m_redirect, QUrl());
    setUrl(m_target);
    connectToServer();
}

void HttpGet::peerClosed()
{
    // pump decides whether the close ends the body or cuts it short.
    m_peerClosed = true;
    pump();
}

void HttpGet::stopNetwork()
{
    m_idleTimer->stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    // Disconnected first, so the aborting socket's signals no longer reach pump, peerClosed or
    // fail; deleteLater because this may run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void HttpGet::fail(NetworkError code, const QString &text)
{
    // Only the first end of a reply is reported.
    if (isFinished())
        return;
    stopNetwork();
    m_in.clear();
    // Body bytes not yet handed to the reader are dropped on failure.
    m_body.clear();
    m_redirect.clear();
    setError(code, text);
    setFinished(true);
    emit errorOccurred(code);
    emit finished();
}

void HttpGet::finishOk()
{
    if (isFinished())
        return;
    stopNetwork();
    m_in.clear();
    const int status = attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    setFinished(true);
    // A 4xx or 5xx answer is read in full and then reported with the error code that errorOfStatus
    // maps from its status.
    if (status >= 400) {
        const NetworkError code = errorOfStatus(status);
        setError(code, attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        emit errorOccurred(code);
    }
    emit readChannelFinished();
    emit finished();
}

void HttpGet::abort()
{
    fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 HttpGet::bytesAvailable() const
{
    // The base class counts QIODevice's own buffer, and m_body adds what readData has yet to hand
    // out.
    return QNetworkReply::bytesAvailable() + m_body.size();
}

qint64 HttpGet::readData(char *data, qint64 maxSize)
{
    if (m_body.isEmpty())
        return isFinished() ? -1 : 0;
    const qint64 n = qMin<qint64>(maxSize, m_body.size());
    std::memcpy(data, m_body.constData(), size_t(n));
    m_body.remove(0, n);
    // Room again: the rest is taken from the socket on the next turn of the loop.
    if (!isFinished())
        pumpLater();
    return n;
}

QNetworkReply *HttpGetManager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    const QString scheme = request.url().scheme().toLower();
    if (op == GetOperation && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        // A request's own transfer timeout wins over the manager's; other operations and schemes
        // go to Qt's reply.
        const int timeout = request.transferTimeout() > 0 ? request.transferTimeout() : transferTimeout();
        return new HttpGet(request, timeout, this);
    }
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
