#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

class QTcpSocket;
class QTimer;

// One HTTP or HTTPS GET read by the program itself, as a QNetworkReply: the
// clients see the reply, its signals and its attributes as Qt's own would give
// them. It holds no more of the answer than its read buffer (64 KB unless set)
// beside a socket buffer and a header of 64 KB each, whatever the framing and
// however late the client reads: it reads from the socket only as the client takes
// the body (Qt's own HTTP thread reads on inside one chunk for as long as the peer
// keeps the socket full).
//
// The answer ends at its length, at its last chunk or, without either, with the
// connection. A header that does not end within its limit, a status line that is no
// status line, a length that is no length or a chunk size that is no size is the
// server's malformed answer: ProtocolFailure. Redirects follow the request's
// redirect policy (a user-verified one waits for redirectAllowed), never from https
// to plain http (InsecureRedirectError, whatever the policy); a certificate that is
// not accepted is SslHandshakeFailedError with the check's reason as the error
// string; the request's
// transfer timeout aborts a transfer that has been idle that long.
class HttpGet : public QNetworkReply
{
    Q_OBJECT
public:
    // The status line and the header lines together; also the most taken from the
    // socket ahead of the body, and the socket's own read buffer.
    static constexpr qint64 MaxHeadBytes = 64 * 1024;
    // A chunk-size line or a trailer line.
    static constexpr qint64 MaxLineBytes = 4 * 1024;

    // One decimal number of bytes, as a Content-Length must be (at most 18 digits,
    // so that it always fits a qint64).
    static bool isLength(const QByteArray &value);

    // True when the answer's end was marked by the server (its length was reached, its
    // last chunk came, or it had no body by its status), false for a body that ended
    // only with the connection: a cut connection may have ended that one early.
    // Qt's own replies: true when a length or chunks were announced (Qt checks them).
    static bool endWasMarked(const QNetworkReply *reply);

    HttpGet(const QNetworkRequest &request, int transferTimeoutMs, QObject *parent = nullptr);
    ~HttpGet() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    void connectToServer();
    void pump();
    void pumpLater();
    // One step of reading what has come; false when it can go no further for now.
    bool step();
    bool takeHead();
    bool takeLine(QByteArray *line);
    bool takeBody(qint64 most);
    void fillInput();
    void followRedirect();
    void peerClosed();
    void stopNetwork();
    void fail(NetworkError code, const QString &text);
    void finishOk();
    qint64 room() const;

    QUrl m_target;
    int m_transferTimeoutMs = 0;
    int m_redirectsLeft = 0;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_idleTimer = nullptr;
    QByteArray m_in;   // taken from the socket, not framed yet
    QByteArray m_body; // framed, not read by the client yet
    Stage m_stage = Stage::Head;
    qint64 m_left = -1; // of the length or of the chunk; -1 until the connection ends
    qint64 m_total = -1;
    qint64 m_received = 0;
    qint64 m_trailerBytes = 0;
    qint64 m_newBytes = 0;
    bool m_peerClosed = false;
    bool m_endMarked = false;
    QString m_sslReason; // why the server's certificate was not accepted
    bool m_pumpQueued = false;
    QUrl m_redirect;
};

// A network access manager whose HTTP and HTTPS GETs are HttpGet replies; anything
// else goes to Qt's own.
class HttpGetManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};
